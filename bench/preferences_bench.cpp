// Cost of the preferences store: one committed Set, a cached Get, and a frame that writes 1,000
// keys. Arg 0 = PreferencesDurability::ProcessCrash (the engine's choice), 1 = PowerLoss (fsync).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/preferences.h"

namespace {

namespace fs = std::filesystem;
using engine::Preferences;
using engine::PreferencesDurability;

// A fresh folder per benchmark run, removed afterwards.
class TempStore {
public:
    TempStore() {
        std::string dir = (fs::temp_directory_path() / "sideslip-prefs-bench-XXXXXX").string();
        if (mkdtemp(dir.data()) != nullptr) dir_ = dir;
        engine::SetLogEcho(false);
    }
    ~TempStore() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
        engine::SetLogEcho(true);
    }
    fs::path File() const { return dir_ / "preferences.sqlite"; }

private:
    fs::path dir_;
};

PreferencesDurability Durability(const benchmark::State& state) {
    return state.range(0) == 0 ? PreferencesDurability::ProcessCrash
                               : PreferencesDurability::PowerLoss;
}

std::vector<std::string> Keys(int n) {
    std::vector<std::string> keys;
    for (int i = 0; i < n; ++i) keys.push_back("Car" + std::to_string(i) + "_plus10SpeedOwned");
    return keys;
}

void BM_SetInt(benchmark::State& state) {
    TempStore temp;
    Preferences prefs(temp.File(), Durability(state));
    int value = 0;
    for (auto _ : state) prefs.SetInt("TotalCash", ++value);  // a changed value each time
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetInt)->Arg(0)->Arg(1);

void BM_SetString(benchmark::State& state) {
    TempStore temp;
    Preferences prefs(temp.File(), Durability(state));
    std::string values[2] = {std::string(32, 'a'), std::string(32, 'b')};
    int i = 0;
    for (auto _ : state) prefs.SetString("last_save_map", values[++i & 1]);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetString)->Arg(0)->Arg(1);

// The store holds a few hundred keys, about what the game writes over a long career.
void BM_GetIntCached(benchmark::State& state) {
    TempStore temp;
    Preferences prefs(temp.File());
    const auto keys = Keys(300);
    for (const auto& key : keys) prefs.SetInt(key, 1);
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(prefs.GetInt(keys[i++ % keys.size()]));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetIntCached);

void BM_GetStringCached(benchmark::State& state) {
    TempStore temp;
    Preferences prefs(temp.File());
    prefs.SetString("last_save_map", "downtown-save-01");
    for (auto _ : state) benchmark::DoNotOptimize(prefs.GetString("last_save_map"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetStringCached);

// Setting a value to what it already holds costs no commit.
void BM_SetIntUnchanged(benchmark::State& state) {
    TempStore temp;
    Preferences prefs(temp.File());
    for (auto _ : state) prefs.SetInt("TotalScores", 1234);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetIntUnchanged);

// One frame's worth of writes: 1,000 different keys, each its own committed transaction. Runs
// long enough to include the WAL checkpoints that a long burst triggers.
void BM_ThousandSetsInOneFrame(benchmark::State& state) {
    TempStore temp;
    Preferences prefs(temp.File(), Durability(state));
    const auto keys = Keys(1000);
    int value = 0;
    for (auto _ : state) {
        ++value;
        for (const auto& key : keys) prefs.SetInt(key, value);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ThousandSetsInOneFrame)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThousandSetsInOneFrame)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same frame against a memory-only store: what is left once commits are taken away.
void BM_ThousandSetsInMemory(benchmark::State& state) {
    Preferences prefs;
    const auto keys = Keys(1000);
    int value = 0;
    for (auto _ : state) {
        ++value;
        for (const auto& key : keys) prefs.SetInt(key, value);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ThousandSetsInMemory)->Unit(benchmark::kMicrosecond);

}  // namespace
