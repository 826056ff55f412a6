/*
 * Builds loose street furniture from a fixed table of shapes, one row for each kind. BuildProp
 * picks the row, then assembles a root object with its body and solid box, a child holding the
 * trigger, and one child for each visible piece. The table is made on the first call and kept, so
 * props of a kind share their meshes and materials.
 */
#include "life/street_props.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/layers.h"
#include "life/smash_objects.h"
#include "platform/graphics/material.h"
#include "platform/graphics/mesh.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace game::life {
namespace {

using engine::Color;
using engine::Vec3;

// Reach of the trigger beyond the solid on every side: more than a fast car travels in one
// physics step, so the prop is loose before the car meets it.
constexpr float kTouchMargin = 0.7f;

// The position is relative to the prop's root, whose origin lies on the ground, so a piece is
// raised by half its height to stand there: the bin's 0.9 high cylinder sits at y 0.45.
struct Piece {
    std::shared_ptr<engine::Mesh> mesh;
    std::shared_ptr<engine::Material> material;
    Vec3 position;
};

// The solid is not worked out from the pieces, so a change to one has to be carried over to the
// other by hand. They need not match: the sign's panel is 0.6 wide, its solid only 0.3.
struct PropDef {
    const char* name;
    float mass;
    Vec3 solid;  // full size of the solid box, standing on the base
    std::vector<Piece> pieces;
};

std::shared_ptr<engine::Material> Paint(Color c) {
    auto m = std::make_shared<engine::Material>(engine::ShaderKind::LitOpaque, "Prop");
    m->SetColor(c);
    return m;
}

// Rows must stand in the order of PropKind, because BuildProp uses the enum value as an unchecked
// index. A new kind needs its row at the same place and a higher kPropKinds; a row left out would
// still compile and leave an entry with a null name and no pieces.
const std::array<PropDef, kPropKinds>& Defs() {
    static const std::array<PropDef, kPropKinds> defs = [] {
        // Each paint is one material held by several pieces, so recolouring it later would show on
        // all of them; wood, for example, serves both the bench and the crate.
        const auto orange = Paint({1.0f, 0.45f, 0.08f, 1});
        const auto white = Paint({0.95f, 0.95f, 0.95f, 1});
        const auto green = Paint({0.18f, 0.38f, 0.22f, 1});
        const auto steel = Paint({0.45f, 0.47f, 0.5f, 1});
        const auto wood = Paint({0.55f, 0.38f, 0.2f, 1});
        const auto blue = Paint({0.12f, 0.3f, 0.75f, 1});
        return std::array<PropDef, kPropKinds>{{
            {"Cone",
             3,
             {0.4f, 0.7f, 0.4f},
             {{engine::Mesh::Box({0.42f, 0.05f, 0.42f}), orange, {0, 0.025f, 0}},
              {engine::Mesh::Cylinder(0.14f, 0.62f, 8), orange, {0, 0.36f, 0}},
              {engine::Mesh::Cylinder(0.12f, 0.1f, 8), white, {0, 0.42f, 0}}}},
            {"Bin",
             12,
             {0.55f, 0.9f, 0.55f},
             {{engine::Mesh::Cylinder(0.27f, 0.9f, 10), green, {0, 0.45f, 0}}}},
            {"Bollard",
             15,
             {0.26f, 0.9f, 0.26f},
             {{engine::Mesh::Cylinder(0.12f, 0.9f, 8), steel, {0, 0.45f, 0}}}},
            {"Bench",
             25,
             {1.6f, 0.85f, 0.5f},
             {{engine::Mesh::Box({1.6f, 0.08f, 0.45f}), wood, {0, 0.45f, 0}},
              {engine::Mesh::Box({1.6f, 0.35f, 0.06f}), wood, {0, 0.68f, -0.2f}},
              {engine::Mesh::Box({0.08f, 0.45f, 0.4f}), steel, {-0.7f, 0.22f, 0}},
              {engine::Mesh::Box({0.08f, 0.45f, 0.4f}), steel, {0.7f, 0.22f, 0}}}},
            {"Crate",
             10,
             {0.7f, 0.7f, 0.7f},
             {{engine::Mesh::Box({0.7f, 0.7f, 0.7f}), wood, {0, 0.35f, 0}}}},
            {"Sign",
             6,
             {0.3f, 2.2f, 0.3f},
             {{engine::Mesh::Cylinder(0.04f, 2.0f, 6), steel, {0, 1.0f, 0}},
              {engine::Mesh::Box({0.6f, 0.6f, 0.05f}), blue, {0, 1.9f, 0.05f}}}},
        }};
    }();
    return defs;
}

}  // namespace

engine::GameObject& BuildProp(engine::Engine& e, engine::GameObject* parent, PropKind kind,
                              Vec3 position, float yawDegrees) {
    const PropDef& def = Defs()[static_cast<size_t>(kind)];
    engine::GameObject& root = e.CreateObject(def.name, parent);
    root.layer = layers::kProps;
    root.transform().SetPositionAndRotation(position, engine::Quat::Euler(0, yawDegrees, 0));
    auto& body = root.AddComponent<engine::Rigidbody>();
    body.SetMass(def.mass);
    // While kinematic, the body is not moved by gravity or knocks, so the mass and angular drag
    // only tell once this flag is cleared.
    body.SetIsKinematic(true);
    body.SetAngularDrag(0.5f);
    auto& solid = root.AddComponent<engine::BoxCollider>();
    solid.SetSize(def.solid);
    solid.SetCenter({0, def.solid.y * 0.5f, 0});

    // The touch volume starts a hand above the base, clear of the pavement it stands on.
    engine::GameObject& touch = e.CreateObject("Touch", &root);
    touch.layer = layers::kProps;
    auto& trigger = touch.AddComponent<engine::BoxCollider>();
    trigger.SetIsTrigger(true);
    const float lift = 0.1f;
    // The top rises 0.3 above the solid while the bottom stays at the lift. For the cone that
    // gives 1.8 by 0.9 by 1.8 centred at y 0.55, so it spans 0.1 to 1.0.
    trigger.SetSize({def.solid.x + 2 * kTouchMargin, def.solid.y + 0.3f - lift,
                     def.solid.z + 2 * kTouchMargin});
    trigger.SetCenter({0, lift + (def.solid.y + 0.3f - lift) * 0.5f, 0});

    for (const Piece& p : def.pieces) {
        engine::GameObject& part = e.CreateObject("Part", &root);
        part.layer = layers::kProps;
        part.transform().SetLocalPosition(p.position);
        auto& r = part.AddComponent<engine::MeshRenderer>(p.mesh, p.material);
        // Static batching is for things that stay put; these parts have to follow the root once it
        // is knocked away.
        r.staticBatching = false;
    }
    root.AddComponent<SmashObjects>();
    return root;
}

}  // namespace game::life
