/*
 * Runs the game in an SDL window, stepping the engine by real elapsed time until a quit is
 * requested. The window comes first because the renderer is installed on it, then the engine and
 * its modules, the event pump, and finally the title scene. The locals are destroyed in reverse
 * order, so the window outlives the engine.
 */
#include "app/windowed_game.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>

#include "platform/audio/sdl_audio_backend.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/graphics/quality_settings.h"
#include "platform/host/headless_host.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/sdl/sdl_event_pump.h"
#include "platform/sound/audio_module.h"
#include "world/game_scenes.h"

int RunWindowedGame(const LaunchOptions& options) {
    engine::WindowOptions wo;
    wo.width = options.width;
    wo.height = options.height;
    wo.offscreen = options.offscreen;
    auto window = engine::Window::Create(wo);
    if (!window) return kNoDisplay;

    engine::EngineOptions eo;
    eo.dataDir = options.dataDir;
    eo.platform = options.androidLike ? engine::Platform::AndroidLike : engine::Platform::Desktop;
    // Seeds from the clock so runs differ; the cast keeps the low 32 bits.
    eo.seed = static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    engine::Engine engine(eo);
    engine.AddModule<engine::AudioModule>(engine, engine::OpenSdlAudio());
    engine::InstallStandardModules(engine);
    // A negative quality leaves the level alone.
    if (options.quality >= 0) engine::QualitySettings::SetQualityLevel(engine, options.quality);
    if (!engine::Renderer::Install(engine, *window)) {
        engine::LogError("The renderer could not start on this OpenGL context.");
        return 1;
    }

    engine::SdlEventPump pump(engine.app());
    pump.SetWindow(window->sdlWindow());
    pump.onQuit = [&] { engine.app().Quit(); };
    pump.onFocusChanged = [&](bool focused) { engine.SetApplicationPaused(!focused); };
    pump.onFunctionKey = [&](engine::Key key) {
        if (key == engine::Key::F11) window->ToggleFullscreen();
    };
    engine.SetInputSource(&pump);

    game::world::RegisterGameScenes(engine);
    engine.scenes().LoadScene(game::world::kTitleScene);

    using Clock = std::chrono::steady_clock;
    // Taken after the scene load, so loading time does not enter the first step.
    auto last = Clock::now();
    while (!engine.app().quitRequested()) {
        auto now = Clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        // Caps long stalls: after a two-second hang the game advances 0.25 s.
        engine.Step(std::clamp(dt, 0.0f, 0.25f));
    }
    // The pump is destroyed before the engine, so the engine must let go of its pointer here.
    engine.SetInputSource(nullptr);
    return 0;
}
