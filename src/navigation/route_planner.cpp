/*
 * Finds the shortest way between two places over the street graph and reduces it to its turns.
 * PlanRoute snaps both places to their nearest streets, searches the junctions between them, and
 * passes the full list of points through TurnPoints. Two places on the same street need no search,
 * since the way simply runs along that street.
 */
#include "navigation/route_planner.h"

#include <cmath>
#include <functional>
#include <limits>
#include <queue>

namespace game::navigation {
namespace {

engine::Vec3 Flat(engine::Vec3 p) {
    return {p.x, 0, p.z};
}

}  // namespace

std::vector<engine::Vec3> TurnPoints(const std::vector<engine::Vec3>& points) {
    std::vector<engine::Vec3> near;
    for (size_t i = 0; i < points.size(); ++i) {
        const engine::Vec3& p = points[i];
        // The last point is never dropped: it replaces a kept point within a metre, or is added
        // when only the start has been kept, so two or more points in give at least two out.
        if (near.empty() || engine::Vec3::Distance(near.back(), p) > 1.0f)
            near.push_back(p);
        else if (i + 1 == points.size() && near.size() > 1)
            near.back() = p;  // the way ends exactly where it leads
        else if (i + 1 == points.size())
            near.push_back(p);
    }
    if (near.size() < 3) return near;
    std::vector<engine::Vec3> out{near.front()};
    for (size_t i = 1; i + 1 < near.size(); ++i) {
        // The incoming direction is taken from the last kept point, not the previous one, so a
        // gentle bend adds up until it counts as a turn. The 0.996 limit is the cosine of about 5
        // degrees.
        const engine::Vec3 in = (near[i] - out.back()).Normalized();
        const engine::Vec3 on = (near[i + 1] - near[i]).Normalized();
        // Straight on within a few degrees: no turn to mark.
        if (engine::Vec3::Dot(in, on) < 0.996f) out.push_back(near[i]);
    }
    out.push_back(near.back());
    return out;
}

std::optional<PlannedRoute> PlanRoute(const StreetGraph& g, engine::Vec3 from, engine::Vec3 to) {
    from = Flat(from);
    to = Flat(to);
    const StreetGraph::Snap s = g.Nearest(from), t = g.Nearest(to);
    if (s.edge < 0 || t.edge < 0) return std::nullopt;

    std::vector<engine::Vec3> way{from, s.point};
    if (s.edge != t.edge) {
        // Junctions 0..n-1, then the start's and the goal's street points.
        const int n = static_cast<int>(g.junctions.size());
        // The two extra nodes have no entry in g.links. The start is never queued and the goal
        // ends the search, so neither is used to index it.
        const int start = n, goal = n + 1;
        const auto position = [&](int node) {
            return node == start ? s.point : node == goal ? t.point : g.junctions[node];
        };
        const StreetGraph::Edge& se = g.edges[static_cast<size_t>(s.edge)];
        const StreetGraph::Edge& te = g.edges[static_cast<size_t>(t.edge)];
        std::vector<float> cost(static_cast<size_t>(n + 2), std::numeric_limits<float>::max());
        std::vector<int> came(static_cast<size_t>(n + 2), -1);
        using Entry = std::pair<float, int>;  // estimate of the whole way, node
        std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
        const auto reach = [&](int node, int via, float c) {
            if (c >= cost[static_cast<size_t>(node)]) return;
            cost[static_cast<size_t>(node)] = c;
            came[static_cast<size_t>(node)] = via;
            open.push({c + engine::Vec3::Distance(position(node), t.point), node});
        };
        cost[static_cast<size_t>(start)] = 0;
        // The first step covers only part of the street: with t 0.25 on a 100 m edge, a costs 25
        // and b costs 75.
        reach(se.a, start, s.t * se.length);
        reach(se.b, start, (1 - s.t) * se.length);
        while (!open.empty()) {
            const auto [estimate, node] = open.top();
            open.pop();
            if (node == goal) break;
            const float here = cost[static_cast<size_t>(node)];
            // Entries are not updated in the queue when a cheaper way turns up. Taking the
            // straight-line part off the estimate gives back the cost at the time of queuing; the
            // small tolerance absorbs float rounding.
            if (estimate - engine::Vec3::Distance(position(node), t.point) > here + 1e-3f)
                continue;  // an older, longer way to this node
            for (const StreetGraph::Link& l : g.links[static_cast<size_t>(node)])
                reach(l.to, node, here + g.edges[static_cast<size_t>(l.edge)].length);
            if (node == te.a) reach(goal, node, here + t.t * te.length);
            if (node == te.b) reach(goal, node, here + (1 - t.t) * te.length);
        }
        // The goal was never reached, so the two streets are not connected.
        if (came[static_cast<size_t>(goal)] < 0) return std::nullopt;
        std::vector<engine::Vec3> middle;
        for (int node = came[static_cast<size_t>(goal)]; node != start;
             node = came[static_cast<size_t>(node)])
            middle.push_back(g.junctions[static_cast<size_t>(node)]);
        way.insert(way.end(), middle.rbegin(), middle.rend());
    }
    way.push_back(t.point);
    way.push_back(to);

    PlannedRoute route;
    // Measured before TurnPoints removes points, so cutting slight bends doesn't shorten the
    // length.
    for (size_t i = 1; i < way.size(); ++i)
        route.length += engine::Vec3::Distance(way[i - 1], way[i]);
    route.points = TurnPoints(way);
    return route;
}

}  // namespace game::navigation
