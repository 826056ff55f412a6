/*
 * Turns keys, gamepad and touch controls into one DriverInput. ReadDeviceInput takes the keys as
 * full on or off, then merges in the gamepad once its travel has passed through the response
 * curves. ReadPlayerInput adds the on-screen controls on top while the settings allow them.
 * Nothing is kept between calls, so each read reflects the input state of that moment.
 */
#include "platform/vehicle/driver_input.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/vehicle/mobile_controls.h"
#include "platform/vehicle/vehicle_manager.h"

namespace vehicle {

namespace {

constexpr float kSteerCurve = 1.6f;  // exponent of the stick's curve
constexpr float kPedalCurve = 1.3f;

// Compares by size, not sign, so -0.8 beats 0.5; on a tie the first argument wins.
float Pick(float a, float b) {
    return std::fabs(a) >= std::fabs(b) ? a : b;
}

float Shaped(float value, float deadZone, float exponent) {
    const float v = std::clamp(value, -1.0f, 1.0f);
    // Rescaling from the edge of the dead zone makes the output start at 0 there instead of
    // jumping. A stick at 0.5 gives 0.45 / 0.95 = 0.47, and 0.47 to the power 1.6 is about 0.30.
    const float past = (std::fabs(v) - deadZone) / (1.0f - deadZone);
    // Written as a negation so that a NaN is also read as centred.
    if (!(past > 0)) return 0.0f;
    return std::copysign(std::pow(past, exponent), v);
}

// The inverse of Shaped for values past the dead zone.
float Unshaped(float value, float deadZone, float exponent) {
    const float v = std::clamp(value, -1.0f, 1.0f);
    // Without this, a wanted 0 would come back as the dead zone's edge rather than a centred
    // stick.
    if (v == 0) return 0.0f;
    return std::copysign(deadZone + (1.0f - deadZone) * std::pow(std::fabs(v), 1.0f / exponent), v);
}

}  // namespace

float SteerResponse(float stick) {
    return Shaped(stick, kStickDeadZone, kSteerCurve);
}

float PedalResponse(float trigger) {
    return std::max(0.0f, Shaped(trigger, kTriggerDeadZone, kPedalCurve));
}

float StickForSteer(float steer) {
    return Unshaped(steer, kStickDeadZone, kSteerCurve);
}

float TriggerForPedal(float pedal) {
    return Unshaped(std::max(pedal, 0.0f), kTriggerDeadZone, kPedalCurve);
}

DriverInput Strongest(const DriverInput& a, const DriverInput& b) {
    return {std::max(a.throttle, b.throttle), std::max(a.brake, b.brake), Pick(a.steer, b.steer),
            std::max(a.handbrake, b.handbrake)};
}

DriverInput ReadDeviceInput(const engine::Input& input, const KeyBindings& keys) {
    DriverInput in;
    if (keys.Held(input, DriveAction::Throttle)) in.throttle = 1;
    if (keys.Held(input, DriveAction::Brake)) in.brake = 1;
    // Both steering keys held cancel to 0, which leaves the steering to the stick in the merge
    // below.
    if (keys.Held(input, DriveAction::SteerLeft)) in.steer -= 1;
    if (keys.Held(input, DriveAction::SteerRight)) in.steer += 1;
    if (keys.Held(input, DriveAction::Handbrake)) in.handbrake = 1;

    if (const engine::GamepadState* pad = input.gamepad()) {
        DriverInput p;
        p.throttle = PedalResponse(pad->rightTrigger);
        p.brake = PedalResponse(pad->leftTrigger);
        p.steer = SteerResponse(pad->leftStick.x);
        if (pad->IsHeld(engine::PadButton::South) || pad->IsHeld(engine::PadButton::East))
            p.handbrake = 1;
        in = Strongest(in, p);
    }
    return in;
}

DriverInput ReadPlayerInput(engine::Engine& engine) {
    const VehicleManager& manager = VehicleManager::Get(engine);
    DriverInput in = ReadDeviceInput(engine.input(), manager.settings.keys);
    if (manager.settings.mobileController)
        if (const MobileControls* touch = manager.mobileControls())
            in = Strongest(in, touch->Read());
    return in;
}

}  // namespace vehicle
