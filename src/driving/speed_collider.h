#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

namespace game {

class DriftManager;

// Switches a car's smash volume on above walking pace and stretches it at speed: forwards when
// driving straight, sideways while drifting. The variants below differ only in the volume's
// proportions between the two speed bounds, to suit their body shapes.
class SpeedColliderBase : public engine::Component {
public:
    float speed = 0;
    float colMaxSpeed = 40;
    float colMinSpeed = 20;
    engine::Ref<engine::Collider> co;
    engine::Ref<engine::GameObject> smash;
    engine::Ref<DriftManager> manager;

    void Awake() override;
    void FixedUpdate() override;

    // Scale of the smash volume between the two speed bounds.
    virtual engine::Vec3 BaseScale() const = 0;

private:
    bool warned_ = false;
};

class SpeedCollider : public SpeedColliderBase {
public:
    engine::Vec3 BaseScale() const override { return {1, 0.9f, 0.8f}; }
};

class SpeedColliderFuture : public SpeedColliderBase {
public:
    engine::Vec3 BaseScale() const override { return {1, 0.9f, 1}; }
};

class SpeedColliderSedan : public SpeedColliderBase {
public:
    engine::Vec3 BaseScale() const override { return {1, 0.9f, 0.9f}; }
};

// Which smash volume suits a car's nose: long, boxy or futuristic noses get the full-length
// volume (SpeedColliderFuture), saloons a little less (SpeedColliderSedan), the short hatchbacks
// the shortest (SpeedCollider).
enum class SmashNose { Short, Long, Saloon };

// Puts the variant for `nose` on the car's "SpeedSmash" object (made by the car builder).
// Returns null for an object without one.
SpeedColliderBase* FitSpeedCollider(engine::GameObject& car, SmashNose nose);

}  // namespace game
