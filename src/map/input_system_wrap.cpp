/*
 * Feeds the current gamepad into the map's controls. Start installs callbacks in MapControls,
 * which read sticks, triggers and buttons through the static getters whenever they are called. The
 * stick and D-pad press getters compare the present reading with the one UpdateSync stored last,
 * so they must be asked before UpdateSync runs in a frame. A null gamepad reads as centred sticks
 * and released buttons throughout.
 */
#include "map/input_system_wrap.h"

#include <cmath>
#include <optional>

#include "map/map_controls.h"
#include "platform/engine/engine.h"
#include "platform/engine/ref.h"

namespace Zembla {
namespace {

// Reports only the step from inside the 0.5 threshold to outside it: 0.3 to 0.7 gives 1, 0.2 to
// -0.6 gives -1, and 0.6 to 0.9 gives 0. A jump from 0.9 straight to -0.9 also gives 0, since the
// value was already outside.
float Flick(float now, float before) {
    if (std::fabs(now) >= 0.5f && std::fabs(before) < 0.5f) return now >= 0 ? 1.0f : -1.0f;
    return 0;
}

engine::Vec2 Flick(engine::Vec2 now, engine::Vec2 before) {
    return {Flick(now.x, before.x), Flick(now.y, before.y)};
}

// The triggers have no button here and come back empty, so WasPressed is false for them; GetAxis
// reads them before it asks this.
std::optional<engine::PadButton> ButtonOf(GamepadControl c) {
    switch (c) {
        case GamepadControl::South:
            return engine::PadButton::South;
        case GamepadControl::East:
            return engine::PadButton::East;
        case GamepadControl::West:
            return engine::PadButton::West;
        case GamepadControl::North:
            return engine::PadButton::North;
        case GamepadControl::Start:
            return engine::PadButton::Start;
        case GamepadControl::Select:
            return engine::PadButton::Select;
        case GamepadControl::LeftShoulder:
            return engine::PadButton::LeftShoulder;
        case GamepadControl::RightShoulder:
            return engine::PadButton::RightShoulder;
        default:
            return std::nullopt;
    }
}

}  // namespace

const engine::GamepadState* InputSystemWrap::active_gamepad() const {
    return engine().input().gamepad();
}

void InputSystemWrap::Start() {
    MapControls* controls = MapControls::Get();
    if (!controls) return;
    controls->gamepad_linked = true;
    // The callbacks ask for the gamepad each time, so they follow a change of gamepad, and go
    // quiet once the bridge is gone.
    engine::Ref<InputSystemWrap> self(this);
    controls->gamepad_move = [self] {
        return self ? GetLeftStick(self->active_gamepad()) : engine::Vec2{};
    };
    controls->gamepad_zoom = [self]() -> engine::Vec2 {
        if (!self) return {};
        const engine::GamepadState* pad = self->active_gamepad();
        const engine::Vec2 r = GetRightStick(pad);
        // Stick and zoom controls add up without a clamp: stick 0.2, zoom in 0.5 and zoom out 0.1
        // give 0.6.
        return {r.x, r.y + (GetAxis(pad, self->zoom_in) - GetAxis(pad, self->zoom_out))};
    };
    controls->gamepad_zoom_step = [self] {
        if (!self) return 0;
        const engine::GamepadState* pad = self->active_gamepad();
        // Both steps pressed in the same frame cancel to 0.
        return (WasPressed(pad, self->zoom_step_in) ? 1 : 0) -
               (WasPressed(pad, self->zoom_step_out) ? 1 : 0);
    };
    // Holds a pointer to the member rather than its value, so a control reassigned after Start
    // takes effect at the next call.
    const auto pressOf = [self](GamepadControl InputSystemWrap::*control) {
        return [self, control] {
            return self && WasPressed(self->active_gamepad(), self.get()->*control);
        };
    };
    controls->gamepad_accept = pressOf(&InputSystemWrap::accept);
    controls->gamepad_map = pressOf(&InputSystemWrap::map);
    // Chains any update already installed instead of replacing it. It runs first, while the
    // previous readings are still those of the last sync.
    auto before = std::move(controls->gamepad_update);
    controls->gamepad_update = [self, before] {
        if (before) before();
        if (self) self->UpdateSync();
    };
}

engine::Vec2 InputSystemWrap::GetLeftStick(const engine::GamepadState* device) {
    return device ? device->leftStick : engine::Vec2{};
}

engine::Vec2 InputSystemWrap::GetRightStick(const engine::GamepadState* device) {
    return device ? device->rightStick : engine::Vec2{};
}

engine::Vec2 InputSystemWrap::GetDPad(const engine::GamepadState* device) {
    return device ? device->dpad() : engine::Vec2{};
}

bool InputSystemWrap::WasPressed(const engine::GamepadState* device, GamepadControl type) {
    if (!device) return false;
    if (auto b = ButtonOf(type)) return device->WasPressedThisFrame(*b);
    return false;
}

float InputSystemWrap::GetAxis(const engine::GamepadState* device, GamepadControl type) {
    if (!device) return 0;
    switch (type) {
        case GamepadControl::LeftTrigger:
            return device->leftTrigger;
        case GamepadControl::RightTrigger:
            return device->rightTrigger;
        default:
            break;
    }
    // Lets a plain button serve as an axis: 1 while held, otherwise 0.
    auto b = ButtonOf(type);
    return b && device->IsHeld(*b) ? 1.0f : 0.0f;
}

engine::Vec2 InputSystemWrap::GetLeftStickPress(const engine::GamepadState* device) const {
    return Flick(GetLeftStick(device), prev_leftStick_);
}

engine::Vec2 InputSystemWrap::GetRightStickPress(const engine::GamepadState* device) const {
    return Flick(GetRightStick(device), prev_righStick_);
}

engine::Vec2 InputSystemWrap::GetDPadPress(const engine::GamepadState* device) const {
    return Flick(GetDPad(device), prev_dPad_);
}

// Once this has run, the press getters return 0 until the reading changes. Without a gamepad it
// stores zeros, so a stick already pushed when one appears counts as a fresh press.
void InputSystemWrap::UpdateSync() {
    const engine::GamepadState* pad = active_gamepad();
    prev_leftStick_ = GetLeftStick(pad);
    prev_righStick_ = GetRightStick(pad);
    prev_dPad_ = GetDPad(pad);
}

}  // namespace Zembla
