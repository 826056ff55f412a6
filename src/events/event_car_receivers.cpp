/*
 * Expands the race list into one lookup per race field, with the pizza mission last. Both methods
 * walk the same list, which keeps their order equal.
 */
#include "events/event_car_receivers.h"

#include "platform/engine/engine.h"

namespace game::events {
namespace {

// A failed search overwrites the field with null; without a shown car, the event's own car field
// is left untouched.
template <class Event>
void FindReceiver(engine::Engine& e, engine::Ref<Event>& field, vehicle::Car* shown) {
    field = e.FindObjectOfType<Event>(true);
    if (field && shown) field->SetPlayerCar(shown);
}

}  // namespace

void EventCarReceivers::FindEventReceivers(engine::Engine& e, vehicle::Car* shown) {
#define SIDESLIP_FIND_RACE(n, nn, Class, field, ...) FindReceiver(e, field, shown);
    SIDESLIP_DRIFT_RACES(SIDESLIP_FIND_RACE)
#undef SIDESLIP_FIND_RACE
    FindReceiver(e, racePBpause, shown);
}

// Events that were not found stay in the list as null.
std::vector<TimedEvent*> EventCarReceivers::eventReceivers() const {
    return {
#define SIDESLIP_RACE_FIELD(n, nn, Class, field, ...) field.get(),
        SIDESLIP_DRIFT_RACES(SIDESLIP_RACE_FIELD)
#undef SIDESLIP_RACE_FIELD
            racePBpause.get()};
}

}  // namespace game::events
