/*
 * Runs the city on a headless host with a fixed time step, with or without offscreen rendering. It
 * clears the opening screens, then either hands over to the race demo or lets the autopilot drive
 * a loop while screenshots are saved on a timer. At the end the controls are released, so the last
 * drift can be banked before the total is printed. The return value is the exit status.
 */
#include "app/demo.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "app/race_demo.h"
#include "driving/autopilot.h"
#include "driving/drift_manager.h"
#include "platform/audio/sdl_audio_backend.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/printable.h"
#include "platform/graphics/quality_settings.h"
#include "platform/host/headless_host.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/ui/button.h"
#include "platform/vehicle/car.h"
#include "platform/vehicle/vehicle_manager.h"
#include "world/city_plan.h"
#include "world/game_scenes.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kShotEverySeconds = 5.0;

}  // namespace

int RunDemo(const LaunchOptions& options) {
    if (!options.shotsDir.empty()) {
        // Found out now rather than after the drive: a shots folder that cannot be made.
        std::error_code ec;
        std::filesystem::create_directories(options.shotsDir, ec);
        // This test alone decides, so a folder that already exists passes.
        if (!std::filesystem::is_directory(options.shotsDir, ec)) {
            std::fprintf(stderr, "sideslip: cannot make the screenshot folder %s\n",
                         engine::Printable(options.shotsDir.string()).c_str());
            return 1;
        }
    }
    engine::WindowOptions wo;
    wo.offscreen = true;
    wo.vsync = false;
    wo.width = options.width;
    wo.height = options.height;
    std::unique_ptr<engine::Window> window = engine::Window::Create(wo);
    // Without a window the renderer stays null: the drive still runs, but the free drive saves no
    // screenshots.
    if (!window) engine::LogWarning("No offscreen OpenGL: the demo runs without rendering.");

    engine::HostOptions ho;
    ho.dataDir = options.dataDir;
    ho.screenSize = {static_cast<float>(options.width), static_cast<float>(options.height)};
    engine::HeadlessHost host(ho, engine::OpenSdlAudio());
    engine::Engine& e = host.engine();
    engine::Renderer* renderer = window ? engine::Renderer::Install(e, *window) : nullptr;

    // A negative quality leaves the level as the engine has it.
    if (options.quality >= 0) engine::QualitySettings::SetQualityLevel(e, options.quality);
    game::world::RegisterGameScenes(e);
    e.scenes().LoadScene(game::world::kCityScene);
    host.Step(3);
    // The autopilot needs no first-run tutorial; put it aside without marking it read.
    if (engine::GameObject* tutorial = e.Find("tutPanel")) tutorial->SetActive(false);
    // The game opens at the dealer's showroom (behind the tutorial on a first run): choose the
    // car on show, as its Select button does.
    for (engine::Button* button : e.FindObjectsOfType<engine::Button>(true))
        if (button->gameObject().name == "SelectButton") button->onClick.Invoke();
    if (!options.freeDrive) return RunRaceDemo(host, renderer, options.shotsDir);

    game::Autopilot pilot(
        e, game::Autopilot::StartPlazaLoop(e, game::world::KeySpots()[0].position), 75);
    // The engine now reads its input from a local object, so the source must be switched back
    // before this function returns.
    e.SetInputSource(&pilot);

    std::printf("Sideslip demo: %.0f seconds of autopilot driving%s\n", options.demoSeconds,
                renderer ? " with offscreen rendering" : "");
    double nextShot = kShotEverySeconds;
    int shot = 0;
    int failedShots = 0;
    // The limit is engine time, which includes the steps already taken above, not time since the
    // drive began.
    while (e.time().time < options.demoSeconds) {
        e.Step(kFrame);
        if (renderer && !options.shotsDir.empty() && e.time().time >= nextShot) {
            // Moving on by a fixed interval keeps the shots from drifting later: a 12 second demo
            // takes them at about 5 and 10 seconds.
            nextShot += kShotEverySeconds;
            char name[64];
            // Failures count in the number too, so if the second of three shots fails, the files
            // are 001 and 003.
            std::snprintf(name, sizeof name, "demo-%03d.png", shot + failedShots + 1);
            if (renderer->SaveScreenshot(options.shotsDir / name))
                ++shot;
            else
                ++failedShots;
        }
    }
    // Let go of the controls so the last slide ends and is banked before the total is shown.
    e.SetInputSource(&host.input());
    auto* drift = e.FindObjectOfType<game::DriftManager>();
    // Waits at most 360 frames, six seconds of game time, and stops early once no drift is running
    // and the score is saved. Without a drift manager the loop is skipped and the total is 0.
    for (int i = 0; drift && i < 60 * 6 && (drift->isDrifting || !drift->saved); ++i)
        e.Step(kFrame);
    float total = drift ? drift->totalDriftScore : 0;
    std::printf("Banked drift total: %d\n", static_cast<int>(std::floor(total)));
    if (!options.shotsDir.empty() && shot > 0)
        std::printf("Wrote %d screenshots to %s\n", shot,
                    engine::Printable(options.shotsDir.string()).c_str());
    // One failed screenshot is enough for a failing exit status, even if the others were written.
    if (failedShots > 0) {
        std::fprintf(stderr, "sideslip: %d of %d screenshots could not be written to %s\n",
                     failedShots, shot + failedShots,
                     engine::Printable(options.shotsDir.string()).c_str());
        return 1;
    }
    return 0;
}
