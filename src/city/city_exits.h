#pragma once

#include <string>
#include <vector>

#include "platform/engine/math.h"

namespace game::city {

// A road leaving the city: an opening in the border wall where a street meets it, a short road
// beyond and, at its end, the edge of the world.
struct CityExit {
    std::string name;
    engine::Vec3 gate;     // centre of the opening, on the border wall
    engine::Vec3 outward;  // unit direction out of the city, along x or z
};

inline constexpr float kExitWidth = 16;       // the opening and the road beyond
inline constexpr float kExitRoadLength = 60;  // from the wall to the world-end volume's far side

// The exits, where the east-west avenue at z = -55 meets the west and east walls.
const std::vector<CityExit>& CityExits();

}  // namespace game::city
