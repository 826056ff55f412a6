/*
 * Feeds simulated keyboard, gamepad, mouse and touch input to the map controls and checks the
 * move, zoom, press and pinch values they report. Each test sets or schedules input, steps the
 * host and only then reads the getters, because the values belong to the frame just run. Tests
 * that need a gamepad add the controls with a bridge, while the last test drives a bridge alone.
 * Input set for one table row stays in force until it is changed, so the loops overwrite or
 * release it between rows.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "map_scene_fixture.h"

namespace map_test {
namespace {

using engine::Key;
using engine::Vec3;

class MapControlsTest : public MapScene {};

TEST_F(MapControlsTest, HeldKeysGiveAMoveVectorOfAtMostUnitLength) {
    struct Case {
        std::vector<Key> keys;
        Vec3 move;
    };
    const float d = std::sqrt(0.5f);
    // Opposite keys subtract and keys for the same direction add up before the cap on length is
    // applied. S, Right and D sum to (2, -1), whose length of about 2.24 is scaled back to 1.
    const Case cases[] = {
        {{Key::W, Key::D}, {d, d, 0}},              // 45 degrees, length 1
        {{Key::A, Key::Left}, {-1, 0, 0}},          // -2 capped to -1
        {{Key::Up, Key::Down}, {0, 0, 0}},          // opposite keys cancel
        {{Key::S, Key::Right, Key::D}, {0, 0, 0}},  // (2, -1) capped below
        {{}, {0, 0, 0}},
    };
    auto& controls = AddControls();
    for (const Case& c : cases) {
        // Keys stay down until released, so all eight are let go first; otherwise W and D from the
        // first row would leak into the second.
        for (Key k : {Key::W, Key::A, Key::S, Key::D, Key::Up, Key::Down, Key::Left, Key::Right})
            input().SetKeyNow(k, false);
        for (Key k : c.keys) input().SetKeyNow(k, true);
        host().Step();
        Vec3 m = controls.GetMove();
        // Only the S, Right, D row has three keys. Its move column is a filler that is never
        // compared; the row is checked by length 1 and an x to -y ratio of 2, which shows that the
        // cap keeps the direction.
        if (c.keys.size() == 3) {
            EXPECT_NEAR(m.Length(), 1, 1e-5f);
            EXPECT_NEAR(m.x / -m.y, 2, 1e-4f);
            continue;
        }
        EXPECT_NEAR(m.x, c.move.x, 1e-5f);
        EXPECT_NEAR(m.y, c.move.y, 1e-5f);
        EXPECT_EQ(m.z, 0);
    }
}

TEST_F(MapControlsTest, ZoomKeysTriggersAndRightStickAddUp) {
    auto& controls = AddControls(true);
    input().SetGamepadPresentNow(true);
    host().Step();
    struct Case {
        bool zoomIn, zoomOut;
        float left, right, stickY;
        float zoom;
    };
    // The zoom is E minus Q, plus right trigger minus left trigger, plus the stick's y. The sum is
    // not capped at 1: in the last row 1 + 1 - 0.5 gives 1.5.
    const Case cases[] = {
        {true, false, 0, 0, 0, 1},        {false, true, 0, 0, 0, -1},
        {true, true, 0, 0, 0, 0},         {false, false, 1, 1, 0, 0},  // both triggers cancel
        {false, false, 0, 1, 0, 1},       {false, false, 0.5f, 0, 0, -0.5f},
        {false, false, 0, 0, 0.3f, 0.3f}, {true, false, 0, 1, -0.5f, 1.5f},
    };
    for (const Case& c : cases) {
        input().SetKeyNow(Key::E, c.zoomIn);
        input().SetKeyNow(Key::Q, c.zoomOut);
        input().SetTriggersNow(c.left, c.right);
        input().SetRightStickNow({0, c.stickY});
        host().Step();
        EXPECT_NEAR(controls.GetZoomValue(), c.zoom, 1e-5f)
            << c.zoomIn << c.zoomOut << " " << c.left << " " << c.right << " " << c.stickY;
    }
}

TEST_F(MapControlsTest, HalfwayStickMovesAndCountsAsKeysInUse) {
    auto& controls = AddControls(true);
    input().SetGamepadPresentNow(true);
    input().SetMouseNow({100, 100});  // a mouse is present and was used at the start
    host().Step();
    EXPECT_TRUE(controls.IsUseMouse());
    input().SetLeftStickNow({0.5f, 0});
    host().Step();
    EXPECT_NEAR(controls.GetMove().x, 0.5f, 1e-6f);
    EXPECT_EQ(controls.GetMove().y, 0);
    EXPECT_TRUE(controls.IsMoving());
    // The stick keeps being used; the idle mouse stops counting once it has been still for 1 s.
    Run(0.9);
    // About 0.9 s without mouse movement is still under the 1 s limit; the next 0.2 s crosses it.
    EXPECT_TRUE(controls.IsUseMouse());
    Run(0.2);
    EXPECT_FALSE(controls.IsUseMouse());
    // Moving the mouse by more than 0.1 makes it count again at once.
    input().SetMouseNow({100.5f, 100});
    host().Step();
    EXPECT_TRUE(controls.IsUseMouse());
    // Without a gamepad the bridge gives nothing.
    input().SetGamepadPresentNow(false);
    // The left stick is still set to 0.5 here, so a zero move can only come from the gamepad being
    // absent.
    host().Step();
    EXPECT_EQ(controls.GetMove().Length(), 0);
}

TEST_F(MapControlsTest, PressesLastExactlyOneFrame) {
    auto& controls = AddControls();
    const auto f = host().nextFrame();
    // The three holds start one frame apart and overlap. By the third frame M and Enter are still
    // down, yet only Backspace may read as pressed, so a getter that reported held keys would
    // fail.
    input().HoldKey(Key::M, f, 5);
    input().HoldKey(Key::Enter, f + 1, 5);
    input().HoldKey(Key::Backspace, f + 2, 5);
    std::vector<std::array<bool, 3>> seen;
    for (int i = 0; i < 5; ++i) {
        host().Step();
        seen.push_back({controls.IsPressMap(), controls.IsPressAccept(), controls.IsPressCancel()});
    }
    const std::vector<std::array<bool, 3>> want = {{true, false, false},
                                                   {false, true, false},
                                                   {false, false, true},
                                                   {false, false, false},
                                                   {false, false, false}};
    EXPECT_EQ(seen, want);
}

// Through the bridge the gamepad's South accepts, Select toggles the map and each shoulder press
// is one zoom step; each lasts one frame, and East is left to the menus.
TEST_F(MapControlsTest, GamepadPressesAndShoulderStepsLastOneFrame) {
    auto& controls = AddControls(/*bridge=*/true);
    input().SetGamepadPresentNow(true);
    host().Step();
    using engine::PadButton;
    struct Case {
        PadButton button;
        bool accept, map;
        int steps;
    };
    const Case cases[] = {
        {PadButton::South, true, false, 0},          {PadButton::Select, false, true, 0},
        {PadButton::RightShoulder, false, false, 1}, {PadButton::LeftShoulder, false, false, -1},
        {PadButton::East, false, false, 0},
    };
    for (const Case& c : cases) {
        input().HoldPadButton(c.button, host().nextFrame(), 3);
        host().Step();
        EXPECT_EQ(controls.IsPressAccept(), c.accept) << static_cast<int>(c.button);
        EXPECT_EQ(controls.IsPressMap(), c.map) << static_cast<int>(c.button);
        EXPECT_EQ(controls.GetZoomSteps(), c.steps) << static_cast<int>(c.button);
        // Checked for each button, this also covers East, which must not act as cancel on the map.
        EXPECT_FALSE(controls.IsPressCancel());
        host().Step();
        EXPECT_FALSE(controls.IsPressAccept() || controls.IsPressMap() || controls.GetZoomSteps())
            << "held, not pressed again";
        // Together with the two steps above this makes four frames, enough for the hold of 3 to
        // run out, so the next button starts with nothing held.
        host().Step(2);
    }
}

