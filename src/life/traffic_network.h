#pragma once

#include <optional>
#include <vector>

#include "city/city_layout.h"
#include "platform/engine/math.h"

// The streets as a lane graph for traffic: straight street centre lines through the gaps between
// the blocks, junctions where they cross, and for every street segment and direction a lane on
// its right-hand side. Segments across the plazas are left out, and so are the dead ends that
// leaves, so every junction has at least two ways on.
namespace game::life {

struct TrafficNetwork {
    struct Junction {
        engine::Vec3 center;
        std::vector<int> outgoing;  // lanes leaving this junction
    };
    struct Lane {
        int from = 0, to = 0;     // junction indices
        engine::Vec3 direction;   // unit, along the street
        engine::Vec3 start, end;  // the lane's centre where it leaves `from` and reaches `to`
    };
    std::vector<float> streetsAlongZ;  // x of the streets that run north-south
    std::vector<float> streetsAlongX;  // z of the streets that run east-west
    std::vector<Junction> junctions;
    std::vector<Lane> lanes;

    // Distance from a street's centre line to the middle of each lane.
    static constexpr float kLaneOffset = 3.5f;
    // Where a lane stops short of a junction's centre (half a street).
    static constexpr float kJunctionHalf = 11.0f;
};

TrafficNetwork BuildTrafficNetwork(const city::CityLayout& layout);

// The nearest place on a lane's centre to `at`: its point there, and the lane's direction,
// taking of the two lanes of a street the one that runs most the way `forward` points. Where a
// car put back on the road goes. Nothing when the network has no lanes.
struct LanePlace {
    engine::Vec3 position;
    engine::Vec3 direction;
};
std::optional<LanePlace> NearestLanePlace(const TrafficNetwork& net, engine::Vec3 at,
                                          engine::Vec3 forward);

// The way through a junction from one lane into another: the lane's end, the corner where the two
// lanes' lines cross (for a turn), the next lane's start.
std::vector<engine::Vec3> JunctionPath(const TrafficNetwork& net, int fromLane, int toLane);

}  // namespace game::life
