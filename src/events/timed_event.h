#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "driving/drift_display.h"
#include "driving/drift_manager.h"
#include "events/event_table.h"
#include "events/high_score_table.h"
#include "events/race_count_down.h"
#include "frontend/menu_focus.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/physics/collider.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/vehicle/car.h"
#include "platform/vehicle/dashboard.h"

namespace game {

class UIControlHelper;

// What a run of a timed event is doing. Idle: free driving, the zone waits. InZone: the
// player's car stands in the start zone and its start button shows. Countdown: 3-2-1 with the
// car locked on the start line. Running: the clock runs. Ending: the clock ran out and the end
// waits for the last drift to be banked. Results: the end panel is up (its payout lines follow
// while it is). Leaving the results goes back to Idle, a retry to Countdown.
enum class RunPhase { Idle, InZone, Countdown, Running, Ending, Results };
const char* RunPhaseName(RunPhase phase);

// The run shared by the six drift races and the pizza mission: a start zone with its button, a
// 3-2-1 countdown, a clock that stands still while the driving display is hidden, and an end
// routine that waits for the last drift to be banked, enters the score into the event's table
// of best scores, shows the end panel and pays the doubled payout into "TotalCash".
//
// The fields are the scene's references; the scene builder fills them in. The drift texts are
// moved out of view while the countdown and the results are up, and back for driving.
class TimedEvent : public engine::Component {
public:
    engine::Ref<engine::GameObject> raceicon;
    engine::Ref<engine::GameObject> raceStartButton;
    // The in-game menu controller; found at creation, or at first use when the menus are built
    // after the events.
    engine::Ref<game::UIControlHelper> UIControlHelper;
    engine::Ref<engine::GameObject> traffic;  // found by the name "trafficOBJ" when not set
    engine::Ref<engine::Collider> raceStartColl;
    engine::Ref<engine::GameObject> totalScore;
    engine::Ref<engine::GameObject> timerGO;
    engine::Ref<engine::RectTransform> CurrentDriftTXT;
    engine::Ref<engine::Text> totalDriftScoreText;
    engine::Ref<engine::RectTransform> driftFactor;
    engine::Ref<engine::RectTransform> driftTXT;
    engine::Ref<engine::GameObject> driftScoreGO;
    engine::Ref<engine::GameObject> driftPanalGO;
    engine::Ref<engine::GameObject> RaceEndMenu;
    engine::Ref<vehicle::Dashboard> Custom;
    engine::Ref<engine::Text> ScoreText;
    engine::Ref<engine::Text> CashText;
    engine::Ref<engine::Text> TotalCashText;
    int CashTemp = 0;
    int TotalCashTemp = 0;
    engine::Ref<DriftManager> DriftAccess;
    bool timerIsRunning = false;
    engine::Ref<engine::Text> timeText;
    int CountdownTime = 3;
    engine::Ref<engine::Text> countdownDisplay;
    engine::Ref<RaceCountDown> cd1;
    engine::Ref<engine::GameObject> dashmenu;
    int maxHighScores = 6;
    std::vector<engine::Ref<engine::Text>> scoreTexts;

    virtual void StartRace() = 0;
    virtual void RetryGame() = 0;
    virtual void EndRace() = 0;

    void DisplayTime(float timeToDisplay);
    void AddHighScore(int score);
    const std::vector<int>& GetHighScores() const { return highScores.scores(); }
    void LoadHighScores();
    void SaveHighScores();
    void UpdateScoreTexts();

    // The player's car as the dealer handed it over.
    virtual vehicle::Car* PlayerCar() const = 0;
    virtual void SetPlayerCar(vehicle::Car* car) = 0;

    // Seconds left on the clock, for the demo and tests.
    float secondsLeft() const { return timeRemaining; }
    // Which event this is, and everything about it that other places read too.
    events::EventSlot slot() const { return row_.slot; }
    const events::EventRow& row() const { return row_; }
    RunPhase phase() const { return phase_; }
    // The score the last finished run entered into the table (0 before the first), and which run
    // that was: it is set as the run's results show.
    int lastRunScore() const { return lastRunScore_; }
    std::uint64_t lastScoredRun() const { return lastScoredRun_; }
    // Counts the runs begun (starts and retries).
    std::uint64_t runNumber() const { return runNumber_; }

protected:
    explicit TimedEvent(const events::EventRow& row);

    // Own collider, "VexaCanvas" with its dashboard and drift manager, the countdown player and
    // the menu controller.
    void FindPartners();
    // Spins the event's object and runs the clock; returns whether the clock ran this frame.
    void SpinAndRunClock();

    void SetCarLocked(bool locked);
    // Puts the car at rest at a position with a heading in degrees about the vertical axis.
    void ResetAndPlaceCar(engine::Vec3 position, float headingDegrees);
    void HideDriftTexts();
    void DriftTextsToDrivingPlaces();
    void SetTrafficShown(bool shown);
    // Shows the traffic again unless the player switched it off in the settings.
    void RestoreTraffic();
    void ClearResultTexts();
    static void SetShown(const engine::Ref<engine::GameObject>& object, bool shown);
    static void SetShown(const engine::Ref<engine::Text>& text, bool shown);
    bool touchMode() const;
    bool IsPlayer(const engine::Collider& other) const;
    MenuFocus focus() { return MenuFocus(engine(), UIControlHelper); }
    // The drift display's texts and panels as this event was given them.
    DriftDisplay driftDisplay() const {
        return {CurrentDriftTXT, driftTXT, driftFactor, driftScoreGO, driftPanalGO};
    }
    // The start zone: the player's car standing in it, and leaving it.
    void EnterZone();
    void LeaveZone();

    // The first steps of a retry, shared by every event: end panel away, the clock set to
    // `seconds`, the car at rest at the position, the driving display back, count from 3, the
    // result texts cleared, the countdown text up, the clock and score displays down.
    void PrepareRetry(float seconds, engine::Vec3 position, float headingDegrees);
    // The first steps of leaving the results for free driving: end panel away, the driving
    // display and the drift texts back, the car free, the marker shown.
    void LeaveResults();

    // A new run begins (start or retry); results of the previous run keep being written.
    void BeginRun();
    void StartCountDown();

    // What the mission adds at "GO!": a display shown once the drift display is down, and a
    // text set once the drift total has been zeroed.
    virtual void OnGoDisplays() {}
    virtual void OnGoScoreZeroed() {}
    // In gamepad mode, once the end panel has taken the focus: the start-button latch is let go.
    virtual void ReleaseStartFocusLatch();
    virtual std::string ScoreLine(int score) const;
    virtual int BasePayout(int score) const;
    // Runs when the results of run `run` are complete (2 s after the end panel showed).
    virtual void AfterResults(std::uint64_t run) { (void)run; }

    float timeRemaining = 0;

private:
    engine::Routine CountDown();
    engine::Routine RaceEnd();

    // The one place the phase changes.
    void SetPhase(RunPhase next);
    // The event's score borrows the drift total from "GO!" to the results; the driving total
    // waits aside and comes back when the player leaves the results, so the free-roam TOTAL
    // never shows an event's score.
    void SetAsideDrivingTotal();
    void RestoreDrivingTotal();
    void ShowTotalNumber(bool shown);

    const events::EventRow& row_;
    events::HighScoreTable highScores;
    RunPhase phase_ = RunPhase::Idle;
    std::uint64_t runNumber_ = 0;
    int lastRunScore_ = 0;
    std::uint64_t lastScoredRun_ = 0;
    float drivingTotal_ = 0;
    bool drivingTotalAside_ = false;
};

}  // namespace game
