/*
 * Hands the same car pointer to each listed event and passes over null entries.
 */
#include "events/event_car.h"

namespace game::events {

void HandCarToEvents(const std::vector<TimedEvent*>& events, vehicle::Car& car) {
    for (TimedEvent* event : events)
        if (event) event->SetPlayerCar(&car);
}

}  // namespace game::events
