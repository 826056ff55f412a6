#pragma once

// The Bullet side of the physics module, private to it. Engine code that drives a body by hand
// (the vehicle controller) uses body_control.h; game code uses physics.h.

#include <btBulletDynamicsCommon.h>

#include <optional>

#include "platform/engine/math.h"
#include "platform/physics/physics_world.h"

namespace engine {

class Collider;
class Rigidbody;

inline btVector3 ToBullet(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBullet(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vec3 FromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quat FromBullet(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

// The Bullet world. Add action interfaces and constraints here (and remove them before the
// things they refer to go); do not remove or re-add the module's own objects.
btDiscreteDynamicsWorld& BulletWorld(PhysicsWorld& world);

// The Bullet body of a Rigidbody. The pointer stays the same for the component's whole life; the
// body is in the world only while the component is live. Its frame has the object's rotation
// and sits at the centre of mass (Rigidbody::centerOfMass()), so body transform = object pose
// (unscaled) * translation(centerOfMass). Move it through the Rigidbody or the transform.
// Forces, impulses and velocities may be applied to it directly. Leave its user pointer and user
// index, collision shape, flags, mass and damping to the module (they are rebuilt from the
// components); its activation state may be set (for instance DISABLE_DEACTIVATION).
btRigidBody& BulletBody(Rigidbody& body);
// The object pose (unscaled) that goes with the body's current Bullet transform.
btTransform BulletObjectPose(Rigidbody& body);

// Collision filter of colliders on a layer: group = 1 << layer, mask = the layer's row of the
// collision matrix. Bullet rays and sweeps test (object.group & mask) && (group & object.mask).
int BulletLayerGroup(int layer);
int BulletLayerMask(PhysicsWorld& world, int layer);

// The module's records for a Bullet object; null for objects the module does not own. For a
// body's compound shape, childIndex picks the collider (a contact or ray result's part index);
// with -1 the first solid collider of the body is returned.
Rigidbody* RigidbodyFromBullet(const btCollisionObject* object);
Collider* ColliderFromBullet(const btCollisionObject* object, int childIndex = -1);

struct BulletRayHit {
    const btCollisionObject* object = nullptr;
    Collider* collider = nullptr;    // null when the object is not the module's
    Rigidbody* rigidbody = nullptr;  // null for static colliders
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 1, 0};
    float fraction = 1;  // 0 at `from`, 1 at `to`
    float distance = 0;
};

// Closest hit of a ray from `from` to `to` with an explicit Bullet filter: an object is tested
// when (object.group & mask) != 0 and (group & object.mask) != 0. `ignore` (usually the caster's
// own body) is skipped, as are triggers unless hitTriggers is set. Boxes, spheres and capsules
// are intersected exactly; a ray that starts inside one does not hit it. Mesh triangles are hit
// from both sides. Objects the module does not own are tested by Bullet and come back with a
// null collider.
std::optional<BulletRayHit> BulletRayCast(PhysicsWorld& world, const btVector3& from,
                                          const btVector3& to, int group, int mask,
                                          const btCollisionObject* ignore = nullptr,
                                          bool hitTriggers = false);

}  // namespace engine
