#pragma once

#include <functional>
#include <string>
#include <vector>

#include "events/event_car_receivers.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"

namespace engine {
class AudioSource;
class Text;
}  // namespace engine

namespace vehicle {
class Car;
class CarCamera;
}  // namespace vehicle

namespace game {

class CashShortNotice;
class DealerTrigger;
class EndOfTheWorld;
class GarageTrigger;
class SeeThroughController;
class UIControlHelper;
class UpdateCash;

// The dealer: spawns every car of the vehicle controller's list at the showroom, shows one at a
// time with its name, figures and price, sells the ones the player can afford and lets the
// player choose one. It is the one place that decides which car is the player's: every time it
// shows a car it hands that car to every component that needs it, through the hand-over the
// scene gives it (the city's: src/world/player_car_handover.cpp). The timed events' fields
// (race01pause … race06pause, racePBpause) come with EventCarReceivers.
class DealerCarSelection : public engine::Component, public events::EventCarReceivers {
public:
    // The spawned instance of every catalogue car, in catalogue order; never shrinks.
    std::vector<engine::Ref<vehicle::Car>> _spawnedVehicles;
    // The showroom spot: cars are spawned here and DeSelectVehicle puts the car back here.
    engine::Ref<engine::GameObject> spawnPosition;
    int selectedIndex = 0;
    // Found in the scene on the first frame when not set.
    engine::Ref<vehicle::CarCamera> VexaCamera;
    // Scene to load once a car is chosen; empty stays in this scene.
    std::string nextScene;

    // Receivers of the shown car, found on the first frame by the hand-over.
    engine::Ref<SeeThroughController> cam;
    engine::Ref<GarageTrigger> pause;
    engine::Ref<UIControlHelper> paused;  // gets the car on the first frame only
    engine::Ref<EndOfTheWorld> eotw;
    engine::Ref<DealerTrigger> player1;

    engine::Ref<game::UpdateCash> UpdateCash;

    engine::Ref<engine::Text> CarName, maxSpeed, maxTorque, hasTurbo, price;
    // Exactly one of the two is active: Buy for a car not owned, Select for an owned one.
    engine::Ref<engine::GameObject> BuyButton, SelectButton;
    // The cash panel, shown exactly when Buy is.
    engine::Ref<engine::GameObject> Cash;
    // Shown when the shown car has saved performance values.
    engine::Ref<engine::GameObject> Upgraded;
    // Played when a purchase is refused for lack of cash.
    engine::Ref<engine::AudioSource> denied;
    // Dims Buy while the shown car is out of reach and says so when Buy is pressed anyway.
    engine::Ref<CashShortNotice> cashShort;
    // The hand-over of the shown car, set by the scene; each part runs only when set. First
    // frame: finds the receivers above and hands each the shown car (null when there is none).
    // Every show: hands the shown car to the receivers found, then puts the player's map icon
    // (its picture is the map's `PlayerIcon`) on it, replacing the one before.
    std::function<void(DealerCarSelection&, vehicle::Car*)> findCarReceivers;
    std::function<void(DealerCarSelection&, vehicle::Car&)> handOverShownCar;
    std::function<void(vehicle::Car&)> makePlayerIcon;

    void Start() override;

    void CreateVehicles();
    // Shows car selectedIndex and hands it over.
    void SpawnVehicle();
    void NextVehicle();
    void PreviousVehicle();
    void UpdateCarDesc(engine::GameObject& car);
    void BuyCar();
    void SelectVehicle();
    void DeSelectVehicle();
    void OpenScene();
    void SelectSelect();
    void SelectBuy();

    // The car being shown, or null before the first frame.
    vehicle::Car* shownCar() const;

private:
    void SetOrbit(bool on);
    void FocusButton(const engine::Ref<engine::GameObject>& button);
    void ShowBuy(bool buy);
};

}  // namespace game
