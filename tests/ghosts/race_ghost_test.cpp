#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "events/city_events_fixture.h"
#include "events/drift_race.h"
#include "ghosts/event_ghost.h"
#include "ghosts/ghost_files.h"
#include "ghosts/ghost_hud.h"
#include "platform/engine/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace {

using eventtest::CityEvents;
using game::ghosts::EventGhost;

class RaceGhost : public CityEvents {
protected:
    void SetUp() override {
        Load();
        race = e().FindObjectOfType<game::Race01Trigger>();
        ASSERT_NE(race, nullptr);
        for (EventGhost* g : e().FindObjectsOfType<EventGhost>())
            if (g->event.get() == race) ghost = g;
        ASSERT_NE(ghost, nullptr);
        folder = e().app().persistentDataPath;
    }

    // A whole race on the plaza from the start button to the end panel.
    void RaceOnce() {
        StartFromButton(*race);
        SlideOnThePlazaUntilTimeOut(*race);
        WaitForEndPanelOf(*race);
        ASSERT_TRUE(race->RaceEndMenu->activeSelf());
    }

    void Retry() {
        engine::GameObject* retry = Child(*race->RaceEndMenu, "RetryGame");
        ASSERT_NE(retry, nullptr);
        Click(*retry);
    }

    // Steps until "GO!" and on for `seconds` with the car standing still.
    void WaitAfterGo(double seconds) {
        for (int i = 0; i < 60 * 6 && race->phase() != game::RunPhase::Running; ++i) host->Step(1);
        ASSERT_EQ(race->phase(), game::RunPhase::Running);
        host->RunFor(seconds);
    }

    game::Race01Trigger* race = nullptr;
    EventGhost* ghost = nullptr;
    std::filesystem::path folder;
};

// The first finished run becomes the race's ghost; the retry races it: a see-through car of the
// same model drives the recorded line from "GO!" with its score and the gap on the HUD, touching
// nothing; a slower run leaves the ghost as it was.
TEST_F(RaceGhost, ARunBecomesTheGhostAndTheNextStartRacesIt) {
    engine::LogCapture log;
    EXPECT_FALSE(game::ghosts::LoadGhost(folder, "Race01")) << "no ghost before the first run";
    RaceOnce();
    const int best = e().prefs().GetInt("HighScore01-0");
    ASSERT_GT(best, 0);
    EXPECT_EQ(log.CountContaining("New ghost for Race01"), 1);
    const auto saved = game::ghosts::LoadGhost(folder, "Race01");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->finalScore, best);
    EXPECT_EQ(saved->carModel, car->modelIndex());
    // The minute on the clock, then the car rolling out while the last slide is banked.
    EXPECT_GE(saved->duration(), 60);
    EXPECT_LT(saved->duration(), 70);
    const auto fileBytes = std::filesystem::file_size(game::ghosts::GhostPath(folder, "Race01"));
    EXPECT_LT(fileBytes, 100u * 1000u);

    Retry();
    ASSERT_NE(ghost->car(), nullptr);
    EXPECT_TRUE(ghost->car()->gameObject().activeSelf()) << "the ghost waits on the line";
    EXPECT_EQ(ghost->car()->GetComponentInChildren<engine::Collider>(true), nullptr);
    EXPECT_EQ(ghost->car()->GetComponent<engine::Rigidbody>(), nullptr);

    // The player stands still; the ghost drives its recorded line and scores as it did.
    WaitAfterGo(20);
    const game::ghosts::GhostPose expected = saved->At(ghost->playClock());
    const engine::Vec3 at = ghost->car()->transform().position();
    EXPECT_LT((at - expected.position).Length(), 0.05f);
    EXPECT_GT((at - car->transform().position()).Length(), 1.0f) << "it left the line";
    const auto* box = e().Find("GhostScore");
    ASSERT_NE(box, nullptr) << "the ghost's box shows while the run is on";
    EXPECT_EQ(ghost->hud.score->text, game::ghosts::GhostScoreLine(expected.bankedScore));
    const int player = static_cast<int>(std::floor(drift->totalDriftScore));
    EXPECT_EQ(ghost->hud.gap->text, game::ghosts::GhostGapLine(player, expected.bankedScore));
    EXPECT_LT(player, expected.bankedScore) << "the ghost slid for twenty seconds";
    EXPECT_EQ(ghost->hud.gap->text.rfind("BEHIND ", 0), 0u);

    // Hidden in the settings, the ghost and its box go; switched back on, they return.
    e().prefs().SetInt("GhostsHidden", 1);
    host->Step(2);
    EXPECT_FALSE(ghost->car()->gameObject().activeSelf());
    EXPECT_EQ(e().Find("GhostScore"), nullptr);
    e().prefs().SetInt("GhostsHidden", 0);
    host->Step(2);
    EXPECT_TRUE(ghost->car()->gameObject().activeSelf());

    // The rest of the run standing still: its score does not beat the ghost's.
    for (int i = 0; i < 60 * 50 && race->timerIsRunning; ++i) host->Step(1);
    WaitForEndPanelOf(*race);
    EXPECT_FALSE(ghost->car()->gameObject().activeSelf()) << "gone with the results";
    EXPECT_EQ(log.CountContaining("New ghost for Race01"), 1);
    EXPECT_EQ(game::ghosts::LoadGhost(folder, "Race01")->finalScore, best);
    EXPECT_EQ(e().prefs().GetInt("HighScore01-0"), best) << "the ghost touches no score";
}

// A damaged or foreign ghost file is left out with one line, and the race runs without one.
TEST_F(RaceGhost, ADamagedGhostFileIsIgnored) {
    std::filesystem::create_directories(folder / "ghosts");
    std::ofstream(game::ghosts::GhostPath(folder, "Race01"), std::ios::binary)
        << "SIDEGHST\x01\x00 not really a ghost";
    engine::LogCapture log;
    StartFromButton(*race);
    WaitAfterGo(2);
    EXPECT_EQ(ghost->ghost(), nullptr);
    EXPECT_EQ(ghost->car(), nullptr);
    EXPECT_EQ(e().Find("GhostScore"), nullptr);
    EXPECT_EQ(log.CountContaining("Ghost ignored"), 1);
}

}  // namespace
