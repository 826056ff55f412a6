/*
 * Wraps one Bullet body as a component: setters check their input, record it and pass it on to the
 * body. The body can be configured outside a world, while joining and leaving follow the live and
 * dormant callbacks. Mass, motion type and constraints reach Bullet through ApplyMotionType, and
 * changes that affect the mass properties also mark the body dirty in its world. Pose reads come
 * from Bullet while the body is simulated and from the transform otherwise. Forces and non-zero
 * velocities wake the body, and kinematic bodies ignore them.
 */
#include "platform/physics/rigidbody.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/physics/physics_bullet.h"
#include "platform/physics/physics_internal.h"

namespace engine {

using physics_detail::BodyState;
using physics_detail::IsFinite;

namespace {

bool Finite(float v) {
    return std::isfinite(v);
}

// Inertia tensor in world space, for torques given as angular accelerations.
btVector3 WorldInertiaTimes(const BodyState& s, const btVector3& v) {
    // The inertia is stored as three values along the body's own axes, so the vector is turned
    // into those axes, scaled and turned back. The transpose serves as the inverse because the
    // basis is a pure rotation. With inertia (1, 2, 3) and a body turned 90 degrees about Z, (1,
    // 0, 0) becomes (2, 0, 0).
    const btMatrix3x3& basis = s.body->getWorldTransform().getBasis();
    btVector3 local = basis.transpose() * v;
    btVector3 scaled(local.x() * s.inertia.x(), local.y() * s.inertia.y(),
                     local.z() * s.inertia.z());
    return basis * scaled;
}

}  // namespace

Rigidbody::Rigidbody() : state_(std::make_unique<BodyState>(*this)) {
    physics_detail::ApplyMotionType(*this);
}

Rigidbody::~Rigidbody() {
    if (state_->world) state_->world->RemoveBody(*this);
}

void Rigidbody::OnBecameLive() {
    PhysicsWorld* world = engine().Module<PhysicsWorld>();
    if (!world) {
        LogWarning("Rigidbody on " + gameObject().name +
                   " is not simulated: the physics module is not installed");
        return;
    }
    world->state().AddBody(*this);
}

void Rigidbody::OnBecameDormant() {
    if (state_->world) state_->world->RemoveBody(*this);
}

void Rigidbody::SetMass(float kilograms) {
    // The finite test is needed beside the sign test, since NaN <= 0 is false and would get
    // through.
    if (!Finite(kilograms) || kilograms <= 0) {
        LogWarning("Rigidbody on " + gameObject().name + ": mass must be positive, keeping " +
                   std::to_string(mass_));
        return;
    }
    if (kilograms == mass_) return;
    // The inertia grows with the mass at once so that impulses right after see the new body.
    state_->inertia *= kilograms / mass_;
    // Must come after the scaling above, which divides by the old mass: going from 2 to 6
    // multiplies the inertia by 3.
    mass_ = kilograms;
    physics_detail::ApplyMotionType(*this);
    if (state_->world) state_->world->MarkDirty(*this);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (kinematic == kinematic_) return;
    kinematic_ = kinematic;
    // Having a world is not enough: a body may belong to one without being in the simulation, and
    // then only its motion type is applied.
    if (state_->world && state_->inWorld)
        state_->world->Refilter(*this);
    else
        physics_detail::ApplyMotionType(*this);
}

void Rigidbody::SetUseGravity(bool use) {
    if (use == useGravity_) return;
    useGravity_ = use;
    physics_detail::ApplyMotionType(*this);
}

void Rigidbody::SetDrag(float drag) {
    if (!Finite(drag) || drag < 0) {
        LogWarning("Rigidbody on " + gameObject().name + ": drag must not be negative");
        return;
    }
    drag_ = drag;
    // No step has a negative length, so -1 can't match one and the damping kept for an earlier
    // step length no longer counts as current.
    state_->dampingDt = -1;
}

void Rigidbody::SetAngularDrag(float drag) {
    if (!Finite(drag) || drag < 0) {
        LogWarning("Rigidbody on " + gameObject().name + ": angular drag must not be negative");
        return;
    }
    angularDrag_ = drag;
    state_->dampingDt = -1;
}

void Rigidbody::SetConstraints(uint32_t constraints) {
    // Replaces the previous set rather than adding to it; bits outside kFreezeAll are dropped.
    constraints_ = constraints & kFreezeAll;
    physics_detail::ApplyMotionType(*this);
}

Vec3 Rigidbody::velocity() const {
    return FromBullet(state_->body->getLinearVelocity());
}

void Rigidbody::SetVelocity(Vec3 v) {
    if (!IsFinite(v)) {
        LogWarning("Rigidbody on " + gameObject().name + ": ignoring a non-finite velocity");
        return;
    }
    if (kinematic_) return;
    // The factor removes motion along frozen axes: with (1, 0, 1), a velocity of (3, 4, 5) is
    // stored as (3, 0, 5).
    state_->body->setLinearVelocity(ToBullet(v) * state_->body->getLinearFactor());
    // Setting zero doesn't wake a sleeping body. Otherwise activate also restarts Bullet's timer
    // for falling asleep.
    if (v != Vec3::Zero()) state_->body->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
    return FromBullet(state_->body->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
    if (!IsFinite(w)) {
        LogWarning("Rigidbody on " + gameObject().name +
                   ": ignoring a non-finite angular velocity");
        return;
    }
    if (kinematic_) return;
    state_->body->setAngularVelocity(ToBullet(w) * state_->body->getAngularFactor());
    if (w != Vec3::Zero()) state_->body->activate(true);
}

Vec3 Rigidbody::GetPointVelocity(Vec3 worldPoint) const {
    // Bullet wants the offset from the centre of mass in world axes and adds the spin's share to
    // the linear velocity. Spinning at (0, 0, 2) without linear motion, a point at offset (1, 0,
    // 0) moves at (0, 2, 0).
    btVector3 rel = ToBullet(worldPoint) - state_->body->getCenterOfMassPosition();
    return FromBullet(state_->body->getVelocityInLocalPoint(rel));
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    if (!IsFinite(force)) {
        LogWarning("Rigidbody on " + gameObject().name + ": ignoring a non-finite force");
        return;
    }
    if (kinematic_) return;
    btRigidBody& b = *state_->body;
    btVector3 f = ToBullet(force);
    // Forces build up until the next step, while impulses change the velocity at once. Bullet
    // divides both by the mass, so the two modes that ignore mass multiply by it first: at mass 4,
    // a VelocityChange of 3 becomes an impulse of 12 and adds exactly 3.
    switch (mode) {
        case ForceMode::Force:
            b.applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            b.applyCentralForce(f * mass_);
            break;
        case ForceMode::Impulse:
            b.applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            b.applyCentralImpulse(f * mass_);
            break;
    }
    b.activate(true);
}

void Rigidbody::AddRelativeForce(Vec3 localForce, ForceMode mode) {
    // Only the direction is turned, with no offset applied; AddForce does the checks.
    AddForce(rotation() * localForce, mode);
}

void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 worldPosition, ForceMode mode) {
    if (!IsFinite(force) || !IsFinite(worldPosition)) {
        LogWarning("Rigidbody on " + gameObject().name + ": ignoring a non-finite force");
        return;
    }
    if (kinematic_) return;
    btRigidBody& b = *state_->body;
    btVector3 f = ToBullet(force);
    // The lever arm starts at the centre of mass, not at the object's origin. A force whose line
    // passes through that centre adds no spin.
    btVector3 rel = ToBullet(worldPosition) - b.getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            b.applyForce(f, rel);
            break;
        case ForceMode::Acceleration:
            b.applyForce(f * mass_, rel);
            break;
        case ForceMode::Impulse:
            b.applyImpulse(f, rel);
            break;
        case ForceMode::VelocityChange:
            b.applyImpulse(f * mass_, rel);
            break;
    }
    b.activate(true);
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
    if (!IsFinite(torque)) {
        LogWarning("Rigidbody on " + gameObject().name + ": ignoring a non-finite torque");
        return;
    }
    if (kinematic_) return;
    btRigidBody& b = *state_->body;
    btVector3 t = ToBullet(torque);
    // Same scheme as AddForce, with inertia in place of mass. Inertia differs by axis, so a plain
    // multiplication by a number would not cancel Bullet's inverse tensor.
    switch (mode) {
        case ForceMode::Force:
            b.applyTorque(t);
            break;
        case ForceMode::Acceleration:
            b.applyTorque(WorldInertiaTimes(*state_, t));
            break;
        case ForceMode::Impulse:
            b.applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            b.applyTorqueImpulse(WorldInertiaTimes(*state_, t));
            break;
    }
    b.activate(true);
}

