/*
 * Runs the Bullet simulation from the engine's fixed step and holds the world-wide settings,
 * gravity and the layer matrix. A step moves data one way and then the other: transforms into
 * Bullet, one simulation step, poses back out, and only then contacts and events. The settings
 * live in WorldState, and rejected input is logged and leaves them unchanged.
 */
#include "platform/physics/physics_world.h"

#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/physics/physics_bullet.h"
#include "platform/physics/physics_internal.h"

namespace engine {

using physics_detail::WorldState;

namespace {

bool ValidLayer(int layer, const char* what) {
    if (layer >= 0 && layer < kLayerCount) return true;
    LogError(std::string(what) + ": layer " + std::to_string(layer) + " is outside 0..31");
    return false;
}

}  // namespace

PhysicsWorld::PhysicsWorld() : state_(std::make_unique<WorldState>(*this)) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::OnFixedStep(float dt) {
    // Written as a negation so that NaN is rejected along with zero and negative steps.
    if (!(dt > 0)) return;
    WorldState& w = *state_;
    w.lastDt = dt;
    w.SyncFromTransforms();
    // The engine already runs fixed steps: exactly one Bullet step of the same length.
    w.world.stepSimulation(dt, 0);
    // Poses go back before the contacts are collected and drained, so the transforms already match
    // the finished step by then.
    w.SyncToTransforms();
    w.CollectContacts();
    w.Drain();
}

Vec3 PhysicsWorld::gravity() const {
    return FromBullet(state_->world.getGravity());
}

void PhysicsWorld::SetGravity(Vec3 g) {
    if (!physics_detail::IsFinite(g)) {
        LogWarning("Physics: ignoring a non-finite gravity");
        return;
    }
    state_->world.setGravity(ToBullet(g));
    // Bullet only updates awake bodies; sleeping ones get it here.
    for (Rigidbody* rb : state_->bodies) physics_detail::ApplyMotionType(*rb);
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!ValidLayer(a, "IgnoreLayerCollision") || !ValidLayer(b, "IgnoreLayerCollision")) return;
    // An unchanged pair stops here, which saves refiltering everything.
    if (GetIgnoreLayerCollision(a, b) == ignore) return;
    // Both rows are written to keep the matrix symmetric: ignoring layers 0 and 3 clears bit 3 of
    // row 0 and bit 0 of row 3.
    auto set = [&](int row, int col) {
        if (ignore)
            state_->layerMasks[row] &= ~(1u << col);
        else
            state_->layerMasks[row] |= 1u << col;
    };
    set(a, b);
    set(b, a);
    state_->RefilterAll();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (!ValidLayer(a, "GetIgnoreLayerCollision") || !ValidLayer(b, "GetIgnoreLayerCollision"))
        return false;
    return !state_->LayersCollide(a, b);
}

uint32_t PhysicsWorld::LayerCollisionMask(int layer) const {
    if (!ValidLayer(layer, "LayerCollisionMask")) return 0;
    return state_->layerMasks[layer];
}

void PhysicsWorld::SyncTransforms() {
    state_->SyncFromTransforms();
}

PhysicsWorld& InstallPhysics(Engine& engine) {
    if (PhysicsWorld* existing = engine.Module<PhysicsWorld>()) return *existing;
    return engine.AddModule<PhysicsWorld>();
}

}  // namespace engine
