/*
 * Sells upgrades for the active player car and keeps the garage panel in step with it. CheckUIs is
 * the common refresh: it writes the current figures and has ButtonDisabledList choose a button for
 * each tier from the saved owned flags and cash. The three public upgrade methods all end in
 * Upgrade, which changes the car, takes the cash, marks the tier as owned, refreshes the panel and
 * saves. The car is looked up afresh on each call and not stored, so a change of player car needs
 * no hand-over here.
 */
#include "shops/garage_customizer.h"

#include <cmath>

#include "core/number_format.h"
#include "core/preference_keys.h"
#include "core/update_cash.h"
#include "frontend/menu_focus.h"
#include "frontend/ui_control_helper.h"
#include "platform/engine/engine.h"
#include "platform/ui/text.h"
#include "platform/vehicle/car.h"
#include "platform/vehicle/customization.h"
#include "platform/vehicle/vehicle_manager.h"

namespace game {

namespace {

void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

// "Current: " and the value rounded to a whole number, no grouping; 0 prints the prefix alone.
std::string CurrentLabel(float value, std::string_view pattern) {
    // llround has no meaningful result for NaN or infinity, so such a figure prints as the prefix
    // alone.
    if (!std::isfinite(value)) return "Current: ";
    // A torque of 312.6 rounds to 313 and reads "Current: 313".
    return FormatNumber(std::llround(value), pattern);
}

}  // namespace

// The entries are pointers to members and not to objects, so one static table serves any
// GarageCustomizer. Its rows must follow kUpgradeTiers, because ButtonDisabledList pairs the two
// by index; a swapped row would show one tier's state on another's buttons.
const std::array<TierButtonFields, kUpgradeTiers.size()>& TierButtons() {
    using G = GarageCustomizer;
    static const std::array<TierButtonFields, kUpgradeTiers.size()> fields = {{
        {&G::plus25aTorqueBuyButton, &G::plus25aTorqueBuyButtonOwned,
         &G::plus25aTorqueBuyButtonToPoor},
        {&G::plus25bTorqueBuyButton, &G::plus25bTorqueBuyButtonOwned,
         &G::plus25bTorqueBuyButtonToPoor},
        {&G::plus50TorqueBuyButton, &G::plus50TorqueBuyButtonOwned,
         &G::plus50TorqueBuyButtonToPoor},
        {&G::plus10SpeedBuyButton, &G::plus10SpeedBuyButtonOwned, &G::plus10SpeedBuyButtonToPoor},
        {&G::plus15SpeedBuyButton, &G::plus15SpeedBuyButtonOwned, &G::plus15SpeedBuyButtonToPoor},
        {&G::plus25SpeedBuyButton, &G::plus25SpeedBuyButtonOwned, &G::plus25SpeedBuyButtonToPoor},
        {&G::plus25aSuspensionBuyButton, &G::plus25aSuspensionBuyButtonOwned,
         &G::plus25aSuspensionBuyButtonToPoor},
        {&G::plus25bSuspensionBuyButton, &G::plus25bSuspensionBuyButtonOwned,
         &G::plus25bSuspensionBuyButtonToPoor},
        {&G::plus50SuspensionBuyButton, &G::plus50SuspensionBuyButtonOwned,
         &G::plus50SuspensionBuyButtonToPoor},
    }};
    return fields;
}

void GarageCustomizer::Start() {
    // Fills the panel if a car is already active. Without one it returns at once, and the listener
    // added below fills the panel when a car is registered.
    CheckUIs();
    UIControlHelper = engine().FindObjectOfType<game::UIControlHelper>(true);
    // The garage follows every car that becomes the player's car.
    vehicle::VehicleManager::Get(engine()).AddPlayerRegisteredListener(
        [this](vehicle::Car&) { CheckUIs(); }, this);
}

void GarageCustomizer::CheckUIs() {
    vehicle::Car* car = vehicle::VehicleManager::Get(engine()).activePlayer();
    if (!car) return;
    if (CurrentTorqueLabel)
        CurrentTorqueLabel->text = CurrentLabel(car->maximumTorque(), "Current: ###");
    if (CurrentSpeedLabel)
        CurrentSpeedLabel->text = CurrentLabel(car->maximumSpeed(), "Current: ###");
    // The rear damper alone stands for the suspension here, though an upgrade raises the front one
    // too.
    if (CurrentSuspensionLabel)
        CurrentSuspensionLabel->text = CurrentLabel(car->rearDamper(), "Current: ####");
    ButtonDisabledList();
}

void GarageCustomizer::ButtonDisabledList() {
    for (size_t i = 0; i < kUpgradeTiers.size(); ++i) {
        const TierButtonFields& b = TierButtons()[i];
        // Each member pointer is resolved on this panel. A field that was not set gives null,
        // which SetShown skips.
        ButtonDisabled(kUpgradeTiers[i].ownedSuffix, kUpgradeTiers[i].price, (this->*b.buy).get(),
                       (this->*b.owned).get(), (this->*b.tooPoor).get());
    }
}

void GarageCustomizer::ButtonDisabled(std::string_view UpgradePerfTag, int Price,
                                      engine::GameObject* Buy, engine::GameObject* Owned,
                                      engine::GameObject* TooPoor) {
    // Buy is the starting state and remains when there is no car; each branch below swaps it for
    // exactly one other button.
    SetShown(Buy, true);
    SetShown(Owned, false);
    SetShown(TooPoor, false);
    vehicle::Car* car = vehicle::VehicleManager::Get(engine()).activePlayer();
    if (!car) return;
    engine::Preferences& prefs = engine().prefs();
    // The flag is a float that Upgrade writes as exactly 1, and a key never saved reads as 0.
    // Ownership is tested before cash, so a tier already bought stays Owned when the player is
    // broke.
    if (prefs.GetFloat(keys::CarKey(car->gameObject().name, UpgradePerfTag), 0) == 1.0f) {
        SetShown(Buy, false);
        SetShown(Owned, true);
    } else if (prefs.GetInt(keys::kTotalCash, 0) < Price) {
        // Cash equal to the price keeps Buy: for a price of 500, 499 is too poor and 500 is not.
        SetShown(Buy, false);
        SetShown(TooPoor, true);
    }
}

void GarageCustomizer::UpgradeTorque(int upgrade) {
    Upgrade(UpgradeLine::Torque, upgrade);
}
void GarageCustomizer::UpgradeSpeed(int upgrade) {
    Upgrade(UpgradeLine::Speed, upgrade);
}
void GarageCustomizer::UpgradeSuspension(int upgrade) {
    Upgrade(UpgradeLine::Suspension, upgrade);
}

// The buttons are the only guard: a tier is offered only while it is affordable and not owned.
void GarageCustomizer::Upgrade(UpgradeLine line, int tier) {
    const UpgradeTier* row = FindUpgradeTier(line, tier);
    vehicle::Car* car = vehicle::VehicleManager::Get(engine()).activePlayer();
    // An unknown tier or a missing car skips the purchase, but the focus step at the end still
    // runs.
    if (row && car) {
        switch (line) {
            case UpgradeLine::Torque:
                // The amount is added to the present figure, so tiers add up: two amounts of 25
                // take 300 to 325 and then to 350.
                vehicle::customization::SetMaximumTorque(*car, car->maximumTorque() + row->amount);
                break;
            case UpgradeLine::Speed:
                vehicle::customization::SetMaximumSpeed(*car, car->maximumSpeed() + row->amount);
                break;
            case UpgradeLine::Suspension:
                // Each damper grows from its own value, so a difference between front and rear is
                // kept.
                vehicle::customization::SetFrontSuspensionsDampers(
                    *car, car->frontDamper() + row->amount);
                vehicle::customization::SetRearSuspensionsDampers(*car,
                                                                  car->rearDamper() + row->amount);
                break;
        }
        engine::Preferences& prefs = engine().prefs();
        // Cash and flag are written before CheckUIs, which picks the buttons from these keys;
        // refreshed earlier, the panel would still offer the tier just bought.
        prefs.SetInt(keys::kTotalCash, prefs.GetInt(keys::kTotalCash, 0) - row->price);
        prefs.SetFloat(keys::CarKey(car->gameObject().name, row->ownedSuffix), 1.0f);
        if (cash) cash->UpdateCashAmount();
        CheckUIs();
        // Runs after the figure has been raised, so the saved stats include this tier.
        SaveStats();
    }
    // The clicked Buy button has just been hidden: the focus goes back to the garage's button.
    if (!vehicle::Settings(engine()).mobileController)
        MenuFocus(engine(), UIControlHelper).Garagesactive();
}

void GarageCustomizer::SaveStats() {
    if (vehicle::Car* car = vehicle::VehicleManager::Get(engine()).activePlayer())
        vehicle::customization::Save(*car);
}

void GarageCustomizer::LoadStats() {
    if (vehicle::Car* car = vehicle::VehicleManager::Get(engine()).activePlayer())
        vehicle::customization::Load(*car);
    // The refresh follows the load, so the labels show the loaded figures; without an active car
    // both steps do nothing.
    CheckUIs();
}

void GarageCustomizer::ResetStats() {
    // The scene holds no demo car selector, so the reference is the first model.
    if (vehicle::Car* car = vehicle::VehicleManager::Get(engine()).activePlayer())
        vehicle::customization::Reset(*car, 0);
    CheckUIs();
}

void GarageCustomizer::RepairCar() {
    if (vehicle::Car* car = vehicle::VehicleManager::Get(engine()).activePlayer()) car->Repair();
}

void GarageCustomizer::SetCustomizationMode(bool state) {
    vehicle::Car* car = vehicle::VehicleManager::Get(engine()).activePlayer();
    if (!car) return;
    vehicle::customization::SetCustomizationMode(*car, state);
    // The panel is refreshed on entering only, since the car or the cash may have changed since it
    // was last open.
    if (state) CheckUIs();
}

}  // namespace game
