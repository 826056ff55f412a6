/*
 * Sets up fading in three steps: the see-through material goes into the resources, objects on the
 * buildings layer that have a mesh renderer get an ObjectFader, and the camera gets the controller
 * that drives them. The material comes first because ObjectFader::Start loads it by the same path.
 */
#include "camera/see_through_setup.h"

#include "camera/object_fader.h"
#include "camera/see_through_controller.h"
#include "core/layers.h"
#include "platform/engine/engine.h"
#include "platform/graphics/material.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/graphics/resources.h"

namespace game {
namespace {

// Rain on glass: a pale blue-grey that lets most of the view through.
std::shared_ptr<engine::Material> RainWater() {
    auto m =
        std::make_shared<engine::Material>(engine::ShaderKind::LitTransparent, "RainWater_Mat");
    m->SetColor({0.62f, 0.74f, 0.86f, 0.22f});
    return m;
}

}  // namespace

void BuildSeeThrough(engine::Engine& e, engine::GameObject& camera) {
    auto& resources = engine::Resources::Get(e);
    if (!resources.Has(ObjectFader::kFadeMaterialPath))
        resources.Add(ObjectFader::kFadeMaterialPath, RainWater());
    // Looks only at renderers that exist now, so a building made after this call gets no fader.
    for (engine::MeshRenderer* r : e.FindObjectsOfType<engine::MeshRenderer>(true)) {
        engine::GameObject& o = r->gameObject();
        if (o.layer == layers::kBuildings && !o.GetComponent<ObjectFader>())
            o.AddComponent<ObjectFader>();
    }
    auto& controller = camera.AddComponent<SeeThroughController>();
    // A mask with one bit per layer, whereas o.layer above is a plain layer number.
    controller.fadeLayer = 1u << layers::kBuildings;
    controller.fadeObjects = true;
}

}  // namespace game