TEST_F(MapControlsTest, PinchGivesTheChangeOfFingerDistanceOverScreenHeight) {
    auto& controls = AddControls();
    // The fingers start 200 apart around x = 500. With a height of 1000, the move widens them to
    // 300: the zoom value is 100 / 1000 = 0.1, the ratio 300 / 200 = 1.5 and the centre x 550.
    const float h = eng().input().screenSize().y;
    const auto f = host().nextFrame();
    input().TouchBegan(0, {400, 300}, f);
    input().TouchBegan(1, {600, 300}, f);
    input().TouchMoved(1, {600 + 0.1f * h, 300}, f + 1);  // wider by 10 % of the height
    input().TouchMoved(1, {600 + 0.1f * h, 300}, f + 2);  // held still
    input().TouchEnded(1, f + 3);
    host().Step();
    EXPECT_EQ(controls.GetZoomTouchValue(), 0) << "the first frame only records the fingers";
    EXPECT_EQ(controls.GetPinchRatio(), 1);
    host().Step();
    EXPECT_NEAR(controls.GetZoomTouchValue(), 0.1f, 1e-5f);
    EXPECT_NEAR(controls.GetPinchRatio(), (200 + 0.1f * h) / 200, 1e-5f);
    EXPECT_NEAR(controls.GetPinchCentre().x, 500 + 0.05f * h, 1e-3f);
    // Both values compare with the previous frame, not with the start of the pinch, so fingers
    // held still give no change: 0 for the difference and 1 for the ratio.
    host().Step();
    EXPECT_NEAR(controls.GetZoomTouchValue(), 0, 1e-6f);
    EXPECT_NEAR(controls.GetPinchRatio(), 1, 1e-6f);
    // The second finger lifts in the first of these frames. With one finger left the values must
    // rest at 0 and 1 rather than keep the last pinch.
    host().Step(2);
    EXPECT_EQ(controls.GetZoomTouchValue(), 0);
    EXPECT_EQ(controls.GetPinchRatio(), 1);
}

