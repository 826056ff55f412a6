#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/input/input.h"

namespace Zembla {

// Analogue and digital controls of a gamepad as the map bridge names them.
enum class GamepadControl {
    LeftTrigger,
    RightTrigger,
    South,
    East,
    West,
    North,
    Start,
    Select,
    LeftShoulder,
    RightShoulder,
};

// Plugs the current gamepad into MapControls: the left stick pans, the right stick's y and the
// triggers zoom, the shoulders zoom a step a press, South accepts and Select toggles the map
// (East backs out of the map with the menus, as it backs out of every panel). Also offers one-frame
// flick detectors for sticks and pad.
class InputSystemWrap : public engine::Component {
public:
    int player_id = 0;  // kept for layouts that set it; one gamepad is all the game reads
    GamepadControl zoom_out = GamepadControl::LeftTrigger;
    GamepadControl zoom_in = GamepadControl::RightTrigger;
    GamepadControl zoom_step_out = GamepadControl::LeftShoulder;
    GamepadControl zoom_step_in = GamepadControl::RightShoulder;
    GamepadControl accept = GamepadControl::South;
    GamepadControl map = GamepadControl::Select;

    void Start() override;

    // The current gamepad, or null when none is connected; read when asked, so the bridge
    // follows a change of gamepad.
    const engine::GamepadState* active_gamepad() const;

    static engine::Vec2 GetLeftStick(const engine::GamepadState* device);
    static engine::Vec2 GetRightStick(const engine::GamepadState* device);
    static engine::Vec2 GetDPad(const engine::GamepadState* device);
    static bool WasPressed(const engine::GamepadState* device, GamepadControl type);
    static float GetAxis(const engine::GamepadState* device, GamepadControl type);

    // Per axis: ±1 on the frame the value's magnitude reaches 0.5 from below the last synced
    // value's, else 0.
    engine::Vec2 GetLeftStickPress(const engine::GamepadState* device) const;
    engine::Vec2 GetRightStickPress(const engine::GamepadState* device) const;
    engine::Vec2 GetDPadPress(const engine::GamepadState* device) const;
    void UpdateSync();

private:
    engine::Vec2 prev_leftStick_, prev_righStick_, prev_dPad_;
};

}  // namespace Zembla
