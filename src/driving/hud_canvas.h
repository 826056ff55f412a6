#pragma once

#include "platform/engine/engine.h"
#include "platform/vehicle/dashboard.h"

namespace game {

// The game's driving HUD: the "VexaCanvas" object with a canvas and the vehicle controller's
// dashboard. The drift panel and the event widgets join it later.
vehicle::Dashboard& CreateVexaCanvas(engine::Engine& engine);

}  // namespace game
