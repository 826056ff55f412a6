// The game as a player sees it: the real city scene (buildings, props, the player's car on its
// wheels, the chase camera), its HUD and dashboard, the touch driving buttons the game shows, the
// autopilot driving round a race plaza with handbrake slides, real Bullet physics and the drift
// logic, drawn by the real renderer at a quality level and screen size, each frame swapped like
// the game and then waited for with glFinish.
//
// Reported per frame, over 600 frames after a warm-up: the median and 99th percentile of the
// whole frame (frame_ms_*), and of the part before drawing (logic_ms_*: input, physics steps,
// updates, routines, audio, UI layout); the process's CPU time per frame over all its threads
// (cpu_ms_per_frame: the software renderer's work, which a busy machine disturbs less than the
// wall time), and the last frame's draws and triangles. Use a display (Xvfb) to swap a real window
// as the game does; without one the frames go to an offscreen window. Size: SIDESLIP_BENCH_SIZE=WxH
// (default 1280x720). Threads of Mesa's software renderer: LP_NUM_THREADS.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

#include "bench_city.h"
#include "city_fixture.h"
#include "driving/autopilot.h"
#include "events/drift_race.h"
#include "ghosts/event_ghost.h"
#include "map/map_autosave.h"
#include "map/map_icon.h"
#include "map/map_manager.h"
#include "map/map_scene_data.h"
#include "navigation/route_guide.h"
#include "platform/engine/engine.h"
#include "platform/engine/engine_module.h"
#include "platform/engine/log.h"
#include "platform/graphics/quality_settings.h"
#include "platform/host/headless_host.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "world/city_plan.h"
#include "world/game_scenes.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 120;
// SIDESLIP_BENCH_FRAMES=N measures N frames instead (quick paired comparisons).
int MeasuredFrames() {
    const char* s = std::getenv("SIDESLIP_BENCH_FRAMES");
    const int n = s ? std::atoi(s) : 0;
    return n > 0 ? n : 600;
}
const int kMeasuredFrames = MeasuredFrames();

// Installed before the renderer, so its end-of-frame call marks where drawing begins.
class LogicDoneMark : public engine::EngineModule {
public:
    void OnFrameEnd() override { at = Clock::now(); }
    Clock::time_point at;
};

void ScreenSize(int& w, int& h) {
    w = 1280;
    h = 720;
    if (const char* s = std::getenv("SIDESLIP_BENCH_SIZE")) std::sscanf(s, "%dx%d", &w, &h);
}

double ProcessCpuMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())));
    return v[i];
}

