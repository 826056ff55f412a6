// Frames per second of the real city scene at 1280 x 720, one run per quality level: the player's
// car at its spawn on the northern avenue seen through the chase camera, the HUD on top, frames
// finished by reading them back. Run with LP_NUM_THREADS=2 to see a small machine.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/preference_keys.h"
#include "platform/engine/log.h"
#include "platform/graphics/light.h"
#include "platform/graphics/quality_settings.h"
#include "platform/host/headless_host.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "world/game_scenes.h"

namespace {

engine::Window* StreetWindow() {
    static std::unique_ptr<engine::Window> window = [] {
        engine::WindowOptions o;
        o.offscreen = true;
        o.vsync = false;
        o.width = 1280;
        o.height = 720;
        return engine::Window::Create(o);
    }();
    return window.get();
}

void BM_CityStreet(benchmark::State& state) {
    if (!StreetWindow()) {
        state.SkipWithError("no offscreen OpenGL context");
        return;
    }
    engine::SetLogEcho(false);
    {
        engine::HostOptions o;
        o.inMemoryPreferences = true;
        engine::HeadlessHost host(o);
        engine::Engine& e = host.engine();
        // A returning player: the first run would pick its own quality level.
        e.prefs().SetInt(game::keys::kHasPlayedBefore, 1);
        engine::QualitySettings::SetQualityLevel(e, static_cast<int>(state.range(0)));
        game::world::RegisterGameScenes(e);
        e.scenes().LoadScene(game::world::kCityScene);
        host.Step(1);
        engine::Renderer* renderer = engine::Renderer::Install(e, *StreetWindow());
        // Let the car settle and the static city merge into its batches.
        host.Step(40);
        for (auto _ : state) {
            host.Step(1);
            auto px = renderer->ReadPixels();
            benchmark::DoNotOptimize(px);
        }
        state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate);
        state.counters["draws"] = renderer->stats().drawCalls;
        state.counters["triangles"] = renderer->stats().triangles;
    }
    engine::RenderSettings::Reset();
    engine::SetLogEcho(true);
}

BENCHMARK(BM_CityStreet)
    ->DenseRange(0, 5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

}  // namespace
