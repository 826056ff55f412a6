// A car held against something solid with the throttle on frees itself. Pressed nose-first into
// a wall, the driven wheels only spin and the steered ones have no motion to turn with, so
// neither the throttle nor the steering would ever get it out; a player expects the car to slide
// off instead. After a moment without progress the car looks for what holds it: a surface ahead
// turns it along that surface (towards where it steers, else the way its nose already leans) and
// pushes it a little off; with nothing ahead (beached on something low) it is lifted back a
// little.

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/engine/engine.h"
#include "platform/physics/body_control.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/car.h"

namespace vehicle {

namespace {

constexpr float kStallSpeed = 3.0f;  // m/s: a crawl with the throttle on...
constexpr float kProgress = 1.5f;    // ...that gets no further than this in metres is no progress
constexpr float kStuckSpeed = 1.0f;  // m/s: slower than this with nothing ahead is stuck
constexpr float kNudgeTime = 0.45f;  // seconds the car is helped along
constexpr float kSlideOffSpeed = 3.0f;  // m/s along the surface while it is helped
constexpr float kPushOffSpeed = 1.2f;   // m/s away from the surface
constexpr float kTurnRate = 2.0f;       // rad/s of yaw towards the surface's direction
constexpr float kProbeReach = 0.9f;     // metres past the body that count as "against it"
constexpr float kCornerRoom = 3.0f;     // metres of room along a wall that let the car slide off

}  // namespace

float Car::Room(engine::Vec3 from, engine::Vec3 direction) const {
    const float reach = model_.colliderSize.z * 0.5f + kCornerRoom;
    float room = reach;
    for (const engine::RaycastHit& h : world_->RaycastAll(from, direction, reach, wheelRaycastMask))
        if (h.rigidbody != body_ && std::fabs(h.normal.y) < 0.6f) room = std::min(room, h.distance);
    return room - model_.colliderSize.z * 0.5f;
}

void Car::FreeIfPinned(float dt, const DriverInput& in) {
    engine::Rigidbody& body = *body_;
    const engine::BodyMotion motion = engine::ReadBodyMotion(body);
    using engine::Vec3;
    const Vec3 up = motion.rotation * Vec3(0, 1, 0);

    if (nudge_.seconds > 0) {
        nudge_.seconds -= dt;
        Vec3 v = nudge_.velocity;
        v.y = motion.linearVelocity.y;
        engine::SetBodyLinearVelocity(body, v);
        engine::SetBodyAngularVelocity(body, up * nudge_.yawRate);
        return;
    }

    // A held brake or handbrake means the driver wants it to stand (a burnout on the spot).
    const bool pushing =
        in.throttle > 0.5f && in.brake < 0.1f && in.handbrake < 0.1f && powertrain_.running();
    // No progress: crawling at most, and not got far from where the crawl began (a car ground
    // against a wall jerks to and fro, so its speed alone is no measure).
    if (!pushing || motion.linearVelocity.Length() > kStallSpeed ||
        (pinnedSeconds_ > 0 && engine::Vec3::Distance(motion.position, stallFrom_) > kProgress)) {
        pinnedSeconds_ = 0;
        return;
    }
    if (pinnedSeconds_ == 0) stallFrom_ = motion.position;
    pinnedSeconds_ += dt;
    if (pinnedSeconds_ < kPinnedSeconds) return;

    const Vec3 right = motion.rotation * Vec3(1, 0, 0);
    const Vec3 forward = motion.rotation * Vec3(0, 0, 1);
    const Vec3 ahead = powertrain_.inReverse() ? -forward : forward;
    const float halfLength = model_.colliderSize.z * 0.5f;
    const float halfWidth = model_.colliderSize.x * 0.5f;
    // Rays from inside the body along the way it is driven; the body's own box is passed over.
    std::optional<engine::RaycastHit> hit;
    for (float side : {0.0f, -0.8f, 0.8f}) {
        const Vec3 from = motion.position + right * (side * halfWidth) + up * 0.1f;
        for (const engine::RaycastHit& h :
             world_->RaycastAll(from, ahead, halfLength + kProbeReach, wheelRaycastMask)) {
            if (h.rigidbody == body_ || std::fabs(h.normal.y) > 0.6f) continue;
            if (!hit || h.distance < hit->distance) hit = h;
        }
        if (hit) break;
    }

    if (!hit) {
        // Nothing ahead. A car pulling away slowly gets on by itself; one that stays put a while
        // longer is caught on something low: it backs off a little, with a hop.
        if (pinnedSeconds_ < 2 * kPinnedSeconds || motion.linearVelocity.Length() > kStuckSpeed)
            return;
        pinnedSeconds_ = 0;
        nudge_ = {kNudgeTime, -ahead * kPushOffSpeed, 0.0f};
        engine::SetBodyLinearVelocity(body, nudge_.velocity + up * 1.5f);
        return;
    }
    pinnedSeconds_ = 0;
    const Vec3 normal = Vec3{hit->normal.x, 0, hit->normal.z}.Normalized();
    Vec3 along = Vec3::Cross(up, normal).Normalized();
    // Which way along the surface: where the driver steers, else where the nose already points.
    const float steer = in.steer * (powertrain_.inReverse() ? -1.0f : 1.0f);
    const float lean =
        std::fabs(steer) > 0.2f ? Vec3::Dot(along, right) * steer : Vec3::Dot(along, ahead) + 1e-3f;
    if (lean < 0) along = -along;
    // In a corner that way runs into the next wall: then the other way, if that one is open.
    if (Room(motion.position + up * 0.1f, along) < kCornerRoom &&
        Room(motion.position + up * 0.1f, -along) >= kCornerRoom)
        along = -along;
    const float turn = Vec3::Dot(along, right) > 0 ? kTurnRate : -kTurnRate;
    nudge_ = {kNudgeTime, along * kSlideOffSpeed + normal * kPushOffSpeed,
              powertrain_.inReverse() ? -turn : turn};
}

}  // namespace vehicle
