// The point-in-fog test on the full default grid (101 x 101 = 10,201 circles of radius 10) over
// the city's zone, for 1,000,000 random points inside and around it: the scan over every stored
// circle as the map manager describes it, the same scan with the circles' centres worked out
// once, and the grid index the manager uses. BM_FogIndexAgreesOnAMillionPoints checks every
// point against the scan once and reports the disagreements (always 0).
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "map/fog_index.h"
#include "map/map_runtime.h"
#include "map/map_scene_data.h"
#include "map/map_settings.h"
#include "map/map_zone.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace {

struct FogWorld {
    std::unique_ptr<engine::Engine> engine;
    std::shared_ptr<Zembla::MapSceneData> data = std::make_shared<Zembla::MapSceneData>();
    std::vector<engine::Vec3> points;

    FogWorld() {
        engine::SetLogEcho(false);
        Zembla::ResetMapStatics();
        engine = std::make_unique<engine::Engine>(engine::EngineOptions{
            .dataDir = "/tmp/sideslip-fog-bench", .inMemoryPreferences = true});
        engine::Engine::AwakeBatch batch(*engine);
        // The zone the city's capture fits: from the origin to the city's far corner.
        auto& zoneObject = engine->CreateObject("MapZone");
        zoneObject.transform().SetPosition({-362, 0.5f, -75});
        zoneObject.transform().SetLocalScale({724, 1, 395});
        auto& zone = zoneObject.AddComponent<Zembla::MapZone>();
        auto& s = engine->CreateObject("Settings").AddComponent<Zembla::MapLevelSettings>();
        s.zone = zone;
        s.data = std::make_shared<Zembla::MapSettingsData>();
        for (int x = 0; x <= 100; ++x)
            for (int y = 0; y <= 100; ++y) data->Reveal({x, y}, 10.0f);
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> ux(-362 - 470, -362 + 470), uz(-75 - 260, -75 + 260),
            uy(-5, 30);
        points.reserve(1000000);
        for (int i = 0; i < 1000000; ++i) points.push_back({ux(rng), uy(rng), uz(rng)});
    }
    ~FogWorld() {
        Zembla::ResetMapStatics();
        engine::SetLogEcho(true);
    }
};

FogWorld& World() {
    static FogWorld world;
    return world;
}

// Each iteration tests `batch` points; items per second is points per second.
template <class Test>
void RunPoints(benchmark::State& state, size_t batch, Test&& test) {
    FogWorld& w = World();
    size_t next = 0, hits = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < batch; ++i) {
            hits += test(w, w.points[next]);
            next = (next + 1) % w.points.size();
        }
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * batch));
}

void BM_FogTestLinearAsDescribed(benchmark::State& state) {
    RunPoints(state, 20,
              [](FogWorld& w, engine::Vec3 p) { return Zembla::IsRevealedLinear(*w.data, p); });
}

void BM_FogTestLinearPrecomputedCentres(benchmark::State& state) {
    static const auto circles = Zembla::FogCirclesOf(*World().data);
    RunPoints(state, 100,
              [](FogWorld&, engine::Vec3 p) { return Zembla::IsRevealedLinear(circles, p); });
}

void BM_FogTestIndex(benchmark::State& state) {
    static Zembla::FogIndex index;
    RunPoints(state, 10000,
              [](FogWorld& w, engine::Vec3 p) { return index.IsRevealed(w.data, p); });
}

void BM_FogIndexAgreesOnAMillionPoints(benchmark::State& state) {
    FogWorld& w = World();
    const auto circles = Zembla::FogCirclesOf(*w.data);
    Zembla::FogIndex index;
    int64_t mismatches = 0, revealed = 0;
    for (auto _ : state) {
        for (const engine::Vec3& p : w.points) {
            const bool linear = Zembla::IsRevealedLinear(circles, p);
            mismatches += index.IsRevealed(w.data, p) != linear;
            revealed += linear;
        }
    }
    state.counters["points"] = static_cast<double>(w.points.size());
    state.counters["mismatches"] = static_cast<double>(mismatches);
    state.counters["revealed"] = static_cast<double>(revealed);
}

BENCHMARK(BM_FogTestLinearAsDescribed)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_FogTestLinearPrecomputedCentres)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_FogTestIndex)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_FogIndexAgreesOnAMillionPoints)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
