#pragma once

#include "platform/engine/engine.h"

namespace game {

// Scene 0: the logos, the version, "press any key", the gamepad-gone question and the loading
// bar, and the music that carries on into the city.
void BuildTitle(engine::Engine& e);

// The persistent music object; a second one (when a scene brings its own) removes itself.
void BuildMusic(engine::Engine& e);

}  // namespace game
