#pragma once

#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/engine_module.h"
#include "platform/engine/math.h"
#include "platform/graphics/registry.h"

namespace engine {

class Material;

enum class LightType { Directional, Point };

// A light. Directional lights shine along their object's +Z; the renderer uses the first live
// directional light as the sun (and for shadows). Point lights are kept for scene data but are not
// drawn by this renderer.
class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color = Color::White();
    float intensity = 1;
    bool shadows = true;
    float shadowStrength = 0.8f;

    Vec3 direction() const;
    static const LiveList<Light>& live(Engine& engine);
    // The engine's first live directional light, or null.
    static Light* sun(Engine& engine);

protected:
    void OnBecameLive() override;
    void OnBecameDormant() override;
};

class Engine;

// Scene-wide drawing settings of one engine.
struct RenderSettings : EngineModule {
    // The engine's settings, installed with the defaults on first use.
    static RenderSettings& Of(Engine& engine);

    // The sky drawn by cameras that clear to the skybox. Its float "_Rotation" turns the sky about
    // the vertical axis in degrees; "_SkyColor", "_HorizonColor" and "_GroundColor" tint it, and a
    // "_MainTex" panorama (longitude across, latitude up) replaces the gradient when set.
    std::shared_ptr<Material> skybox;
    Color ambientLight{0.42f, 0.45f, 0.52f, 1};
    // Ambient from below (light bounced off the ground); faces blend it with ambientLight by
    // how far they face down.
    Color ambientGroundLight{0.25f, 0.27f, 0.31f, 1};
    // Distance fog toward the horizon colour, ending at the draw distance of the quality level.
    bool fog = true;
    Color fogColor{0.70f, 0.78f, 0.86f, 1};

    // A plain blue-sky material with the properties above.
    static std::shared_ptr<Material> DefaultSkybox();
    // Back to the defaults (no sky material, soft ambient, fog on).
    void Reset();
};

}  // namespace engine
