#pragma once

// Private to the physics module: the ray test behind every ray query.

#include <btBulletDynamicsCommon.h>

#include <vector>

#include "platform/physics/physics_internal.h"

namespace engine::physics_detail {

// Which objects and colliders a query looks at: either a layer mask, or a Bullet group and mask.
struct QueryFilter {
    bool bulletFilter = false;
    uint32_t layerMask = kAllLayers;
    int group = 0, mask = 0;
    const WorldState* world = nullptr;
    const btCollisionObject* ignore = nullptr;
    bool includeTriggers = false;
    bool foreignObjects = false;  // objects the module does not own

    bool Object(const btBroadphaseProxy* proxy) const;
    // Children of a body may sit on other layers than the body's other parts.
    bool Part(const Collider* c) const;
};

struct RayHitRecord {
    const btCollisionObject* object = nullptr;
    Collider* collider = nullptr;  // null for objects the module does not own
    btVector3 normal{0, 1, 0};
    float fraction = 1;  // along from -> to
};

// Every collider the segment from -> to enters, at most one hit per collider (its nearest), in
// no particular order. With closestOnly, just the nearest hit overall. A segment that starts
// inside a box, sphere or capsule does not hit it.
std::vector<RayHitRecord> CastRay(WorldState& w, const btVector3& from, const btVector3& to,
                                  const QueryFilter& filter, bool closestOnly);

}  // namespace engine::physics_detail
