#include "app/windowed_game.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "app/browser_files.h"
#include "app/browser_page.h"
#include "app/browser_quality_pick.h"
#include "app/main_loop.h"
#include "app/window_settings.h"
#include "frontend/notice.h"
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

namespace {

using Clock = std::chrono::steady_clock;

// Everything the running game owns, on the heap: in the browser the frames run after the
// function that started them has long returned.
struct WindowedGame {
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::SdlEventPump> pump;
    std::unique_ptr<BrowserQualityPick> qualityPick;  // in the browser only
    std::unique_ptr<WindowSettings> windowSettings;   // not in the browser
    Clock::time_point last = Clock::now();
    bool titleShown = false;

    ~WindowedGame() {
        ShowGameToPage(nullptr);
        if (engine) engine->SetInputSource(nullptr);
        pump.reset();
        windowSettings.reset();
        engine.reset();  // the renderer goes before its window
        window.reset();
    }

    bool Frame() {
        if (engine->app().quitRequested()) return false;
        const auto now = Clock::now();
        const float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        engine->Step(std::clamp(dt, 0.0f, 0.25f));
        if (qualityPick) qualityPick->Frame(dt);
        if (windowSettings) windowSettings->AfterFrame();
        if (!titleShown) {
            titleShown = true;
            TellPageTheTitleIsUp();
        }
        return true;
    }
};

// The browser's page is a phone's as much as a desktop's: no Quit button (a page does not
// quit), and the page's back (the browser's back button or gesture) is the back key.
engine::Platform PlatformFor(const LaunchOptions& options) {
    if (options.androidLike || RunsInBrowser()) return engine::Platform::AndroidLike;
    return engine::Platform::Desktop;
}

}  // namespace

std::unique_ptr<engine::Window> OpenGameWindow(const LaunchOptions& options, bool vsync) {
    engine::WindowOptions wo;
    wo.width = options.width;
    wo.height = options.height;
    wo.offscreen = options.offscreen;
    wo.vsync = vsync;
    return engine::Window::Create(wo);
}

int RunWindowedGame(const LaunchOptions& options) {
    auto game = std::make_unique<WindowedGame>();
    game->window = OpenGameWindow(options);
    if (!game->window) return kNoDisplay;

    engine::EngineOptions eo;
    eo.dataDir = options.dataDir;
    eo.platform = PlatformFor(options);
    eo.seed = static_cast<uint32_t>(Clock::now().time_since_epoch().count());
    game->engine = std::make_unique<engine::Engine>(eo);
    engine::Engine& engine = *game->engine;
    if (RunsInBrowser()) engine.app().SetKeyboardFirst(PageOnADesktop());
    // Export and Import become the page's download and upload.
    HandFilesThroughPage(engine.app());
    engine.AddModule<engine::AudioModule>(engine, engine::OpenSdlAudio());
    engine::InstallStandardModules(engine);
    if (RunsInBrowser())
        game->qualityPick = std::make_unique<BrowserQualityPick>(engine, options.quality >= 0);
    if (options.quality >= 0) engine::QualitySettings::SetQualityLevel(engine, options.quality);
    engine::Renderer* renderer = engine::Renderer::Install(engine, *game->window);
    if (!renderer) {
        engine::LogError("The renderer could not start on this OpenGL context.");
        return 1;
    }
    renderer->onScreenshot = [&engine](const std::filesystem::path& shot) {
        game::ShowNotice(engine, shot.empty() ? "The screenshot could not be saved"
                                              : "Screenshot saved to " + shot.string());
    };
    // The browser's page sizes and paces its canvas itself.
    if (!RunsInBrowser())
        game->windowSettings = std::make_unique<WindowSettings>(engine, *game->window, options);

    game->pump = std::make_unique<engine::SdlEventPump>(engine.app());
    engine::SdlEventPump& pump = *game->pump;
    engine::Window& window = *game->window;
    pump.SetWindow(window.sdlWindow());
    pump.onQuit = [&engine] { engine.app().Quit(); };
    pump.onFocusChanged = [&engine](bool focused) { engine.SetApplicationPaused(!focused); };
    pump.onFunctionKey = [settings = game->windowSettings.get(), &window](engine::Key key) {
        if (key != engine::Key::F11) return;
        // The page keeps its own full-screen button where there are no window settings.
        if (settings)
            settings->ToggleFullscreen();
        else
            window.ToggleFullscreen();
    };
    engine.SetInputSource(&pump);

    ShowGameToPage(&engine);
    game::world::RegisterGameScenes(engine);
    engine.scenes().LoadScene(game::world::kTitleScene);

    std::shared_ptr<WindowedGame> running = std::move(game);
    RunFrames([running] { return running->Frame(); }, [] { TellPageTheGameEnded(); });
    return 0;
}
