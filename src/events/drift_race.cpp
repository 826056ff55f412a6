/*
 * Takes one drift race from its start zone to its end on top of TimedEvent, with the start pose
 * and score prefix read from a RaceData row. Standing in the zone offers the start button.
 * StartRace swaps the zone for the course and starts the countdown, RetryGame runs the course
 * again, and EndRace puts course, traffic and zone back.
 */
#include "events/drift_race.h"

#include "platform/vehicle/vehicle_manager.h"

namespace game {

const RaceData& RaceDataFor(int raceNumber) {
    using events::EventSlot;
    // Built once and kept for the life of the program, so the returned reference stays valid.
    static const RaceData races[6] = {
        {"HighScore01-", EventSlot::Race01, {-265, 0.7781f, -26}, {-264, 0.7781f, -26}, 0},
        {"HighScore02-", EventSlot::Race02, {-404, 0.7781f, -26}, {-404, 0.7781f, -26}, 0},
        {"HighScore03-", EventSlot::Race03, {-334, 0.7781f, -104}, {-334, 0.7781f, -104}, 180},
        {"HighScore04-", EventSlot::Race04, {-582, 0.7781f, 5}, {-582, 0.7781f, 5}, 90},
        {"HighScore05-",
         EventSlot::Race05,
         {-590.97f, 0.7781f, -67.54f},
         {-590.97f, 0.7781f, -67.54f},
         90},
        {"HighScore06-",
         EventSlot::Race06,
         {-639.02f, 0.7781f, -165.99f},
         {-639.02f, 0.7781f, -165.99f},
         0},
    };
    // Numbers outside 1 to 6 are clamped to the nearest race: 0 gives races[0], 4 gives races[3]
    // and 9 gives races[5].
    int i = raceNumber < 1 ? 0 : raceNumber > 6 ? 5 : raceNumber - 1;
    return races[i];
}

DriftRace::DriftRace(const RaceData& data)
    : TimedEvent(data.highScorePrefix, data.slot), data_(data) {}

void DriftRace::Awake() {
    FindPartners();
}

void DriftRace::Update() {
    SpinAndRunClock();
}

void DriftRace::OnTriggerStay(engine::Collider& other) {
    if (!IsPlayer(other)) return;
    SetShown(raceStartButton, true);
    if (touchMode()) return;
    events::EventFocus f = focus();
    // This callback repeats while the car stays, so count2 limits the focus call to one per visit:
    // 0 lets it through, 1 blocks it until OnTriggerExit writes 0 again. Without it the button
    // would keep taking the focus.
    if (f.available() && f.count2() == 0) {
        f.StartButtonActive(slot());
        f.SetCount2(1);
    }
}

void DriftRace::OnTriggerExit(engine::Collider& other) {
    if (!IsPlayer(other)) return;
    SetShown(raceStartButton, false);
    events::EventFocus f = focus();
    if (!touchMode() && f.count2() > 0) f.SetCount2(0);
}

void DriftRace::StartRace() {
    BeginRun();
    SetShown(raceicon, false);
    SetShown(racecourse, true);
    SetTrafficShown(false);
    SetShown(raceStartButton, false);
    // With the zone's collider off, OnTriggerStay cannot bring the start button back during the
    // run.
    if (raceStartColl) raceStartColl->SetEnabled(false);
    timeRemaining = 60;
    SetCarLocked(true);
    SetShown(countdownDisplay, true);
    HideDriftTexts();
    ResetAndPlaceCar(data_.startPosition, data_.headingDegrees);
    StartCountDown();
}

void DriftRace::RetryGame() {
    BeginRun();
    PrepareRetry(60, data_.retryPosition, data_.headingDegrees);
    StartCountDown();
}

void DriftRace::EndRace() {
    LeaveResults();
    SetShown(racecourse, false);
    RestoreTraffic();
    if (raceStartColl) raceStartColl->SetEnabled(true);
    SetShown(totalScore, false);
    SetShown(timerGO, false);
    CountdownTime = 3;
    ClearResultTexts();
}

void Race01ExitTrigger::OnTriggerExit(engine::Collider& other) {
    if (other.gameObject().CompareTag("Player") && playButton) playButton->SetActive(false);
}

}  // namespace game
