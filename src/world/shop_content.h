#pragma once

#include "platform/engine/engine.h"
#include "world/city_layout.h"

namespace vehicle {
class Dashboard;
}

namespace game::world {

// Where the dealer shows its cars: the dealer's parking spot, the cars facing along -z.
inline const engine::Vec3 kShowroomSpot{-520, 0.714f, -20};
inline constexpr float kShowroomHeading = 180;

// The shops of the city: the dealer (showroom, entry and exit volumes, spinning dollar marker,
// its panel and DealerCarSelection, which spawns the six cars and hands over the shown one),
// the garage (entry and exit volumes, spinning wrench marker, upgrade panel) and the cash
// display. The game starts at the showroom with the dealer's panel open.
void BuildShopContent(engine::Engine& engine, vehicle::Dashboard& dashboard);

// Where roads leave the city through the openings in the border wall: a short road beyond each
// opening that ends in a world-end volume. `city` vanishes when the player drives in, with the
// traffic and pedestrian parents "trafficOBJ" and "pedsOBJ" (made here, empty, when the scene
// has none yet).
void BuildWorldEnd(engine::Engine& engine, const CityLayout& layout, engine::GameObject& city);

}  // namespace game::world
