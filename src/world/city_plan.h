#pragma once

#include <vector>

#include "city/city_layout.h"
#include "map/map_content.h"

namespace game::world {

// The places the features need in the city, in the order the city has always listed them (it
// decides where the pavement's standers wait): the six race starts, the dealer's parking spot,
// the pizza shop and the garage.
const std::vector<city::OpenSpot>& KeySpots();

// The city's layout with open ground round every key spot.
city::CityLayout BuildGameCityLayout();

// The icons of the map: the events in table order, then the shops.
std::vector<MapPlace> MapPlaces();

}  // namespace game::world
