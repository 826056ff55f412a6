/*
 * Turns the stored preferences into one control mode and, in keyboard mode, lets each frame's
 * input decide whether the on-screen pads show. The pads' state lives in the vehicle manager's
 * settings, so the component keeps no copy of its own.
 */
#include "frontend/control_mode.h"

#include "core/preference_keys.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/vehicle/vehicle_manager.h"

namespace game {
namespace {

bool TouchBegan(const engine::Input& in) {
    for (const engine::Touch& t : in.touches())
        if (t.phase == engine::Touch::Phase::Began) return true;
    return false;
}

bool KeysOrPadUsed(const engine::Input& in) {
    if (in.anyKeyboardKeyDown()) return true;
    const engine::GamepadState* pad = in.gamepad();
    return pad && pad->pressedThisFrame.any();
}

}  // namespace

const std::vector<std::string>& ControlModeNames() {
    static const std::vector<std::string> names{"Keyboard", "Gamepad", "Touch"};
    return names;
}

ControlMode StoredControlMode(engine::Engine& engine) {
    auto& prefs = engine.prefs();
    // Gamepad mode is tested first, so a stored 1 here wins whatever the keyboard entry says.
    if (prefs.GetInt(keys::kGamepadMode, 0) == 1) return ControlMode::Gamepad;
    const int keyboard = prefs.GetInt(keys::kKeyboardMode, engine.app().keyboardFirst() ? 1 : 0);
    return keyboard == 1 ? ControlMode::Keyboard : ControlMode::Touch;
}

void PadsOnTouch::Update() {
    if (!keyboardMode) return;
    const engine::Input& in = engine().input();
    auto& vm = vehicle::VehicleManager::Get(engine());
    bool shown = vm.settings.mobileController;
    // A touch is tested before keys, so a frame with both shows the pads; with neither, they stay
    // as they are.
    if (TouchBegan(in))
        shown = true;
    else if (KeysOrPadUsed(in))
        shown = false;
    if (shown == vm.settings.mobileController) return;
    vm.settings.mobileController = shown;
    vm.RefreshMobileControls();
}

}  // namespace game
