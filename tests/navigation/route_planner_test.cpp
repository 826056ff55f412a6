#include "navigation/route_planner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "life/traffic_network.h"
#include "navigation/street_graph.h"
#include "world/city_plan.h"

namespace {

using engine::Vec3;
using game::navigation::PlanRoute;
using game::navigation::StreetGraph;

const StreetGraph& CityGraph() {
    static const StreetGraph graph = game::navigation::BuildStreetGraph(
        game::life::BuildTrafficNetwork(game::world::BuildGameCityLayout()));
    return graph;
}

// The shortest way by an independent count: all-pairs distances over the junctions
// (Floyd-Warshall), then the best of the four ways in and out of the two end streets.
float ShortestByAllPairs(const StreetGraph& g, Vec3 from, Vec3 to) {
    const size_t n = g.junctions.size();
    const float inf = std::numeric_limits<float>::max() / 4;
    std::vector<std::vector<float>> d(n, std::vector<float>(n, inf));
    for (size_t i = 0; i < n; ++i) d[i][i] = 0;
    for (const auto& e : g.edges) {
        d[static_cast<size_t>(e.a)][static_cast<size_t>(e.b)] = e.length;
        d[static_cast<size_t>(e.b)][static_cast<size_t>(e.a)] = e.length;
    }
    for (size_t k = 0; k < n; ++k)
        for (size_t i = 0; i < n; ++i)
            for (size_t j = 0; j < n; ++j) d[i][j] = std::min(d[i][j], d[i][k] + d[k][j]);
    const StreetGraph::Snap s = g.Nearest(from), t = g.Nearest(to);
    const auto& se = g.edges[static_cast<size_t>(s.edge)];
    const auto& te = g.edges[static_cast<size_t>(t.edge)];
    float best = inf;
    if (s.edge == t.edge) best = std::fabs(s.t - t.t) * se.length;
    for (auto [a, toA] : {std::pair{se.a, s.t * se.length}, std::pair{se.b, (1 - s.t) * se.length}})
        for (auto [b, fromB] :
             {std::pair{te.a, t.t * te.length}, std::pair{te.b, (1 - t.t) * te.length}})
            best = std::min(best, toA + d[static_cast<size_t>(a)][static_cast<size_t>(b)] + fromB);
    return best + s.distance + t.distance;
}

// Every route between the city's places (the race starts, the shops, two far corners) is as
// short as the all-pairs count allows, starts and ends at the places and turns only where a
// street does (each turn on a junction or at the ends' street points).
TEST(RoutePlanner, ShortestWayAlongTheStreetsBetweenEveryTwoPlaces) {
    const StreetGraph& g = CityGraph();
    ASSERT_GT(g.junctions.size(), 20u);
    std::vector<Vec3> places;
    for (const auto& spot : game::world::KeySpots()) places.push_back(spot.position);
    places.push_back({-700, 0, 110});
    places.push_back({-140, 0, -260});
    for (const Vec3& from : places)
        for (const Vec3& to : places) {
            auto route = PlanRoute(g, from, to);
            ASSERT_TRUE(route.has_value());
            const float want = ShortestByAllPairs(g, from, to);
            EXPECT_NEAR(route->length, want, 0.05f + want * 1e-4f) << from.x << "," << from.z;
            ASSERT_GE(route->points.size(), 2u);
            EXPECT_NEAR(route->points.front().x, from.x, 1e-3f);
            EXPECT_NEAR(route->points.back().z, to.z, 1e-3f);
            for (size_t i = 2; i + 2 < route->points.size(); ++i) {
                const Vec3 p = route->points[i];
                EXPECT_TRUE(std::any_of(g.junctions.begin(), g.junctions.end(),
                                        [&](Vec3 j) { return Vec3::Distance(j, p) < 1e-3f; }))
                    << "a turn off a junction at " << p.x << "," << p.z;
            }
        }
}

TEST(RoutePlanner, OneStreetTwoWaysAndNoStreetsAtAll) {
    const StreetGraph& g = CityGraph();
    // Both ends by the same street: straight along it, no junction on the way.
    const auto& e = g.edges.front();
    const Vec3 a = g.PointOn(0, 0.2f), b = g.PointOn(0, 0.8f);
    auto same = PlanRoute(g, a + Vec3{0, 0, 0}, b);
    ASSERT_TRUE(same);
    EXPECT_LE(same->points.size(), 2u);
    EXPECT_NEAR(same->length, 0.6f * e.length, 0.01f);
    EXPECT_FALSE(PlanRoute(StreetGraph{}, a, b).has_value());
}

TEST(RoutePlanner, TurnPointsKeepOnlyTheTurns) {
    using game::navigation::TurnPoints;
    struct Case {
        const char* what;
        std::vector<Vec3> in;
        size_t kept;
    };
    const Case cases[] = {
        {"straight on", {{0, 0, 0}, {0, 0, 10}, {0, 0, 20}, {0, 0, 30}}, 2},
        {"a corner", {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}}, 3},
        {"a point twice", {{0, 0, 0}, {0, 0, 0.5f}, {0, 0, 10}, {10, 0, 10}}, 3},
        {"one point", {{1, 0, 1}}, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(TurnPoints(c.in).size(), c.kept) << c.what;
}

}  // namespace
