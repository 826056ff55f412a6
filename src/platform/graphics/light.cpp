/*
 * Tracks an engine's live lights and holds its scene-wide drawing settings. Lights add themselves
 * to the registry's list on becoming live and leave it on becoming dormant, and sun() searches
 * that same list, so a dormant light is never chosen.
 */
#include "platform/graphics/light.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/graphics/graphics_registry.h"
#include "platform/graphics/material.h"

namespace engine {

namespace {
LiveList<Light>& Live(Engine& engine) {
    return GraphicsRegistry::Of(engine).lights;
}
}  // namespace

Vec3 Light::direction() const {
    return transform().forward();
}
const LiveList<Light>& Light::live(Engine& engine) {
    return Live(engine);
}
void Light::OnBecameLive() {
    Live(engine()).Add(this);
}
void Light::OnBecameDormant() {
    Live(engine()).Remove(this);
}

// The first match in list order wins, whatever its intensity; point lights are passed over.
Light* Light::sun(Engine& engine) {
    for (Light* l : Live(engine).items())
        if (l->type == LightType::Directional) return l;
    return nullptr;
}

RenderSettings& RenderSettings::Of(Engine& engine) {
    if (auto* s = engine.Module<RenderSettings>()) return *s;
    return engine.AddModule<RenderSettings>();
}

std::shared_ptr<Material> RenderSettings::DefaultSkybox() {
    auto m = std::make_shared<Material>(ShaderKind::Sky, "Skybox");
    m->SetColor("_SkyColor", Color{0.23f, 0.45f, 0.80f, 1});
    m->SetColor("_HorizonColor", Color{0.70f, 0.78f, 0.86f, 1});
    m->SetColor("_GroundColor", Color{0.33f, 0.31f, 0.29f, 1});
    m->SetFloat("_Rotation", 0.0f);
    return m;
}

// The values come from a freshly built object, so the defaults are written only in the member
// initialisers; a new setting must be copied here too. The sky becomes null, not DefaultSkybox().
void RenderSettings::Reset() {
    const RenderSettings defaults;
    skybox.reset();
    ambientLight = defaults.ambientLight;
    ambientGroundLight = defaults.ambientGroundLight;
    fog = defaults.fog;
    fogColor = defaults.fogColor;
}

}  // namespace engine
