/*
 * Supplies the fixed exit table; a gate must lie within 1 unit of a border line, or
 * AddWallWithOpenings leaves that wall closed.
 */
#include "city/city_exits.h"

namespace game::city {

const std::vector<CityExit>& CityExits() {
    static const std::vector<CityExit> exits = {
        {"West", {-720, 0, -55}, {-1, 0, 0}},
        {"East", {-130, 0, -55}, {1, 0, 0}},
    };
    return exits;
}

}  // namespace game::city
