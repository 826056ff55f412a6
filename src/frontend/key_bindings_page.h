#pragma once

#include <array>
#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/vehicle/key_bindings.h"

namespace engine {
class Button;
class Engine;
}  // namespace engine

namespace game {

class SettingsPage;

// The settings' driving keys: a row per action with a button per slot showing its key. Pressing
// a button waits for the next key ("Press a key"), which then belongs to that slot (and leaves
// any other); Escape, a mouse click, or the pad's East or Start give up the wait. "Reset to
// defaults" brings back the keys of a fresh start. Every change is stored at once.
class KeyBindingsPage : public engine::Component {
public:
    using Slots = std::array<engine::Ref<engine::Button>, vehicle::KeyBindings::kSlots>;
    std::array<Slots, vehicle::kDriveActionCount> buttons;

    void StartCapture(vehicle::DriveAction action, int slot);
    void CancelCapture();
    void ResetToDefaults();
    // Shows every slot's key.
    void Refresh();
    bool capturing() const { return capturing_; }
    // Whether Escape, Start and East belong to the page this frame (a wait for a key is on, or
    // ended in this very frame), rather than to the menus' "back".
    bool takesBack() const;

    void Update() override;

protected:
    // Leaving the page (or the settings) gives up a wait for a key.
    void OnBecameDormant() override { CancelCapture(); }

private:
    void EndCapture();

    bool capturing_ = false;
    vehicle::DriveAction action_ = vehicle::DriveAction::Throttle;
    int slot_ = 0;
    uint64_t startedFrame_ = 0;
    uint64_t endedFrame_ = UINT64_MAX;
};

// Builds the page's rows; returns its component.
KeyBindingsPage& BuildKeyBindingsPage(engine::Engine& e, SettingsPage& page);

}  // namespace game
