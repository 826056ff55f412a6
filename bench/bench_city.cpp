/*
 * Supplies the steps a city render benchmark strings together: get the window, make the host, load
 * the scene, take the car, then hand host and renderer to the timed loop.
 */
#include "bench_city.h"

#include "platform/engine/log.h"
#include "platform/host/headless_host.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/ui/button.h"
#include "platform/vehicle/vehicle_manager.h"

namespace bench {

engine::Window* CityWindow(benchmark::State& state) {
    // The static is initialised once, so a failed creation is kept too: later calls get null
    // again, and each marks its own state skipped.
    static std::unique_ptr<engine::Window> window = [] {
        engine::WindowOptions o;
        o.offscreen = true;
        o.vsync = false;
        o.width = 1280;
        o.height = 720;
        return engine::Window::Create(o);
    }();
    if (!window) state.SkipWithError("no offscreen OpenGL context");
    return window.get();
}

std::unique_ptr<engine::HeadlessHost> QuietHost() {
    engine::SetLogEcho(false);
    engine::HostOptions o;
    o.inMemoryPreferences = true;
    auto host = std::make_unique<engine::HeadlessHost>(o);
    // A returning player: the first-run tutorial would hold the car.
    host->engine().prefs().SetInt("HasPlayedBefore", 1);
    return host;
}

void DrawFrames(benchmark::State& state, engine::HeadlessHost& host, engine::Renderer& renderer) {
    for (auto _ : state) {
        host.Step(1);
        // The read-back sits inside the timed loop, so its cost counts towards the fps.
        auto px = renderer.ReadPixels();
        benchmark::DoNotOptimize(px);
    }
    // kIsRate divides by the elapsed time: 300 iterations in 2 s give 150.
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

vehicle::Car* TakeShownCar(engine::Engine& e) {
    for (engine::Button* button : e.FindObjectsOfType<engine::Button>(true))
        if (button->gameObject().name == "SelectButton") button->onClick.Invoke();
    return vehicle::VehicleManager::Get(e).registeredPlayer();
}

}  // namespace bench
