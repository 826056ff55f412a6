// Frames per second of the real city scene at 1280 x 720, one run per quality level: the player's
// car at its spawn on the northern avenue seen through the chase camera, the HUD on top, frames
// finished by reading them back. Run with LP_NUM_THREADS=2 to see a small machine.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_city.h"
#include "city_fixture.h"
#include "core/preference_keys.h"
#include "platform/engine/log.h"
#include "platform/graphics/light.h"
#include "platform/graphics/quality_settings.h"
#include "platform/host/headless_host.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "world/game_scenes.h"

namespace {

void BM_CityStreet(benchmark::State& state) {
    engine::Window* window = bench::CityWindow(state);
    if (!window) return;
    {
        // A returning player: the first run would pick its own quality level.
        testsupport::GameHost city;
        engine::HeadlessHost& host = city.host();
        engine::Engine& e = host.engine();
        engine::QualitySettings::SetQualityLevel(e, static_cast<int>(state.range(0)));
        city.LoadCity(1);
        engine::Renderer* renderer = engine::Renderer::Install(e, *window);
        // Let the car settle and the static city merge into its batches.
        host.Step(40);
        bench::DrawFrames(state, host, *renderer);
        state.counters["draws"] = renderer->stats().drawCalls;
        state.counters["triangles"] = renderer->stats().triangles;
    }
}

BENCHMARK(BM_CityStreet)
    ->DenseRange(0, 5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

}  // namespace
