/*
 * Turns the traffic's lane network into a graph of streets and finds places on it.
 * BuildStreetGraph keeps the network's junction order, so lane ends serve directly as junction
 * indices, and it lists each edge under both its ends. Nearest projects a point onto the edges,
 * and PointOn turns an edge and a fraction back into a position.
 */
#include "navigation/street_graph.h"

#include <algorithm>
#include <limits>

namespace game::navigation {

StreetGraph BuildStreetGraph(const life::TrafficNetwork& net) {
    StreetGraph g;
    for (const auto& j : net.junctions) g.junctions.push_back({j.center.x, 0, j.center.z});
    g.links.resize(g.junctions.size());
    // Each street has a lane either way; the one from the lower junction stands for both.
    for (const auto& lane : net.lanes) {
        if (lane.from >= lane.to) continue;
        const int e = static_cast<int>(g.edges.size());
        const float length = engine::Vec3::Distance(g.junctions[static_cast<size_t>(lane.from)],
                                                    g.junctions[static_cast<size_t>(lane.to)]);
        g.edges.push_back({lane.from, lane.to, length});
        g.links[static_cast<size_t>(lane.from)].push_back({lane.to, e});
        g.links[static_cast<size_t>(lane.to)].push_back({lane.from, e});
    }
    return g;
}

// The edge must be a valid index, so not the -1 of an empty Snap; t is not clamped here.
engine::Vec3 StreetGraph::PointOn(int edge, float t) const {
    const Edge& e = edges[static_cast<size_t>(edge)];
    const engine::Vec3 a = junctions[static_cast<size_t>(e.a)];
    const engine::Vec3 b = junctions[static_cast<size_t>(e.b)];
    return a + (b - a) * t;
}

StreetGraph::Snap StreetGraph::Nearest(engine::Vec3 p) const {
    Snap best;
    best.distance = std::numeric_limits<float>::max();
    const engine::Vec3 flat{p.x, 0, p.z};
    for (size_t i = 0; i < edges.size(); ++i) {
        const Edge& e = edges[i];
        const engine::Vec3 a = junctions[static_cast<size_t>(e.a)];
        const engine::Vec3 ab = junctions[static_cast<size_t>(e.b)] - a;
        const float len2 = engine::Vec3::Dot(ab, ab);
        // For an edge from x 0 to x 10 and a point at x 4, z 3, t is 0.4 and the distance 3.
        const float t =
            len2 > 0 ? std::clamp(engine::Vec3::Dot(flat - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        const engine::Vec3 q = a + ab * t;
        const float d = engine::Vec3::Distance(q, flat);
        if (d < best.distance) best = {static_cast<int>(i), t, q, d};
    }
    if (best.edge < 0) best.distance = 0;
    return best;
}

}  // namespace game::navigation
