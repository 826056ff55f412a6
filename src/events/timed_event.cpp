/*
 * Carries a timed event from its start zone through countdown, run and results back to idle. A
 * subclass calls BeginRun, sets the time and starts CountDown, which frees the car and starts the
 * clock; SpinAndRunClock, called on each update, counts down and launches RaceEnd, which scores
 * the run and pays out. The subclass supplies its car, score line and payout through overrides.
 * The phase and the run number are shared by these steps, and the run number lets a routine still
 * waiting from an earlier run notice that a new one has begun.
 */
#include "events/timed_event.h"

#include <climits>

#include "core/number_format.h"
#include "core/preference_keys.h"
#include "core/score_math.h"
#include "events/event_math.h"
#include "frontend/ui_control_helper.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/vehicle_manager.h"

namespace game {
namespace {

void SetText(const engine::Ref<engine::Text>& text, std::string value) {
    if (text) text->text = std::move(value);
}

}  // namespace

// There is no default case, so a compiler can warn about a phase added without a name; "?" is for
// values outside the enum.
const char* RunPhaseName(RunPhase phase) {
    switch (phase) {
        case RunPhase::Idle:
            return "Idle";
        case RunPhase::InZone:
            return "InZone";
        case RunPhase::Countdown:
            return "Countdown";
        case RunPhase::Running:
            return "Running";
        case RunPhase::Ending:
            return "Ending";
        case RunPhase::Results:
            return "Results";
    }
    return "?";
}

// The table size of 6 is provisional: loading and adding both set it to maxHighScores first.
TimedEvent::TimedEvent(const events::EventRow& row) : row_(row), highScores(row.keyPrefix, 6) {}

void TimedEvent::SetPhase(RunPhase next) {
    phase_ = next;
}

// Zone triggers can call this repeatedly, so it acts from Idle alone and cannot pull a countdown
// or a run back to InZone.
void TimedEvent::EnterZone() {
    if (phase_ == RunPhase::Idle) SetPhase(RunPhase::InZone);
}

// Leaving the zone after a start must not cancel the run, so phases other than InZone are kept.
void TimedEvent::LeaveZone() {
    if (phase_ == RunPhase::InZone) SetPhase(RunPhase::Idle);
}

void TimedEvent::FindPartners() {
    // What the scene builder filled in already stays; the look-ups fill the gaps.
    if (auto* own = GetComponent<engine::Collider>()) raceStartColl = own;
    if (engine::GameObject* canvas = engine().Find("VexaCanvas")) {
        if (auto* dashboard = canvas->GetComponent<vehicle::Dashboard>()) Custom = dashboard;
        if (auto* drift = canvas->GetComponent<DriftManager>()) DriftAccess = drift;
    }
    if (auto* sounds = engine().FindObjectOfType<RaceCountDown>(true)) cd1 = sounds;
    if (auto* menus = engine().FindObjectOfType<game::UIControlHelper>(true))
        UIControlHelper = menus;
}

void TimedEvent::SpinAndRunClock() {
    transform().Rotate(engine::Vec3::Up(), 0.7f);
    if (!timerIsRunning) return;
    // The dashboard builds its panels when it wakes, which can be after the scene wired us.
    if (!dashmenu && Custom) dashmenu = Custom->dashboardPanel;
    if (timeRemaining > 0) {
        // While the dashboard panel is hidden the clock stands still, and no time is lost.
        if (dashmenu && !dashmenu->activeInHierarchy()) {
            engine::LogInfo("waiting");
            return;
        }
        // The last step may overshoot: 0.01 s left minus a 0.016 s frame gives -0.006, which is
        // displayed once. The next update then ends the run.
        timeRemaining -= engine().time().deltaTime;
        DisplayTime(timeRemaining);
        return;
    }
    engine::LogInfo("Time has run out!");
    timeRemaining = 0;
    // Stopping the clock here keeps later updates from launching RaceEnd again.
    timerIsRunning = false;
    SetPhase(RunPhase::Ending);
    SetCarLocked(true);
    StartRoutine("RaceEnd", RaceEnd());
}

void TimedEvent::DisplayTime(float timeToDisplay) {
    SetText(timeText, events::TimerText(timeToDisplay));
}

void TimedEvent::LoadHighScores() {
    highScores.SetSize(maxHighScores);
    highScores.Load(engine().prefs());
}

// Load the table before calling this: adding also saves, so entries not yet read from the store
// could be overwritten.
void TimedEvent::AddHighScore(int score) {
    highScores.SetSize(maxHighScores);
    highScores.Add(score, engine().prefs());
    UpdateScoreTexts();
}

void TimedEvent::SaveHighScores() {
    highScores.Save(engine().prefs());
}

void TimedEvent::UpdateScoreTexts() {
    highScores.ShowOn(scoreTexts);
}

void TimedEvent::SetCarLocked(bool locked) {
    if (vehicle::Car* car = PlayerCar()) car->canControl = !locked;
}

// Stops the car as well as moving it, so it does not carry its old speed or spin to the new place.
// The rotation holds the heading alone, which also sets a tipped car upright.
void TimedEvent::ResetAndPlaceCar(engine::Vec3 position, float headingDegrees) {
    vehicle::Car* car = PlayerCar();
    if (!car) return;
    engine::Rigidbody& body = car->rigidbody();
    body.ResetInertiaTensor();
    body.SetVelocity({0, 0, 0});
    body.SetAngularVelocity({0, 0, 0});
    car->transform().SetPositionAndRotation(position, engine::Quat::Euler(0, headingDegrees, 0));
}

void TimedEvent::HideDriftTexts() {
    driftDisplay().MoveTextsOutOfView();
}

void TimedEvent::DriftTextsToDrivingPlaces() {
    driftDisplay().TextsToDrivingPlaces();
}

void TimedEvent::SetTrafficShown(bool shown) {
    // The traffic is built by its own part of the city and may be missing altogether.
    if (!traffic) traffic = engine().Find("trafficOBJ");
    SetShown(traffic, shown);
}

void TimedEvent::RestoreTraffic() {
    // A missing setting reads as 0 and counts as traffic on. Any other value leaves the traffic as
    // it is.
    if (engine().prefs().GetInt(keys::kTrafficOff, 0) == 0) SetTrafficShown(true);
}

void TimedEvent::ClearResultTexts() {
    SetText(ScoreText, "");
    SetText(CashText, "");
    SetText(TotalCashText, "");
}

void TimedEvent::SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void TimedEvent::SetShown(const engine::Ref<engine::Text>& text, bool shown) {
    if (text) text->gameObject().SetActive(shown);
}

bool TimedEvent::touchMode() const {
    return vehicle::Settings(engine()).mobileController;
}

bool TimedEvent::IsPlayer(const engine::Collider& other) const {
    return other.gameObject().CompareTag("Player");
}

// Undoes what the last run left behind, including the used-up countdown. It neither starts the
// countdown nor unlocks the car; the caller starts CountDown, which unlocks it at GO.
void TimedEvent::PrepareRetry(float seconds, engine::Vec3 position, float headingDegrees) {
    SetShown(RaceEndMenu, false);
    timeRemaining = seconds;
    ResetAndPlaceCar(position, headingDegrees);
    if (Custom) Custom->SetDisplayType(vehicle::DashboardMode::Full);
    CountdownTime = 3;
    ClearResultTexts();
    SetShown(countdownDisplay, true);
    SetShown(totalScore, false);
    SetShown(timerGO, false);
}

void TimedEvent::LeaveResults() {
    SetShown(RaceEndMenu, false);
    if (Custom) Custom->SetDisplayType(vehicle::DashboardMode::Full);
    DriftTextsToDrivingPlaces();
    RestoreDrivingTotal();
    SetCarLocked(false);
    SetShown(raceicon, true);
    // Back to Idle, so that EnterZone can take effect again.
    SetPhase(RunPhase::Idle);
}

void TimedEvent::BeginRun() {
    // A RaceEnd routine keeps the number it started with, and this change tells it that its run is
    // over.
    ++runNumber_;
    SetPhase(RunPhase::Countdown);
    // The countdown shows its own digits: no total, no caption beside it.
    ShowTotalNumber(false);
}

void TimedEvent::ShowTotalNumber(bool shown) {
    if (totalDriftScoreText) totalDriftScoreText->gameObject().SetActive(shown);
}

// Keeps the free-driving score while a run uses the same counter. With 1200 put aside and 5000
// scored, a retry must not store the 5000, so the flag blocks a second save until
// RestoreDrivingTotal clears it.
void TimedEvent::SetAsideDrivingTotal() {
    // A retry finds the last run's score in the total: the driving total is already aside.
    if (drivingTotalAside_ || !DriftAccess) return;
    drivingTotal_ = DriftAccess->totalDriftScore;
    drivingTotalAside_ = true;
}

void TimedEvent::RestoreDrivingTotal() {
    ShowTotalNumber(true);
    if (!drivingTotalAside_) return;
    // Cleared even when there is no drift manager to write to, so the next run can save afresh.
    drivingTotalAside_ = false;
    if (!DriftAccess) return;
    DriftAccess->totalDriftScore = drivingTotal_;
    SetText(totalDriftScoreText, FormatScore(FloorToInt(drivingTotal_)));
}

void TimedEvent::StartCountDown() {
    StartRoutine("CountDown", CountDown());
}

void TimedEvent::ReleaseStartFocusLatch() {
    focus().SetCount2(0);
}

std::string TimedEvent::ScoreLine(int score) const {
    return FormatResultScore(score);
}

int TimedEvent::BasePayout(int score) const {
    return events::RaceBasePayout(score);
}

// Starting from 3, it shows 3, 2 and 1 for a second each and then GO, so the car is freed after
// three seconds. CountdownTime ends at 0 and must be refilled before another countdown.
engine::Routine TimedEvent::CountDown() {
    while (CountdownTime > 0) {
        SetText(countdownDisplay, std::to_string(CountdownTime));
        if (cd1) cd1->playcountdown1();
        co_await engine::WaitForSeconds{1};
        --CountdownTime;
    }
    if (cd1) cd1->playcountdown2();
    SetText(countdownDisplay, "GO!");
    SetCarLocked(false);
    timerIsRunning = true;
    SetPhase(RunPhase::Running);
    SetShown(timerGO, true);
    SetShown(totalScore, true);
    SetShown(driftScoreGO, false);
    OnGoDisplays();
    DriftTextsToDrivingPlaces();
    // Has to come before the total is set to 0 below, or the driving score would be lost.
    SetAsideDrivingTotal();
    ShowTotalNumber(true);
    SetText(totalDriftScoreText, "0");
    if (DriftAccess) DriftAccess->totalDriftScore = 0;
    OnGoScoreZeroed();
    // GO stays up for one more second while the clock is already running.
    co_await engine::WaitForSeconds{1};
    SetShown(countdownDisplay, false);
}

engine::Routine TimedEvent::RaceEnd() {
    // Taken before the first wait, because a retry can raise runNumber_ while this routine sleeps.
    const std::uint64_t run = runNumber_;
    co_await engine::WaitForSeconds{2};
    // Drift points still being counted belong to this run, so the score is not read until the
    // count has settled.
    while (driftDisplay().StillCounting()) {
        co_await engine::WaitForSeconds{1};
        engine::LogInfo("waiting");
    }
    // Without a drift manager the run scores 0.
    const int score = DriftAccess ? FloorToInt(DriftAccess->totalDriftScore) : 0;
    LoadHighScores();
    AddHighScore(score);
    UpdateScoreTexts();
    lastRunScore_ = score;
    lastScoredRun_ = run;
    SetShown(RaceEndMenu, true);
    // The panel says the score; the total and its SCORE box would only peek out above it.
    ShowTotalNumber(false);
    SetShown(totalScore, false);
    // A routine that outlived its run must not turn the new run's phase into Results.
    if (run == runNumber_ && phase_ == RunPhase::Ending) SetPhase(RunPhase::Results);
    if (Custom) Custom->SetDisplayType(vehicle::DashboardMode::Off);
    if (!touchMode()) {
        focus().Call(row_.focusResume);
        ReleaseStartFocusLatch();
    }
    HideDriftTexts();
    SetText(ScoreText, ScoreLine(score));
    CashTemp = BasePayout(score);
    // A local copy, because CashTemp is a member that could change during the wait below.
    const int base = CashTemp;
    co_await engine::WaitForSeconds{1};
    SetText(CashText, events::PayoutLine(base));
    // The player receives twice the base: a base of 500 adds 1000 to the cash.
    CashTemp = 2 * base;
    // A total past the int range stays at the largest sum instead of wrapping to a debt.
    long long total =
        static_cast<long long>(engine().prefs().GetInt(keys::kTotalCash, 0)) + CashTemp;
    TotalCashTemp = total > INT_MAX ? INT_MAX : static_cast<int>(total);
    // The new total is stored a second before it is shown, so the payout does not depend on the
    // panel staying open.
    engine().prefs().SetInt(keys::kTotalCash, TotalCashTemp);
    co_await engine::WaitForSeconds{1};
    SetText(TotalCashText, FormatResultMoney(TotalCashTemp));
    // Comes last because ScoreLine and BasePayout may need counters that a subclass clears here,
    // as the pizza mission does.
    AfterResults(run);
}

}  // namespace game