void Rigidbody::AddRelativeTorque(Vec3 localTorque, ForceMode mode) {
    AddTorque(rotation() * localTorque, mode);
}

Vec3 Rigidbody::centerOfMass() const {
    return FromBullet(state_->com);
}

void Rigidbody::SetCenterOfMass(Vec3 local) {
    if (!IsFinite(local)) {
        LogWarning("Rigidbody on " + gameObject().name + ": ignoring a non-finite centre of mass");
        return;
    }
    state_->comOverride = true;
    state_->com = ToBullet(local);
    // Without a world the value is just stored. Inside one the update is flushed at once, whereas
    // SetMass leaves its own pending.
    if (state_->world) {
        state_->world->MarkDirty(*this);
        state_->world->Flush();
    }
}

void Rigidbody::ResetCenterOfMass() {
    // Clears only the override; com keeps its last value until it is worked out again.
    state_->comOverride = false;
    if (state_->world) {
        state_->world->MarkDirty(*this);
        state_->world->Flush();
    }
}

Vec3 Rigidbody::worldCenterOfMass() const {
    // Outside the simulation nothing keeps the Bullet body's pose current, so the transform is
    // used.
    if (!state_->inWorld) return transform().TransformPoint(centerOfMass());
    return FromBullet(state_->body->getCenterOfMassPosition());
}

