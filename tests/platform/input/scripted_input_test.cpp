/*
 * Feeds scripted keys, gamepad, touch, mouse and back actions to an engine and checks what its
 * input reports frame by frame. Actions are queued for a frame number, counted from 1, and the
 * engine polls the script on each step. Going down, being held and going up are reported
 * separately, so even a press within a single frame is seen. Calls ending in Now take no frame
 * number and show up at the next step.
 */
#include "platform/input/scripted_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace {

using engine::Key;
using engine::PadButton;
using engine::Touch;

class ScriptedInputTest : public ::testing::Test {
protected:
    ScriptedInputTest()
        : e_({.dataDir = "/nonexistent-sideslip-test-dir", .inMemoryPreferences = true}) {
        // Both members are already built when the constructor body runs, so the script can be
        // handed over here. No test has to connect it again.
        e_.SetInputSource(&script_);
    }
    // Steps one frame and returns the engine's input as the components of that frame see it.
    const engine::Input& Step() {
        e_.Step(1.0f / 60);
        // Callers read the result before the next Step, which moves the engine's input on to
        // another frame.
        return e_.input();
    }
    engine::Engine e_;
    engine::ScriptedInput script_;
};

TEST_F(ScriptedInputTest, KeyHeldForThreeFramesReadsDownHeldUpOnTheRightFrames) {
    // First frame 2, for 3 frames: held on 2, 3 and 4, down only on 2, and up on 2 + 3 = 5, when
    // the key no longer counts as held.
    script_.HoldKey(Key::W, 2, 3);
    struct Expect {
        bool held, down, up;
    };
    // Frames 1..6: before, the three held frames, the release frame, after.
    const std::vector<Expect> expected = {{false, false, false}, {true, true, false},
                                          {true, false, false},  {true, false, false},
                                          {false, false, true},  {false, false, false}};
    for (size_t i = 0; i < expected.size(); ++i) {
        const auto& in = Step();
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        EXPECT_EQ(in.GetKey(Key::W), expected[i].held);
        EXPECT_EQ(in.GetKeyDown(Key::W), expected[i].down);
        EXPECT_EQ(in.GetKeyUp(Key::W), expected[i].up);
        EXPECT_FALSE(in.GetKey(Key::S));
    }
    // The script is finished once its last action, the release, has been played.
    EXPECT_TRUE(script_.finished());
}

TEST_F(ScriptedInputTest, PressAndReleaseInOneFrameStillCountsAsDownAndUp) {
    // Both actions fall in frame 1, so the key is never seen as held. The down and up flags must
    // each be kept, or a quick tap would be lost.
    script_.PressKey(Key::Enter, 1);
    script_.ReleaseKey(Key::Enter, 1);
    const auto& in = Step();
    EXPECT_TRUE(in.GetKeyDown(Key::Enter));
    EXPECT_TRUE(in.GetKeyUp(Key::Enter));
    EXPECT_FALSE(in.GetKey(Key::Enter));
}

TEST_F(ScriptedInputTest, GamepadButtonWentDownOnlyOnceWhileHeld) {
    script_.SetGamepadPresent(true, 1);
    // Held from frame 2 for 4 frames, so on 2 to 5, while the tap on 8 lasts for that one frame.
    script_.HoldPadButton(PadButton::South, 2, 4);
    script_.TapPadButton(PadButton::Start, 8);
    std::vector<int> southDown, southHeld, startDown, startHeld;
    for (int frame = 1; frame <= 10; ++frame) {
        const auto& in = Step();
        // The lines below use the pointer, so the test has to stop if the pad is missing.
        ASSERT_NE(in.gamepad(), nullptr) << "frame " << frame;
        if (in.gamepad()->WasPressedThisFrame(PadButton::South)) southDown.push_back(frame);
        if (in.gamepad()->IsHeld(PadButton::South)) southHeld.push_back(frame);
        if (in.gamepad()->WasPressedThisFrame(PadButton::Start)) startDown.push_back(frame);
        if (in.gamepad()->IsHeld(PadButton::Start)) startHeld.push_back(frame);
    }
    EXPECT_EQ(southDown, std::vector<int>({2}));
    EXPECT_EQ(southHeld, std::vector<int>({2, 3, 4, 5}));
    EXPECT_EQ(startDown, std::vector<int>({8}));
    EXPECT_EQ(startHeld, std::vector<int>({8}));
}

TEST_F(ScriptedInputTest, GamepadPresenceSticksAndTriggers) {
    // Nothing here announces a gamepad. The first pad action, on frame 2, makes it present, so
    // frame 1 still has none.
    script_.SetLeftStick({0.5f, -0.25f}, 2);
    script_.SetTriggers(0, 1, 2);
    script_.PressPadButton(PadButton::East, 3);
    script_.ReleasePadButton(PadButton::East, 3);  // pressed and let go within one frame
    script_.SetGamepadPresent(false, 4);

    EXPECT_EQ(Step().gamepad(), nullptr);
    EXPECT_EQ(e_.input().connectedGamepads(), 0);

    const auto* pad = Step().gamepad();
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->leftStick, engine::Vec2(0.5f, -0.25f));
    EXPECT_FLOAT_EQ(pad->rightTrigger, 1);
    EXPECT_FLOAT_EQ(pad->leftTrigger, 0);
    EXPECT_EQ(e_.input().connectedGamepads(), 1);

    // The pad is fetched again after each step, since it can be gone in any frame, as it is on
    // frame 4.
    pad = Step().gamepad();
    ASSERT_NE(pad, nullptr);
    EXPECT_TRUE(pad->WasPressedThisFrame(PadButton::East));
    EXPECT_FALSE(pad->IsHeld(PadButton::East));
    EXPECT_EQ(pad->leftStick, engine::Vec2(0.5f, -0.25f)) << "stick keeps its value";

    // Frame 4 unplugs the pad, and the pointer is null again.
    EXPECT_EQ(Step().gamepad(), nullptr);
}

