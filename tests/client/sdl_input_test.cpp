/*
 * Feeds made-up SDL events and virtual controllers through SdlEventPump and checks what the
 * engine's input reports. A test builds an engine, a pump on its app and connects them with
 * SetInputSource, then queues events and calls Step, which makes them visible for that frame. The
 * SDL event queue is shared by the whole process, so events must be pushed just before the step
 * meant to read them. Edge states such as key-down last one frame, which is why many tests step
 * again and check that they are gone.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/sdl/sdl_event_pump.h"
#include "platform/sdl/sdl_gamepads.h"
#include "virtual_pad.h"

namespace {

using clienttest::VirtualPad;

using engine::Key;
using engine::PadButton;

constexpr float kFrame = 1.0f / 60;

class SdlInput : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before SDL starts, so that any use of video needs no display.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        if (SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) != 0)
            GTEST_SKIP() << "SDL cannot start here: " << SDL_GetError();
        // Set only after a successful start, so TearDown quits just what was started. SDL counts
        // subsystem starts, so the flags in both places must match.
        inited_ = true;
    }
    void TearDown() override {
        if (inited_)
            SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
    }
    // The designated initialisers have to follow the order in which EngineOptions declares its
    // fields.
    static engine::EngineOptions Options(engine::Platform platform = engine::Platform::Desktop) {
        return {.dataDir = "/nonexistent-sideslip-test-dir",
                .inMemoryPreferences = true,
                .platform = platform};
    }
    // SDL copies the event into its queue, so callers may change and push the same variable again.
    // A failed ASSERT leaves only this helper, and the test goes on.
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    // Only the scancode is filled in and the key symbol stays 0, so these tests pass only if keys
    // are read by scancode.
    static void PushKey(Uint32 type, SDL_Scancode sc, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat;
        e.key.keysym.scancode = sc;
        Push(e);
    }
    bool inited_ = false;
};

TEST_F(SdlInput, VirtualControllerDrivesTriggersSticksAndButtonsWithHotPlug) {
    engine::Engine e(Options());
    engine::SdlEventPump pump(e.app());
    ASSERT_TRUE(pump.gamepadsAvailable());
    e.SetInputSource(&pump);
    e.Step(kFrame);
    // Real controllers may be plugged into the machine, so later counts are relative to this one.
    const int before = e.input().connectedGamepads();

    // Plugged in after the pump started: works at once and becomes the current gamepad.
    VirtualPad pad("Virtual Pad A");
    ASSERT_TRUE(pad.ok()) << SDL_GetError();
    e.Step(kFrame);
    EXPECT_EQ(e.input().connectedGamepads(), before + 1);
    EXPECT_EQ(pump.gamepads().currentName(), "Virtual Pad A");
    ASSERT_NE(e.input().gamepad(), nullptr);
    EXPECT_EQ(e.input().gamepad()->rightTrigger, 0.0f) << "triggers rest at 0";

    pad.Trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f);
    pad.Trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.5f);
    // Both axes at full give (-1, 1) once y is turned to point up. That has length 1.414, so
    // capping it at 1 leaves about (-0.707, 0.707).
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);  // SDL's up
    pad.Axis(SDL_CONTROLLER_AXIS_RIGHTX, 2000);   // inside the dead zone
    e.Step(kFrame);
    const engine::GamepadState* gp = e.input().gamepad();
    ASSERT_NE(gp, nullptr);
    EXPECT_NEAR(gp->rightTrigger, 1.0f, 1e-3);
    EXPECT_NEAR(gp->leftTrigger, 0.5f, 0.01f);
    EXPECT_NEAR(gp->leftStick.x, -0.7071f, 0.01f) << "full diagonal, length capped at 1";
    EXPECT_NEAR(gp->leftStick.y, 0.7071f, 0.01f) << "up is positive";
    EXPECT_EQ(gp->rightStick, engine::Vec2(0, 0));

    // A button press reads as went-down on one frame only.
    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    e.Step(kFrame);
    ASSERT_NE(e.input().gamepad(), nullptr);
    EXPECT_TRUE(e.input().gamepad()->WasPressedThisFrame(PadButton::South));
    EXPECT_TRUE(e.input().gamepad()->IsHeld(PadButton::South));
    e.Step(kFrame);
    EXPECT_FALSE(e.input().gamepad()->WasPressedThisFrame(PadButton::South));
    EXPECT_TRUE(e.input().gamepad()->IsHeld(PadButton::South));
    pad.Button(SDL_CONTROLLER_BUTTON_A, false);
    e.Step(kFrame);
    EXPECT_FALSE(e.input().gamepad()->IsHeld(PadButton::South));

    // Pressed and let go between two frames: still seen.
    pad.Button(SDL_CONTROLLER_BUTTON_START, true);
    // Lets SDL take in the press before the release changes the button back. Without it the two
    // could cancel out before the frame looks.
    SDL_JoystickUpdate();
    pad.Button(SDL_CONTROLLER_BUTTON_START, false);
    e.Step(kFrame);
    EXPECT_TRUE(e.input().gamepad()->WasPressedThisFrame(PadButton::Start));
    EXPECT_FALSE(e.input().gamepad()->IsHeld(PadButton::Start));

    // A second pad takes over when plugged in; using the first one brings it back.
    VirtualPad second("Virtual Pad B");
    ASSERT_TRUE(second.ok());
    e.Step(kFrame);
    EXPECT_EQ(e.input().connectedGamepads(), before + 2);
    EXPECT_EQ(pump.gamepads().currentName(), "Virtual Pad B");
    // The first pad's right trigger is still held at 1, so reading 0 shows that the state comes
    // from the second pad. Held axes alone do not win the first pad its place back; the new button
    // press below does.
    EXPECT_NEAR(e.input().gamepad()->rightTrigger, 0.0f, 1e-3);
    pad.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    e.Step(kFrame);
    EXPECT_EQ(pump.gamepads().currentName(), "Virtual Pad A");
    EXPECT_TRUE(e.input().gamepad()->WasPressedThisFrame(PadButton::DpadLeft));
    EXPECT_EQ(e.input().gamepad()->dpad(), engine::Vec2(-1, 0));

    // Unplugging: the other pad is current again, and with none left there is no gamepad.
    pad.Detach();
    e.Step(kFrame);
    EXPECT_EQ(e.input().connectedGamepads(), before + 1);
    EXPECT_EQ(pump.gamepads().currentName(), "Virtual Pad B");
    EXPECT_FALSE(e.input().gamepadLostThisFrame()) << "another pad took over";
    second.Detach();
    e.Step(kFrame);
    EXPECT_EQ(e.input().connectedGamepads(), before);
    // With a real controller attached another pad takes over, so losing the last one can be
    // checked only when there were none at the start.
    if (before == 0) {
        EXPECT_EQ(e.input().gamepad(), nullptr);
        EXPECT_TRUE(e.input().gamepadLostThisFrame()) << "the last pad went away";
        e.Step(kFrame);
        EXPECT_FALSE(e.input().gamepadLostThisFrame()) << "reported in one frame only";
    }
}

TEST(SdlStickDeadZone, RestsSmallPushesAndStretchesTheRest) {
    struct Case {
        engine::Vec2 raw, expected;
    };
    // The single-axis cases fit a line from 0 at 0.125 to 1 at 0.925: 0.525 gives 0.4 / 0.8 = 0.5,
    // and 0.95 is cut to 1. The diagonal has length 1.13 and is cut to 1 with its direction kept.
    const std::vector<Case> cases = {
        {{0.1f, 0}, {0, 0}},
        {{0.125f, 0}, {0, 0}},
        {{0.525f, 0}, {0.5f, 0}},
        {{0, -0.95f}, {0, -1}},
        {{0.8f, 0.8f}, {0.7071f, 0.7071f}},
    };
    for (const Case& c : cases) {
        const engine::Vec2 got = engine::StickDeadZone(c.raw);
        EXPECT_NEAR(got.x, c.expected.x, 1e-3) << c.raw.x << "," << c.raw.y;
        EXPECT_NEAR(got.y, c.expected.y, 1e-3) << c.raw.x << "," << c.raw.y;
    }
}

TEST_F(SdlInput, KeysByScancodeFunctionKeysAndRepeatsIgnored) {
    engine::Engine e(Options());
    engine::SdlEventPump pump(e.app());
    std::vector<engine::Key> fkeys;
    pump.onFunctionKey = [&](engine::Key k) { fkeys.push_back(k); };
    e.SetInputSource(&pump);

    PushKey(SDL_KEYDOWN, SDL_SCANCODE_W);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_0);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_F11);
    e.Step(kFrame);
    EXPECT_TRUE(e.input().GetKeyDown(Key::W));
    EXPECT_TRUE(e.input().GetKey(Key::Num0));
    // The callback gets F11 but neither W nor 0, which were pushed in the same frame.
    EXPECT_EQ(fkeys, std::vector<engine::Key>({Key::F11}));

    // The repeat must not count as a new press, yet the key has to stay held.
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_W, /*repeat=*/1);
    e.Step(kFrame);
    EXPECT_FALSE(e.input().GetKeyDown(Key::W));
    EXPECT_TRUE(e.input().GetKey(Key::W));

    PushKey(SDL_KEYUP, SDL_SCANCODE_W);
    e.Step(kFrame);
    EXPECT_TRUE(e.input().GetKeyUp(Key::W));
    EXPECT_FALSE(e.input().GetKey(Key::W));
}

