/*
 * Fills the streets by running the traffic, pedestrian and prop builders over one layout.
 */
#include "world/city_life.h"

#include "world/street_life.h"
#include "world/traffic_content.h"

namespace game::world {

void BuildCityLife(engine::Engine& e, const CityLayout& layout) {
    BuildTraffic(e, layout);
    BuildPedestrians(e, layout);
    BuildStreetProps(e, layout);
}

}  // namespace game::world
