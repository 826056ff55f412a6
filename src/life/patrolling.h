#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace engine {
class Animator;
class Rigidbody;
class Transform;
class GameObject;
}  // namespace engine

namespace game {

// A pedestrian walking a loop of waypoints, pausing one physics step on each. Knocked down by the
// player's car body ("Player") or its smash volume ("pedcoll"), it falls, slides to its death
// point and is removed 20 seconds after the first hit.
class Patrolling : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> points;
    engine::Ref<engine::GameObject> death;
    int current = 0;
    int smashed = 0;
    float speed = 1.3f;
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::Animator> m_Animator;

    static constexpr float kRemoveAfter = 20.0f;

    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void Hit();
};

}  // namespace game