TEST_F(ScriptedInputTest, BadStickValuesAreLimitedWithAWarning) {
    engine::LogCapture log;
    // A value that is not a number is read as 0, while the triggers are clamped to 0..1, so 7
    // becomes 1 and -2 becomes 0.
    script_.SetLeftStickNow({std::nanf(""), 0});
    script_.SetTriggersNow(7, -2);
    const auto* pad = Step().gamepad();
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->leftStick, engine::Vec2(0, 0));
    EXPECT_FLOAT_EQ(pad->leftTrigger, 1);
    EXPECT_FLOAT_EQ(pad->rightTrigger, 0);
    // Three values were bad, but only one warning is expected for the whole test.
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), 1);
}

TEST_F(ScriptedInputTest, TouchPhasesFollowTheTimeline) {
    // No action is set for frame 3, so the finger rests there and reads as Stationary with no
    // movement. The delta on frame 2 is (130 - 100, 180 - 200) = (30, -20), and the end on frame 4
    // keeps the last position.
    script_.TouchBegan(0, {100, 200}, 1);
    script_.TouchMoved(0, {130, 180}, 2);
    script_.TouchEnded(0, 4);
    // A tap that begins and ends within one frame.
    script_.TouchBegan(1, {5, 5}, 5);
    // A touch has only one phase per frame, so the two cannot show together as they do for a key.
    // Began is reported on frame 5 and Ended is put off until frame 6.
    script_.TouchEnded(1, 5);

    struct Expect {
        int count;
        Touch::Phase phase;
        engine::Vec2 position, delta;
    };
    const std::vector<Expect> expected = {
        {1, Touch::Phase::Began, {100, 200}, {0, 0}},
        {1, Touch::Phase::Moved, {130, 180}, {30, -20}},
        {1, Touch::Phase::Stationary, {130, 180}, {0, 0}},
        {1, Touch::Phase::Ended, {130, 180}, {0, 0}},
        {1, Touch::Phase::Began, {5, 5}, {0, 0}},
        {1, Touch::Phase::Ended, {5, 5}, {0, 0}},
        {0, Touch::Phase::Began, {}, {}},
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        const auto& in = Step();
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        ASSERT_EQ(in.touchCount(), expected[i].count);
        // Without touches there is none to read, and the remaining fields of that row are only
        // filler.
        if (expected[i].count == 0) continue;
        EXPECT_EQ(in.GetTouch(0).phase, expected[i].phase);
        EXPECT_EQ(in.GetTouch(0).position, expected[i].position);
        EXPECT_EQ(in.GetTouch(0).deltaPosition, expected[i].delta);
    }
}

TEST_F(ScriptedInputTest, MouseClickScrollAndBackKey) {
    // A click is a press on the given frame and a release on the next, so the button goes up on
    // frame 3.
    script_.ClickMouse(engine::MouseButton::Left, {40, 60}, 2);
    script_.Scroll({0, 1}, 2);
    script_.PressBack(3);

    // No mouse is reported until the first mouse action, on frame 2.
    EXPECT_FALSE(Step().mousePresent());
    const auto& in = Step();
    EXPECT_TRUE(in.mousePresent());
    EXPECT_EQ(in.mousePosition(), engine::Vec3(40, 60, 0));
    EXPECT_TRUE(in.GetMouseButtonDown(engine::MouseButton::Left));
    EXPECT_EQ(in.mouseScrollDelta(), engine::Vec2(0, 1));
    EXPECT_FALSE(in.backPressed());

    Step();
    EXPECT_TRUE(e_.input().GetMouseButtonUp(engine::MouseButton::Left));
    // The scroll amount belongs to a single frame and is back to zero without any further action.
    EXPECT_EQ(e_.input().mouseScrollDelta(), engine::Vec2(0, 0));
    EXPECT_TRUE(e_.input().backPressed());
    EXPECT_FALSE(Step().backPressed());
}

TEST_F(ScriptedInputTest, ActionsForPastFramesApplyAtTheNextPoll) {
    e_.StepFrames(5, 1.0f / 60);
    // Five frames have passed, so frame 2 is already over. The press is not dropped but runs on
    // the next step, as a new press.
    script_.PressKey(Key::Space, 2);
    script_.SetKeyNow(Key::Escape, true);
    const auto& in = Step();
    EXPECT_TRUE(in.GetKeyDown(Key::Space));
    EXPECT_TRUE(in.GetKeyDown(Key::Escape));
    EXPECT_FALSE(Step().GetKeyDown(Key::Space));
    // Nothing releases the key, so it stays held after the down flag has gone.
    EXPECT_TRUE(e_.input().GetKey(Key::Space));
}

TEST_F(ScriptedInputTest, ActionsOfOneFrameRunInTheOrderTheyWereAdded) {
    std::vector<int> order;
    // Added as frames 3, 1, 3 but run by frame number, with the two for frame 3 keeping the order
    // they were added in. The pushed numbers therefore come out as 1, 2, 3.
    script_.At(3, [&](engine::Input&) { order.push_back(2); });
    script_.At(1, [&](engine::Input&) { order.push_back(1); });
    script_.At(3, [&](engine::Input&) { order.push_back(3); });
    e_.StepFrames(3, 1.0f / 60);
    EXPECT_EQ(order, std::vector<int>({1, 2, 3}));
    // The last frame is still known after all actions have run.
    EXPECT_EQ(script_.lastScheduledFrame(), 3u);
}

}  // namespace
