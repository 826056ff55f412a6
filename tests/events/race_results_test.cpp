#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "city_events_fixture.h"
#include "core/number_format.h"
#include "events/drift_race.h"

namespace {

using eventtest::CityEvents;

class RaceResults : public CityEvents {
protected:
    void SetUp() override {
        Load();
        race = e().FindObjectOfType<game::Race01Trigger>();
        ASSERT_NE(race, nullptr);
    }

    // A whole race in which the car stands still and the drift total reads `score` at the end.
    void RunTo(int score) {
        race->StartRace();
        for (int i = 0; i < 60 * 5 && !race->timerIsRunning; ++i) host->Step(1);
        drift->totalDriftScore = static_cast<float>(score) + 0.75f;  // rounded down at the end
        for (int i = 0; i < 60 * 75 && !race->RaceEndMenu->activeSelf(); ++i) host->Step(1);
        ASSERT_TRUE(race->RaceEndMenu->activeSelf());
    }

    std::vector<int> Stored() {
        std::vector<int> out;
        for (int i = 0; i < 6; ++i)
            out.push_back(e().prefs().GetInt("HighScore01-" + std::to_string(i)));
        return out;
    }

    game::Race01Trigger* race = nullptr;
};

// The payout and the table of best scores, each case one real race of the city.
TEST_F(RaceResults, PayoutAndBestScores) {
    struct Case {
        const char* what;
        std::vector<int> stored;  // "HighScore01-0" ... before the race
        int score;
        const char* scoreText;
        const char* cashLine;
        int paid;
        std::vector<int> storedAfter;
        std::vector<std::string> lines;
        int cash = 1000;  // before the race
    };
    const std::vector<int> six = {900, 800, 700, 600, 500, 400};
    const std::vector<std::string> sixLines = {"900", "800", "700", "600", "500", "400"};
    const Case cases[] = {
        {"199 pays nothing",
         {},
         199,
         "199",
         "$0 X 2 = $0",
         0,
         {199, 0, 0, 0, 0, 0},
         {"199", "", "", "", "", ""}},
        {"200 pays two",
         {},
         200,
         "200",
         "$1 X 2 = $2",
         2,
         {200, 0, 0, 0, 0, 0},
         {"200", "", "", "", "", ""}},
        {"12,345 pays 122",
         {},
         12345,
         "12,345",
         "$61 X 2 = $122",
         122,
         {12345, 0, 0, 0, 0, 0},
         {"12,345", "", "", "", "", ""}},
        {"a score of 0 says 0 on the panel and leaves the table empty",
         {},
         0,
         "0",
         "$0 X 2 = $0",
         0,
         {0, 0, 0, 0, 0, 0},
         {"", "", "", "", "", ""},
         0},
        {"lower than six stored", six, 300, "300", "$1 X 2 = $2", 2, six, sixLines},
        {"equal to the lowest", six, 400, "400", "$2 X 2 = $4", 4, six, sixLines},
        {"higher pushes the lowest out",
         six,
         1000,
         "1,000",
         "$5 X 2 = $10",
         10,
         {1000, 900, 800, 700, 600, 500},
         {"1,000", "900", "800", "700", "600", "500"}},
        {"a stored gap is skipped",
         {900, 0, 700},
         100,
         "100",
         "$0 X 2 = $0",
         0,
         {900, 700, 100, 0, 0, 0},
         {"900", "700", "100", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < 6; ++i)
            e().prefs().SetInt("HighScore01-" + std::to_string(i),
                               i < static_cast<int>(c.stored.size()) ? c.stored[size_t(i)] : 0);
        e().prefs().SetInt("TotalCash", c.cash);
        RunTo(c.score);
        if (HasFatalFailure()) return;
        EXPECT_EQ(race->ScoreText->text, c.scoreText);
        host->RunFor(2.1);
        EXPECT_EQ(race->CashText->text, c.cashLine);
        EXPECT_EQ(e().prefs().GetInt("TotalCash"), c.cash + c.paid);
        EXPECT_EQ(race->TotalCashText->text,
                  c.cash + c.paid == 0 ? "$0" : game::FormatMoney(c.cash + c.paid));
        EXPECT_EQ(Stored(), c.storedAfter);
        std::vector<std::string> lines;
        for (const auto& t : race->scoreTexts) lines.push_back(t->text);
        EXPECT_EQ(lines, c.lines);
        race->EndRace();
        host->Step(1);
    }
}

// Leaving the results before the payout line shows still pays, by Exit and by Retry.
TEST_F(RaceResults, LeavingEarlyStillPays) {
    for (bool retry : {false, true}) {
        SCOPED_TRACE(retry ? "retry" : "exit");
        e().prefs().SetInt("TotalCash", 7);
        RunTo(12345);
        if (HasFatalFailure()) return;
        if (retry)
            race->RetryGame();
        else
            race->EndRace();
        EXPECT_EQ(e().prefs().GetInt("TotalCash"), 7) << "not yet paid";
        host->RunFor(1.1);
        EXPECT_EQ(e().prefs().GetInt("TotalCash"), 7 + 122);
        EXPECT_EQ(race->CashTemp, 122);
        EXPECT_EQ(race->TotalCashTemp, 129);
        host->RunFor(1.0);
        EXPECT_EQ(e().prefs().GetInt("TotalCash"), 7 + 122) << "paid once";
        if (retry) {
            // Let the retried run end too, then leave it.
            for (int i = 0; i < 60 * 75 && !race->RaceEndMenu->activeSelf(); ++i) host->Step(1);
            race->EndRace();
            host->RunFor(2.1);
        }
    }
}

// The clock stands still while the driving display is hidden (a menu is open), and the results
// wait in steps of a second while a drift is still being counted.
TEST_F(RaceResults, ClockAndResultsWaitForTheDriver) {
    engine::LogCapture log;
    race->StartRace();
    for (int i = 0; i < 60 * 5 && !race->timerIsRunning; ++i) host->Step(1);
    host->RunFor(1);
    const float left = race->secondsLeft();
    race->Custom->SetDisplayType(vehicle::DashboardMode::Off);
    log.Clear();
    host->Step(30);
    EXPECT_FLOAT_EQ(race->secondsLeft(), left);
    EXPECT_EQ(log.Count("waiting"), 30) << "one line a frame";
    race->Custom->SetDisplayType(vehicle::DashboardMode::Full);
    host->RunFor(1);
    EXPECT_NEAR(race->secondsLeft(), left - 1, 0.05f);

    // A slide that ends right at time-out: its last-drift panel stays up for 3 s, and the
    // results wait for it in steps of a second.
    while (race->timerIsRunning) host->Step(1);
    drift->driftScore = 120;
    drift->saved = false;
    race->driftScoreGO->SetActive(true);
    log.Clear();
    host->RunFor(2.5);
    EXPECT_FALSE(race->RaceEndMenu->activeSelf());
    EXPECT_TRUE(race->driftPanalGO->activeSelf());
    EXPECT_EQ(race->phase(), game::RunPhase::Ending) << "banking the last slide";
    for (int i = 0; i < 60 * 5 && !race->RaceEndMenu->activeSelf(); ++i) host->Step(1);
    ASSERT_TRUE(race->RaceEndMenu->activeSelf());
    EXPECT_EQ(race->phase(), game::RunPhase::Results);
    EXPECT_FALSE(race->driftPanalGO->activeSelf());
    EXPECT_GE(log.Count("waiting"), 1);
    EXPECT_EQ(race->ScoreText->text, "120") << "the banked slide counts";
}

// The wider ring around the first race hides its start button when the car leaves the plaza.
TEST_F(RaceResults, LeavingTheFirstPlazaHidesThePlayButton) {
    const engine::Vec3 at = race->transform().position();
    car->transform().SetPositionAndRotation({at.x, 0.8f, at.z - 14}, engine::Quat::Identity());
    host->Step(5);
    race->raceStartColl->SetEnabled(false);  // as during a race, when the zone cannot tell
    race->raceStartButton->SetActive(true);
    car->transform().SetPositionAndRotation({at.x, 0.8f, at.z - 40}, engine::Quat::Identity());
    host->Step(5);
    EXPECT_FALSE(race->raceStartButton->activeSelf());
}

}  // namespace
