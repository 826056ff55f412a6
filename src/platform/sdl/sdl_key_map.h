#pragma once

#include <SDL.h>

#include <optional>

#include "platform/input/input.h"

namespace engine {

// Physical key positions (scancodes) to the engine's keys, so WASD stays where it is on any
// keyboard layout. Keys the game has no name for give Key::None.
Key KeyFromScancode(SDL_Scancode scancode);
bool IsFunctionKey(Key key);

std::optional<PadButton> PadButtonFromSdl(int sdlControllerButton);

}  // namespace engine
