/*
 * Drives a delivery round on top of the shared timed-event clock and countdown. A start or retry
 * shuffles the drop-off points, hands out a stack and shows the point the index selects;
 * PizzaDropOff reports the player's entry there to DeliverPizza, which moves the index on.
 * Emptying the stack brings back the shop and its trigger, and OnTriggerStay then hands out the
 * next, larger stack. deliveringPizzas decides whether the shop trigger offers a start or a
 * refill, and currentPizzaCount whether the arrow leads to a point or to the shop.
 */
#include "events/pizza_boi_tigger.h"

#include "core/number_format.h"
#include "core/preference_keys.h"
#include "events/event_math.h"
#include "platform/engine/engine.h"

namespace game {
namespace {

constexpr int kPizzaBoiCar = 2;  // the dealer's "Pizza Boi"

void SetText(const engine::Ref<engine::Text>& text, std::string value) {
    if (text) text->text = std::move(value);
}

}  // namespace

PizzaBoiTigger::PizzaBoiTigger() : TimedEvent(events::EventRowOf(events::EventSlot::PizzaBoi)) {}

void PizzaBoiTigger::Start() {
    FindPartners();
}

// Null when the index lies outside the list, as with no drop-off points at all, so callers must
// check the result.
engine::GameObject* PizzaBoiTigger::target() const {
    if (currentPizzaCount == 0) return pizzaShop.get();
    if (currentDeliveryLocationIndex < 0 ||
        currentDeliveryLocationIndex >= static_cast<int>(deliveryLocations.size()))
        return nullptr;
    return deliveryLocations[static_cast<size_t>(currentDeliveryLocationIndex)].get();
}

void PizzaBoiTigger::PointArrow() {
    engine::GameObject* to = target();
    if (!arrow || !to) return;
    engine::Vec3 from = arrow->transform().position();
    engine::Vec3 goal = to->transform().position();
    engine::Vec3 dir = goal - from;
    // With the target at the arrow's own position there is no direction to turn to, so the old
    // rotation stays.
    if (dir.Length() > 1e-4f) arrow->transform().SetRotation(engine::Quat::LookRotation(dir));
}

void PizzaBoiTigger::Update() {
    SpinAndRunClock();
    if (!deliveringPizzas) {
        SetShown(arrow, false);
        return;
    }
    vehicle::Car* car = PlayerCar();
    if (!arrow || !car) return;
    engine::Vec3 carPos = car->transform().position();
    // The arrow is moved before it is turned, since PointArrow measures the direction from where
    // the arrow stands.
    arrow->transform().SetPosition(carPos);
    arrow->SetActive(true);
    PointArrow();
    if (engine::GameObject* to = target(); to && distanceToShopTXT)
        distanceToShopTXT->text =
            events::DistanceText((to->transform().position() - carPos).Length());
}

void PizzaBoiTigger::OnTriggerStay(engine::Collider& other) {
    if (!IsPlayer(other)) return;
    // During a round the shop trigger is off until the stack is empty, so getting here means the
    // player has come for more. StartDeliveries switches the trigger off again, which keeps one
    // visit to one stack.
    if (deliveringPizzas) {
        StartDeliveries();
        pizzaDeliveryLvlFinal = pizzaDeliveryLvl + 1;
        // Levels count from 0 inside and from 1 on screen: after the first stack pizzaDeliveryLvl
        // is 1 and the text says 2.
        SetText(pizzaLevelTxt, std::to_string(pizzaDeliveryLvl + 1));
        return;
    }
    // With no vehicle saved the value is 0, which counts as a wrong car too.
    if (engine().prefs().GetInt(keys::kSelectedVehicle, 0) != kPizzaBoiCar) {
        SetShown(wrongCar, true);
        return;
    }
    SetShown(raceStartButton, true);
    EnterZone();
    MenuFocus f = focus();
    // This runs repeatedly while the car stays in the zone. Setting count2 to 1 keeps the menu
    // focus from being grabbed again until OnTriggerExit clears it.
    if (!touchMode() && f.available() && f.count2() == 0) {
        f.Call(row().focusStart);
        f.SetCount2(1);
    }
}

void PizzaBoiTigger::OnTriggerExit(engine::Collider& other) {
    if (!IsPlayer(other)) return;
    SetShown(raceStartButton, false);
    SetShown(wrongCar, false);
    LeaveZone();
    MenuFocus f = focus();
    if (!touchMode() && f.count2() > 0) f.SetCount2(0);
}

void PizzaBoiTigger::ResetRunCounters() {
    pizzaDeliveryLvl = 0;
    pizzaDeliveryLvlFinal = 0;
    currentPizzaCount = 0;
    pizzaDeliveredCount = 0;
}

void PizzaBoiTigger::BeginDeliveryRun() {
    // The counters of a finished run are cleared 2 s after its end panel showed. A run begun
    // before then (a quick retry) gets that clearing now, and the late one is skipped, so it
    // cannot take away the new run's first stack and counts.
    if (countersClearedAfterRun_ != runNumber()) ResetRunCounters();
    // Must follow the check above, because it raises the run number that the check compares with.
    BeginRun();
}

void PizzaBoiTigger::StartRace() {
    BeginDeliveryRun();
    SetTrafficShown(false);
    // The car is about to be placed at the shop, inside this zone; the trigger has to be off or
    // the car would count as a visitor.
    if (raceStartColl) raceStartColl->SetEnabled(false);
    timeRemaining = 90;
    SetCarLocked(true);
    SetShown(countdownDisplay, true);
    HideDriftTexts();
    SetShown(raceStartButton, false);
    ResetAndPlaceCar(row().start, row().heading);
    RandomizeDeliveryLocations();
    currentPizzaCount = startingPizzaCount;
    StartDeliveries();
    SetOtherTriggersEnabled(false);
    StartCountDown();
}

void PizzaBoiTigger::StartDeliveries() {
    SetDeliveryLocationEnabled(true);
    SetShown(pizzaShop, false);
    if (raceStartColl) raceStartColl->SetEnabled(false);
    deliveringPizzas = true;
    // The stack grows by one per emptied stack: starting with 2, the next are 3 and 4. The count
    // is set before PointArrow and the message, which both read it.
    currentPizzaCount = startingPizzaCount + pizzaDeliveryLvl;
    SetShown(arrow, true);
    PointArrow();
    PizzaBoiTextAndCount(1);
}

// Shuffles in place by swapping position i with one drawn from i onwards. The index is left alone,
// so a point still shown must be switched off first, or it would stay on under another position.
void PizzaBoiTigger::RandomizeDeliveryLocations() {
    const int n = static_cast<int>(deliveryLocations.size());
    for (int i = 0; i < n; ++i) {
        int j = engine().random().Range(i, n);
        std::swap(deliveryLocations[static_cast<size_t>(i)],
                  deliveryLocations[static_cast<size_t>(j)]);
    }
}

void PizzaBoiTigger::SetDeliveryLocationEnabled(bool enabled) {
    if (currentDeliveryLocationIndex < 0 ||
        currentDeliveryLocationIndex >= static_cast<int>(deliveryLocations.size()))
        return;
    SetShown(deliveryLocations[static_cast<size_t>(currentDeliveryLocationIndex)], enabled);
}

void PizzaBoiTigger::SetOtherTriggersEnabled(bool enabled) {
    for (const auto& zone : allOtherTriggers) SetShown(zone, enabled);
}

// Past the last point the list is shuffled for a new pass: with nine points, index 8 becomes 9 and
// wraps to 0. Callers hide the old point first, since afterwards the index no longer leads to it.
void PizzaBoiTigger::AdvanceDeliveryIndex() {
    ++currentDeliveryLocationIndex;
    if (currentDeliveryLocationIndex >= static_cast<int>(deliveryLocations.size())) {
        RandomizeDeliveryLocations();
        currentDeliveryLocationIndex = 0;
    }
}

// With a stack of 2, the first delivery leaves 1 and shows the next point; the second leaves 0,
// reopens the shop and raises the level from 0 to 1, so the next stack holds 3.
void PizzaBoiTigger::DeliverPizza() {
    if (currentPizzaCount > 0) {
        --currentPizzaCount;
        ++pizzaDeliveredCount;
        if (currentPizzaCount > 0) {
            PizzaBoiTextAndCount(2);
            SetDeliveryLocationEnabled(false);
            AdvanceDeliveryIndex();
            SetDeliveryLocationEnabled(true);
        } else {
            SetDeliveryLocationEnabled(false);
            // The next point stays hidden for now; StartDeliveries shows it once the player has
            // fetched the new stack.
            AdvanceDeliveryIndex();
            SetShown(pizzaShop, true);
            if (raceStartColl) raceStartColl->SetEnabled(true);
            ++pizzaDeliveryLvl;
            PizzaBoiTextAndCount(3);
        }
    }
    timeRemaining += timePerDelivery;
}

// State 1 is a pick-up, 2 a delivery with pizzas left, 3 the last of a stack. The text uses the
// count as it stands, so callers change the count first.
void PizzaBoiTigger::PizzaBoiTextAndCount(int state) {
    const std::string toDeliver = "You have " + std::to_string(currentPizzaCount) + " to deliver.";
    switch (state) {
        case 1:
            SetText(pizzaCountTxt1, "Pizza Picked Up!");
            SetText(pizzaCountTxt2, toDeliver);
            break;
        case 2:
            SetText(pizzaCountTxt1, "Pizza Delivered!");
            SetText(pizzaCountTxt2, toDeliver);
            break;
        case 3:
            SetText(pizzaCountTxt1, "All Pizza Delivered!");
            SetText(pizzaCountTxt2, "Get more from the shop.");
            break;
        default:
            break;
    }
    SetShown(pizzaCountTxtUI, true);
    StartRoutine("KillPizzaBoiText", KillPizzaBoiText());
}

engine::Routine PizzaBoiTigger::KillPizzaBoiText() {
    co_await engine::WaitForSeconds{4};
    SetShown(pizzaCountTxtUI, false);
}

void PizzaBoiTigger::OnGoDisplays() {
    SetShown(pizzaLevelTxtUI, true);
}

void PizzaBoiTigger::OnGoScoreZeroed() {
    SetText(pizzaLevelTxt, "1");
}

void PizzaBoiTigger::ReleaseStartFocusLatch() {
    focus().ResetCount2();
}

// One number serves as both percentage and count: 7 deliveries end the line with "7% (7 Pizzas)".
std::string PizzaBoiTigger::ScoreLine(int score) const {
    const std::string n = std::to_string(pizzaDeliveredCount);
    return FormatResultScore(score) + " + " + n + "% (" + n + " Pizzas)";
}

int PizzaBoiTigger::BasePayout(int score) const {
    return events::PizzaBasePayout(score, pizzaDeliveredCount);
}

// If run 4 ends normally, its counters are cleared here and 4 is noted. If a retry has already
// made it run 5, the call for run 4 returns without touching the new counts.
void PizzaBoiTigger::AfterResults(std::uint64_t run) {
    if (run != runNumber()) return;  // a new run has begun and cleared them itself
    ResetRunCounters();
    countersClearedAfterRun_ = run;
}

void PizzaBoiTigger::EndRace() {
    LeaveResults();
    RestoreTraffic();
    SetShown(totalScore, false);
    SetShown(timerGO, false);
    SetShown(pizzaLevelTxtUI, false);
    // The countdown leaves this at 0 and StartRace does not set it, so it is refilled here for the
    // next start.
    CountdownTime = 3;
    ClearResultTexts();
    deliveringPizzas = false;
    SetShown(arrow, false);
    SetDeliveryLocationEnabled(false);
    SetShown(pizzaShop, true);
    if (raceStartColl) raceStartColl->SetEnabled(true);
    SetOtherTriggersEnabled(true);
}

// The car needs no locking here: the clock locked it at time-out and CountDown frees it. The
// delivery index is kept, but after the shuffle it selects from a new order.
void PizzaBoiTigger::RetryGame() {
    BeginDeliveryRun();
    PrepareRetry(90, row().retry, row().heading);
    SetShown(pizzaLevelTxtUI, false);
    // The point that was active at time-out is switched off before the order changes, so only
    // the point the arrow leads to can take a delivery.
    SetDeliveryLocationEnabled(false);
    RandomizeDeliveryLocations();
    StartDeliveries();
    SetOtherTriggersEnabled(false);
    StartCountDown();
}

void PizzaDropOff::Start() {
    // Looks the mission up by type and replaces the reference set when the point was built.
    gameController = engine().FindObjectOfType<PizzaBoiTigger>(true);
}

void PizzaDropOff::Update() {
    transform().Rotate(engine::Vec3::Up(), 0.7f);
}

void PizzaDropOff::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().CompareTag("Player") && gameController) gameController->DeliverPizza();
}

}  // namespace game
