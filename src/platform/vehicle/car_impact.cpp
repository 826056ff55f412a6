// How the car answers a solid hit. Bullet's contact alone stops a car dead against a wall: no
// restitution, and the friction of the body's box eats the speed along it. A car that meets a
// wall at an angle should glance off it instead, so after the step that made the contact the
// velocity is rebuilt from what it was just before: most of the speed along the surface is
// kept and a little of the speed into it comes back out.

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/car.h"

namespace vehicle {

namespace {

constexpr float kKeepAlong = 0.75f;    // share of the speed along the wall that survives the hit
constexpr float kBounce = 0.25f;       // share of the speed into the wall that comes back out
constexpr float kMaxBounce = 4.0f;     // m/s: a head-on hit pushes back, it does not fling
constexpr float kMaxWallSlope = 0.6f;  // normals steeper than this are ground, not wall

bool Solid(const engine::Collision& c) {
    if (!c.collider || c.collider->isTrigger()) return false;
    return !c.rigidbody || c.rigidbody->isKinematic();
}

}  // namespace

void Car::OnCollisionEnter(const engine::Collision& collision) {
    if (!body_ || !Solid(collision) || collision.contacts.empty()) return;
    engine::Vec3 normal;
    for (const engine::ContactPoint& p : collision.contacts) normal += p.normal;
    normal = normal.Normalized();
    // The ground and ramps are not walls.
    if (std::fabs(normal.y) > kMaxWallSlope) return;
    // A hit pushes the car away from the wall, not up or down.
    normal = engine::Vec3{normal.x, 0, normal.z}.Normalized();

    // The other side is still, so the car's velocity just before the contact is minus the
    // relative one.
    const engine::Vec3 before = -collision.relativeVelocity;
    const float into = -engine::Vec3::Dot(before, normal);
    if (into < kImpactSpeed) return;
    const engine::Vec3 along = before + normal * into;
    engine::Vec3 after = along * kKeepAlong + normal * std::min(into * kBounce, kMaxBounce);
    after.y = body_->velocity().y;
    body_->SetVelocity(after);

    impact_.speed = into;
    impact_.normal = normal;
    impact_.time = engine().time().time;
    ++impact_.count;
}

}  // namespace vehicle
