#include <gtest/gtest.h>
#include <unistd.h>

#include "frontend/sky_box_rotate.h"
#include "frontend/tutorial.h"
#include "frontend_test_util.h"
#include "platform/graphics/light.h"
#include "platform/graphics/material.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text.h"
#include "platform/vehicle/car.h"
#include "platform/vehicle/vehicle_manager.h"
#include "temp_folder.h"

using frontendtest::Game;

// A fresh store shows the tutorial in the city; closing it (here with the keyboard alone, in
// gamepad mode) is remembered, and the next run goes straight to driving.
TEST(Tutorial, ShownOnAFreshStoreThenNeverAgain) {
    const auto dir = testsupport::MakeTempFolder("sideslip-tutorial");
    {
        Game g(dir);
        g.e().prefs().SetInt("BT", 1);
        g.Load(game::world::kCityScene);
        ASSERT_TRUE(g.Shown("tutPanel"));
        // The car on show at the dealer's showroom, where the city opens.
        auto* car = vehicle::VehicleManager::Get(g.e()).activePlayer();
        ASSERT_NE(car, nullptr);
        EXPECT_FALSE(car->canControl) << "the car waits while the tutorial is read";
        auto* es = engine::EventSystem::Of(g.e());
        ASSERT_NE(es->currentSelectedGameObject(), nullptr);
        EXPECT_EQ(es->currentSelectedGameObject()->name, "EndTut")
            << "the close button has the focus";
        // Page through, then close.
        g.in().TapKey(engine::Key::Left, g.next());
        g.in().TapKey(engine::Key::Enter, g.next() + 2);
        g.Step(4);
        EXPECT_TRUE(g.Shown("tutPanel"));
        g.in().TapKey(engine::Key::Right, g.next());
        g.in().TapKey(engine::Key::Enter, g.next() + 2);
        g.Step(4);
        EXPECT_FALSE(g.Shown("tutPanel"));
        EXPECT_EQ(g.e().prefs().GetInt("HasPlayedBefore", 0), 1);
        EXPECT_TRUE(car->canControl);
    }
    {
        Game g(dir);
        g.Load(game::world::kCityScene);
        EXPECT_FALSE(g.Shown("tutPanel"));
    }
    std::filesystem::remove_all(dir);
}

// The pages run one way: Back stays on the first, Next on the last closes the tutorial rather
// than starting it again.
TEST(Tutorial, NextOnTheLastPageCloses) {
    Game g;
    g.Load(game::world::kCityScene);
    ASSERT_TRUE(g.Shown("tutPanel"));
    auto click = [&](const char* name) {
        g.e().Find(name)->GetComponent<engine::Button>()->onClick.Invoke();
        g.Step(1);
    };
    auto page = [&] { return g.e().Find("PageNumber")->GetComponent<engine::Text>()->text; };
    EXPECT_EQ(page(), "1 / 4");
    click("PreviousPage");
    EXPECT_EQ(page(), "1 / 4");
    for (const char* shown : {"2 / 4", "3 / 4", "4 / 4"}) {
        click("NextPage");
        EXPECT_EQ(page(), shown);
    }
    click("NextPage");
    EXPECT_FALSE(g.Shown("tutPanel"));
    EXPECT_EQ(g.e().prefs().GetInt("HasPlayedBefore", 0), 1);
}

// Closed from under the pause menu, the tutorial lets the car go only once the menu closes and
// the car is taken at the dealer's showroom, where the first run begins.
TEST(Tutorial, ClosedUnderThePauseMenuFreesTheCarOnResume) {
    Game g;
    g.e().prefs().SetInt("BT", 1);
    g.Load(game::world::kCityScene);
    auto* car = vehicle::VehicleManager::Get(g.e()).activePlayer();
    ASSERT_TRUE(car && g.Shown("tutPanel"));
    g.e().Find("Options")->GetComponent<engine::Button>()->onClick.Invoke();
    g.Step(2);
    ASSERT_TRUE(g.Shown("OptionsMenus"));
    g.e().Find("EndTut")->GetComponent<engine::Button>()->onClick.Invoke();
    g.Step(2);
    EXPECT_FALSE(g.Shown("tutPanel"));
    EXPECT_FALSE(car->canControl) << "the pause menu still holds the car";
    g.e().Find("Resume")->GetComponent<engine::Button>()->onClick.Invoke();
    g.Step(1);
    EXPECT_TRUE(g.Shown("selector")) << "the showroom is up once the tutorial is read";
    g.ChooseShownCar();
    EXPECT_TRUE(car->canControl);
}

