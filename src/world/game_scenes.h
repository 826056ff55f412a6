#pragma once

#include "platform/engine/engine.h"

namespace game::world {

inline constexpr int kTitleScene = 0;
inline constexpr int kCityScene = 1;

// Registers the title scene (0) and the city (1) with the engine.
void RegisterGameScenes(engine::Engine& engine);

}  // namespace game::world
