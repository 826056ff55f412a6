#pragma once

// The wheels' own ray cast (Bullet side; the vehicle package's sources only).

#include <btBulletDynamicsCommon.h>

namespace engine {
class Collider;
}

namespace vehicle {

struct WheelRayHit {
    bool hit = false;
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 1, 0};
    float distance = 0;
    engine::Collider* collider = nullptr;  // null for objects the physics module does not own
    const btCollisionObject* object = nullptr;
};

// Closest solid hit of the segment from `from` to `to`: objects are tested when
// (object.group & mask) and (group & object.mask) are both non-zero; `ignore` (the car's own
// body) and triggers are skipped, and so is a shape the ray starts inside. Boxes are tested
// exactly, which Bullet's own convex ray tests are not on very large boxes (a city's ground).
WheelRayHit CastWheelRay(const btCollisionWorld& world, const btVector3& from, const btVector3& to,
                         int group, int mask, const btCollisionObject* ignore);

}  // namespace vehicle
