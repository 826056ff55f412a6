/*
 * Builds the visible props of the events from simple meshes under a parent object the caller
 * supplies. Beacon parts are placed relative to their root, while cones and barriers take a
 * position of their own and stand on it. Cones and barriers share the two materials in PropPaints,
 * so those are made first and passed in; a beacon makes its own from its colour. Only the barrier
 * is given a collider.
 */
#include "events/event_props.h"

#include <memory>

#include "platform/graphics/material.h"
#include "platform/graphics/mesh.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/physics/collider.h"
#include "platform/ui/text_mesh.h"

namespace game::events {
namespace {

std::shared_ptr<engine::Material> Paint(engine::Color c, engine::ShaderKind kind) {
    auto m = std::make_shared<engine::Material>(kind, "EventProp");
    m->SetColor(c);
    return m;
}

}  // namespace

PropPaints PropPaints::Make() {
    // The braces fill the fields in declaration order, cone first and barrier second, so
    // reordering either side alone would swap the paints.
    return {Paint({1.0f, 0.45f, 0.05f, 1}, engine::ShaderKind::LitOpaque),
            Paint({0.92f, 0.92f, 0.9f, 1}, engine::ShaderKind::LitOpaque)};
}

engine::GameObject& BuildBeacon(engine::Engine& e, engine::GameObject& parent,
                                const std::string& name, engine::Color color,
                                const std::string& label) {
    engine::GameObject& root = e.CreateObject(name, &parent);
    engine::GameObject& beam = e.CreateObject("Beam", &root);
    // The column starts above a car's roof, so a car standing in the zone is not lost in it.
    beam.transform().SetLocalPosition({0, 26, 0});
    // Works on a copy, because the sign below needs the colour with its own alpha.
    engine::Color glow = color;
    glow.a = 0.8f;
    beam.AddComponent<engine::MeshRenderer>(engine::Mesh::Cylinder(2.2f, 40, 12),
                                            Paint(glow, engine::ShaderKind::UnlitTransparent));
    engine::GameObject& ring = e.CreateObject("Ring", &root);
    ring.transform().SetLocalPosition({0, 0.05f, 0});
    engine::Color floor = color;
    floor.a = 0.5f;
    ring.AddComponent<engine::MeshRenderer>(engine::Mesh::Cylinder(4, 0.05f, 24),
                                            Paint(floor, engine::ShaderKind::UnlitTransparent));
    engine::GameObject& sign = e.CreateObject("Sign", &root);
    sign.transform().SetLocalPosition({0, 9, 0});
    sign.AddComponent<engine::MeshRenderer>(engine::Mesh::Box({11, 3.6f, 0.4f}),
                                            Paint(color, engine::ShaderKind::Unlit));
    for (float side : {-1.0f, 1.0f}) {
        engine::GameObject& text = e.CreateObject("Label", &sign);
        // The board is 0.4 thick, so its faces lie 0.2 from the middle and a label at 0.25 floats
        // 0.05 in front; flush with the face, the two would fight for the same depth.
        text.transform().SetLocalPosition({0, 0, side * 0.25f});
        // The label on the positive side is turned half round, so the sign reads the right way
        // from both sides.
        if (side > 0) text.transform().SetLocalRotation(engine::Quat::Euler(0, 180, 0));
        auto& t = text.AddComponent<engine::TextMesh>();
        t.text = label;
        t.fontSize = 28;
        t.characterSize = 1;
        t.bold = true;
        t.anchor = engine::TextAnchor::MiddleCenter;
        t.alignment = engine::TextAlignment::Center;
        t.color = engine::Color::White();
    }
    return root;
}

engine::GameObject& BuildCone(engine::Engine& e, engine::GameObject& parent,
                              const PropPaints& paints, engine::Vec3 position) {
    engine::GameObject& cone = e.CreateObject("Cone", &parent);
    // The cylinder is 0.8 high, so lifting its middle by 0.4 stands it on the given point.
    cone.transform().SetPosition(position + engine::Vec3{0, 0.4f, 0});
    cone.AddComponent<engine::MeshRenderer>(engine::Mesh::Cylinder(0.3f, 0.8f, 10), paints.cone);
    return cone;
}

engine::GameObject& BuildBarrier(engine::Engine& e, engine::GameObject& parent,
                                 const PropPaints& paints, engine::Vec3 position, float yawDegrees,
                                 float length) {
    engine::GameObject& b = e.CreateObject("Barrier", &parent);
    b.tag = "Wall";
    b.transform().SetPositionAndRotation(position + engine::Vec3{0, 0.45f, 0},
                                         engine::Quat::Euler(0, yawDegrees, 0));
    // The mesh is a unit box and the scale gives it its size: length runs along the local x axis,
    // which yawDegrees then turns. The height of 0.9 matches the lift of 0.45 above, so change
    // both together.
    b.transform().SetLocalScale({length, 0.9f, 0.7f});
    b.AddComponent<engine::MeshRenderer>(engine::Mesh::Box({1, 1, 1}), paints.barrier);
    b.AddComponent<engine::BoxCollider>();
    return b;
}

}  // namespace game::events