// One run of the city at `quality`; `holdFps` 0 draws the level at its own size, 30 or 60 lets
// the dynamic 3D resolution hold that rate. `setup` runs once the car is driving, before the
// warm-up; `report` after the frames, before the city goes.
void RunCityFrames(benchmark::State& state, int quality, int holdFps,
                   const std::function<void(engine::Engine&)>& setup = {},
                   const std::function<void()>& report = {}) {
    int w = 0, h = 0;
    ScreenSize(w, h);
    engine::WindowOptions wo;
    wo.width = w;
    wo.height = h;
    wo.vsync = false;
    std::unique_ptr<engine::Window> window = engine::Window::Create(wo);
    const bool swapped = window != nullptr;
    if (!window) {
        wo.offscreen = true;
        window = engine::Window::Create(wo);
    }
    if (!window) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    // A returning player: no first-run tutorial over the city, and no first-run quality
    // default replacing the level asked for.
    testsupport::GameStart start;
    start.screenSize = {static_cast<float>(w), static_cast<float>(h)};
    auto city = std::make_unique<testsupport::GameHost>(start);
    engine::HeadlessHost* host = &city->host();
    engine::Engine& e = host->engine();
    engine::QualitySettings::SetQualityLevel(e, quality);
    engine::QualitySettings::SetDynamicResolutionTarget(e, holdFps);
    auto& mark = e.AddModule<LogicDoneMark>();
    if (!engine::Renderer::Install(e, *window)) {
        state.SkipWithError("the renderer could not start");
        return;
    }
    city->LoadCity(1);
    host->Step(1);
    testsupport::TakeShownCar(e);

    game::Autopilot pilot(
        e, game::Autopilot::StartPlazaLoop(e, game::world::KeySpots()[0].position), 75);
    e.SetInputSource(&pilot);
    if (setup) setup(e);
    auto frame = [&](double* whole, double* logic) {
        const auto start = Clock::now();
        e.Step(kFrame);
        glFinish();
        const auto end = Clock::now();
        if (whole) *whole = std::chrono::duration<double, std::milli>(end - start).count();
        if (logic) *logic = std::chrono::duration<double, std::milli>(mark.at - start).count();
    };
    for (int i = 0; i < kWarmUpFrames; ++i) frame(nullptr, nullptr);

    auto* renderer = e.Module<engine::Renderer>();
    std::vector<double> frames, logic, scales;
    const double cpuBefore = ProcessCpuMilliseconds();
    for (auto _ : state) {
        double f = 0, l = 0;
        frame(&f, &l);
        frames.push_back(f);
        logic.push_back(l);
        scales.push_back(renderer->sceneScale());
        state.SetIterationTime(f / 1000.0);
    }
    // Every thread's work, the renderer's too: steadier than wall time on a busy machine.
    state.counters["cpu_ms_per_frame"] = (ProcessCpuMilliseconds() - cpuBefore) /
                                         static_cast<double>(std::max<size_t>(1, frames.size()));
    state.counters["frame_ms_median"] = Percentile(frames, 0.5);
    state.counters["frame_ms_p99"] = Percentile(frames, 0.99);
    state.counters["frame_ms_max"] = Percentile(frames, 1.0);
    state.counters["logic_ms_median"] = Percentile(logic, 0.5);
    state.counters["logic_ms_p99"] = Percentile(logic, 0.99);
    state.counters["laps"] = pilot.lapsStarted();
    state.counters["draws"] = renderer->stats().drawCalls;
    state.counters["triangles"] = renderer->stats().triangles;
    if (holdFps > 0) {
        state.counters["scale_median"] = Percentile(scales, 0.5);
        state.counters["scale_min"] = Percentile(scales, 0.0);
        state.counters["scale_max"] = Percentile(scales, 1.0);
    }

    state.SetLabel(std::to_string(w) + "x" + std::to_string(h) +
                   (swapped ? " swapped" : " offscreen"));
    if (report) report();
    e.SetInputSource(nullptr);
    city.reset();
}
// Each level at its own 3D size: the one figure speed is stated on.
void BM_GameCityFrame(benchmark::State& state) {
    RunCityFrames(state, static_cast<int>(state.range(0)), 0);
}
BENCHMARK(BM_GameCityFrame)
    ->ArgName("quality")
    // Every level, Ultra first: the README's table of levels quotes these figures.
    ->Args({5})
    ->Args({4})
    ->Args({3})
    ->Args({2})
    ->Args({1})
    ->Args({0})
    ->Iterations(kMeasuredFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The dynamic 3D resolution holding 60 fps: where its scale settles (scale_median) and the frame
// times it reaches.
void BM_GameCityFrameHeld(benchmark::State& state) {
    RunCityFrames(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}
// Lifts one more point of fog every second, so every autosave finds something new to write.
class MoreFogEverySecond : public engine::Component {
public:
    void Update() override {
        timer_ += engine().time().deltaTime;
        if (timer_ < 1) return;
        timer_ = 0;
        // The points the half-lifted city leaves fogged (x + y odd).
        const int x = next_ % 81, y = next_ / 81 * 2 + (x % 2 == 0 ? 1 : 0);
        Zembla::MapManager::Get()->GetMapSceneData()->Reveal({x, y}, 55.0f);
        next_ = (next_ + 1) % (81 * 40);
    }

private:
    float timer_ = 0;
    int next_ = 0;
};

// What the minimap and a route cost the real game frame, side by side in one run: `map` 0 is the
// city without the minimap, 1 with it (as the game starts), 2 with it and a route to race 3
// from the plaza the car slides round (the route's line on the minimap, its arrows on the road,
// planned again whenever the car strays); 3 is 2 with half the city's fog lifted, a point more
// every second and a save of it every second (saves counts them).
void BM_GameCityFrameMap(benchmark::State& state) {
    const int map = static_cast<int>(state.range(1));
    game::MapAutosave* autosave = nullptr;
    const auto setup = [&](engine::Engine& e) {
        if (map == 0)
            if (engine::GameObject* mini = e.Find("MinimapCanvas")) mini->SetActive(false);
        if (map >= 2)
            if (auto* guide = e.FindObjectOfType<game::navigation::RouteGuide>())
                if (Zembla::MapIcon* race = Zembla::MapIcon::Get("Race03")) guide->SetTarget(*race);
        if (map == 3) {
            auto scene = Zembla::MapManager::Get()->GetMapSceneData();
            for (int x = 0; x <= 80; ++x)
                for (int y = 0; y <= 80; ++y)
                    if ((x + y) % 2 == 0) scene->Reveal({x, y}, 55.0f);
            autosave = e.FindObjectOfType<game::MapAutosave>();
            if (autosave) autosave->period = 1;
            e.CreateObject("MoreFog").AddComponent<MoreFogEverySecond>();
        }
    };
    RunCityFrames(state, static_cast<int>(state.range(0)), 0, setup, [&] {
        if (!autosave) return;
        state.counters["saves"] = autosave->saves();
        state.counters["save_ms_max"] = autosave->longestSaveMilliseconds();
    });
}
BENCHMARK(BM_GameCityFrameMap)
    ->ArgNames({"quality", "map"})
    ->ArgsProduct({{5}, {0, 1, 2, 3}})
    ->Iterations(kMeasuredFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A race against its ghost, side by side with the same race with the ghost hidden: the
// autopilot slides round race 1's plaza for a whole run, which becomes the race's ghost, then
// the retry is measured; `ghost` 1 shows the ghost (the see-through car on the same line as the
// player's, its marks and its HUD box), 0 hides it in the settings (recorded all the same).
void BM_GameCityFrameGhost(benchmark::State& state) {
    const bool ghost = state.range(1) == 1;
    game::ghosts::EventGhost* eventGhost = nullptr;
    const auto setup = [&](engine::Engine& e) {
        auto* race = e.FindObjectOfType<game::Race01Trigger>();
        if (!race) return;
        race->StartRace();
        for (int i = 0; i < 60 * 90 && race->phase() != game::RunPhase::Results; ++i)
            e.Step(kFrame);
        e.prefs().SetInt("GhostsHidden", ghost ? 0 : 1);
        race->RetryGame();
        for (auto* g : e.FindObjectsOfType<game::ghosts::EventGhost>())
            if (g->event.get() == race) eventGhost = g;
    };
    RunCityFrames(state, static_cast<int>(state.range(0)), 0, setup, [&] {
        // Whether the ghost was out at the end, and the score of the run it is.
        const auto* car = eventGhost ? eventGhost->car() : nullptr;
        state.counters["ghost_out"] = car && car->gameObject().activeInHierarchy() ? 1 : 0;
        state.counters["ghost_score"] =
            eventGhost && eventGhost->ghost() ? eventGhost->ghost()->finalScore : 0;
    });
}
BENCHMARK(BM_GameCityFrameGhost)
    ->ArgNames({"quality", "ghost"})
    ->ArgsProduct({{5, 0}, {0, 1}})
    ->Iterations(kMeasuredFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_GameCityFrameHeld)
    ->ArgNames({"quality", "fps"})
    ->ArgsProduct({{5, 4, 3, 2, 1, 0}, {60}})
    ->Iterations(kMeasuredFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
