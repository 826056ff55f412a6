#pragma once

#include <vector>

#include "life/traffic_network.h"
#include "platform/engine/math.h"

// The city's streets as an undirected graph: the junctions of the traffic's lane graph and one
// edge per street segment between two of them (its two lanes made one), along the street's
// centre line. Routes and the explored share of the streets are worked out on it.
namespace game::navigation {

struct StreetGraph {
    struct Edge {
        int a = 0, b = 0;  // junction indices
        float length = 0;
    };
    struct Link {
        int to = 0, edge = 0;
    };
    std::vector<engine::Vec3> junctions;  // centres, on the ground
    std::vector<Edge> edges;
    std::vector<std::vector<Link>> links;  // per junction, the edges leaving it

    // The point of the streets nearest to `p` (on the ground): which edge, how far along it
    // (0 at `a`, 1 at `b`) and the point. No edge at all: edge -1.
    struct Snap {
        int edge = -1;
        float t = 0;
        engine::Vec3 point;
        float distance = 0;
    };
    Snap Nearest(engine::Vec3 p) const;
    engine::Vec3 PointOn(int edge, float t) const;
};

StreetGraph BuildStreetGraph(const life::TrafficNetwork& net);

}  // namespace game::navigation
