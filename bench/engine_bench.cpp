/*
 * Measures the engine's own frame and routine costs without game content, from an empty step to
 * thousands of components or waiting routines. Each benchmark builds its engine before the timed
 * loop, so set-up is not counted.
 */
#include <benchmark/benchmark.h>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace {

engine::EngineOptions BenchOptions() {
    engine::EngineOptions o;
    o.inMemoryPreferences = true;
    o.dataDir = "/nonexistent-sideslip-bench";
    return o;
}

struct Idle : engine::Component {
    // The barrier gives the update a body the compiler cannot drop as empty.
    void Update() override { benchmark::ClobberMemory(); }
};

struct Waiter : engine::Component {
    // At 1/60 s a step, 1e6 s lasts about 60 million steps, so the routines stay waiting through a
    // run.
    engine::Routine Wait() { co_await engine::WaitForSeconds{1e6f}; }
};

void BM_EmptySceneFrame(benchmark::State& state) {
    engine::Engine e(BenchOptions());
    for (auto _ : state) e.Step(1.0f / 60.0f);
}
BENCHMARK(BM_EmptySceneFrame);

// 2,000 objects with 5 components each whose per-frame update does nothing.
void BM_FrameWith2000Objects(benchmark::State& state) {
    engine::Engine e(BenchOptions());
    for (int i = 0; i < 2000; ++i) {
        auto& o = e.CreateObject("Obj" + std::to_string(i));
        for (int k = 0; k < 5; ++k) o.AddComponent<Idle>();
    }
    // One untimed step keeps any first-frame work out of the figures.
    e.Step(1.0f / 60.0f);
    for (auto _ : state) e.Step(1.0f / 60.0f);
    // 2000 objects x 5 components; change it together with the loops above.
    state.counters["components"] = 10000;
}
BENCHMARK(BM_FrameWith2000Objects)->Unit(benchmark::kMicrosecond);

void BM_FrameWith10000WaitingRoutines(benchmark::State& state) {
    engine::Engine e(BenchOptions());
    auto& host = e.CreateObject("Host").AddComponent<Waiter>();
    for (int i = 0; i < 10000; ++i) host.StartRoutine("wait", host.Wait());
    e.Step(1.0f / 60.0f);
    for (auto _ : state) e.Step(1.0f / 60.0f);
    state.counters["waiting"] = static_cast<double>(e.routines().WaitingCount());
}
BENCHMARK(BM_FrameWith10000WaitingRoutines)->Unit(benchmark::kMicrosecond);

void BM_StartAndStopNamedRoutine(benchmark::State& state) {
    engine::Engine e(BenchOptions());
    auto& host = e.CreateObject("Host").AddComponent<Waiter>();
    for (auto _ : state) {
        host.StartRoutine("stopDriftNow", host.Wait());
        // Stopping by name in the same iteration keeps routines from piling up.
        host.StopRoutines("stopDriftNow");
    }
}
BENCHMARK(BM_StartAndStopNamedRoutine);

}  // namespace
