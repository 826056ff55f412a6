#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace vehicle {
class Car;
}

namespace game {

class DriftManager;

// Wipes the running slide score when the car it sits on hits a wall. The multiplier and the
// drift itself carry on, so the rest of the slide still scores.
class DriftCollision : public engine::Component {
public:
    engine::Ref<DriftManager> manager;
    std::string cornerTag = "Wall";

    void Awake() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
};

// The per-frame report of the player's car to the drift manager: whether it slides (the rear
// wheels' average sideways slip beyond 0.25) and how fast it goes. Only a car tagged "Player"
// touches the manager.
class DriftFeed : public engine::Component {
public:
    static constexpr float kSlideThreshold = 0.25f;
    engine::Ref<DriftManager> manager;
    bool sliding = false;  // the result of the last frame, for any car

    void Awake() override;
    void Update() override;
    // Before every other component's Update: the drift manager scores this frame's report.
    int UpdateOrder() const override { return -100; }

private:
    engine::Ref<vehicle::Car> car_;  // found once, not every frame
};

}  // namespace game
