#pragma once

#include "platform/engine/engine_module.h"
#include "platform/graphics/graphics_device.h"
#include "platform/graphics/registry.h"

namespace engine {

class Camera;
class Engine;
class Light;
class MeshRenderer;
class ParticleSystem;
class Skidmarks;

// One engine's live drawing components. Each engine has its own, so two engines in a process
// (a test beside a client, a preview beside the game) never see each other's cameras or lights.
class GraphicsRegistry : public EngineModule {
public:
    // Installs the registry on first use.
    static GraphicsRegistry& Of(Engine& engine);

    LiveList<Camera> cameras;
    LiveList<Light> lights;
    LiveList<MeshRenderer> renderers;
    LiveList<ParticleSystem> particles;
    LiveList<Skidmarks> skidmarks;
    // The screen's size in pixels (see Screen).
    int screenWidth = Screen::kHeadlessWidth, screenHeight = Screen::kHeadlessHeight;
};

}  // namespace engine
