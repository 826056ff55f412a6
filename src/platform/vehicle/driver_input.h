#pragma once

#include "platform/vehicle/car.h"

namespace engine {
class Engine;
class Input;
}  // namespace engine

namespace vehicle {

// Stick travel below this counts as centred.
inline constexpr float kStickDeadZone = 0.15f;

// The player's driving input from the keyboard (W/S or Up/Down, A/D or Left/Right, Space), the
// gamepad (right trigger, left trigger, left stick, South or East button) and the on-screen
// buttons; the strongest source wins on each control.
DriverInput ReadPlayerInput(engine::Engine& engine);
// The keyboard and gamepad part alone.
DriverInput ReadDeviceInput(const engine::Input& input);
// Combines two inputs, each control taking the stronger of the two.
DriverInput Strongest(const DriverInput& a, const DriverInput& b);

}  // namespace vehicle
