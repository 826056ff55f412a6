/*
 * Gives Bullet-side engine code access to the objects behind the components, and finds the
 * components again from a Bullet object, by reading the module's own state and tags.
 */
#include "platform/physics/physics_bullet.h"

#include "platform/physics/physics_internal.h"

namespace engine {

using namespace physics_detail;

btDiscreteDynamicsWorld& BulletWorld(PhysicsWorld& world) {
    return world.state().world;
}

btRigidBody& BulletBody(Rigidbody& body) {
    return *body.state().body;
}

btTransform BulletObjectPose(Rigidbody& body) {
    return BodyObjectPose(body.state());
}

int BulletLayerGroup(int layer) {
    // The layer wraps at 32, so 33 gives the same group as 1. The unsigned shift keeps layer 31
    // clear of signed overflow.
    return static_cast<int>(1u << (layer & 31));
}

int BulletLayerMask(PhysicsWorld& world, int layer) {
    return world.state().MaskOf(layer);
}

Rigidbody* RigidbodyFromBullet(const btCollisionObject* object) {
    const ObjectTag* tag = TagOf(object);
    return tag ? tag->body : nullptr;
}

Collider* ColliderFromBullet(const btCollisionObject* object, int childIndex) {
    return ResolveCollider(object, childIndex);
}

}  // namespace engine
