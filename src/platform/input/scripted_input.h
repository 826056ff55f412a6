#pragma once

#include <bitset>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/input/input.h"

namespace engine {

// Turns touch began/moved/ended reports into the per-frame touch list: a touch reads Began on
// its first frame, Moved on frames it moved, Stationary otherwise, Ended on the frame it lifted,
// and is gone the frame after. A touch that begins and ends within one frame still shows Began
// in that frame and Ended in the next, so a quick tap is never lost.
class TouchTracker {
public:
    void Began(int id, Vec2 position);
    void Moved(int id, Vec2 position);
    void Ended(int id, std::optional<Vec2> position = std::nullopt);
    void Clear() { touches_.clear(); }
    // Produces this frame's touches and advances the phases for the next frame.
    std::vector<Touch> Frame();
    bool empty() const { return touches_.empty(); }

private:
    struct Tracked {
        int id = 0;
        Vec2 position;
        Vec2 frameStart;  // position reported in the last frame
        bool began = true;
        bool moved = false;
        bool ended = false;
        bool endQueued = false;  // lifted in the frame it began; reads Ended next frame
    };
    Tracked* FindLive(int id);
    std::vector<Tracked> touches_;
};

// An input source that plays back a timeline of per-frame actions, for tests and the demo.
// Frame numbers are the engine's frame counter (the first Step is frame 1). Actions scheduled
// for the same frame apply in the order they were added; actions for frames already past apply
// at the next poll. The "Now" setters apply at the next poll.
class ScriptedInput : public InputSource {
public:
    using Frame = unsigned long long;

    // --- Keyboard ---
    void PressKey(Key key, Frame frame);
    void ReleaseKey(Key key, Frame frame);
    // Held from `frame` for `frames` frames: down at `frame`, up at `frame + frames`.
    void HoldKey(Key key, Frame frame, int frames);
    void TapKey(Key key, Frame frame) { HoldKey(key, frame, 1); }

    // --- Gamepad ---
    void SetGamepadPresent(bool present, Frame frame);
    void SetLeftStick(Vec2 value, Frame frame);
    void SetRightStick(Vec2 value, Frame frame);
    void SetTriggers(float left, float right, Frame frame);
    void PressPadButton(PadButton button, Frame frame);
    void ReleasePadButton(PadButton button, Frame frame);
    void HoldPadButton(PadButton button, Frame frame, int frames);
    // Down for exactly one frame: held and went-down at `frame`, released at `frame + 1`.
    void TapPadButton(PadButton button, Frame frame) { HoldPadButton(button, frame, 1); }

    // --- Mouse (pixels, origin bottom-left) ---
    void MoveMouse(Vec2 position, Frame frame);
    void PressMouse(MouseButton button, Frame frame);
    void ReleaseMouse(MouseButton button, Frame frame);
    // Moves to `position` and holds the button for one frame.
    void ClickMouse(MouseButton button, Vec2 position, Frame frame);
    void Scroll(Vec2 delta, Frame frame);

    // --- Touches (pixels, origin bottom-left) ---
    void TouchBegan(int id, Vec2 position, Frame frame);
    void TouchMoved(int id, Vec2 position, Frame frame);
    void TouchEnded(int id, Frame frame);

    // --- The Android back key ---
    void PressBack(Frame frame);

    // --- Immediate setters, applied at the next poll ---
    void SetKeyNow(Key key, bool held);
    void SetGamepadPresentNow(bool present);
    void SetLeftStickNow(Vec2 value);
    void SetRightStickNow(Vec2 value);
    void SetTriggersNow(float left, float right);
    void SetPadButtonNow(PadButton button, bool held);
    void SetMouseNow(Vec2 position);
    void SetMouseButtonNow(MouseButton button, bool held);
    void PressBackNow();

    // Arbitrary action at a frame, for anything the helpers above do not cover.
    void At(Frame frame, std::function<void(Input&)> action);

    // Nothing left on the timeline.
    bool finished() const { return next_ >= actions_.size(); }
    Frame lastScheduledFrame() const;

    void Poll(Input& input, unsigned long long frame) override;

private:
    // What persists between polls beyond what Input itself keeps (held keys and buttons, the
    // mouse position): the gamepad and the touches, which Input takes whole each frame.
    struct State {
        std::optional<GamepadState> pad;
        std::bitset<static_cast<size_t>(PadButton::Count)> padPressed;  // went down this poll
        TouchTracker touches;
    };
    using Action = std::function<void(State&, Input&)>;
    void Schedule(Frame frame, Action action);
    void Now(Action action);
    static GamepadState& Pad(State& s);
    static void SetPadButton(State& s, PadButton button, bool held);

    struct Timed {
        Frame frame;
        uint64_t order;
        Action action;
    };
    std::vector<Timed> actions_;  // kept sorted by (frame, order)
    size_t next_ = 0;
    uint64_t order_ = 0;
    std::vector<Action> immediate_;
    State state_;
};

}  // namespace engine
