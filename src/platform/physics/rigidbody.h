#pragma once

#include <cstdint>
#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace engine {

class PhysicsWorld;
namespace physics_detail {
struct BodyState;
}

enum class ForceMode {
    Force,           // newtons, applied over the next physics step
    Acceleration,    // metres per second squared over the next step, whatever the mass
    Impulse,         // newton-seconds, changes the velocity at once by impulse / mass
    VelocityChange,  // metres per second, changes the velocity at once whatever the mass
};

// Axes a body may not move along or turn about (world axes), combined with |.
enum RigidbodyConstraints : uint32_t {
    kConstraintsNone = 0,
    kFreezePositionX = 1u << 0,
    kFreezePositionY = 1u << 1,
    kFreezePositionZ = 1u << 2,
    kFreezeRotationX = 1u << 3,
    kFreezeRotationY = 1u << 4,
    kFreezeRotationZ = 1u << 5,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

// A simulated body. The colliders on its object and on the children of its object (down to the
// next Rigidbody) make up its shape. After each physics step the object's transform gets the
// body's pose; when code moves the transform, the body is placed there before the next step.
// Kinematic bodies are not moved by physics: they follow their transform and push dynamic ones.
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float kilograms);
    bool isKinematic() const { return kinematic_; }
    void SetIsKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    // Linear and angular drag: the share of the velocity lost per second is about drag * dt.
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    uint32_t constraints() const { return constraints_; }
    void SetConstraints(uint32_t constraints);

    // World-space velocity of the centre of mass, and angular velocity in radians per second.
    Vec3 velocity() const;
    void SetVelocity(Vec3 v);
    Vec3 angularVelocity() const;
    void SetAngularVelocity(Vec3 w);
    // Velocity of a world point that moves with the body.
    Vec3 GetPointVelocity(Vec3 worldPoint) const;

    // Forces and accelerations act over the next physics step; impulses and velocity changes
    // show in velocity() at once. None of them moves a kinematic body.
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vec3 localForce, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vec3 force, Vec3 worldPosition, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vec3 localTorque, ForceMode mode = ForceMode::Force);

    // Centre of mass in the object's local frame. By default it is worked out from the solid
    // colliders (uniform density); setting it keeps it fixed until ResetCenterOfMass().
    Vec3 centerOfMass() const;
    void SetCenterOfMass(Vec3 local);
    void ResetCenterOfMass();
    Vec3 worldCenterOfMass() const;
    // Diagonal of the inertia tensor in the object's frame (kg m^2).
    Vec3 inertiaTensor() const;
    // Works the inertia tensor (and an automatic centre of mass) out again from the colliders.
    void ResetInertiaTensor();

    // Pose of the body as physics sees it (the object's pose, unscaled).
    Vec3 position() const;
    Quat rotation() const;
    // For kinematic bodies: move there during the next step, pushing what is in the way. For
    // dynamic bodies the same as setting the transform (a teleport).
    void MovePosition(Vec3 worldPosition);
    void MoveRotation(Quat worldRotation);

    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    physics_detail::BodyState& state() const { return *state_; }

protected:
    void OnBecameLive() override;
    void OnBecameDormant() override;

private:
    friend class PhysicsWorld;
    std::unique_ptr<physics_detail::BodyState> state_;
    float mass_ = 1.0f;
    bool kinematic_ = false;
    bool useGravity_ = true;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    uint32_t constraints_ = kConstraintsNone;
};

}  // namespace engine
