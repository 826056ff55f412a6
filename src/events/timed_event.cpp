/*
 * Carries one timed run from the countdown to the payout with two routines and a clock advanced by
 * SpinAndRunClock(). CountDown() frees the car and sets timerIsRunning; the clock then takes time
 * off timeRemaining until nothing is left, locks the car and starts RaceEnd(), which turns the
 * drift total into a table entry and cash in the preferences. timeRemaining and CountdownTime must
 * hold their starting values before StartCountDown() is called, because neither routine sets them.
 * Scene references may be unset, so the helpers test them before use.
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

// Where the drift display keeps its texts while the player drives, and where they go while the
// countdown and the results are up.
const engine::Vec3 kOutOfView{0, 500, 0};
const engine::Vec3 kCurrentDriftPlace{0, -57.14f, 0};
const engine::Vec3 kDriftScorePlace{0, -91.57f, 0};
const engine::Vec3 kDriftFactorPlace{0, -6.4f, 0};

void Place(const engine::Ref<engine::RectTransform>& rect, engine::Vec3 p) {
    if (rect) rect->transform().SetLocalPosition(p);
}

void SetText(const engine::Ref<engine::Text>& text, std::string value) {
    if (text) text->text = std::move(value);
}

}  // namespace

TimedEvent::TimedEvent(std::string highScorePrefix, events::EventSlot slot)
    : highScores(std::move(highScorePrefix), 6), slot_(slot) {}

void TimedEvent::FindPartners() {
    // What the scene builder filled in already stays; the look-ups fill the gaps.
    if (auto* own = GetComponent<engine::Collider>()) raceStartColl = own;
    // A look-up that finds its partner replaces the reference; one that finds nothing leaves it as
    // it was.
    if (engine::GameObject* canvas = engine().Find("VexaCanvas")) {
        if (auto* dashboard = canvas->GetComponent<vehicle::Dashboard>()) Custom = dashboard;
        if (auto* drift = canvas->GetComponent<DriftManager>()) DriftAccess = drift;
    }
    if (auto* sounds = engine().FindObjectOfType<RaceCountDown>(true)) cd1 = sounds;
    // The type needs its game:: because the member of the same name hides it inside the class.
    if (auto* menus = engine().FindObjectOfType<game::UIControlHelper>(true))
        UIControlHelper = menus;
}

void TimedEvent::SpinAndRunClock() {
    transform().Rotate(engine::Vec3::Up(), 0.7f);
    if (!timerIsRunning) return;
    // The dashboard builds its panels when it wakes, which can be after the scene wired us.
    if (!dashmenu && Custom) dashmenu = Custom->dashboardPanel;
    if (timeRemaining > 0) {
        // Returning before the subtraction keeps the hidden time off the clock. With no dashmenu
        // set, the clock simply runs.
        if (dashmenu && !dashmenu->activeInHierarchy()) {
            engine::LogInfo("waiting");
            return;
        }
        // The last step may go below zero: 0.010 s left and a 0.016 s frame give -0.006. The run
        // then ends on the next call, which sets the clock to 0.
        timeRemaining -= engine().time().deltaTime;
        DisplayTime(timeRemaining);
        return;
    }
    engine::LogInfo("Time has run out!");
    timeRemaining = 0;
    // Cleared before the end routine starts, so later calls return early and do not start
    // RaceEnd() again.
    timerIsRunning = false;
    SetCarLocked(true);
    StartRoutine("RaceEnd", RaceEnd());
}

void TimedEvent::DisplayTime(float timeToDisplay) {
    SetText(timeText, events::TimerText(timeToDisplay));
}

void TimedEvent::LoadHighScores() {
    // maxHighScores is a public field that may have changed since construction, so the table takes
    // its size again before each load or add.
    highScores.SetSize(maxHighScores);
    highScores.Load(engine().prefs());
}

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

void TimedEvent::ResetAndPlaceCar(engine::Vec3 position, float headingDegrees) {
    vehicle::Car* car = PlayerCar();
    if (!car) return;
    engine::Rigidbody& body = car->rigidbody();
    body.ResetInertiaTensor();
    // Both velocities are zeroed, or the car would carry its old speed and spin away from the new
    // position.
    body.SetVelocity({0, 0, 0});
    body.SetAngularVelocity({0, 0, 0});
    car->transform().SetPositionAndRotation(position, engine::Quat::Euler(0, headingDegrees, 0));
}

void TimedEvent::HideDriftTexts() {
    Place(CurrentDriftTXT, kOutOfView);
    Place(driftTXT, kOutOfView);
    Place(driftFactor, kOutOfView);
}

void TimedEvent::DriftTextsToDrivingPlaces() {
    Place(CurrentDriftTXT, kCurrentDriftPlace);
    Place(driftTXT, kDriftScorePlace);
    Place(driftFactor, kDriftFactorPlace);
}

void TimedEvent::SetTrafficShown(bool shown) {
    // The traffic is built by its own part of the city and may be missing altogether.
    if (!traffic) traffic = engine().Find("trafficOBJ");
    SetShown(traffic, shown);
}

void TimedEvent::RestoreTraffic() {
    // A missing key reads as 0 too, so traffic comes back for a player who never touched the
    // setting.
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

// Only prepares the state: it neither counts a new run nor starts the countdown, so the caller
// still needs BeginRun() and StartCountDown(). The car's lock is left as it is until CountDown()
// lifts it.
void TimedEvent::PrepareRetry(float seconds, engine::Vec3 position, float headingDegrees) {
    SetShown(RaceEndMenu, false);
    timeRemaining = seconds;
    ResetAndPlaceCar(position, headingDegrees);
    if (Custom) Custom->SetDisplayType(vehicle::DashboardMode::Full);
    CountdownTime = 3;
    ClearResultTexts();
    // CountDown() writes to this text but never shows it, and hides it when done, so it has to be
    // shown again here.
    SetShown(countdownDisplay, true);
    SetShown(totalScore, false);
    SetShown(timerGO, false);
}

void TimedEvent::LeaveResults() {
    SetShown(RaceEndMenu, false);
    if (Custom) Custom->SetDisplayType(vehicle::DashboardMode::Full);
    DriftTextsToDrivingPlaces();
    SetCarLocked(false);
    SetShown(raceicon, true);
}

void TimedEvent::BeginRun() {
    ++runNumber_;
}

void TimedEvent::StartCountDown() {
    StartRoutine("CountDown", CountDown());
}

void TimedEvent::ReleaseStartFocusLatch() {
    focus().SetCount2(0);
}

std::string TimedEvent::ScoreLine(int score) const {
    return FormatScore(score);
}

int TimedEvent::BasePayout(int score) const {
    return events::RaceBasePayout(score);
}

engine::Routine TimedEvent::CountDown() {
    // From 3, the texts 3, 2 and 1 appear at 0, 1 and 2 seconds and "GO!" at 3. The counter is
    // left at 0, so without a reset the next countdown would go straight to "GO!".
    while (CountdownTime > 0) {
        SetText(countdownDisplay, std::to_string(CountdownTime));
        if (cd1) cd1->playcountdown1();
        co_await engine::WaitForSeconds{1};
        --CountdownTime;
    }
    if (cd1) cd1->playcountdown2();
    SetText(countdownDisplay, "GO!");
    // The car and the clock are released with no wait between them, so no driving goes untimed.
    SetCarLocked(false);
    timerIsRunning = true;
    SetShown(timerGO, true);
    SetShown(totalScore, true);
    SetShown(driftScoreGO, false);
    OnGoDisplays();
    DriftTextsToDrivingPlaces();
    SetText(totalDriftScoreText, "0");
    if (DriftAccess) DriftAccess->totalDriftScore = 0;
    OnGoScoreZeroed();
    co_await engine::WaitForSeconds{1};
    SetShown(countdownDisplay, false);
}

engine::Routine TimedEvent::RaceEnd() {
    // Taken before the first wait: a retry may raise runNumber_ while this routine is suspended,
    // and AfterResults() can compare the two.
    const std::uint64_t run = runNumber_;
    co_await engine::WaitForSeconds{2};
    // Either display being up holds the results back. It is polled once a second with no upper
    // limit, so the results can follow up to about a second after both are gone.
    while ((driftScoreGO && driftScoreGO->activeInHierarchy()) ||
           (driftPanalGO && driftPanalGO->activeInHierarchy())) {
        co_await engine::WaitForSeconds{1};
        engine::LogInfo("waiting");
    }
    // Rounded down, so 1234.9 counts as 1234; without a drift manager the score is 0.
    const int score = DriftAccess ? FloorToInt(DriftAccess->totalDriftScore) : 0;
    LoadHighScores();
    AddHighScore(score);
    UpdateScoreTexts();
    SetShown(RaceEndMenu, true);
    if (Custom) Custom->SetDisplayType(vehicle::DashboardMode::Off);
    if (!touchMode()) {
        focus().ResumeButtonActive(slot_);
        ReleaseStartFocusLatch();
    }
    HideDriftTexts();
    SetText(ScoreText, ScoreLine(score));
    CashTemp = BasePayout(score);
    // CashTemp is a public field and may change during the wait below, so the payout is worked out
    // from this local copy.
    const int base = CashTemp;
    co_await engine::WaitForSeconds{1};
    SetText(CashText, events::PayoutLine(base));
    // The line shown above names the base while twice that is credited: a base of 500 adds 1000 to
    // the total.
    CashTemp = 2 * base;
    // A total past the int range stays at the largest sum instead of wrapping to a debt.
    long long total =
        static_cast<long long>(engine().prefs().GetInt(keys::kTotalCash, 0)) + CashTemp;
    // The sum is formed in long long so that it can pass INT_MAX unharmed: 2,147,483,000 plus
    // 1,000 is stored as 2,147,483,647.
    TotalCashTemp = total > INT_MAX ? INT_MAX : static_cast<int>(total);
    engine().prefs().SetInt(keys::kTotalCash, TotalCashTemp);
    co_await engine::WaitForSeconds{1};
    SetText(TotalCashText, FormatMoney(TotalCashTemp));
    AfterResults(run);
}

}  // namespace game
