#pragma once

#include "platform/engine/engine.h"
#include "platform/engine/math.h"
#include "platform/input/input.h"

namespace vehicle {
class Car;
}

namespace game {

// The autopilot's drift controller: drives the player's car in one long slide, as a practised
// player with a gamepad would, by writing the pad's stick, throttle and handbrake each frame.
// The steering holds the slide angle (counter-steering more as the rear swings out further,
// and against the swing itself); the throttle keeps the car on its line: off to tighten it,
// on to widen it. Until the car slides it drives the line on grip and, once fast enough, throws
// the rear out with a handbrake kick into the turn.
//
// Round a circle (a race plaza) it holds a slide lap after lap; without a circle it holds the
// slide the car is already in, wherever that takes it. The demo and the tests use it.
class DriftPilot : public engine::InputSource {
public:
    struct Circle {
        engine::Vec3 centre;
        float radius = 18;
        bool clockwise = true;  // seen from above: the centre on the car's right
    };

    // Round a circle.
    DriftPilot(engine::Engine& engine, Circle circle);
    // Holds the slide the car is in when the first frame is polled.
    explicit DriftPilot(engine::Engine& engine);

    void Poll(engine::Input& input, unsigned long long frame) override;

    // How it drives; the defaults hold every catalogue car round a race plaza.
    struct Tuning {
        float slideAngle = 30;  // degrees of slide it holds
        float kickSpeed = 35;   // km/h the car needs before the handbrake kick
        // Steering on the slide angle: per degree off the held angle, per degree per second of
        // swing.
        float steerPerDegree = 0.05f;
        float steerPerSwing = 0.01f;
        // Throttle on the line: the base, and less per radian the travel must still turn in.
        float baseThrottle = 0.9f;
        float throttlePerTurn = 3.0f;
        // Throttle per km/h under the speed the circle can be held at (the grip's, times
        // `circleGrip` g sideways).
        float throttlePerKmh = 0.05f;
        float circleGrip = 0.85f;
        // How fast the base throttle settles to what holds the line (per radian second), so a
        // strong car learns to feed less.
        float throttleSettle = 0.5f;
        // Radians of aim towards the circle per metre off it (at most kMostAim).
        float aimPerMetre = 0.02f;
    } tuning;

    // Times the handbrake was pulled to start (or restart) a slide.
    int kicks() const { return kicks_; }

private:
    struct Command {
        float steer = 0, throttle = 0, brake = 0;  // as the car should read them
        bool handbrake = false;
    };
    Command Drive(vehicle::Car& car, float dt);
    Command HoldSlide(vehicle::Car& car, float slideSign, float throttle, float dt);

    engine::Engine& engine_;
    bool circling_ = false;
    Circle circle_;
    float holdSign_ = 0;  // the side of the slide being held: -1 nose right of the travel
    float lastSlide_ = 0;
    float throttleTrim_ = 0;  // learnt change to the base throttle
    int kickFrames_ = 0;
    int kicks_ = 0;
};

}  // namespace game
