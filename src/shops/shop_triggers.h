#pragma once

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"

namespace engine {
class Collider;
}

namespace vehicle {
class Car;
class Dashboard;
}  // namespace vehicle

namespace game {

class GarageCustomizer;
class UIControlHelper;
class UpdateCash;

// Only the player's car opens or re-arms a shop: a traffic car or a knocked bin rolling into a
// zone must not lock and teleport the player's car from wherever it is.
bool IsPlayersCar(const engine::Collider& collider);

// The dealer's zone: driving in locks and stops the car, and two seconds later parks it at the
// dealer and shows the car selector. Sits on the spinning zone object with the entry volume.
class DealerTrigger : public engine::Component {
public:
    static constexpr float kSpinDegreesPerFrame = 0.7f;

    engine::Ref<vehicle::Car> player1;  // handed over by the dealer
    engine::Ref<engine::GameObject> selector, carname, cardeets;
    engine::Ref<engine::GameObject> dollar;
    engine::Ref<engine::Collider> dollarcoll;
    engine::Ref<vehicle::Dashboard> Custom;
    engine::Ref<game::UpdateCash> UpdateCash;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine Die();
};

// The garage's zone: driving in locks the car (it rolls on), and two seconds later the
// dashboard shows the upgrade panel.
class GarageTrigger : public engine::Component {
public:
    static constexpr float kSpinDegreesPerFrame = 1.0f;

    engine::Ref<vehicle::Dashboard> Custom;
    engine::Ref<vehicle::Car> pause;  // handed over by the dealer
    engine::Ref<engine::GameObject> wrench;
    engine::Ref<engine::Collider> wrenchcoll;
    engine::Ref<game::UpdateCash> updateCash;
    engine::Ref<GarageCustomizer> Customizer;
    engine::Ref<game::UIControlHelper> UIControlHelper;  // the in-game menu controller

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void IsPaused();
    void IsUnPaused();

private:
    engine::Routine Die();
};

// Leaving a shop's exit volume in the player's car shows the marker again and re-arms the
// shop's entry volume.
class DealerExitTrigger : public engine::Component {
public:
    engine::Ref<engine::GameObject> dollar;
    engine::Ref<engine::Collider> reset;
    void OnTriggerExit(engine::Collider& other) override;
};

class GarageExitTrigger : public engine::Component {
public:
    engine::Ref<engine::GameObject> wrench;
    engine::Ref<engine::Collider> reset;
    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace game