TEST_F(SdlInput, BackKeyIsAcBackAndBackspaceOnlyWhenAndroidLike) {
    struct Case {
        engine::Platform platform;
        SDL_Scancode key;
        bool back;
    };
    const std::vector<Case> cases = {
        {engine::Platform::Desktop, SDL_SCANCODE_AC_BACK, true},
        {engine::Platform::Desktop, SDL_SCANCODE_BACKSPACE, false},
        {engine::Platform::AndroidLike, SDL_SCANCODE_AC_BACK, true},
        {engine::Platform::AndroidLike, SDL_SCANCODE_BACKSPACE, true},
        {engine::Platform::AndroidLike, SDL_SCANCODE_ESCAPE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetScancodeName(c.key));
        // No key-up is sent, so a new engine and pump for each case keep a held key from reaching
        // the next one.
        engine::Engine e(Options(c.platform));
        engine::SdlEventPump pump(e.app());
        e.SetInputSource(&pump);
        PushKey(SDL_KEYDOWN, c.key);
        e.Step(kFrame);
        EXPECT_EQ(e.input().backPressed(), c.back);
        // Backspace still arrives as an ordinary key on both platforms, even where it also means
        // back.
        if (c.key == SDL_SCANCODE_BACKSPACE) {
            EXPECT_TRUE(e.input().GetKeyDown(Key::Backspace));
        }
        e.Step(kFrame);
        EXPECT_FALSE(e.input().backPressed()) << "one frame only";
    }
}

