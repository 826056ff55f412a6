/*
 * Runs the two drive-in shops. Both zones follow one path: the player's car enters, loses its
 * controls, the entry volume goes off, and a delayed routine repairs the car, hides the marker and
 * opens the shop. The exit triggers later undo the marker and volume changes through Rearm.
 * Controls come back separately, for the garage through IsUnPaused. The car references must be
 * handed over beforehand; without one, the steps that need it are skipped.
 */
#include "shops/shop_triggers.h"

#include "core/update_cash.h"
#include "frontend/menu_focus.h"
#include "frontend/ui_control_helper.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/car.h"
#include "platform/vehicle/dashboard.h"
#include "platform/vehicle/vehicle_manager.h"
#include "shops/garage_customizer.h"

namespace game {

namespace {

// Where the dealer parks the car it takes in, and which way the car then faces (along -z).
const engine::Vec3 kDealerParking{-520, 0.714f, -20};
constexpr float kDealerParkingHeading = 180;
constexpr float kOpenDelaySeconds = 2;

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// Turns by a fixed angle per call, so 0.7 degrees at 60 frames a second makes 42 degrees a second.
// The marker is a child of the zone and turns with it, as does the entry volume.
void Spin(engine::Component& zone, float degrees) {
    zone.transform().Rotate(engine::Vec3::Up(), degrees, engine::Space::Self);
}

// Asks the vehicle manager for the car instead of using the zone's own reference, so it works even
// if none was handed over.
void RepairActiveCar(engine::Engine& e) {
    if (vehicle::Car* car = vehicle::VehicleManager::Get(e).activePlayer()) car->Repair();
}

void Rearm(engine::Collider& other, const engine::Ref<engine::GameObject>& marker,
           const engine::Ref<engine::Collider>& reset) {
    if (!IsPlayersCar(other)) return;
    SetShown(marker, true);
    if (reset) reset->SetEnabled(true);
}

}  // namespace

bool IsPlayersCar(const engine::Collider& collider) {
    if (collider.gameObject().CompareTag("Player")) return true;
    // A collider on a part of the car counts as the car.
    const engine::Rigidbody* body = collider.attachedRigidbody();
    // Colliders without a rigidbody, such as fixed scenery, end up here with a null body and do
    // not count.
    return body && body->gameObject().CompareTag("Player");
}

// --- Dealer ---

void DealerTrigger::Start() {
    Custom = vehicle::Dashboard::Find(engine());
    // The member UpdateCash hides the class of that name inside this type, hence the game:: in
    // front.
    UpdateCash = engine().FindObjectOfType<game::UpdateCash>();
}

void DealerTrigger::Update() {
    Spin(*this, kSpinDegreesPerFrame);
}

void DealerTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!IsPlayersCar(other)) return;
    if (vehicle::Car* car = player1.get()) {
        car->canControl = false;
        car->StopEngine();
    }
    StartRoutine("Die", Die());
    // A car can have several colliders; with the volume off, a later one cannot start the routine
    // again during the wait.
    if (dollarcoll) dollarcoll->SetEnabled(false);
    if (Custom) Custom->SetDisplayType(vehicle::DashboardMode::Off);
}

engine::Routine DealerTrigger::Die() {
    co_await engine::WaitForSeconds{kOpenDelaySeconds};
    RepairActiveCar(engine());
    SetShown(dollar, false);
    // Looked up afresh, since the car may have been replaced or removed during the two seconds.
    if (vehicle::Car* car = player1.get()) {
        engine::Rigidbody& body = car->rigidbody();
        body.ResetInertiaTensor();
        // Speed and spin are cleared so that the car does not carry on sliding from the parking
        // spot.
        body.SetVelocity({});
        body.SetAngularVelocity({});
        car->transform().SetPositionAndRotation(kDealerParking,
                                                engine::Quat::Euler(0, kDealerParkingHeading, 0));
    }
    SetShown(selector, true);
    SetShown(carname, true);
    SetShown(cardeets, true);
    if (UpdateCash) UpdateCash->UpdateCashAmount();
}

// --- Garage ---

void GarageTrigger::Start() {
    Custom = vehicle::Dashboard::Find(engine());
    updateCash = engine().FindObjectOfType<game::UpdateCash>();
    Customizer = engine().FindObjectOfType<GarageCustomizer>(true);
    UIControlHelper = engine().FindObjectOfType<game::UIControlHelper>(true);
}

void GarageTrigger::Update() {
    Spin(*this, kSpinDegreesPerFrame);
}

void GarageTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!IsPlayersCar(other)) return;
    if (vehicle::Car* car = pause.get()) car->canControl = false;
    if (wrenchcoll) wrenchcoll->SetEnabled(false);
    StartRoutine("Die", Die());
}

engine::Routine GarageTrigger::Die() {
    co_await engine::WaitForSeconds{kOpenDelaySeconds};
    // This mode is what brings up the upgrade panel, through the ShowWithDashboardMode on its
    // canvas.
    if (Custom) Custom->SetDisplayType(vehicle::DashboardMode::Customization);
    RepairActiveCar(engine());
    SetShown(wrench, false);
    if (updateCash) updateCash->UpdateCashAmount();
    if (Customizer) Customizer->CheckUIs();
    // With the mobile controller on, no button is focused here; the panel's KeyboardEntryPoint
    // offers one for the first key press.
    if (!vehicle::Settings(engine()).mobileController)
        MenuFocus(engine(), UIControlHelper).Garagesactive();
}

void GarageTrigger::IsPaused() {
    if (vehicle::Car* car = pause.get()) car->canControl = false;
}

// Called by the panel's close button to undo the lock set on entry. Like IsPaused, it touches only
// the car's controls, not game time.
void GarageTrigger::IsUnPaused() {
    if (vehicle::Car* car = pause.get()) car->canControl = true;
}

// --- Exits ---

void DealerExitTrigger::OnTriggerExit(engine::Collider& other) {
    Rearm(other, dollar, reset);
}

// The exit volume is 44 wide around an entry volume of 8, so the car must get well clear before
// the garage can open again.
void GarageExitTrigger::OnTriggerExit(engine::Collider& other) {
    Rearm(other, wrench, reset);
}

}  // namespace game
