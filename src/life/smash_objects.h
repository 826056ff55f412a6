#pragma once

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace engine {
class Rigidbody;
}

namespace game {

// A light prop (cone, bin, bench...) held in place by its kinematic body until the player's car
// touches its trigger; then physics takes over and the prop jumps up and falls where it will.
// Every further touch by the player kicks it up again.
class SmashObjects : public engine::Component {
public:
    engine::Ref<engine::Rigidbody> rb;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
