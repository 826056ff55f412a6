// A full 101x101 fog grid as the map save holds it: one Dictionary<Vector2IData, bool> of
// 10,201 entries, built, written and read back.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/nrbf/dictionary.h"
#include "platform/nrbf/reader.h"
#include "platform/nrbf/writer.h"

namespace {

// Three benchmarks share one graph builder: the first times building and writing together, the
// second writing alone, so their difference is roughly the cost of the build. The third writes the
// graph once, untimed, then times parsing those bytes and collecting the coordinates.
constexpr int kSide = 101;

nrbf::Graph BuildFogGrid() {
    using namespace nrbf;
    Graph g;
    const int32_t game =
        g.AddLibrary("Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    const TypeRef int32 = TypeRef::Primitive(PrimitiveType::Int32);
    const uint32_t vec = g.AddLayout("Zembla.Vector2IData", game, {{"x", int32}, {"y", int32}});
    // Asks for 20,410 and 51,013 up front, so growth during the fill adds little to the timing.
    g.Reserve(2 * kSide * kSide + 8, 5 * kSide * kSide + 8);  // keys, pairs and their slots
    std::vector<KeyValue> entries;
    entries.reserve(kSide * kSide);
    for (int x = 0; x < kSide; ++x) {
        for (int y = 0; y < kSide; ++y) {
            const NodeId key = g.AddClass(vec, /*value_type=*/true);
            // Slots go by position in the layout above: 0 is x, 1 is y.
            g.Set(key, 0, Value::Int32(x));
            g.Set(key, 1, Value::Int32(y));
            // Entries run y first, so (x, y) lands at index x * 101 + y; (2, 3) is entry 205.
            entries.push_back({Value::Object(key), Value::Boolean(true)});
        }
    }
    const DictionaryDef def{g.ClassType("Zembla.Vector2IData", game),
                            TypeRef::Primitive(PrimitiveType::Boolean)};
    // The read benchmark starts from the root, so the dictionary has to be set as it.
    g.set_root(AddDictionary(g, def, entries));
    return g;
}

void BM_NrbfBuildAndWriteFogGrid(benchmark::State& state) {
    size_t bytes = 0;
    for (auto _ : state) {
        nrbf::Graph g = BuildFogGrid();
        auto out = nrbf::Write(g);
        bytes = out.value().size();
        benchmark::DoNotOptimize(out.value().data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_NrbfBuildAndWriteFogGrid)->Unit(benchmark::kMicrosecond);

void BM_NrbfWriteFogGrid(benchmark::State& state) {
    // Built outside the loop to keep its cost out of the timing.
    const nrbf::Graph g = BuildFogGrid();
    size_t bytes = 0;
    for (auto _ : state) {
        auto out = nrbf::Write(g);
        bytes = out.value().size();
        benchmark::DoNotOptimize(out.value().data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_NrbfWriteFogGrid)->Unit(benchmark::kMicrosecond);

// Reading the stream and pulling every (x, y) out, as the map loader does.
void BM_NrbfReadFogGrid(benchmark::State& state) {
    const std::vector<uint8_t> bytes = nrbf::Write(BuildFogGrid()).value();
    std::vector<std::pair<int32_t, int32_t>> points;
    for (auto _ : state) {
        auto g = nrbf::Read(bytes);
        auto d = nrbf::ReadDictionary(g.value(), g->root());
        nrbf::MemberFinder x("x"), y("y");
        // clear() keeps the capacity, so only the first iteration pays for growing the vector.
        points.clear();
        for (const nrbf::KeyValue& e : d->entries) {
            points.emplace_back(x.Find(g.value(), e.key.node)->AsInt32(),
                                y.Find(g.value(), e.key.node)->AsInt32());
        }
        benchmark::DoNotOptimize(points.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
    // Holds the last iteration's count, 10,201 for a full grid.
    state.counters["entries"] = static_cast<double>(points.size());
}
BENCHMARK(BM_NrbfReadFogGrid)->Unit(benchmark::kMicrosecond);

}  // namespace
