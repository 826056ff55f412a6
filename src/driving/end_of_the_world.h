#pragma once

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"

namespace engine {
class ParticleSystem;
}

namespace vehicle {
class Car;
}

namespace game {

// The edge of the world: when the player's car drives into one of its volumes, the city, the
// pedestrians and the traffic vanish, the car blows up a second later and four seconds after
// entry the scene starts over (the preferences store keeps everything it holds).
//
// The volumes are trigger colliders on this object or its children; the object carries a
// kinematic body so that a volume on a child reports here.
class EndOfTheWorld : public engine::Component {
public:
    static constexpr float kExplosionDelay = 1;
    static constexpr float kReloadDelay = 4;

    engine::Ref<engine::GameObject> city, traffic, peds;
    // Refreshed every frame: the first active "Chassis" of the scene, and the first particle
    // effect on the player's car.
    engine::Ref<engine::GameObject> body;
    engine::Ref<vehicle::Car> player;  // handed over by the dealer
    engine::Ref<engine::ParticleSystem> ParticleSystem;

    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine Boom();
    engine::Routine Die();
};

}  // namespace game
