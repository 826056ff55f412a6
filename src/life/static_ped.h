#pragma once

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace engine {
class Animator;
class Rigidbody;
class GameObject;
}  // namespace engine

namespace game {

// A pedestrian standing at a plaza or a shop front. Only the player's car body ("Player") knocks
// it down; then it slides to its death point and is removed 60 seconds after the first hit.
class StaticPed : public engine::Component {
public:
    engine::Ref<engine::Rigidbody> rb;
    int smashed = 0;
    engine::Ref<engine::GameObject> death;
    engine::Ref<engine::Animator> m_Animator;

    static constexpr float kRemoveAfter = 60.0f;

    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
