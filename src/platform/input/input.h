#pragma once

#include <array>
#include <bitset>
#include <optional>
#include <vector>

#include "platform/engine/math.h"

namespace engine {

// Keys the game and the engine use, independent of any window library.
enum class Key : int {
    None = 0,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Up,
    Down,
    Left,
    Right,
    Space,
    Enter,
    Escape,
    Backspace,
    Tab,
    LeftShift,
    RightShift,
    LeftCtrl,
    RightCtrl,
    PageUp,
    PageDown,
    Plus,
    Minus,
    KeypadPlus,
    KeypadMinus,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

enum class PadButton : int {
    South,  // A / cross
    East,   // B / circle
    West,   // X / square
    North,  // Y / triangle
    Start,
    Select,
    LeftShoulder,
    RightShoulder,
    LeftStickPress,
    RightStickPress,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};

struct GamepadState {
    Vec2 leftStick;  // x right, y up, each -1..1
    Vec2 rightStick;
    float leftTrigger = 0;   // 0..1
    float rightTrigger = 0;  // 0..1
    std::bitset<static_cast<size_t>(PadButton::Count)> held;
    std::bitset<static_cast<size_t>(PadButton::Count)> pressedThisFrame;

    bool IsHeld(PadButton b) const { return held.test(static_cast<size_t>(b)); }
    bool WasPressedThisFrame(PadButton b) const {
        return pressedThisFrame.test(static_cast<size_t>(b));
    }
    Vec2 dpad() const {
        return {
            (IsHeld(PadButton::DpadRight) ? 1.f : 0.f) - (IsHeld(PadButton::DpadLeft) ? 1.f : 0.f),
            (IsHeld(PadButton::DpadUp) ? 1.f : 0.f) - (IsHeld(PadButton::DpadDown) ? 1.f : 0.f)};
    }
};

struct Touch {
    int id = 0;
    Vec2 position;  // pixels, origin bottom-left
    Vec2 deltaPosition;
    enum class Phase { Began, Moved, Stationary, Ended } phase = Phase::Began;
};

enum class MouseButton : int { Left, Right, Middle, Count };

// The input of the current frame. Sources (the window library, a script) write it before the
// frame's updates run; game code only reads it.
class Input {
public:
    // Keyboard.
    bool GetKey(Key k) const { return keysHeld_.test(Index(k)); }
    bool GetKeyDown(Key k) const { return keysDown_.test(Index(k)); }
    bool GetKeyUp(Key k) const { return keysUp_.test(Index(k)); }
    bool anyKey() const { return keysHeld_.any() || mouseHeld_.any(); }
    bool anyKeyDown() const { return keysDown_.any() || mouseDown_.any(); }
    // A keyboard key (not a mouse button) went down in this frame.
    bool anyKeyboardKeyDown() const { return keysDown_.any(); }
    bool keyboardPresent() const { return keyboardPresent_; }

    // Mouse, in pixels with the origin at the bottom-left of the screen.
    bool mousePresent() const { return mousePresent_; }
    Vec3 mousePosition() const { return {mousePos_.x, mousePos_.y, 0}; }
    Vec2 mouseScrollDelta() const { return scroll_; }
    bool GetMouseButton(MouseButton b) const { return mouseHeld_.test(static_cast<size_t>(b)); }
    bool GetMouseButtonDown(MouseButton b) const { return mouseDown_.test(static_cast<size_t>(b)); }
    bool GetMouseButtonUp(MouseButton b) const { return mouseUp_.test(static_cast<size_t>(b)); }

    // Touches.
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int i) const { return touches_[static_cast<size_t>(i)]; }
    const std::vector<Touch>& touches() const { return touches_; }

    // The Android back key (Escape on the desktop is a separate key).
    bool backPressed() const { return backDown_; }

    // The current gamepad, or none.
    const GamepadState* gamepad() const { return gamepad_ ? &*gamepad_ : nullptr; }
    int connectedGamepads() const { return gamepadCount_; }
    // The gamepad that was current last frame went away in this frame (unplugged, battery out).
    bool gamepadLostThisFrame() const { return padLost_; }

    // Screen size in pixels, kept here for code that converts pointer positions.
    Vec2 screenSize() const { return screen_; }

    // --- Writing side, for input sources. ---
    // Starts a frame: clears the went-down and went-up sets and the scroll delta.
    void BeginFrame();
    void SetKey(Key k, bool held);
    void SetMouseButton(MouseButton b, bool held);
    void SetMousePosition(Vec2 p) { mousePos_ = p; }
    void AddScroll(Vec2 d) { scroll_ += d; }
    void SetMousePresent(bool present) { mousePresent_ = present; }
    void SetKeyboardPresent(bool present) { keyboardPresent_ = present; }
    void SetTouches(std::vector<Touch> touches) { touches_ = std::move(touches); }
    void PressBack() { backDown_ = true; }
    // Replaces the gamepad state; went-down flags are worked out against the last frame.
    void SetGamepad(std::optional<GamepadState> pad, int connected = -1);
    void SetScreenSize(Vec2 size) { screen_ = size; }
    void ReleaseAll();

private:
    static size_t Index(Key k) { return static_cast<size_t>(k); }
    std::bitset<static_cast<size_t>(Key::Count)> keysHeld_, keysDown_, keysUp_;
    std::bitset<static_cast<size_t>(MouseButton::Count)> mouseHeld_, mouseDown_, mouseUp_;
    Vec2 mousePos_;
    Vec2 scroll_;
    bool mousePresent_ = false;
    bool keyboardPresent_ = true;
    std::vector<Touch> touches_;
    bool backDown_ = false;
    std::optional<GamepadState> gamepad_;
    std::bitset<static_cast<size_t>(PadButton::Count)> lastPadHeld_;
    int gamepadCount_ = 0;
    bool padLost_ = false;
    Vec2 screen_{1920, 1080};
};

// Something that fills the input of each frame.
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual void Poll(Input& input, unsigned long long frame) = 0;
};

}  // namespace engine
