#pragma once

#include <vector>

#include "city/city_layout.h"
#include "driving/drift_manager.h"
#include "events/event_hud.h"
#include "events/pizza_boi_tigger.h"
#include "events/timed_event.h"
#include "platform/engine/engine.h"
#include "platform/vehicle/dashboard.h"

namespace game::events {

// What every event of the city is wired to: the shared widgets, the drift display and the
// driving display.
struct EventScene {
    EventHud hud;
    DriftManager* drift = nullptr;
    vehicle::Dashboard* dashboard = nullptr;
    RaceCountDown* sounds = nullptr;
    const city::CityLayout* layout = nullptr;
};

// Builds the event's start button and end panel, named by its row; fills in the fields every
// event shares and binds the start, retry and exit buttons. Returns the start button.
engine::Button& WireEvent(TimedEvent& event, EventScene& scene);

// The race zones, in race order.
std::vector<engine::GameObject*> BuildRaces(engine::Engine& engine, EventScene& scene);

PizzaBoiTigger& BuildPizzaMission(engine::Engine& engine, EventScene& scene,
                                  const std::vector<engine::GameObject*>& otherZones);

}  // namespace game::events
