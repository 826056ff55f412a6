/*
 * Plays race 1 in the headless city from its start button through countdown, results, retry and
 * exit, then checks the hand-over of the car after a load from the title screen. The long test
 * steps the host frame by frame and reads what the race, the drift counter, the dashboard and the
 * preferences hold after each stage. Its stages depend on one another: score, cash and the phase
 * log carry over, so they can't be reordered. The second test builds its own host and shares
 * nothing with the fixture.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "city/city_layout.h"
#include "city_events_fixture.h"
#include "core/number_format.h"
#include "driving/autopilot.h"
#include "events/drift_race.h"
#include "platform/engine/log.h"
#include "platform/sound/audio_source.h"
#include "world/city_plan.h"

namespace {

using eventtest::CityEvents;

class RaceRun : public CityEvents {
protected:
    void SetUp() override {
        Load();
        race = e().FindObjectOfType<game::Race01Trigger>();
        // A fatal failure here keeps the test body from running, so the tests can use the pointers
        // without checking them again.
        ASSERT_NE(race, nullptr);
        ASSERT_EQ(race->race01pause.get(), car) << "the city's start hands the car to the race";
        sounds = e().FindObjectOfType<game::RaceCountDown>(true);
        ASSERT_NE(sounds, nullptr);
    }

    void StartFromTheButton() { StartFromButton(*race); }
    void SlideUntilTimeOut() { SlideOnThePlazaUntilTimeOut(*race); }
    void WaitForEndPanel() { WaitForEndPanelOf(*race); }

    game::Race01Trigger* race = nullptr;
    game::RaceCountDown* sounds = nullptr;
};

// One race from its button to its results: countdown with its two sounds, car locked until
// "GO!", the total zeroed, the clock, the lock at time-out, the end panel after the last drift
// is banked, the table and the cash, then Retry at x -264 and Exit back to free driving.
TEST_F(RaceRun, FromTheStartButtonToTheResultsAndBack) {
    engine::LogCapture log;
    // Watching begins before the drive to the button, so that the sequence opens with Idle and
    // InZone.
    eventtest::PhaseLog& phases = eventtest::WatchPhases(*race);
    // The odd value is checked twice: it must be gone once the race runs, and back exactly after
    // Exit.
    drift->totalDriftScore = 777;  // left over from free driving
    // Starting from 40 rather than nothing shows that the payout is added to the cash and doesn't
    // replace it.
    e().prefs().SetInt("TotalCash", 40);
    StartFromTheButton();
    EXPECT_FALSE(race->raceStartButton->activeSelf());
    EXPECT_TRUE(race->racecourse->activeSelf());
    EXPECT_FALSE(race->raceicon->activeSelf());
    EXPECT_FALSE(e().Find("trafficOBJ")) << "traffic hidden for the race";
    EXPECT_NEAR(car->transform().position().x, -265, 0.3f);
    EXPECT_EQ(phases.Sequence(), "Idle InZone Countdown");
    engine::GameObject& total = race->totalDriftScoreText->gameObject();
    EXPECT_FALSE(total.activeSelf()) << "the countdown shows no total beside it";

    // Countdown: one number a second with the first sound, then "GO!" with the second.
    std::vector<std::pair<std::string, double>> shown;
    std::vector<std::pair<std::string, double>> played;
    std::string lastText;
    bool go = false;
    const double t0 = e().time().time;
    // The numbers, "GO!" and the blank after it come a second apart, at about 0, 1, 2, 3 and 4 s,
    // so 4.5 s takes in all five.
    while (e().time().time - t0 < 4.5) {
        // A hidden display counts as empty text, so hiding it and clearing it look the same to the
        // checks below.
        const std::string text = race->countdownDisplay->gameObject().activeInHierarchy()
                                     ? race->countdownDisplay->text
                                     : std::string();
        // Only changes are recorded. lastText starts empty, so a blank before the first number
        // would add no entry.
        if (text != lastText) shown.emplace_back(lastText = text, e().time().time - t0);
        auto* source = sounds->countdown.get();
        // A playback position under 0.02 s means the sound has just started. The first sound is
        // taken at any position, as it may have begun before this loop.
        if (source->isPlaying() && (played.empty() || source->time() < 0.02)) {
            std::string name = source->clip == sounds->countdown2 ? "go" : "beep";
            // One start can be seen on two frames in a row. A beep noted at 1.00 s and seen again
            // at 1.02 s is dropped, while the next at 2.00 s is kept.
            if (played.empty() || e().time().time - t0 - played.back().second > 0.5)
                played.emplace_back(name, e().time().time - t0);
        }
        // Stays true once "GO!" has been seen, because the lock is expected only up to that
        // moment.
        go = go || text == "GO!";
        if (!go) {
            EXPECT_FALSE(car->canControl) << "locked during the countdown at " << text;
        }
        host->Step(1);
    }
    // Fatal, because the lines below index up to shown[4].
    ASSERT_GE(shown.size(), 5u);
    EXPECT_EQ(shown[0].first, "3");
    EXPECT_EQ(shown[1].first, "2");
    EXPECT_EQ(shown[2].first, "1");
    EXPECT_EQ(shown[3].first, "GO!");
    EXPECT_EQ(shown[4].first, "") << "the text goes a second after GO!";
    for (int i = 1; i < 5; ++i) EXPECT_NEAR(shown[i].second - shown[i - 1].second, 1.0, 0.05);
    ASSERT_EQ(played.size(), 4u);
    EXPECT_EQ(played[0].first, "beep");
    EXPECT_EQ(played[2].first, "beep");
    EXPECT_EQ(played[3].first, "go");
    for (int i = 1; i < 4; ++i) EXPECT_NEAR(played[i].second - played[i - 1].second, 1.0, 0.05);
    EXPECT_TRUE(car->canControl);
    EXPECT_TRUE(race->timerIsRunning);
    EXPECT_TRUE(race->timerGO->activeSelf());
    // The loop ran on for over a second after "GO!", so the total may have grown again from zero;
    // less than 777 is enough to show that the leftover went.
    EXPECT_LT(drift->totalDriftScore, 777) << "zeroed at GO!";
    EXPECT_TRUE(total.activeSelf());
    EXPECT_TRUE(race->totalScore->activeSelf()) << "labelled SCORE while the race runs";

    EXPECT_EQ(race->phase(), game::RunPhase::Running);

    SlideUntilTimeOut();
    EXPECT_FALSE(car->canControl) << "locked at time-out";
    EXPECT_EQ(log.Count("Time has run out!"), 1);
    EXPECT_EQ(race->timeText->text, "0");

    WaitForEndPanel();
    ASSERT_TRUE(race->RaceEndMenu->activeSelf());
    EXPECT_FALSE(drift->driftScoreMenu->activeSelf()) << "the last drift was banked first";
    EXPECT_FALSE(drift->CurrentScoreMenu->activeSelf());
    EXPECT_FALSE(total.activeSelf()) << "the panel says the score";
    EXPECT_FALSE(race->totalScore->activeSelf());
    const int score = static_cast<int>(std::floor(drift->totalDriftScore));
    EXPECT_GT(score, 200) << "the autopilot slides for a minute";
    EXPECT_EQ(race->ScoreText->text, game::FormatScore(score));
    EXPECT_EQ(race->Custom->displayType(), vehicle::DashboardMode::Off);
    EXPECT_EQ(e().prefs().GetInt("HighScore01-0"), score);
    EXPECT_EQ(race->scoreTexts[0]->text, game::FormatScore(score));
    EXPECT_EQ(race->scoreTexts[1]->text, "");
    host->RunFor(2.1);
    // Whole dollars per 200 points, rounded down, then doubled: a score of 450 gives 2, the line
    // "$2 X 2 = $4" and a total of $44.
    const int pay = score / 200;
    EXPECT_EQ(race->CashText->text,
              game::FormatMoney(pay) + " X 2 = " + game::FormatMoney(2 * pay));
    EXPECT_EQ(e().prefs().GetInt("TotalCash"), 40 + 2 * pay);
    EXPECT_EQ(race->TotalCashText->text, game::FormatMoney(40 + 2 * pay));

    // Retry: a new countdown from one unit further along.
    engine::GameObject* retry = Child(*race->RaceEndMenu, "RetryGame");
    ASSERT_NE(retry, nullptr);
    Click(*retry);
    EXPECT_FALSE(race->RaceEndMenu->activeSelf());
    EXPECT_NEAR(car->transform().position().x, -264, 0.3f);
    EXPECT_FALSE(car->canControl);
    EXPECT_EQ(race->CashText->text, "");
    EXPECT_TRUE(race->countdownDisplay->gameObject().activeSelf());
    EXPECT_FALSE(total.activeSelf()) << "no TOTAL beside the retry's countdown";
    EXPECT_FALSE(e().Find("trafficOBJ")) << "still racing";

    SlideUntilTimeOut();
    WaitForEndPanel();
    ASSERT_TRUE(race->RaceEndMenu->activeSelf());
    // Read before Exit, so it holds the first run's payout but not yet the second's.
    const int cashBefore = e().prefs().GetInt("TotalCash");
    // Must also be read before Exit, which puts the free-driving 777 back into this same field.
    const int secondScore = static_cast<int>(std::floor(drift->totalDriftScore));
    engine::GameObject* exit = Child(*race->RaceEndMenu, "raceStart01ResumeButton");
    ASSERT_NE(exit, nullptr);
    Click(*exit);
    EXPECT_FALSE(race->RaceEndMenu->activeSelf());
    EXPECT_TRUE(car->canControl);
    EXPECT_EQ(race->Custom->displayType(), vehicle::DashboardMode::Full);
    EXPECT_TRUE(race->raceicon->activeSelf());
    EXPECT_FALSE(race->racecourse->activeSelf());
    EXPECT_FALSE(race->timerGO->activeSelf());
    EXPECT_NE(e().Find("trafficOBJ"), nullptr) << "traffic back with \"Traffic\" 0";
    EXPECT_TRUE(race->raceStartColl->enabled());
    EXPECT_EQ(race->driftTXT->transform().localPosition().y, -91.57f);
    // Free driving again: the driving total from before the races, not a race's score.
    EXPECT_EQ(drift->totalDriftScore, 777);
    EXPECT_TRUE(total.activeSelf());
    EXPECT_EQ(race->totalDriftScoreText->text, "777");
    // Exit came before the payout line: the second run is paid all the same.
    host->RunFor(3);
    // The division comes first, as in the payout: 399 points pay 2 * 1 = 2, where 2 * 399 / 200
    // would give 3.
    EXPECT_EQ(e().prefs().GetInt("TotalCash"), cashBefore + 2 * (secondScore / 200));
    // Retry goes from Results straight to Countdown, with no Idle or InZone between; only Exit
    // leads back to Idle.
    EXPECT_EQ(phases.Sequence(),
              "Idle InZone Countdown Running Ending Results Countdown Running Ending Results Idle");
}

// Loaded in the background from the title screen, every event still gets the player's car.
TEST(EventCar, BackgroundLoadHandsTheCarToEveryEvent) {
    // The echo setting is not part of the host, so the end of the test turns it on again.
    engine::SetLogEcho(false);
    engine::HostOptions o;
    o.inMemoryPreferences = true;
    engine::HeadlessHost host(o);
    game::world::RegisterGameScenes(host.engine());
    host.engine().scenes().LoadScene(game::world::kTitleScene);
    host.Step(2);
    host.input().TapKey(engine::Key::Space, host.nextFrame());
    // The background load takes a number of frames not fixed here, so this polls for the city and
    // gives up after 200.
    for (int i = 0; i < 200 && host.engine().scenes().activeIndex() != game::world::kCityScene; ++i)
        host.Step(1);
    host.Step(2);
    // The car on show at the dealer's showroom, where the city opens.
    auto* car = vehicle::VehicleManager::Get(host.engine()).activePlayer();
    ASSERT_NE(car, nullptr);
    auto events = host.engine().FindObjectsOfType<game::TimedEvent>(true);
    // Without the count, an empty list would let the loop below pass with nothing checked.
    EXPECT_EQ(events.size(), 7u);
    for (auto* event : events) EXPECT_EQ(event->PlayerCar(), car) << event->name();
    engine::SetLogEcho(true);
}

}  // namespace
