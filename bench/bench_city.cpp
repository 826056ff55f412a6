/*
 * Gives the render benchmarks one shared window and times the frames drawn through it. A benchmark
 * fetches the window first and passes DrawFrames a renderer.
 */
#include "bench_city.h"

#include "platform/host/headless_host.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"

namespace bench {

engine::Window* CityWindow(benchmark::State& state) {
    static std::unique_ptr<engine::Window> window = [] {
        engine::WindowOptions o;
        o.offscreen = true;
        o.vsync = false;
        o.width = 1280;
        o.height = 720;
        return engine::Window::Create(o);
    }();
    // A failed creation is kept too: the static's initialiser runs once, so later calls skip
    // without retrying.
    if (!window) state.SkipWithError("no offscreen OpenGL context");
    return window.get();
}

void DrawFrames(benchmark::State& state, engine::HeadlessHost& host, engine::Renderer& renderer) {
    for (auto _ : state) {
        host.Step(1);
        auto px = renderer.ReadPixels();
        benchmark::DoNotOptimize(px);
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace bench
