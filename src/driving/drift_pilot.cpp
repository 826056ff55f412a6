#include "driving/drift_pilot.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/rigidbody.h"
#include "platform/vehicle/car.h"
#include "platform/vehicle/driver_input.h"
#include "platform/vehicle/vehicle_manager.h"

namespace game {

namespace {

using engine::Vec3;

constexpr int kKickFrames = 18;  // frames of a kick; the handbrake for the first two thirds
// Sideways slip of the rear wheels under which the car is not sliding (yet); the drift feed counts
// a slide from 0.25.
constexpr float kSlidingRear = 0.2f;
constexpr float kMostAim = 0.6f;         // radians: the most it aims across the circle
constexpr float kPursuitLead = 1.0f;     // radians round the circle to the point it drives to
constexpr float kKickFromRadius = 0.6f;  // share of the radius out from the centre to kick
constexpr float kKickAlong = 0.6f;       // radians between the travel and the circle's way, at most
constexpr float kSlowestSlide = 20.0f;   // km/h: a slide any slower is caught, not held
constexpr float kFarOffTheLine = 12.0f;  // metres out past the circle that a slide is caught
constexpr float kCatchThrottle = 0.4f;

float Wrap(float a) {
    while (a > engine::kPi) a -= 2 * engine::kPi;
    while (a < -engine::kPi) a += 2 * engine::kPi;
    return a;
}

// Heading of a flat direction, radians, positive to the right of +Z.
float HeadingOf(Vec3 v) {
    return std::atan2(v.x, v.z);
}

}  // namespace

DriftPilot::DriftPilot(engine::Engine& engine, Circle circle)
    : engine_(engine), circling_(true), circle_(circle) {}

DriftPilot::DriftPilot(engine::Engine& engine) : engine_(engine) {}

void DriftPilot::Poll(engine::Input& input, unsigned long long) {
    engine::GamepadState pad;
    vehicle::Car* car = vehicle::VehicleManager::Get(engine_).registeredPlayer();
    if (car) {
        const float dt = std::max(engine_.time().deltaTime, 1e-3f);
        const Command c = Drive(*car, dt);
        pad.leftStick = {vehicle::StickForSteer(std::clamp(c.steer, -1.0f, 1.0f)), 0};
        pad.rightTrigger = vehicle::TriggerForPedal(std::clamp(c.throttle, 0.0f, 1.0f));
        pad.leftTrigger = vehicle::TriggerForPedal(std::clamp(c.brake, 0.0f, 1.0f));
        if (c.handbrake) pad.held.set(static_cast<size_t>(engine::PadButton::South));
    }
    input.SetGamepad(pad, 1);
}

DriftPilot::Command DriftPilot::HoldSlide(vehicle::Car& car, float slideSign, float throttle,
                                          float dt) {
    const float slide = car.slideAngle();
    const float swing = (slide - lastSlide_) / dt;
    Command c;
    // Counter-steer harder as the rear swings out past the held angle, less as it comes back.
    c.steer = tuning.steerPerDegree * (slide - slideSign * tuning.slideAngle) +
              tuning.steerPerSwing * swing;
    c.throttle = throttle;
    return c;
}

DriftPilot::Command DriftPilot::Drive(vehicle::Car& car, float dt) {
    const float slide = car.slideAngle();
    Command c;
    if (!circling_) {
        if (holdSign_ == 0) holdSign_ = slide < 0 ? -1.0f : 1.0f;
        c = HoldSlide(car, holdSign_, 1.0f, dt);
        lastSlide_ = slide;
        return c;
    }

    const float turn = circle_.clockwise ? 1.0f : -1.0f;  // +1: turning right
    Vec3 pos = car.transform().position();
    Vec3 out = pos - circle_.centre;
    out.y = 0;
    const float distance = out.Length();
    out = distance > 0.01f ? out / distance : Vec3{1, 0, 0};
    // Along the circle the way it is driven, aimed in towards it (or out) when off it.
    const Vec3 along = circle_.clockwise ? Vec3{out.z, 0, -out.x} : Vec3{-out.z, 0, out.x};
    const float aim =
        std::clamp(tuning.aimPerMetre * (distance - circle_.radius), -kMostAim, kMostAim);
    const float wanted = HeadingOf(along) + turn * aim;
    const Vec3 nose = car.transform().forward();
    Vec3 velocity = car.rigidbody().velocity();
    velocity.y = 0;
    const float heading = HeadingOf(nose);
    const float travel = velocity.Length() > 1.0f ? HeadingOf(velocity) : heading;
    // How far the travel must still turn into the circle, radians.
    const float turnIn = turn * Wrap(wanted - travel);

    if (kickFrames_ > 0) {
        --kickFrames_;
        c.steer = turn;
        c.throttle = 1;
        c.handbrake = kickFrames_ > kKickFrames / 3;
    } else if (std::fabs(car.RearSidewaysSlip()) >= kSlidingRear &&
               (car.speed() < kSlowestSlide || distance - circle_.radius > kFarOffTheLine)) {
        // A slide this slow is a wheelspin on the spot, and one this far out past the circle
        // is going nowhere: catch it and come back on grip.
        c.steer = std::clamp(slide / 30.0f, -1.0f, 1.0f);
        c.throttle = kCatchThrottle;
    } else if (std::fabs(car.RearSidewaysSlip()) < kSlidingRear) {
        // Kicked in only out on the circle and going its way, or the slide starts off the line.
        const bool onCircle = distance > circle_.radius * kKickFromRadius &&
                              distance < circle_.radius * (2.0f - kKickFromRadius) &&
                              std::fabs(turnIn) < kKickAlong;
        if (car.speed() > tuning.kickSpeed && onCircle) {
            kickFrames_ = kKickFrames;
            ++kicks_;
            c.steer = turn;
            c.throttle = 1;
            c.handbrake = true;
        } else {
            // On grip, building speed for the kick: towards a point on the circle a little
            // ahead, so a car starting inside it (at a race's start) drives out onto it.
            const float around = distance > 2.0f ? HeadingOf(out) : heading;
            const float ahead = around + turn * kPursuitLead;
            const Vec3 goal =
                circle_.centre + Vec3{std::sin(ahead), 0, std::cos(ahead)} * circle_.radius;
            Vec3 to = goal - pos;
            to.y = 0;
            c.steer = std::clamp(Wrap(HeadingOf(to) - heading), -1.0f, 1.0f);
            // A car that comes in fast from outside (off a street) brakes down to a little over
            // the kick's speed first.
            const float over = distance > circle_.radius + kFarOffTheLine * 0.5f
                                   ? car.speed() - tuning.kickSpeed * 1.15f
                                   : -1.0f;
            c.throttle = over < 0 ? 1.0f : 0.0f;
            c.brake = std::clamp(over / 20.0f, 0.0f, 1.0f);
        }
    } else {
        // In the slide: the nose inside the travel, held there by the steering; the throttle
        // keeps the line.
        throttleTrim_ = std::clamp(throttleTrim_ - tuning.throttleSettle * turnIn * dt,
                                   -tuning.baseThrottle, 1.0f - tuning.baseThrottle);
        const float holdable = std::sqrt(tuning.circleGrip * 9.81f * circle_.radius) * 3.6f;
        const float throttle = tuning.baseThrottle + throttleTrim_ -
                               tuning.throttlePerTurn * turnIn +
                               tuning.throttlePerKmh * (holdable - car.speed());
        c = HoldSlide(car, -turn, throttle, dt);
    }
    lastSlide_ = slide;
    return c;
}

}  // namespace game
