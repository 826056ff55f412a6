/*
 * Runs the showroom around two pieces of state, selectedIndex and the list of spawned cars. Start
 * restores the saved index, CreateVehicles spawns the cars hidden, and SpawnVehicle makes one of
 * them visible, tagged and the active player; the arrows change the index and go through
 * SpawnVehicle again. Buying writes ownership and cash to the preferences, while choosing
 * registers the car, starts it and saves the index. DeSelectVehicle ends the registration and puts
 * the car back on its spot.
 */
#include "shops/dealer_car_selection.h"

#include <cmath>

#include "core/number_format.h"
#include "core/preference_keys.h"
#include "core/update_cash.h"
#include "driving/drift_collision.h"
#include "driving/speed_collider.h"
#include "frontend/menu_focus.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/physics/rigidbody.h"
#include "platform/sound/audio_source.h"
#include "platform/ui/text.h"
#include "platform/vehicle/car.h"
#include "platform/vehicle/car_camera.h"
#include "platform/vehicle/vehicle_manager.h"
#include "shops/car_table.h"
#include "shops/cash_short_notice.h"

namespace game {

namespace {

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void SetText(const engine::Ref<engine::Text>& text, std::string value) {
    if (text) text->text = std::move(value);
}

// A missing spot falls back to a default position and, in SpotRotation, to no rotation, so
// spawning needs no check of its own.
engine::Vec3 SpotPosition(const engine::Ref<engine::GameObject>& spot) {
    return spot ? spot->transform().position() : engine::Vec3{};
}
engine::Quat SpotRotation(const engine::Ref<engine::GameObject>& spot) {
    return spot ? spot->transform().rotation() : engine::Quat::Identity();
}

}  // namespace

vehicle::Car* DealerCarSelection::shownCar() const {
    // The bounds come from the spawned list, so while it is empty even the default index 0 gives
    // null.
    if (selectedIndex < 0 || selectedIndex >= static_cast<int>(_spawnedVehicles.size()))
        return nullptr;
    return _spawnedVehicles[static_cast<size_t>(selectedIndex)].get();
}

void DealerCarSelection::Start() {
    if (!VexaCamera) VexaCamera = engine().FindObjectOfType<vehicle::CarCamera>();
    engine::Preferences& prefs = engine().prefs();
    // Written on every start, so SpawnVehicle finds the first row owned and offers Select for it.
    // front() needs a table with at least one row.
    prefs.SetInt(CarTable().front().ownedKey, 1);
    selectedIndex = prefs.GetInt(keys::kSelectedVehicle, 0);
    // No car is spawned yet, so the saved index is checked against the model count: with 5 models
    // 0 to 4 pass, while -1 or 5 falls back to 0.
    const int models = vehicle::VehicleManager::Get(engine()).ModelCount();
    if (selectedIndex < 0 || selectedIndex >= models) {
        engine::LogWarning("SelectedVexaVehicle holds " + std::to_string(selectedIndex) +
                           ", which is no car; showing the starting car instead");
        selectedIndex = 0;
    }
    // This already shows the first car, so handOverShownCar runs once before findCarReceivers. The
    // lookup therefore gets the shown car as an argument and can serve the receivers it has just
    // found.
    CreateVehicles();
    if (findCarReceivers) findCarReceivers(*this, shownCar());
    UpdateCash = engine().FindObjectOfType<game::UpdateCash>(true);
    if (UpdateCash) UpdateCash->UpdateCashAmount();
}

void DealerCarSelection::CreateVehicles() {
    vehicle::VehicleManager& vm = vehicle::VehicleManager::Get(engine());
    const engine::Vec3 at = SpotPosition(spawnPosition);
    const engine::Quat facing = SpotRotation(spawnPosition);
    for (int i = 0; i < vm.ModelCount(); ++i) {
        vehicle::Car* car = vm.Spawn(i, at, facing, false, false, false);
        if (!car) continue;
        engine::GameObject& o = car->gameObject();
        // Only the shown car carries the "Player" tag; zones, props and the drift feed react
        // to that car alone.
        o.tag = "Untagged";
        o.AddComponent<DriftFeed>();
        o.AddComponent<DriftCollision>();
        // The smash volume that suits this body.
        if (const CarRow* row = CarRowAt(i)) FitSpeedCollider(o, row->nose);
        // All cars share one spot, so each is switched off before the next is spawned;
        // SpawnVehicle turns the chosen one on.
        o.SetActive(false);
        _spawnedVehicles.emplace_back(car);
    }
    SpawnVehicle();
    SetOrbit(true);
}

// The order matters: all cars go off, the tags are set while they are off, and only then is the
// shown car activated, so it comes on already tagged as the player's. If selectedIndex has no car,
// everything stays hidden and the panel keeps its old texts.
void DealerCarSelection::SpawnVehicle() {
    for (const auto& car : _spawnedVehicles)
        if (car) car->gameObject().SetActive(false);
    vehicle::Car* shown = shownCar();
    if (!shown) return;
    for (const auto& car : _spawnedVehicles)
        if (car) car->gameObject().tag = car.get() == shown ? "Player" : "Untagged";
    shown->gameObject().SetActive(true);

    vehicle::VehicleManager& vm = vehicle::VehicleManager::Get(engine());
    // This comes before the texts are filled, because UpdateCarDesc takes its live figures from
    // activePlayer().
    vm.SetActivePlayer(shown);
    if (handOverShownCar) handOverShownCar(*this, *shown);

    if (const CarRow* entry = CarRowAt(selectedIndex)) {
        SetText(CarName, std::string(entry->name));
        UpdateCarDesc(shown->gameObject());
        SetText(hasTurbo, std::string(entry->turbo));
        SetText(price, std::string(entry->priceText));
        const bool owned = engine().prefs().GetInt(entry->ownedKey, 0) == 1;
        ShowBuy(!owned);
        if (cashShort) {
            // A refusal line speaks of the car shown before, so it goes when the car changes.
            cashShort->Hide();
            // An owned car counts as in reach whatever the cash; otherwise cash equal to the price
            // is enough.
            cashShort->SetInReach(owned ||
                                  engine().prefs().GetInt(keys::kTotalCash, 0) >= entry->price);
        }
        // ShowBuy has already switched the buttons, so the focus goes to the one now visible.
        if (owned)
            SelectSelect();
        else
            SelectBuy();
    }

    // The two settings belong to the shared manager and not to the car. They are written on every
    // show, false included, or one car's choice would carry over to the next.
    const CarRow* row = CarRowAt(selectedIndex);
    const bool noSmoke = row && !row->tyreMarks;
    vm.settings.dontUseAnyParticleEffects = noSmoke;
    vm.settings.dontUseSkidmarks = noSmoke;

    if (makePlayerIcon) makePlayerIcon(*shown);
    engine::LogInfo(std::string("Is mobile control enabled? ") +
                    (vm.settings.mobileController ? "True" : "False"));
}

void DealerCarSelection::NextVehicle() {
    ++selectedIndex;
    // With 5 cars, index 4 steps to 5 and wraps to 0. The cast makes the size signed, so an empty
    // list compares with -1 and not with a huge unsigned number.
    if (selectedIndex > static_cast<int>(_spawnedVehicles.size()) - 1) selectedIndex = 0;
    SpawnVehicle();
}

void DealerCarSelection::PreviousVehicle() {
    --selectedIndex;
    // From 0 the step gives -1 and wraps to the last car, index 4 of 5. An empty list leaves -1,
    // which shownCar() answers with null.
    if (selectedIndex < 0) selectedIndex = static_cast<int>(_spawnedVehicles.size()) - 1;
    SpawnVehicle();
}

void DealerCarSelection::UpdateCarDesc(engine::GameObject& car) {
    engine::Preferences& prefs = engine().prefs();
    const std::string& name = car.name;
    const vehicle::Car* active = vehicle::VehicleManager::Get(engine()).activePlayer();
    const vehicle::VehicleSettings& settings = vehicle::Settings(engine());
    // A value of 0 was never saved: the car's own live value shows instead. Each with its unit,
    // the top speed in the dashboard's.
    auto describe = [&](const engine::Ref<engine::Text>& text, std::string_view suffix, float live,
                        auto withUnit) {
        const float saved = prefs.GetFloat(keys::CarKey(name, suffix), 0);
        if (saved == 0) {
            SetText(text, active ? withUnit(live) : "");
        } else {
            SetText(text, withUnit(saved));
            engine::LogInfo(PlainFloat(saved));
        }
        // The raw saved value goes back, 0 included, because the upgraded badge depends on what
        // was saved and not on what the text shows.
        return saved;
    };
    const float speed = describe(maxSpeed, keys::kMaximumSpeed, active ? active->maximumSpeed() : 0,
                                 [&](float kmh) {
                                     // Figures are kept in km/h and converted only for display;
                                     // the rounding turns 124.3 into 124.
                                     if (!settings.useMPH()) return PlainFloat(kmh) + " km/h";
                                     return PlainFloat(std::round(settings.FromKmh(kmh))) + " mph";
                                 });
    const float torque =
        describe(maxTorque, keys::kMaximumTorque, active ? active->maximumTorque() : 0,
                 [](float nm) { return PlainFloat(nm) + " Nm"; });
    // Suspension has no row on the panel but still lights the badge. The garage raises both
    // dampers together, so looking at the front one is enough.
    const bool upgraded = speed != 0 || torque != 0 ||
                          prefs.GetFloat(keys::CarKey(name, keys::kFrontSuspensionsDamper), 0) != 0;
    SetShown(Upgraded, upgraded);
}

void DealerCarSelection::BuyCar() {
    if (selectedIndex < 1) return;  // the starting car is not for sale
    const CarRow* entry = CarRowAt(selectedIndex);
    if (!entry) return;
    engine::Preferences& prefs = engine().prefs();
    const int cash = prefs.GetInt(keys::kTotalCash, 0);
    // With 750 in cash and a price of 1000 the press is refused as 250 short, and nothing is
    // written.
    if (cash < entry->price) {
        if (denied) denied->Play();
        if (cashShort) cashShort->Refused(entry->price - cash);
        return;
    }
    if (cashShort) cashShort->Hide();
    prefs.SetInt(entry->ownedKey, 1);
    SetShown(BuyButton, false);
    SetShown(SelectButton, true);
    SelectSelect();
    prefs.SetInt(keys::kTotalCash, prefs.GetInt(keys::kTotalCash, 0) - entry->price);
    if (UpdateCash) UpdateCash->UpdateCashAmount();
    SetShown(Cash, false);
}

void DealerCarSelection::SelectVehicle() {
    vehicle::Car* car = shownCar();
    if (!car) return;
    vehicle::VehicleManager::Get(engine()).RegisterPlayer(*car);
    car->StartEngine();
    car->canControl = true;
    // Saved before OpenScene, so a dealer starting in the next scene reads this choice.
    engine().prefs().SetInt(keys::kSelectedVehicle, selectedIndex);
    SetOrbit(false);
    if (!nextScene.empty()) OpenScene();
}

void DealerCarSelection::DeSelectVehicle() {
    vehicle::VehicleManager::Get(engine()).DeRegisterPlayer();
    vehicle::Car* car = shownCar();
    if (!car) return;
    // Moving the car does not stop its body, so the velocities are cleared below as well;
    // otherwise it would drift off the spot with its old speed.
    car->transform().SetPositionAndRotation(SpotPosition(spawnPosition),
                                            SpotRotation(spawnPosition));
    car->StopEngine();
    car->canControl = false;
    engine::Rigidbody& body = car->rigidbody();
    body.ResetInertiaTensor();
    body.SetVelocity({});
    body.SetAngularVelocity({});
    SetOrbit(true);
}

void DealerCarSelection::OpenScene() {
    engine::Scenes& scenes = engine().scenes();
    const int index = scenes.IndexOf(nextScene);
    if (index < 0) {
        engine::LogWarning("No scene named '" + nextScene + "' to open");
        return;
    }
    scenes.LoadScene(index);
}

void DealerCarSelection::SelectSelect() {
    FocusButton(SelectButton);
}

void DealerCarSelection::SelectBuy() {
    FocusButton(BuyButton);
}

void DealerCarSelection::FocusButton(const engine::Ref<engine::GameObject>& button) {
    // Touch play needs no focus; with a gamepad or keys the one visible action takes it.
    if (vehicle::Settings(engine()).mobileController) return;
    // The qualified name reaches the free function; unqualified, the call would find this member,
    // which hides it.
    game::FocusButton(engine(), button.get());
}

void DealerCarSelection::ShowBuy(bool buy) {
    SetShown(BuyButton, buy);
    SetShown(SelectButton, !buy);
    SetShown(Cash, buy);
}

void DealerCarSelection::SetOrbit(bool on) {
    if (!VexaCamera) return;
    if (auto* orbit = VexaCamera->GetComponent<vehicle::CarSelectionOrbit>()) orbit->SetEnabled(on);
}

}  // namespace game
