#pragma once

#include <vector>

#include "events/drift_race.h"
#include "events/pizza_boi_tigger.h"
#include "platform/engine/ref.h"

namespace engine {
class Engine;
}

namespace game::events {

// The timed events among the receivers of the player's car: one field per race of
// events/race_list.h (race01pause … race06pause) and racePBpause for the pizza mission. The
// dealer keeps them; the city's hand-over finds them on the dealer's first frame and hands them
// the shown car on every show.
struct EventCarReceivers {
#define SIDESLIP_RACE_RECEIVER(n, nn, Class, field, ...) engine::Ref<Class> field;
    SIDESLIP_DRIFT_RACES(SIDESLIP_RACE_RECEIVER)
#undef SIDESLIP_RACE_RECEIVER
    engine::Ref<PizzaBoiTigger> racePBpause;

    // Finds each event of the scene, races in order and then the mission, and hands each the
    // car right after finding it (when there is one).
    void FindEventReceivers(engine::Engine& engine, vehicle::Car* shown);
    // The events found, in the same order.
    std::vector<TimedEvent*> eventReceivers() const;
};

}  // namespace game::events
