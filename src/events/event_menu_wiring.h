#pragma once

#include <vector>

#include "events/timed_event.h"
#include "platform/engine/engine.h"

namespace game::events {

// Gives the menu controller the start button and the end panel's exit button of every event,
// so that in gamepad mode it can move the focus onto them when they show, and binds the end
// panels' retry and exit buttons to the controller's focus latch and to the rating reminder.
void WireEventsToMenu(engine::Engine& e, const std::vector<TimedEvent*>& events);

}  // namespace game::events
