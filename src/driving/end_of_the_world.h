#pragma once

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"

namespace engine {
class Image;
class ParticleSystem;
}  // namespace engine

namespace vehicle {
class Car;
}

namespace game {

// The edge of the world: when the player's car drives into one of its volumes, the city, the
// pedestrians and the traffic vanish, the car blows up a second later and four seconds after
// entry the scene starts over (the preferences store keeps everything it holds).
//
// The car stays whole and on the road until it blows up: it coasts to a stop on the road past
// the volume. Then it blows apart (a flash, fire and smoke, parts thrown, the bang), the chase
// camera pulls back and up to take it in, and the picture fades to black before the reload.
//
// The volumes are trigger colliders on this object or its children; the object carries a
// kinematic body so that a volume on a child reports here.
class EndOfTheWorld : public engine::Component {
public:
    static constexpr float kExplosionDelay = 1;
    static constexpr float kReloadDelay = 4;
    // Seconds before the reload that the fade to black starts.
    static constexpr float kFadeSeconds = 1.2f;
    // How hard the car is slowed once it has lost control, m/s per second.
    static constexpr float kStopping = 12;
    // Where the chase camera goes once the car blows up: this far back and this high.
    static constexpr float kCameraDistance = 17;
    static constexpr float kCameraHeight = 7.5f;

    engine::Ref<engine::GameObject> city, traffic, peds;
    // Refreshed every frame: the first active "Chassis" of the scene, and the first particle
    // effect on the player's car.
    engine::Ref<engine::GameObject> body;
    engine::Ref<vehicle::Car> player;  // handed over by the dealer
    engine::Ref<engine::ParticleSystem> ParticleSystem;
    // The full-screen black picture the end fades in (hidden until then).
    engine::Ref<engine::Image> fade;

    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // Seconds since the car drove in, or negative while it has not.
    float sinceEntry() const { return entered_ < 0 ? -1.0f : static_cast<float>(now() - entered_); }

private:
    engine::Routine Boom();
    engine::Routine Die();
    double now() const;
    double entered_ = -1;
};

}  // namespace game
