/*
 * Fills the streets by running the traffic, pedestrian and prop builders over one shared layout.
 */
#include "life/city_life.h"

#include "life/street_life.h"
#include "life/traffic_content.h"

namespace game::life {

void BuildCityLife(engine::Engine& e, const city::CityLayout& layout) {
    BuildTraffic(e, layout);
    BuildPedestrians(e, layout);
    BuildStreetProps(e, layout);
}

}  // namespace game::life
