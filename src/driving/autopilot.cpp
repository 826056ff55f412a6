#include "driving/autopilot.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/rigidbody.h"
#include "platform/vehicle/car.h"
#include "platform/vehicle/driver_input.h"
#include "platform/vehicle/vehicle_manager.h"

namespace game {

namespace {
constexpr float kCatchSlide = 0.2f;  // radians of slide that it catches when on course
constexpr float kOnCourse = 0.6f;    // radians between the travel and the target: on course
// Speed towards a destination: this at the spot, and this much more per metre still to go.
constexpr float kArrivalKmh = 10.0f;
constexpr float kArrivalKmhPerMetre = 2.0f;
}  // namespace

Autopilot::Autopilot(engine::Engine& engine, std::vector<engine::Vec3> loop, float cruiseKmh)
    : engine_(engine), loop_(std::move(loop)), cruiseKmh_(cruiseKmh) {}

std::vector<engine::Vec3> Autopilot::SquareLoop(engine::Vec3 c, float h) {
    return {{c.x + h, c.y, c.z + h},
            {c.x + h, c.y, c.z - h},
            {c.x - h, c.y, c.z - h},
            {c.x - h, c.y, c.z + h}};
}

std::vector<engine::Vec3> Autopilot::StartPlazaLoop(engine::Engine& engine, engine::Vec3 plaza) {
    if (vehicle::Car* car = vehicle::VehicleManager::Get(engine).registeredPlayer()) {
        car->rigidbody().SetVelocity({0, 0, 0});
        car->transform().SetPositionAndRotation({plaza.x - 15, plaza.y + 0.3f, plaza.z - 8},
                                                engine::Quat::Euler(0, 0, 0));
    }
    return SquareLoop(plaza, 15);
}

void Autopilot::Poll(engine::Input& input, unsigned long long) {
    engine::GamepadState pad;
    vehicle::Car* car = vehicle::VehicleManager::Get(engine_).registeredPlayer();
    if (!car || loop_.empty()) {
        input.SetGamepad(pad, 1);
        return;
    }
    const engine::Transform& t = car->transform();
    engine::Vec3 pos = t.position();
    engine::Vec3 target = loop_[next_];
    engine::Vec3 to = target - pos;
    to.y = 0;
    if (to.Length() < 9.0f) {
        // Corner reached: aim for the next one and kick the rear out.
        next_ = (next_ + 1) % loop_.size();
        if (next_ == 0) ++laps_;
        handbrakeFrames_ = 14;
        target = loop_[next_];
        to = target - pos;
        to.y = 0;
    }
    engine::Vec3 fwd = t.forward();
    fwd.y = 0;
    fwd = fwd.Normalized();
    engine::Vec3 dir = to.Normalized();
    // Signed angle from the nose to the target, positive to the right.
    float cross = fwd.z * dir.x - fwd.x * dir.z;
    float dot = engine::Vec3::Dot(fwd, dir);
    float angle = std::atan2(cross, dot);
    float steer = std::clamp(angle * 2.2f, -1.0f, 1.0f);
    // Counter-steer a little when the car slides, so it does not spin out.
    float slide = car->slideAngle() * engine::kDeg2Rad;
    steer = std::clamp(steer + slide * 0.6f, -1.0f, 1.0f);

    float speed = car->speed();
    // Stuck against a wall: back out with the wheel turned the other way, then carry on.
    slowFrames_ = speed < 4.0f ? slowFrames_ + 1 : 0;
    if (slowFrames_ > 90 && reverseFrames_ == 0) {
        reverseFrames_ = 70;
        slowFrames_ = 0;
    }
    if (reverseFrames_ > 0) {
        --reverseFrames_;
        pad.leftStick = {vehicle::StickForSteer(-steer), 0};
        pad.leftTrigger = 1.0f;
        input.SetGamepad(pad, 1);
        return;
    }
    float wanted = std::fabs(angle) > 1.2f ? cruiseKmh_ * 0.5f : cruiseKmh_;
    // A single point is a destination: slow down on the way in, as a driver pulling up would.
    if (loop_.size() == 1)
        wanted = std::min(wanted, kArrivalKmh + kArrivalKmhPerMetre * to.Length());
    float throttle = speed < wanted ? 1.0f : 0.2f;
    // Sliding the way it wants to go anyway: catch the slide, as a driver would, with more
    // counter-steer and a lift of the throttle so the rear grips again.
    if (handbrakeFrames_ == 0 && std::fabs(slide) > kCatchSlide &&
        std::fabs(angle - slide) < kOnCourse) {
        steer = std::clamp(angle * 2.2f + slide * 1.2f, -1.0f, 1.0f);
        throttle = std::min(throttle, 0.35f);
    }
    // What it means the car to get, through the pad's curves.
    pad.leftStick = {vehicle::StickForSteer(steer), 0};
    pad.rightTrigger = vehicle::TriggerForPedal(throttle);
    pad.leftTrigger = vehicle::TriggerForPedal(speed > wanted + 25 ? 0.5f : 0.0f);
    if (handbrakeFrames_ > 0) {
        --handbrakeFrames_;
        // East, not South: South is also the menus' "press", and would start a race whose
        // zone the car drives through.
        pad.held.set(static_cast<size_t>(engine::PadButton::East));
    }
    input.SetGamepad(pad, 1);
}

}  // namespace game
