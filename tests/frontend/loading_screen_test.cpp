#include "frontend/loading_screen.h"

#include <gtest/gtest.h>

#include "frontend/control_mode.h"
#include "frontend_test_util.h"
#include "platform/ui/text.h"
#include "platform/vehicle/vehicle_manager.h"

using frontendtest::Game;

namespace {

// The title with the given stored mode and pad, one frame in so the gamepad test has run.
void StartTitle(Game& g, int bt, bool pad) {
    g.e().prefs().SetInt("BT", bt);
    if (pad) g.in().SetGamepadPresentNow(true);
    g.Load(game::world::kTitleScene);
}

}  // namespace

// The title shows the version the build was made with, the one `--version` prints.
TEST(LoadingScreen, TitleShowsTheBuildsVersion) {
    Game g;
    StartTitle(g, 0, false);
    engine::GameObject* version = g.e().Find("version");
    ASSERT_NE(version, nullptr);
    auto* text = version->GetComponentInChildren<engine::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "v" SIDESLIP_VERSION);
}

// The first press: straight to loading, or the gamepad question when gamepad mode is stored
// and no pad is there. The prompt matches the player's devices.
TEST(LoadingScreen, FirstPressByStoredModeAndPad) {
    struct Case {
        int bt;
        bool pad;
        const char* prompt;
        bool asksAboutGamepad;
    } cases[] = {
        {0, false, "pressplay", false},
        {0, true, "pressplay", false},
        {1, true, "pressbutton", false},
        {1, false, "pressplay", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "BT " << c.bt << " pad " << c.pad);
        Game g;
        engine::LogCapture log;
        StartTitle(g, c.bt, c.pad);
        EXPECT_TRUE(g.Shown(c.prompt));
        EXPECT_EQ(log.Count("Gamepad Not Detected"), c.asksAboutGamepad ? 1 : 0);
        EXPECT_EQ(log.Count("Gamepad Detected"), c.bt == 1 && c.pad ? 1 : 0);
        g.in().TapKey(engine::Key::Space, g.next());
        g.Step(1);
        EXPECT_FALSE(g.Shown("pressplay"));
        EXPECT_FALSE(g.Shown("pressbutton"));
        EXPECT_EQ(g.Shown("gamepadGone"), c.asksAboutGamepad);
        EXPECT_EQ(g.Shown("loading"), !c.asksAboutGamepad);
        EXPECT_EQ(g.Shown("logo"), !c.asksAboutGamepad) << "the logos make room for the question";
    }
}

// Choosing touch on the question stores "BT" = 0 before anything loads, so the next start
// behaves as touch mode; keeping the pad leaves "BT" at 1; on a desktop the keyboard is the
// third choice. Either way the city loads, in the chosen mode.
TEST(LoadingScreen, GamepadQuestionChoices) {
    struct Case {
        const char* button;
        int bt, keyboardMode;
        game::ControlMode mode;
    } cases[] = {{"KeepGamepad", 1, -1, game::ControlMode::Gamepad},
                 {"KillGamepad", 0, 0, game::ControlMode::Touch},
                 {"UseKeyboard", 0, 1, game::ControlMode::Keyboard}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Game g;
        engine::LogCapture log;
        StartTitle(g, 1, false);
        vehicle::Settings(g.e()).mobileController = false;
        g.in().TapKey(engine::Key::Enter, g.next());
        g.Step(1);
        ASSERT_TRUE(g.Shown("gamepadGone"));
        // The player picks with the keyboard: the first arrow selects the first button.
        for (int rights = 0; g.Selected() != c.button && rights < 4; ++rights) {
            g.in().TapKey(engine::Key::Right, g.next());
            g.Step(2);
        }
        ASSERT_EQ(g.Selected(), c.button);
        g.in().TapKey(engine::Key::Enter, g.next());
        g.Step(1);
        EXPECT_EQ(g.e().prefs().GetInt("BT", -1), c.bt);
        EXPECT_EQ(g.e().prefs().GetInt("KeyboardMode", -1), c.keyboardMode);
        EXPECT_EQ(log.Count("BT Disabled"), c.bt == 0 ? 1 : 0);
        EXPECT_EQ(vehicle::Settings(g.e()).mobileController, c.mode == game::ControlMode::Touch);
        for (int i = 0; i < 300 && g.e().scenes().activeIndex() != game::world::kCityScene; ++i)
            g.Step(1);
        EXPECT_EQ(g.e().scenes().activeIndex(), game::world::kCityScene);
        g.Step(2);
        EXPECT_EQ(game::StoredControlMode(g.e()), c.mode);
        EXPECT_EQ(vehicle::Settings(g.e()).mobileController, c.mode == game::ControlMode::Touch);
    }
}

// Records the bar's width after every frame's updates, up to the frame the title goes away.
class BarProbe : public engine::Component {
public:
    std::shared_ptr<std::vector<engine::Vec3>> seen;
    void LateUpdate() override { seen->push_back(transform().localScale()); }
};

// The bar follows the load, never past 0.9 of its width until the jump to full width once
// the city is built; presses during the load start no second load.
TEST(LoadingScreen, BarGrowsToNineTenthsThenFullAndOnlyOneLoadRuns) {
    Game g;
    StartTitle(g, 0, false);
    engine::Ref<game::LoadingScreenBarSystem> screen =
        g.e().FindObjectOfType<game::LoadingScreenBarSystem>();
    ASSERT_TRUE(screen && screen->bar);
    auto seen = std::make_shared<std::vector<engine::Vec3>>();
    screen->bar->AddComponent<BarProbe>().seen = seen;
    g.in().TapKey(engine::Key::Space, g.next());
    for (int k = 0; k < 6; ++k) g.in().TapKey(engine::Key::Space, g.next() + 1 + k);
    g.in().ClickMouse(engine::MouseButton::Left, {300, 300}, g.next() + 2);
    std::shared_ptr<engine::AsyncOperation> first;
    for (int i = 0; i < 400 && g.e().scenes().activeIndex() != game::world::kCityScene; ++i) {
        g.Step(1);
        if (!screen) break;
        if (!first) first = screen->async;
        EXPECT_EQ(screen->async, first) << "one background load, whatever is pressed";
    }
    EXPECT_EQ(g.e().scenes().activeIndex(), game::world::kCityScene);
    ASSERT_GE(seen->size(), 3u);
    for (size_t i = 0; i + 1 < seen->size(); ++i) {
        EXPECT_LE((*seen)[i].x, 0.9f) << "frame " << i;
        EXPECT_FLOAT_EQ((*seen)[i].y, 0.9f);
        if (i > 0) {
            EXPECT_GE((*seen)[i].x, (*seen)[i - 1].x) << "the bar never shrinks";
        }
    }
    EXPECT_FLOAT_EQ(seen->back().x, 1.0f) << "full width in the frame the city is switched in";
    EXPECT_GT((*seen)[seen->size() - 2].x, 0.5f);
}

TEST(LoadingScreen, SpinnerTurnsAtItsSpeed) {
    Game g;
    auto& icon = g.e().CreateObject("Spinner");
    icon.AddComponent<game::RotateBar>().speed = 90;
    g.e().RunFor(1.0);
    EXPECT_NEAR(icon.transform().localEulerAngles().z, 90, 2);
}
