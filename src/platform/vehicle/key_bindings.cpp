/*
 * Keeps the table of driving keys, one row per action with two slots, and answers whether an
 * action's key is down. All lookups go through key(), which yields Key::None for a bad action or
 * slot, so Held and Pressed need no range checks of their own. Bind is where the rule of one place
 * per key is kept.
 */
#include "platform/vehicle/key_bindings.h"

namespace vehicle {
namespace {

// A negative action turns into a huge size_t, so the callers' single upper bound check rejects
// both ends.
size_t Index(DriveAction a) {
    return static_cast<size_t>(a);
}

bool ValidSlot(int slot) {
    return slot >= 0 && slot < KeyBindings::kSlots;
}

}  // namespace

KeyBindings KeyBindings::Defaults() {
    using engine::Key;
    KeyBindings b;
    // These rows are written directly, not through Bind, so no key may be listed twice here.
    b.keys_[Index(DriveAction::Throttle)] = {Key::W, Key::Up};
    b.keys_[Index(DriveAction::Brake)] = {Key::S, Key::Down};
    b.keys_[Index(DriveAction::SteerLeft)] = {Key::A, Key::Left};
    b.keys_[Index(DriveAction::SteerRight)] = {Key::D, Key::Right};
    b.keys_[Index(DriveAction::Handbrake)] = {Key::Space, Key::None};
    b.keys_[Index(DriveAction::Camera)] = {Key::C, Key::None};
    b.keys_[Index(DriveAction::Reset)] = {Key::R, Key::None};
    return b;
}

engine::Key KeyBindings::key(DriveAction action, int slot) const {
    if (Index(action) >= keys_.size() || !ValidSlot(slot)) return engine::Key::None;
    return keys_[Index(action)][static_cast<size_t>(slot)];
}

void KeyBindings::Bind(DriveAction action, int slot, engine::Key key) {
    if (Index(action) >= keys_.size() || !ValidSlot(slot)) return;
    // The key is cleared everywhere before it is written, so binding it again to its own slot
    // still works. Binding W to Brake slot 0 empties Throttle's slot 0 and replaces S, while Up
    // still works the throttle. Key::None skips the sweep, as it may fill many slots.
    if (key != engine::Key::None)
        for (auto& slots : keys_)
            for (engine::Key& k : slots)
                if (k == key) k = engine::Key::None;
    keys_[Index(action)][static_cast<size_t>(slot)] = key;
}

bool KeyBindings::Held(const engine::Input& input, DriveAction action) const {
    for (int s = 0; s < kSlots; ++s)
        if (engine::Key k = key(action, s); k != engine::Key::None && input.GetKey(k)) return true;
    return false;
}

bool KeyBindings::Pressed(const engine::Input& input, DriveAction action) const {
    for (int s = 0; s < kSlots; ++s)
        if (engine::Key k = key(action, s); k != engine::Key::None && input.GetKeyDown(k))
            return true;
    return false;
}

std::string_view DriveActionName(DriveAction action) {
    switch (action) {
        case DriveAction::Throttle:
            return "Throttle";
        case DriveAction::Brake:
            return "Brake";
        case DriveAction::SteerLeft:
            return "Steer left";
        case DriveAction::SteerRight:
            return "Steer right";
        case DriveAction::Handbrake:
            return "Handbrake";
        case DriveAction::Camera:
            return "Camera";
        case DriveAction::Reset:
            return "Reset car";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

}  // namespace vehicle
