/*
 * Lets engine code read and drive a Bullet rigid body using the engine's own vector types,
 * converting values on the way in and out. AfterStepHook adds a callback to a physics world as a
 * Bullet action; it serves one world at a time and must be detached, directly or by its
 * destructor, while that world still exists.
 */
#include "platform/physics/body_control.h"

#include "platform/physics/physics_bullet.h"
#include "platform/physics/rigidbody.h"

namespace engine {

BodyMotion ReadBodyMotion(Rigidbody& body) {
    const btRigidBody& b = BulletBody(body);
    const btTransform pose = BulletObjectPose(body);
    BodyMotion m;
    m.position = FromBullet(pose.getOrigin());
    m.rotation = FromBullet(pose.getRotation());
    m.centerOfMass = FromBullet(b.getCenterOfMassPosition());
    m.linearVelocity = FromBullet(b.getLinearVelocity());
    m.angularVelocity = FromBullet(b.getAngularVelocity());
    m.inverseMass = b.getInvMass();
    m.inWorld = b.isInWorld();
    return m;
}

void SetBodyLinearVelocity(Rigidbody& body, Vec3 velocity) {
    BulletBody(body).setLinearVelocity(ToBullet(velocity));
}

void SetBodyAngularVelocity(Rigidbody& body, Vec3 velocity) {
    BulletBody(body).setAngularVelocity(ToBullet(velocity));
}

void ApplyBodyImpulse(Rigidbody& body, Vec3 impulse, Vec3 offset) {
    // Bullet takes the offset from the centre of mass along world axes, not a world position. An
    // off-centre impulse can also change the spin.
    BulletBody(body).applyImpulse(ToBullet(impulse), ToBullet(offset));
}

void ApplyBodyCentralImpulse(Rigidbody& body, Vec3 impulse) {
    BulletBody(body).applyCentralImpulse(ToBullet(impulse));
}

Vec3 BodyVelocityAtPoint(Rigidbody& body, Vec3 point) {
    const btRigidBody& b = BulletBody(body);
    // Turns the world point into an offset from the centre of mass. The result is linear velocity
    // plus angular × offset: a spin of (0, 0, 2) at offset (1, 0, 0) adds (0, 2, 0).
    return FromBullet(b.getVelocityInLocalPoint(ToBullet(point) - b.getCenterOfMassPosition()));
}

void KeepBodyAwake(Rigidbody& body) {
    btRigidBody& b = BulletBody(body);
    // In this state Bullet does not put the body to sleep when it slows down.
    if (b.getActivationState() != DISABLE_DEACTIVATION) b.setActivationState(DISABLE_DEACTIVATION);
}

void WakeBody(Rigidbody& body) {
    // Without the force argument, Bullet ignores this call for static and kinematic bodies.
    BulletBody(body).activate();
}

struct AfterStepHook::Impl : btActionInterface {
    explicit Impl(std::function<void()> fn) : callback(std::move(fn)) {}
    // Bullet runs actions in each internal substep, so one stepSimulation call can fire the
    // callback several times or not at all.
    void updateAction(btCollisionWorld*, btScalar) override {
        if (callback) callback();
    }
    void debugDraw(btIDebugDraw*) override {}

    std::function<void()> callback;
    PhysicsWorld* world = nullptr;
};

AfterStepHook::AfterStepHook(std::function<void()> callback)
    : impl_(std::make_unique<Impl>(std::move(callback))) {}

AfterStepHook::~AfterStepHook() {
    // The world holds a plain pointer to the Impl, which must be removed before impl_ frees it.
    Detach();
}

void AfterStepHook::Attach(PhysicsWorld& world) {
    if (impl_->world == &world) return;
    Detach();
    BulletWorld(world).addAction(impl_.get());
    impl_->world = &world;
}

void AfterStepHook::Detach() {
    if (!impl_->world) return;
    BulletWorld(*impl_->world).removeAction(impl_.get());
    impl_->world = nullptr;
}

bool AfterStepHook::attached() const {
    return impl_->world != nullptr;
}

}  // namespace engine
