// The on-screen notice: one line over every scene for a few seconds, and what it says when the
// store stops being able to save during a run.
#include "frontend/notice.h"

#include <gtest/gtest.h>

#include "frontend_test_util.h"
#include "platform/ui/text.h"
#include "small_disk.h"
#include "temp_folder.h"

namespace {

using frontendtest::Game;

std::string NoticeShown(Game& g) {
    engine::GameObject* text = g.e().Find("NoticeText");
    return text ? text->GetComponent<engine::Text>()->text : std::string();
}

int NoticeObjects(Game& g) {
    int count = 0;
    for (engine::GameObject* root : g.e().RootObjects()) count += root->name == "Notice";
    return count;
}

TEST(Notice, ShowsOverTheTitleAndTheCityForAFewSecondsAndTheLatestWins) {
    Game g;
    g.Load(game::world::kTitleScene);
    EXPECT_EQ(NoticeObjects(g), 1);
    EXPECT_FALSE(g.Shown("NoticeText")) << "nothing to say yet";
    game::ShowNotice(g.e(), "first");
    g.Step();
    EXPECT_EQ(NoticeShown(g), "first");

    g.Load(game::world::kCityScene);
    g.ChooseShownCar();
    EXPECT_EQ(NoticeObjects(g), 1) << "the title's notice goes on in the city";
    EXPECT_EQ(NoticeShown(g), "first");
    game::ShowNotice(g.e(), "second", 2);
    g.host->RunFor(1.5);
    EXPECT_EQ(NoticeShown(g), "second");
    g.host->RunFor(1);
    EXPECT_FALSE(g.Shown("NoticeText")) << "gone after its seconds";
}

// A second copy of the game on the same data folder says so on the title, once, and not again
// in the city.
TEST(Notice, AnotherCopyOnTheDataFolderIsSaidOnceAtTheStart) {
    const auto dir = testsupport::MakeTempFolder("sideslip-second-copy");
    {
        Game first(dir);
        first.Load(game::world::kTitleScene);
        first.Step();
        EXPECT_FALSE(first.Shown("NoticeText")) << "the first copy keeps the store";
        Game second(dir);
        second.Load(game::world::kTitleScene);
        second.Step();
        ASSERT_EQ(second.e().prefs().State(), engine::PreferencesState::InUseElsewhere);
        EXPECT_EQ(NoticeShown(second), game::kAnotherCopy);
        second.e().Step(8.0f);  // a slow load: one long frame
        EXPECT_TRUE(second.Shown("NoticeText")) << "a loading hitch does not use up the notice";
        second.host->RunFor(game::kNoticeSeconds * 2 + 0.5);
        EXPECT_FALSE(second.Shown("NoticeText"));
        second.Load(game::world::kCityScene);
        second.host->RunFor(1);
        EXPECT_FALSE(second.Shown("NoticeText")) << "said once";
    }
    std::filesystem::remove_all(dir);
}

// The race pays out in the city while the disk is full: the player is told once, the cash stays,
// and once there is room the game saves it by itself and says so.
TEST(Notice, AFullDiskIsSaidOnceAndTheCashIsSavedWhenThereIsRoom) {
    testsupport::SmallDisk disk("1m");
    if (!disk.mounted()) GTEST_SKIP() << disk.error();
    const auto data = disk.folder() / "data";
    {
        Game g(data);
        g.Load(game::world::kCityScene);
        g.ChooseShownCar();
        engine::Preferences& prefs = g.e().prefs();
        prefs.SetInt("TotalCash", 100);
        g.Step();
        disk.Fill();
        for (int i = 0; i < 400 && prefs.State() == engine::PreferencesState::Saving; ++i)
            prefs.SetString("Filler", std::string(900, static_cast<char>('a' + i % 26)));
        prefs.SetInt("TotalCash", 2600);  // a payout
        g.Step(2);
        EXPECT_EQ(NoticeShown(g),
                  "The disk is full: progress cannot be saved until there is room again");
        g.host->RunFor(6);
        EXPECT_FALSE(g.Shown("NoticeText"));
        prefs.SetInt("TotalCash", 2700);
        g.host->RunFor(1);
        EXPECT_FALSE(g.Shown("NoticeText")) << "said once while the disk stays full";
        EXPECT_EQ(prefs.GetInt("TotalCash"), 2700);

        disk.Free();
        g.host->RunFor(4);
        EXPECT_EQ(prefs.State(), engine::PreferencesState::Saving);
        EXPECT_EQ(NoticeShown(g), "Progress is saved again");
    }
    engine::SetLogEcho(false);
    engine::Preferences reopened(data / "preferences.sqlite");
    engine::SetLogEcho(true);
    EXPECT_EQ(reopened.GetInt("TotalCash"), 2700);
}

}  // namespace
