#pragma once

// For engine code that drives a body by hand every physics step (the vehicle controller): the
// body's motion, impulses at a point, a hook inside the step and the wheels' ray, all without
// the physics backend's types.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/engine/math.h"

namespace engine {

class Collider;
class PhysicsWorld;
class Rigidbody;

struct BodyMotion {
    Vec3 position;  // object pose, unscaled
    Quat rotation;
    Vec3 centerOfMass;    // in the world
    Vec3 linearVelocity;  // at the centre of mass
    Vec3 angularVelocity;
    float inverseMass = 0;  // 0 for a kinematic or massless body
    bool inWorld = false;
};

// The body's motion as the physics step left it (the pose follows the body, not the transform).
BodyMotion ReadBodyMotion(Rigidbody& body);
void SetBodyLinearVelocity(Rigidbody& body, Vec3 velocity);
void SetBodyAngularVelocity(Rigidbody& body, Vec3 velocity);
// `offset` is the point of application relative to the body's centre of mass.
void ApplyBodyImpulse(Rigidbody& body, Vec3 impulse, Vec3 offset);
void ApplyBodyCentralImpulse(Rigidbody& body, Vec3 impulse);
// Velocity of the body's material at a world point.
Vec3 BodyVelocityAtPoint(Rigidbody& body, Vec3 point);
// A body driven every step must never fall asleep; a body pushed from outside wakes up.
void KeepBodyAwake(Rigidbody& body);
void WakeBody(Rigidbody& body);

// Runs a callback inside every physics step of a world, after the solver and the integration
// (a car holds itself to its top speed there).
class AfterStepHook {
public:
    explicit AfterStepHook(std::function<void()> callback);
    ~AfterStepHook();
    AfterStepHook(const AfterStepHook&) = delete;
    AfterStepHook& operator=(const AfterStepHook&) = delete;
    void Attach(PhysicsWorld& world);
    void Detach();
    bool attached() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

struct WheelRayHit {
    bool hit = false;
    Vec3 point;
    Vec3 normal{0, 1, 0};
    float distance = 0;
    Collider* collider = nullptr;     // null for objects the physics module does not own
    Rigidbody* movingBody = nullptr;  // what was hit when it moves by itself (mass > 0)
};

// Closest solid hit of the segment from `from` to `to` for a caster on `layer` that looks at
// the layers in `mask`: an object is tested when it is on a masked layer and its own layer's
// collisions include `layer`. `ignore` (the car's own body) and triggers are skipped, and so is
// a shape the ray starts inside. Boxes are tested exactly, which the backend's convex ray tests
// are not on very large boxes (a city's ground).
WheelRayHit CastWheelRay(PhysicsWorld& world, Vec3 from, Vec3 to, int layer, uint32_t mask,
                         const Rigidbody* ignore);

}  // namespace engine
