// Planning a route on the city's street graph (the traffic's lane graph made one): from the
// showroom to each race start, the shops and across the city, one plan per iteration in turn.
#include <benchmark/benchmark.h>

#include <vector>

#include "life/traffic_network.h"
#include "navigation/route_planner.h"
#include "navigation/street_graph.h"
#include "world/city_plan.h"

namespace {

void BM_RoutePlan(benchmark::State& state) {
    const auto graph = game::navigation::BuildStreetGraph(
        game::life::BuildTrafficNetwork(game::world::BuildGameCityLayout()));
    std::vector<engine::Vec3> places;
    for (const auto& spot : game::world::KeySpots()) places.push_back(spot.position);
    places.push_back({-700, 0, 110});   // the north-west corner of the harbour
    places.push_back({-140, 0, -260});  // the south-east corner of downtown
    size_t i = 0;
    float length = 0;
    for (auto _ : state) {
        const engine::Vec3 from = places[i % places.size()];
        const engine::Vec3 to = places[(i * 7 + 3) % places.size()];
        auto route = game::navigation::PlanRoute(graph, from, to);
        if (route) length += route->length;
        benchmark::DoNotOptimize(route);
        ++i;
    }
    state.counters["junctions"] = static_cast<double>(graph.junctions.size());
    state.counters["streets"] = static_cast<double>(graph.edges.size());
    state.counters["metres_per_route"] = length / static_cast<float>(i ? i : 1);
}
BENCHMARK(BM_RoutePlan)->Unit(benchmark::kMicrosecond);

}  // namespace