Vec3 Rigidbody::inertiaTensor() const {
    return FromBullet(state_->inertia);
}

void Rigidbody::ResetInertiaTensor() {
    if (!state_->world) return;
    state_->world->MarkDirty(*this);
    state_->world->Flush();
}

Vec3 Rigidbody::position() const {
    if (!state_->inWorld) return transform().position();
    // Bullet places a body by its centre of mass, so the pose has to be converted to the object's
    // own before the origin is read.
    return FromBullet(physics_detail::BodyObjectPose(*state_).getOrigin());
}

Quat Rigidbody::rotation() const {
    if (!state_->inWorld) return transform().rotation();
    return FromBullet(physics_detail::BodyObjectPose(*state_).getRotation());
}

void Rigidbody::MovePosition(Vec3 worldPosition) {
    if (!IsFinite(worldPosition)) {
        LogWarning("Rigidbody on " + gameObject().name + ": ignoring a non-finite position");
        return;
    }
    // Moves the transform only. The body follows at the next sync, at the start of a fixed step or
    // through SyncTransforms, and position() can return the old place until then.
    transform().SetPosition(worldPosition);
}

void Rigidbody::MoveRotation(Quat worldRotation) {
    transform().SetRotation(worldRotation);
}

bool Rigidbody::IsSleeping() const {
    // A body outside the simulation reports false, not asleep.
    return state_->inWorld && !state_->body->isActive();
}

void Rigidbody::WakeUp() {
    if (!kinematic_) state_->body->activate(true);
}

void Rigidbody::Sleep() {
    if (kinematic_) return;
    // Velocities are cleared first, so that a later wake-up doesn't resume the old motion.
    state_->body->setLinearVelocity(btVector3(0, 0, 0));
    state_->body->setAngularVelocity(btVector3(0, 0, 0));
    state_->body->setActivationState(ISLAND_SLEEPING);
}

}  // namespace engine
