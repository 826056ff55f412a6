// Cost of the map save file for one scene revealed over the whole default grid (101 x 101 =
// 10,201 points): turning the map into bytes and back, and the full save and load through the
// data folder (temporary file, fsync, rename). Counters: the file size and the heap
// allocations per operation (counted by the operator new below).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>

#include "app/heap_policy.h"
#include "map/map_data.h"
#include "map/map_file.h"
#include "map/map_runtime.h"
#include "map/save_system.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace {
std::atomic<uint64_t> g_allocations{0};

// Every benchmark of the binary runs on the game's heap policy (src/app/main.cpp sets it first).
const bool g_gameHeap = [] {
    KeepFreedMemoryForReuse();
    return true;
}();
}  // namespace

// Counts every allocation of the benchmark binary; plain malloc and free underneath.
// Kept out of line: inlined, GCC takes the free() for a mismatch with the built-in new.
[[gnu::noinline]] void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

namespace fs = std::filesystem;
using Zembla::MapData;

// One scene revealed at every point of a side x side grid (101: the whole default grid).
std::shared_ptr<MapData> FullGridMap(int side = 101) {
    auto data = std::make_shared<MapData>("player");
    auto scene = data->GetSceneData("Town");
    for (int x = 0; x < side; ++x)
        for (int y = 0; y < side; ++y) scene->Reveal({x, y}, 10.0f);
    return data;
}

// A data folder and engine for the file benchmarks, removed afterwards.
class TempWorld {
public:
    TempWorld() {
        std::string dir = (fs::temp_directory_path() / "sideslip-map-bench-XXXXXX").string();
        if (mkdtemp(dir.data()) != nullptr) dir_ = dir;
        engine::SetLogEcho(false);
        engine_ = std::make_unique<engine::Engine>(
            engine::EngineOptions{.dataDir = dir_, .inMemoryPreferences = true});
        Zembla::ResetMapStatics();
        Zembla::MapRuntime::Attach(*engine_);
    }
    ~TempWorld() {
        Zembla::ResetMapStatics();
        engine_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
        engine::SetLogEcho(true);
    }

private:
    fs::path dir_;
    std::unique_ptr<engine::Engine> engine_;
};

void Report(benchmark::State& state, uint64_t allocations, size_t bytes) {
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["file_bytes"] = static_cast<double>(bytes);
}

void BM_MapEncodeFullGrid(benchmark::State& state) {
    const auto data = FullGridMap();
    size_t bytes = 0;
    const uint64_t before = g_allocations.load();
    for (auto _ : state) {
        auto out = Zembla::map_file::Encode(*data);
        bytes = out.value().size();
        benchmark::DoNotOptimize(out);
    }
    Report(state, g_allocations.load() - before, bytes);
}
BENCHMARK(BM_MapEncodeFullGrid)->Unit(benchmark::kMillisecond);

// Encoding time per revealed point should stay flat as the grid grows: items_per_second is
// points encoded per second at side 101, 201 and 301.
void BM_MapEncodeGridSide(benchmark::State& state) {
    const auto data = FullGridMap(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto out = Zembla::map_file::Encode(*data);
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}
BENCHMARK(BM_MapEncodeGridSide)->Arg(101)->Arg(201)->Arg(301)->Unit(benchmark::kMillisecond);

void BM_MapDecodeFullGrid(benchmark::State& state) {
    const auto bytes = Zembla::map_file::Encode(*FullGridMap()).value();
    const uint64_t before = g_allocations.load();
    for (auto _ : state) {
        auto data = Zembla::map_file::Decode(bytes);
        if (!data.ok() || data.value()->scenes_data.size() != 1) state.SkipWithError("bad read");
        benchmark::DoNotOptimize(data);
    }
    Report(state, g_allocations.load() - before, bytes.size());
}
BENCHMARK(BM_MapDecodeFullGrid)->Unit(benchmark::kMillisecond);

void BM_MapSaveFileFullGrid(benchmark::State& state) {
    TempWorld world;
    const auto data = FullGridMap();
    const uint64_t before = g_allocations.load();
    for (auto _ : state) {
        if (!Zembla::SaveSystem::SaveFile("player", *data)) state.SkipWithError("save failed");
    }
    Report(state, g_allocations.load() - before,
           fs::file_size(Zembla::SaveSystem::GetSavePath("player")));
}
BENCHMARK(BM_MapSaveFileFullGrid)->Unit(benchmark::kMillisecond);

void BM_MapLoadFileFullGrid(benchmark::State& state) {
    TempWorld world;
    Zembla::SaveSystem::SaveFile("player", *FullGridMap());
    const uint64_t before = g_allocations.load();
    for (auto _ : state) {
        auto data = Zembla::SaveSystem::LoadFile("player");
        if (!data) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(data);
    }
    Report(state, g_allocations.load() - before,
           fs::file_size(Zembla::SaveSystem::GetSavePath("player")));
}
BENCHMARK(BM_MapLoadFileFullGrid)->Unit(benchmark::kMillisecond);

// The game's save during play (MapAutosave): the city's fog grid (81 x 81 points, the city's
// map values) with every other point lifted, "half the city", or all of them, saved through
// MapData::Save as the autosave does (stamp, the save lock, temporary file, fsync, rename).
void BM_MapAutosaveCity(benchmark::State& state) {
    TempWorld world;
    const bool whole = state.range(0) == 100;
    auto data = std::make_shared<MapData>("player");
    auto scene = data->GetSceneData("City");
    for (int x = 0; x <= 80; ++x)
        for (int y = 0; y <= 80; ++y)
            if (whole || (x + y) % 2 == 0) scene->Reveal({x, y}, 55.0f);
    for (auto _ : state)
        if (!MapData::Save("player", data)) state.SkipWithError("save failed");
    state.counters["points"] = static_cast<double>(scene->fog_reveal.size());
    state.counters["file_bytes"] =
        static_cast<double>(fs::file_size(Zembla::SaveSystem::GetSavePath("player")));
}
BENCHMARK(BM_MapAutosaveCity)
    ->ArgName("revealed_percent")
    ->Arg(50)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond);

}  // namespace