TEST_F(MapControlsTest, PausedControlsStayAtRest) {
    auto& controls = AddControls();
    // Set before the step so that both kinds of input are covered: W as a held state and M as a
    // one-frame press.
    controls.paused = true;
    input().SetKeyNow(Key::W, true);
    input().TapKey(Key::M, host().nextFrame());
    host().Step();
    EXPECT_EQ(controls.GetMove().Length(), 0);
    EXPECT_FALSE(controls.IsPressMap());
}

TEST_F(MapControlsTest, StickFlickFiresWhenTheValueCrossesHalfFromBelow) {
    // A bridge without controls: nothing syncs it but the test.
    auto& wrap = eng().CreateObject("Bridge").AddComponent<Zembla::InputSystemWrap>();
    input().SetGamepadPresentNow(true);
    struct Case {
        engine::Vec2 stick;
        bool syncBefore;
        engine::Vec2 press;
    };
    // The rows depend on their order, since each flick is judged against the last synced stick and
    // by size, ignoring sign. Row three still compares with the synced (-0.6, 0.3): x goes from
    // 0.6 to 0.7 and stays silent, while y goes from 0.3 to 0.9 and fires as -1.
    const Case cases[] = {
        {{-0.6f, 0.3f}, false, {-1, 0}},  // x crossed, y too small
        {{-0.6f, 0.3f}, true, {0, 0}},    // already synced past 0.5
        {{0.7f, -0.9f}, false, {0, -1}},  // x was already past 0.5 (as -0.6); y crossed
        {{0.0f, 0.5f}, true, {0, 0}},     // the synced -0.9 is not below 0.5
        {{0.0f, 0.2f}, true, {0, 0}},    {{0.0f, -0.5f}, true, {0, -1}},  // exactly 0.5 counts
    };
    for (const Case& c : cases) {
        // The sync must come before the new stick value is set, so that it stores the previous
        // row's position as the one to compare with.
        if (c.syncBefore) wrap.UpdateSync();
        input().SetLeftStickNow(c.stick);
        host().Step();
        const engine::Vec2 p = wrap.GetLeftStickPress(wrap.active_gamepad());
        EXPECT_EQ(p.x, c.press.x) << c.stick.x << "," << c.stick.y;
        EXPECT_EQ(p.y, c.press.y) << c.stick.x << "," << c.stick.y;
    }
    // A null gamepad is a valid argument and reads as a centred stick and a released trigger.
    EXPECT_EQ(Zembla::InputSystemWrap::GetLeftStick(nullptr).Length(), 0);
    EXPECT_EQ(Zembla::InputSystemWrap::GetAxis(nullptr, Zembla::GamepadControl::RightTrigger), 0);
}

}  // namespace
}  // namespace map_test
