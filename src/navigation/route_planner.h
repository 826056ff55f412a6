#pragma once

#include <optional>
#include <vector>

#include "navigation/street_graph.h"
#include "platform/engine/math.h"

namespace game::navigation {

// A way along the streets, as the points where it turns: the start, the nearest point of the
// streets to it, the junctions where the way changes direction, the street point nearest the
// destination and the destination itself. Heights are the ground's (0).
struct PlannedRoute {
    std::vector<engine::Vec3> points;
    float length = 0;
};

// The shortest way along the streets from `from` to `to` (A* over the junctions, straight-line
// distance as the estimate). Nothing when the graph has no streets.
std::optional<PlannedRoute> PlanRoute(const StreetGraph& graph, engine::Vec3 from, engine::Vec3 to);

// Drops points within a metre of the one before and points where the way runs straight on.
std::vector<engine::Vec3> TurnPoints(const std::vector<engine::Vec3>& points);

}  // namespace game::navigation