TEST_F(SdlInput, MouseHasItsOriginAtTheBottomLeftAndTheWheelScrolls) {
    engine::Engine e(Options());
    engine::SdlEventPump pump(e.app());
    e.SetInputSource(&pump);
    // The height is needed to turn SDL's downward y around: 590 becomes 600 - 590 = 10.
    e.input().SetScreenSize({800, 600});

    SDL_Event m{};
    m.type = SDL_MOUSEMOTION;
    m.motion.x = 100;
    m.motion.y = 80;
    Push(m);
    SDL_Event b{};
    b.type = SDL_MOUSEBUTTONDOWN;
    b.button.button = SDL_BUTTON_RIGHT;
    b.button.x = 120;
    b.button.y = 590;
    Push(b);
    SDL_Event w{};
    w.type = SDL_MOUSEWHEEL;
    // Only the precise field is set and the whole-step field stays 0. The flipped direction turns
    // the 1 into -1.
    w.wheel.preciseY = 1;
    w.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    Push(w);
    e.Step(kFrame);
    EXPECT_TRUE(e.input().mousePresent());
    EXPECT_EQ(e.input().mousePosition(), engine::Vec3(120, 10, 0));
    EXPECT_TRUE(e.input().GetMouseButtonDown(engine::MouseButton::Right));
    EXPECT_EQ(e.input().mouseScrollDelta(), engine::Vec2(0, -1));
}

