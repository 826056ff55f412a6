#pragma once

#include "city/city_layout.h"
#include "platform/engine/engine.h"

namespace game::life {

class TrafficController;

inline constexpr const char* kTrafficParent = "trafficOBJ";
inline constexpr const char* kTrafficWaypointsParent = "trafficwaypointsOBJ";

// The city's traffic: "trafficOBJ" holding the cars and their controller, and
// "trafficwaypointsOBJ" holding a marker at both ends of every lane. Cars keep clear of the
// player's spawn.
struct TrafficObjects {
    TrafficController* controller;  // on "trafficOBJ"
    engine::GameObject* waypoints;  // "trafficwaypointsOBJ"
};
// Adds one traffic car (of look `index` modulo the looks) under the controller's object, standing
// on `lane` at `along` metres from its start.
engine::GameObject& AddTrafficCar(TrafficController& controller, int lane, float along, int index);

TrafficObjects BuildTraffic(engine::Engine& engine, const city::CityLayout& layout,
                            int carCount = 30);

}  // namespace game::life