// The car selection shows at once for a returning player and after the tutorial otherwise.
TEST(Tutorial, SelectionFollowsTheTutorial) {
    for (int played : {0, 1}) {
        SCOPED_TRACE(played);
        Game g;
        g.e().prefs().SetInt("HasPlayedBefore", played);
        auto& t = g.e().CreateObject("Tutorial").AddComponent<game::Tutorial>();
        // All four parts start inactive, so one found active later was switched on by the
        // component.
        for (auto* field : {&t.selector, &t.carname, &t.cardeets, &t.tut}) {
            auto& o = g.e().CreateObject("part");
            o.SetActive(false);
            *field = o;
        }
        g.Step(1);
        EXPECT_EQ(t.tut->activeSelf(), played == 0);
        EXPECT_EQ(t.selector->activeSelf(), played == 1);
        EXPECT_EQ(t.cardeets->activeSelf(), played == 1);
        // For a returning player the panel is already hidden here, so this also checks that
        // closing it again leaves the selection showing.
        t.EndTut();
        EXPECT_FALSE(t.tut->activeSelf());
        EXPECT_TRUE(t.selector->activeSelf() && t.carname->activeSelf());
    }
}

TEST(RatingCheck, CountersRunTheirSequences) {
    Game g;
    auto& rating = g.e().CreateObject("RatingCheck").AddComponent<game::RatingCheck>();
    auto& p = g.e().prefs();
    std::vector<int> first, cyclic, done;
    // Seventeen calls take the cyclic counter past its wrap: call 14 stores 14, call 15 stores 0
    // and call 17 stores 2. The first-time counter stops at 4, and the fifth call sets the done
    // flag instead of counting on.
    for (int i = 0; i < 17; ++i) {
        rating.CheckRating();
        first.push_back(p.GetInt("FirstRatingReminder", -1));
        cyclic.push_back(p.GetInt("RatingReminder", -1));
        done.push_back(p.GetInt("FirstRatingReminderDone", 0));
    }
    EXPECT_EQ(std::vector<int>(first.begin(), first.begin() + 6),
              (std::vector<int>{1, 2, 3, 4, 4, 4}));
    EXPECT_EQ(std::vector<int>(done.begin(), done.begin() + 6),
              (std::vector<int>{0, 0, 0, 0, 1, 1}));
    EXPECT_EQ(cyclic[0], 1);
    EXPECT_EQ(cyclic[13], 14);
    EXPECT_EQ(cyclic[14], 0);
    EXPECT_EQ(cyclic[16], 2);
    EXPECT_EQ(rating.races, 2);
    EXPECT_EQ(rating.racesNew, 4);
}

TEST(SkyBoxRotate, FullTurnAfterSixMinutes) {
    Game g;
    auto sky = std::make_shared<engine::Material>(engine::ShaderKind::Sky, "Sky");
    // The test keeps its own pointer to this material, so it sees the rotation only if the
    // component turns the shared material and not a copy.
    engine::RenderSettings::Of(g.e()).skybox = sky;
    g.e().CreateObject("SkyBox").AddComponent<game::SkyBoxRotate>();
    g.host->RunFor(360);
    // One degree per second: 360 seconds give 360, and ten more give 370, because the angle is not
    // wrapped back to 0.
    EXPECT_NEAR(sky->GetFloat("_Rotation"), 360, 0.1);
    g.host->RunFor(10);
    EXPECT_NEAR(sky->GetFloat("_Rotation"), 370, 0.1) << "and keeps turning";
}
