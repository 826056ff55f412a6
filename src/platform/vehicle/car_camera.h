#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace vehicle {

class Car;

// The controller's chase camera: follows the active player car from behind with smoothing and
// looks a little ahead of where the car is going. When the car-selection orbit behaviour
// (CarSelectionOrbit on the same object) is enabled, the orbit moves the camera instead.
class CarCamera : public engine::Component {
public:
    // Follows this car when set; otherwise the active player car.
    engine::Ref<Car> target;
    float distance = 6.5f;
    float height = 2.2f;
    float lookAhead = 0.35f;      // seconds of the car's motion the camera looks ahead
    float positionSmoothing = 6;  // per second
    float headingSmoothing = 4;   // per second
    // A solid hit shakes the view for a moment, harder for a harder hit.
    float shakeSeconds = 0.45f;
    float shakeMetres = 0.35f;  // at full strength

    void LateUpdate() override;

    // Moves the camera straight to its place behind the car (after a teleport, for example).
    void Snap();
    // Whether the view has turned round to follow a car going backwards.
    bool reversing() const { return reversing_; }
    // Cycles the view: near, far, low.
    void NextView();
    int view() const { return view_; }

    Car* followed() const;
    bool orbiting() const;
    // How strong the impact shake is now, 0 when the view is still.
    float shake() const { return shake_; }

private:
    void Place(const Car& car, float dt, bool snap);
    engine::Vec3 ShakeOffset(const Car& car, float dt);
    // Backwards faster than the first (m/s) turns the view round; slower than the second turns
    // it back.
    static constexpr float kReverseEnterSpeed = 4.0f;
    static constexpr float kReverseLeaveSpeed = 2.0f;
    engine::Vec3 heading_{0, 0, 1};
    engine::Vec3 base_;  // the smoothed place, before any shake
    bool reversing_ = false;
    float shake_ = 0;
    float shakeAge_ = 0;
    int impactsSeen_ = -1;
    bool placed_ = false;
    int view_ = 0;
};

// The car-selection orbit behaviour: circles the followed car slowly (the dealer's showroom).
// Enable and disable it with SetEnabled; it starts disabled when made by CreateCarCamera.
class CarSelectionOrbit : public engine::Component {
public:
    float degreesPerSecond = 12;
    float distance = 7.5f;
    float height = 2.0f;
    float angle = 200;  // degrees around the car, 0 in front of it

    void LateUpdate() override;
};

// A camera object "VexaCamera" tagged "MainCamera" with a camera, an audio listener, the chase
// camera and a disabled car-selection orbit.
CarCamera& CreateCarCamera(engine::Engine& engine);

}  // namespace vehicle
