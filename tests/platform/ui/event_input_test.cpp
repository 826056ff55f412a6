#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/input/input.h"
#include "ui_test_util.h"

namespace engine {
namespace {

// Widgets driven through real frames of the engine, with the input written each frame by a
// scripted input source the way the window library writes it.
struct Frames : uitest::UiScene {
    uitest::FrameWriter source;
    std::vector<Button*> column;  // "C0" at the top, 100 apart; C<i> spans y 950-100i to +50
    std::vector<int> clicks;

    Frames() {
        engine.SetInputSource(&source);
        for (int i = 0; i < 8; ++i) {
            Button& b = MakeButton("C" + std::to_string(i), {900, 950.0f - 100 * i});
            b.onClick.AddListener([this, i] { clicks.push_back(i); });
            column.push_back(&b);
        }
    }
    static Vec2 Over(int i) { return {950, 975.0f - 100 * i}; }
    void Frame(std::function<void(Input&)> write = nullptr) {
        source.next = std::move(write);
        engine.Step(1.0f / 60);
    }
    void Idle(int n) {
        for (int k = 0; k < n; ++k) Frame();
    }
    std::string Selected() const {
        GameObject* o = events.currentSelectedGameObject();
        return o ? o->name : "";
    }
};

Touch MakeTouch(int id, Vec2 at, Touch::Phase phase) {
    Touch t;
    t.id = id;
    t.position = at;
    t.phase = phase;
    return t;
}

TEST(UiEventInput, HeldDirectionRepeatsAfterADelay) {
    Frames f;
    f.column[0]->Select();
    f.Frame([](Input& in) { in.SetKey(Key::Down, true); });  // frame 1
    EXPECT_EQ(f.Selected(), "C1");
    f.Idle(29);  // frames 2 to 30
    EXPECT_EQ(f.Selected(), "C1");
    f.Frame();  // frame 31: half a second after the first move
    EXPECT_EQ(f.Selected(), "C2");
    f.Idle(5);
    EXPECT_EQ(f.Selected(), "C2");
    f.Frame();  // frame 37: a tenth of a second later
    EXPECT_EQ(f.Selected(), "C3");

    // Releasing and pressing again moves at once; S does what the arrow does.
    f.Frame([](Input& in) { in.SetKey(Key::Down, false); });
    f.Frame([](Input& in) { in.SetKey(Key::S, true); });
    EXPECT_EQ(f.Selected(), "C4");
    f.Frame([](Input& in) { in.SetKey(Key::S, false); });

    // A paused game (time scale 0) still repeats: the delay runs on real time.
    f.engine.mutableTime().timeScale = 0;
    f.Frame([](Input& in) { in.SetKey(Key::Up, true); });
    EXPECT_EQ(f.Selected(), "C3");
    f.Idle(30);
    EXPECT_EQ(f.Selected(), "C2");
    f.Frame([](Input& in) { in.SetKey(Key::Up, false); });
    EXPECT_TRUE(f.clicks.empty());

    // A tap that goes down and up within one slow frame still moves, once a tap.
    f.engine.mutableTime().timeScale = 1;
    for (const char* after : {"C3", "C4"}) {
        f.Frame([](Input& in) {
            in.SetKey(Key::Down, true);
            in.SetKey(Key::Down, false);
        });
        EXPECT_EQ(f.Selected(), after);
        f.Idle(2);
    }
}

TEST(UiEventInput, KeyboardAndGamepadSubmitOncePerPress) {
    Frames f;
    f.column[2]->Select();
    f.Frame([](Input& in) { in.SetKey(Key::Enter, true); });
    f.Idle(10);  // held: no repeat
    f.Frame([](Input& in) { in.SetKey(Key::Enter, false); });
    EXPECT_EQ(f.clicks, (std::vector<int>{2}));

    GamepadState pad;
    pad.held.set(static_cast<size_t>(PadButton::DpadDown));
    f.Frame([&](Input& in) { in.SetGamepad(pad); });
    EXPECT_EQ(f.Selected(), "C3");
    pad.held.reset();
    pad.held.set(static_cast<size_t>(PadButton::South));
    f.Frame([&](Input& in) { in.SetGamepad(pad); });
    f.Frame([&](Input& in) { in.SetGamepad(pad); });
    EXPECT_EQ(f.clicks, (std::vector<int>{2, 3}));

    // A stick pushed only a little stays inside the dead zone.
    pad.held.reset();
    pad.leftStick = {0, -0.4f};
    f.Frame([&](Input& in) { in.SetGamepad(pad); });
    EXPECT_EQ(f.Selected(), "C3");
    pad.leftStick = {0.1f, -0.9f};
    f.Frame([&](Input& in) { in.SetGamepad(pad); });
    EXPECT_EQ(f.Selected(), "C4");
}

TEST(UiEventInput, MouseClickHighlightAndDragOff) {
    Frames f;
    f.Frame([](Input& in) {
        in.SetMousePresent(true);
        in.SetMousePosition(Frames::Over(1));
    });
    EXPECT_EQ(f.column[1]->currentSelectionState(), SelectionState::Highlighted);
    f.Frame([](Input& in) { in.SetMouseButton(MouseButton::Left, true); });
    EXPECT_EQ(f.column[1]->currentSelectionState(), SelectionState::Pressed);
    f.Frame([](Input& in) { in.SetMouseButton(MouseButton::Left, false); });
    EXPECT_EQ(f.clicks, (std::vector<int>{1}));
    EXPECT_EQ(f.Selected(), "") << "a finished click leaves no keyboard focus";

    // Pressed on C1, released over C2: no click anywhere; the highlight follows the mouse.
    f.Frame([](Input& in) { in.SetMouseButton(MouseButton::Left, true); });
    f.Frame([](Input& in) { in.SetMousePosition(Frames::Over(2)); });
    EXPECT_EQ(f.column[2]->currentSelectionState(), SelectionState::Highlighted);
    f.Frame([](Input& in) { in.SetMouseButton(MouseButton::Left, false); });
    EXPECT_EQ(f.clicks, (std::vector<int>{1}));

    // A click shorter than a frame still counts.
    f.Frame([](Input& in) {
        in.SetMouseButton(MouseButton::Left, true);
        in.SetMouseButton(MouseButton::Left, false);
    });
    EXPECT_EQ(f.clicks, (std::vector<int>{1, 2}));
    EXPECT_TRUE(f.events.IsPointerOverGameObject());
}

TEST(UiEventInput, TouchTapClicksOnceEvenWithMouseEchoes) {
    Frames f;
    const Vec2 at = Frames::Over(3);
    // The touch screen also reports the finger as the mouse, in the same frames.
    f.Frame([&](Input& in) {
        in.SetMousePresent(true);
        in.SetTouches({MakeTouch(5, at, Touch::Phase::Began)});
        in.SetMousePosition(at);
        in.SetMouseButton(MouseButton::Left, true);
    });
    EXPECT_TRUE(f.column[3]->IsPressed());
    f.Frame([&](Input& in) {
        in.SetTouches({MakeTouch(5, at, Touch::Phase::Ended)});
        in.SetMouseButton(MouseButton::Left, false);
    });
    f.Frame([&](Input& in) { in.SetTouches({}); });
    f.Idle(3);
    EXPECT_EQ(f.clicks, (std::vector<int>{3}));

    // A tap that begins and ends within one frame arrives already ended.
    f.Frame(
        [&](Input& in) { in.SetTouches({MakeTouch(6, Frames::Over(4), Touch::Phase::Ended)}); });
    EXPECT_EQ(f.clicks, (std::vector<int>{3, 4}));

    // A touch the screen loses without ending it does not click.
    f.Frame(
        [&](Input& in) { in.SetTouches({MakeTouch(7, Frames::Over(5), Touch::Phase::Began)}); });
    f.Frame([&](Input& in) { in.SetTouches({}); });
    EXPECT_FALSE(f.column[5]->IsPressed());
    f.Idle(2);
    EXPECT_EQ(f.clicks, (std::vector<int>{3, 4}));
}

}  // namespace
}  // namespace engine
