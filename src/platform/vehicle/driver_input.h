#pragma once

#include "platform/vehicle/car.h"
#include "platform/vehicle/key_bindings.h"

namespace engine {
class Engine;
class Input;
}  // namespace engine

namespace vehicle {

// Stick travel below this counts as centred. Small: the pad backend already drops the stick's
// resting noise, so this only keeps a stick that never quite centres from steering.
inline constexpr float kStickDeadZone = 0.05f;
// Trigger travel below this counts as released.
inline constexpr float kTriggerDeadZone = 0.04f;

// The pad's analog curves. Past its dead zone the stick's travel is rescaled to 0..1 and shaped
// so that half travel gives about a third of the lock: small corrections, such as holding a
// counter-steer, are fine, and a full push is still full lock. The triggers are shaped more
// gently, so the throttle can be fed in a slide. Both keep their sign and stay within -1..1.
float SteerResponse(float stick);
float PedalResponse(float trigger);
// The stick and trigger positions that give a wanted steer (-1..1) or pedal (0..1): what a
// program that works the pad (the autopilot) writes to get what it means.
float StickForSteer(float steer);
float TriggerForPedal(float pedal);

// The player's driving input from the keyboard (the settings' driving keys, by default W/S or
// Up/Down, A/D or Left/Right, Space), the gamepad (right trigger, left trigger, left stick,
// South or East button) and the on-screen buttons; the strongest source wins on each control.
DriverInput ReadPlayerInput(engine::Engine& engine);
// The keyboard (through the driving keys) and gamepad part alone.
DriverInput ReadDeviceInput(const engine::Input& input,
                            const KeyBindings& keys = KeyBindings::Defaults());
// Combines two inputs, each control taking the stronger of the two.
DriverInput Strongest(const DriverInput& a, const DriverInput& b);

}  // namespace vehicle
