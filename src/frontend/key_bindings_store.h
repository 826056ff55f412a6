#pragma once

#include <string>

#include "platform/vehicle/key_bindings.h"

namespace engine {
class Engine;
}

namespace game {

// The driving keys in the store: one string per action and slot ("KeyThrottle" = "W",
// "KeyThrottle2" = "Up", ...), the key's name as the settings show it, "" for an empty slot. An
// absent entry is the default key; a name the game does not know keeps the default (with a
// warning), so a damaged entry never leaves the car without its controls.
std::string KeyBindingPrefName(vehicle::DriveAction action, int slot);
vehicle::KeyBindings StoredKeyBindings(engine::Engine& engine);
// Puts the stored keys in the vehicle controller's settings.
void ApplyStoredKeyBindings(engine::Engine& engine);
// Keeps the vehicle controller's current keys, every slot.
void StoreKeyBindings(engine::Engine& engine);

}  // namespace game
