#pragma once

#include "platform/engine/engine.h"

namespace game {

class DriftManager;

// Builds the drift HUD widgets under a canvas object (normally "VexaCanvas") and wires them into
// a DriftManager added to that object: the total, the live score panel with the multiplier, the
// last-drift panel, the heat gauge with its warning icon and the delay gauge.
DriftManager& BuildDriftHud(engine::Engine& engine, engine::GameObject& canvasObject);

}  // namespace game
