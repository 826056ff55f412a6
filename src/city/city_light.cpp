/*
 * Builds a sky material and hands it back to the caller and, separately, writes the engine's
 * render settings and creates the sun object, the two halves tied together only by the horizon
 * colour they share.
 */
#include "city/city_light.h"

#include "platform/graphics/light.h"
#include "platform/graphics/material.h"

namespace game::city {
namespace {

const engine::Color kZenith{0.26f, 0.48f, 0.82f, 1};
// Read by both the sky gradient and the fog, so a change here moves the two together; separate
// values would leave a visible edge where distant streets end.
const engine::Color kHorizon{0.72f, 0.79f, 0.88f, 1};
const engine::Color kGroundHaze{0.42f, 0.40f, 0.38f, 1};

}  // namespace

std::shared_ptr<engine::Material> LateAfternoonSky() {
    auto sky = std::make_shared<engine::Material>(engine::ShaderKind::Sky, "Sky");
    sky->SetColor(engine::Color::White());
    sky->SetColor("_SkyColor", kZenith);
    sky->SetColor("_HorizonColor", kHorizon);
    sky->SetColor("_GroundColor", kGroundHaze);
    sky->SetFloat("_Rotation", 0);
    return sky;
}

engine::GameObject& AddLateAfternoonSun(engine::Engine& engine) {
    engine::RenderSettings& settings = engine::RenderSettings::Of(engine);
    settings.ambientLight = {0.50f, 0.57f, 0.70f, 1};
    settings.ambientGroundLight = {0.36f, 0.31f, 0.26f, 1};
    settings.fog = true;
    settings.fogColor = kHorizon;
    auto& sun = engine.CreateObject("Sun");
    // Low in the west-south-west: long shadows across the avenues.
    sun.transform().SetRotation(engine::Quat::Euler(34, 62, 0));
    auto& light = sun.AddComponent<engine::Light>();
    light.color = {1.0f, 0.86f, 0.68f, 1};
    light.intensity = 1.25f;
    light.shadows = true;
    light.shadowStrength = 0.85f;
    return sun;
}

}  // namespace game::city
