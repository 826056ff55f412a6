#pragma once

#include <vector>

#include "events/timed_event.h"
#include "ghosts/event_ghost.h"
#include "platform/engine/engine.h"

// Ghost runs: every timed event races the best recorded run of it. A ghost is a see-through
// car of the model it was driven in, played back from its file in the data folder, with its live
// score and the gap on the HUD (ghosts/README.md).
namespace game::ghosts {

// One EventGhost per event (on "GhostRuns"), sharing the HUD's ghost box on "GhostCanvas".
// Needs the events and "VexaCanvas" with its drift manager.
std::vector<EventGhost*> BuildGhostContent(engine::Engine& engine,
                                           const std::vector<TimedEvent*>& events);

}  // namespace game::ghosts
