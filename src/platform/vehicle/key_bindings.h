#pragma once

#include <array>
#include <string_view>

#include "platform/input/input.h"

namespace vehicle {

// What the keyboard does while driving.
enum class DriveAction { Throttle, Brake, SteerLeft, SteerRight, Handbrake, Camera, Reset };
inline constexpr int kDriveActionCount = 7;

// The keys of each driving action: two slots each, either of which works (Key::None leaves a
// slot empty). A key belongs to one action and slot at most.
class KeyBindings {
public:
    static constexpr int kSlots = 2;

    // W / Up, S / Down, A / Left, D / Right, Space, C (camera) and R (reset).
    static KeyBindings Defaults();

    engine::Key key(DriveAction action, int slot) const;
    // Puts `key` in the slot, taking it off whichever slot held it before (so it never drives two
    // things at once). Key::None empties the slot.
    void Bind(DriveAction action, int slot, engine::Key key);

    bool Held(const engine::Input& input, DriveAction action) const;
    bool Pressed(const engine::Input& input, DriveAction action) const;

    bool operator==(const KeyBindings&) const = default;

private:
    std::array<std::array<engine::Key, kSlots>, kDriveActionCount> keys_{};
};

// The action's name as the settings and the store show it ("Throttle", "Steer left").
std::string_view DriveActionName(DriveAction action);

}  // namespace vehicle
