#pragma once

#include <vector>

#include "city/city_layout.h"
#include "map/map_content.h"
#include "platform/engine/engine.h"

namespace vehicle {
class Dashboard;
}

// The shops: the dealer with its car table (shops/car_table.cpp: one more car is one more row
// there) and the garage with its upgrade tiers. The city builds both with BuildShopContent.
namespace game {

class DealerCarSelection;

// Where the dealer shows its cars: the dealer's parking spot, the cars facing along -z.
inline const engine::Vec3 kShowroomSpot{-520, 0.714f, -20};
inline constexpr float kShowroomHeading = 180;
// The garage's spot in the south-east of the city.
inline const engine::Vec3 kGarageSpot{-200, 0.714f, -190};

// What the city wires to other features: the dealer (whose hand-over of the shown car the
// scene sets) and the two entry zones.
struct ShopContent {
    DealerCarSelection* dealer = nullptr;
    engine::GameObject* dealerZone = nullptr;
    engine::GameObject* garageZone = nullptr;
};

// The shops of the city: the dealer (showroom, entry and exit volumes, spinning dollar marker,
// its panel and DealerCarSelection, which spawns the cars and hands over the shown one), the
// garage (entry and exit volumes, spinning wrench marker, upgrade panel) and the cash display.
// The game starts at the showroom with the dealer's panel open.
ShopContent BuildShopContent(engine::Engine& engine, vehicle::Dashboard& dashboard);

// The open ground the showroom and the garage need, as key spots of the city.
city::OpenSpot ShowroomKeySpot();
city::OpenSpot GarageKeySpot();
// The shops' icons on the map: the dealer, then the garage.
std::vector<MapPlace> ShopMapPlaces();

}  // namespace game
