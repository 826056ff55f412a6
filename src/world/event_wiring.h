#pragma once

#include <vector>

#include "driving/drift_manager.h"
#include "events/pizza_boi_tigger.h"
#include "events/timed_event.h"
#include "platform/engine/engine.h"
#include "platform/vehicle/dashboard.h"
#include "world/city_layout.h"
#include "world/event_hud.h"

namespace game::world {

// What every event of the city is wired to: the shared widgets, the drift display and the
// driving display.
struct EventScene {
    EventHud hud;
    DriftManager* drift = nullptr;
    vehicle::Dashboard* dashboard = nullptr;
    RaceCountDown* sounds = nullptr;
    const CityLayout* layout = nullptr;
};

// Fills in the fields every event shares and binds the start, retry and exit buttons.
void WireEvent(TimedEvent& event, const EventScene& scene, const EndPanel& panel,
               engine::Button& startButton);

// The six race zones, in race order.
std::vector<engine::GameObject*> BuildRaces(engine::Engine& engine, EventScene& scene);

PizzaBoiTigger& BuildPizzaMission(engine::Engine& engine, EventScene& scene,
                                  const std::vector<engine::GameObject*>& otherZones);

}  // namespace game::world
