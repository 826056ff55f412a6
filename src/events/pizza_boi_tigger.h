#pragma once

#include <vector>

#include "events/timed_event.h"
#include "platform/ui/text_mesh.h"

namespace game {

// The pizza-delivery mission at the pizza shop: 90 seconds to carry stacks of pizzas to drop-off
// points in a shuffled order, each delivery adding time, each empty stack sending the player
// back to the shop for a bigger one. Only the "Pizza Boi" (catalogue index 2) can start it. The
// drift score counts as in a race; the payout is raised by one percent per delivered pizza.
class PizzaBoiTigger : public TimedEvent {
public:
    engine::Ref<vehicle::Car> racePBpause;
    engine::Ref<engine::TextMesh> distanceToShopTXT;
    std::vector<engine::Ref<engine::GameObject>> deliveryLocations;
    std::vector<engine::Ref<engine::GameObject>> allOtherTriggers;
    engine::Ref<engine::GameObject> pizzaShop;
    engine::Ref<engine::GameObject> arrow;
    float startingTime = 90;  // kept for the scene; every run starts with 90 s
    int startingPizzaCount = 2;
    float timePerDelivery = 10;
    int currentPizzaCount = 0;
    int pizzaDeliveryLvl = 0;
    int pizzaDeliveryLvlFinal = 0;
    int currentDeliveryLocationIndex = 0;
    int pizzaDeliveredCount = 0;
    engine::Ref<engine::GameObject> pizzaLevelTxtUI;
    engine::Ref<engine::GameObject> pizzaCountTxtUI;
    engine::Ref<engine::Text> pizzaLevelTxt;
    engine::Ref<engine::Text> pizzaCountTxt1;
    engine::Ref<engine::Text> pizzaCountTxt2;
    engine::Ref<engine::GameObject> wrongCar;

    PizzaBoiTigger();

    void Start() override;
    void Update() override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    void StartRace() override;
    void RetryGame() override;
    void EndRace() override;

    void StartDeliveries();
    void DeliverPizza();
    void RandomizeDeliveryLocations();
    void SetDeliveryLocationEnabled(bool enabled);
    void SetOtherTriggersEnabled(bool enabled);
    void PizzaBoiTextAndCount(int state);

    vehicle::Car* PlayerCar() const override { return racePBpause.get(); }
    void SetPlayerCar(vehicle::Car* car) override { racePBpause = car; }

    bool isDeliveringPizzas() const { return deliveringPizzas; }
    // Where the arrow leads: the current drop-off point, or the shop when the stack is empty.
    engine::GameObject* target() const;

    // The start position and heading, on start and on retry.
    static constexpr engine::Vec3 kStartPosition{-351.52f, 1.91f, 23.049093f};
    static constexpr float kStartHeading = 180;

protected:
    void OnGoDisplays() override;
    void OnGoScoreZeroed() override;
    void ReleaseStartFocusLatch() override;
    std::string ScoreLine(int score) const override;
    int BasePayout(int score) const override;
    void AfterResults(std::uint64_t run) override;

private:
    engine::Routine KillPizzaBoiText();
    void AdvanceDeliveryIndex();
    void ResetRunCounters();
    // Starts the run count of a start or a retry, clearing counters a finished run still owes.
    void BeginDeliveryRun();
    void PointArrow();

    bool deliveringPizzas = false;
    std::uint64_t countersClearedAfterRun_ = 0;  // the run whose counters were last cleared
};

// A drop-off point: entering it with the player's car delivers a pizza.
class PizzaDropOff : public engine::Component {
public:
    engine::Ref<PizzaBoiTigger> gameController;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
