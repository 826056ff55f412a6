/*
 * Takes a race from its start zone through run, retry and end. Places and headings come from the
 * event's row, while the countdown, clock and results are handled by calls into TimedEvent.
 */
#include "events/drift_race.h"

#include "platform/vehicle/vehicle_manager.h"

namespace game {

DriftRace::DriftRace(events::EventSlot slot) : TimedEvent(events::EventRowOf(slot)) {}

void DriftRace::Awake() {
    FindPartners();
}

void DriftRace::Update() {
    SpinAndRunClock();
}

// Repeats while the car stays in the zone, so count2 acts as a latch: focus moves at 0, then 1
// blocks further moves until OnTriggerExit sets it back to 0.
void DriftRace::OnTriggerStay(engine::Collider& other) {
    if (!IsPlayer(other)) return;
    SetShown(raceStartButton, true);
    EnterZone();
    if (touchMode()) return;
    MenuFocus f = focus();
    if (f.available() && f.count2() == 0) {
        f.Call(row().focusStart);
        f.SetCount2(1);
    }
}

void DriftRace::OnTriggerExit(engine::Collider& other) {
    if (!IsPlayer(other)) return;
    SetShown(raceStartButton, false);
    LeaveZone();
    MenuFocus f = focus();
    if (!touchMode() && f.count2() > 0) f.SetCount2(0);
}

void DriftRace::StartRace() {
    BeginRun();
    SetShown(raceicon, false);
    SetShown(racecourse, true);
    SetTrafficShown(false);
    SetShown(raceStartButton, false);
    if (raceStartColl) raceStartColl->SetEnabled(false);
    timeRemaining = 60;
    SetCarLocked(true);
    SetShown(countdownDisplay, true);
    HideDriftTexts();
    ResetAndPlaceCar(row().start, row().heading);
    StartCountDown();
}

// Leaves course and traffic alone, since StartRace's changes to them last until EndRace.
void DriftRace::RetryGame() {
    BeginRun();
    PrepareRetry(60, row().retry, row().heading);
    StartCountDown();
}

void DriftRace::EndRace() {
    LeaveResults();
    SetShown(racecourse, false);
    RestoreTraffic();
    if (raceStartColl) raceStartColl->SetEnabled(true);
    SetShown(totalScore, false);
    SetShown(timerGO, false);
    // Rewound here so that the next start counts from 3 again.
    CountdownTime = 3;
    ClearResultTexts();
}

void Race01ExitTrigger::OnTriggerExit(engine::Collider& other) {
    if (other.gameObject().CompareTag("Player") && playButton) playButton->SetActive(false);
}

}  // namespace game