TEST_F(SdlInput, FingersBecomeTouchesInPixels) {
    engine::Engine e(Options(engine::Platform::AndroidLike));
    engine::SdlEventPump pump(e.app());
    e.SetInputSource(&pump);
    // SDL gives finger positions as fractions from the top left, so (0.25, 0.2) becomes x = 0.25 *
    // 1000 = 250 and y = (1 - 0.2) * 500 = 400.
    e.input().SetScreenSize({1000, 500});

    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.fingerId = 77;
    f.tfinger.x = 0.25f;
    f.tfinger.y = 0.2f;
    Push(f);
    e.Step(kFrame);
    EXPECT_FALSE(e.input().mousePresent()) << "a phone has no mouse until one is used";
    ASSERT_EQ(e.input().touchCount(), 1);
    // SDL's own finger number, 77 here, is replaced by a touch id that starts at 0.
    EXPECT_EQ(e.input().GetTouch(0).id, 0);
    EXPECT_EQ(e.input().GetTouch(0).phase, engine::Touch::Phase::Began);
    EXPECT_EQ(e.input().GetTouch(0).position, engine::Vec2(250, 400));

    f.type = SDL_FINGERMOTION;
    // The other fields keep their values, so this is the same finger moving sideways: (0.5 - 0.25)
    // * 1000 = 250 pixels in x and none in y.
    f.tfinger.x = 0.5f;
    Push(f);
    e.Step(kFrame);
    ASSERT_EQ(e.input().touchCount(), 1);
    EXPECT_EQ(e.input().GetTouch(0).phase, engine::Touch::Phase::Moved);
    EXPECT_EQ(e.input().GetTouch(0).deltaPosition, engine::Vec2(250, 0));

    f.type = SDL_FINGERUP;
    Push(f);
    e.Step(kFrame);
    // A lifted finger stays in the list for one frame, so that game code can see the Ended phase,
    // and is gone on the next step.
    ASSERT_EQ(e.input().touchCount(), 1);
    EXPECT_EQ(e.input().GetTouch(0).phase, engine::Touch::Phase::Ended);
    e.Step(kFrame);
    EXPECT_EQ(e.input().touchCount(), 0);
}

TEST_F(SdlInput, WindowEventsReachTheMainLoopCallbacks) {
    engine::Engine e(Options());
    engine::SdlEventPump pump(e.app());
    e.SetInputSource(&pump);
    std::vector<std::string> seen;
    pump.onQuit = [&] { seen.push_back("quit"); };
    pump.onResized = [&](int w, int h) {
        seen.push_back("resized " + std::to_string(w) + "x" + std::to_string(h));
    };
    pump.onFocusChanged = [&](bool focused) {
        seen.push_back(focused ? "focus" : "blur");
        // Pausing is done by this callback, so the paused checks below also prove that it was
        // called.
        e.SetApplicationPaused(!focused);
    };

    // Held before the focus is lost, so the test can see it being released without a key-up event.
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_UP);
    e.Step(kFrame);
    ASSERT_TRUE(e.input().GetKey(Key::Up));

    // The two data fields carry the new width and height for a size change and stay 0 for focus
    // events.
    auto window = [](Uint8 event, int a = 0, int b = 0) {
        SDL_Event w{};
        w.type = SDL_WINDOWEVENT;
        w.window.event = event;
        w.window.data1 = a;
        w.window.data2 = b;
        return w;
    };
    Push(window(SDL_WINDOWEVENT_SIZE_CHANGED, 1280, 720));
    Push(window(SDL_WINDOWEVENT_FOCUS_LOST));
    Push(window(SDL_WINDOWEVENT_FOCUS_LOST));  // reported once
    e.Step(kFrame);
    // The resize callback only records text, so the input's screen size must have been updated
    // without its help.
    EXPECT_EQ(e.input().screenSize(), engine::Vec2(1280, 720));
    EXPECT_TRUE(e.applicationPaused());
    EXPECT_FALSE(e.input().GetKey(Key::Up)) << "keys let go while away never send their key-up";
    EXPECT_TRUE(e.input().GetKeyUp(Key::Up));

    Push(window(SDL_WINDOWEVENT_FOCUS_GAINED));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    // The engine is paused at this point, so Step has to go on reading events while paused or the
    // focus gain would never arrive.
    e.Step(kFrame);
    EXPECT_FALSE(e.applicationPaused());
    // Callbacks run in the order the events were pushed, and the doubled focus loss gives a single
    // blur.
    EXPECT_EQ(seen, std::vector<std::string>({"resized 1280x720", "blur", "focus", "quit"}));
}

}  // namespace
