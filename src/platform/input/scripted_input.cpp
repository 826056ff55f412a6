/*
 * Queues input changes as closures and applies them to an Input once per poll, with a tracker that
 * turns touch reports into per-frame phases. A change goes either on a timeline sorted by frame or
 * on an immediate list, and Poll runs the due timeline entries before the immediate ones. Key and
 * mouse closures write straight to Input, while gamepad and touch closures edit state kept between
 * polls, which Poll hands over at the end. Touch phases advance once per poll because reading them
 * also moves them on.
 */
#include "platform/input/scripted_input.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/log.h"

namespace engine {

// --- TouchTracker ---

TouchTracker::Tracked* TouchTracker::FindLive(int id) {
    // A lifted touch stays in the list until Frame has reported it, so one id can appear twice.
    // Skipping lifted entries sends later reports to the newer finger.
    for (Tracked& t : touches_)
        if (t.id == id && !t.ended && !t.endQueued) return &t;
    return nullptr;
}

void TouchTracker::Began(int id, Vec2 position) {
    if (Tracked* t = FindLive(id)) {
        // A begin for a finger we think is still down means we missed its end; treat the old
        // one as lifted so the game sees a fresh touch.
        if (t->began)
            t->endQueued = true;
        else
            t->ended = true;
    }
    // The new entry starts with began set and sits behind the lifted one. If id 5 begins in frame
    // 1 and again in frame 2, frame 2 lists id 5 twice: Ended, then Began.
    Tracked fresh;
    fresh.id = id;
    fresh.position = position;
    fresh.frameStart = position;
    touches_.push_back(fresh);
}

void TouchTracker::Moved(int id, Vec2 position) {
    Tracked* t = FindLive(id);
    if (!t) {
        // A move without a begin (the finger was down before the window had focus).
        Began(id, position);
        return;
    }
    // A repeated report of the same position must not turn a Stationary touch into Moved.
    if (t->position == position) return;
    t->position = position;
    // Movement in the first frame only changes where the touch is reported to begin. Frame then
    // copies position to frameStart, so that movement never shows up as a delta.
    if (!t->began) t->moved = true;
}

// Ignores an id with no live touch, so a second end for the same finger does nothing. A final
// position given here counts towards the delta of the Ended frame, unless the touch also began in
// this frame.
void TouchTracker::Ended(int id, std::optional<Vec2> position) {
    Tracked* t = FindLive(id);
    if (!t) return;
    if (position) t->position = *position;
    if (t->began)
        t->endQueued = true;
    else
        t->ended = true;
}

std::vector<Touch> TouchTracker::Frame() {
    std::vector<Touch> out;
    out.reserve(touches_.size());
    for (const Tracked& t : touches_) {
        Touch touch;
        touch.id = t.id;
        touch.position = t.position;
        if (t.began) {
            touch.phase = Touch::Phase::Began;
        } else {
            touch.deltaPosition = t.position - t.frameStart;
            if (t.ended)
                touch.phase = Touch::Phase::Ended;
            else if (t.moved)
                touch.phase = Touch::Phase::Moved;
            else
                touch.phase = Touch::Phase::Stationary;
        }
        out.push_back(touch);
    }
    // Erasing must come before queued lifts are promoted, or a tap would vanish without its Ended.
    // A touch that begins and ends in frame 10 reads Began there, is promoted below, reads Ended
    // in frame 11 and is erased then.
    std::erase_if(touches_, [](const Tracked& t) { return t.ended; });
    for (Tracked& t : touches_) {
        if (t.endQueued) {
            t.ended = true;
            t.endQueued = false;
        }
        t.began = false;
        t.moved = false;
        // The next frame's delta is measured from the position just reported.
        t.frameStart = t.position;
    }
    return out;
}

// --- ScriptedInput ---

namespace {

// Limits each axis on its own, so (1, 1) passes unchanged although it is longer than 1. A NaN or
// infinity on either axis zeroes both. Callers clamp while building the closure, so the warning
// appears at scheduling, not at playback.
Vec2 ClampStick(Vec2 v) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) {
        LogWarning("ScriptedInput: stick value is not a number; using (0, 0)");
        return {};
    }
    return {Clamp(v.x, -1, 1), Clamp(v.y, -1, 1)};
}

// Infinity gives 0, not a full pull, because the finite check comes before the clamp.
float ClampTrigger(float v) {
    if (!std::isfinite(v)) {
        LogWarning("ScriptedInput: trigger value is not a number; using 0");
        return 0;
    }
    return Clamp01(v);
}

// Keeps a release at least one frame after its press. A negative count would also wrap when the
// callers cast it to the unsigned Frame.
int CheckedFrames(int frames) {
    if (frames < 1) {
        LogWarning("ScriptedInput: hold of " + std::to_string(frames) +
                   " frames; holding for 1 frame instead");
        return 1;
    }
    return frames;
}

}  // namespace

void ScriptedInput::Schedule(Frame frame, Action action) {
    Timed timed{frame, order_++, std::move(action)};
    // Insert after everything due at or before this frame, keeping the already-applied prefix
    // untouched (a late action lands among the pending ones and applies at the next poll).
    auto first = actions_.begin() + static_cast<std::ptrdiff_t>(next_);
    // upper_bound places a new action after those with an equal frame, which keeps the order of
    // adding. With frames 5, 5, 9 pending, another 5 goes third.
    auto at = std::upper_bound(first, actions_.end(), timed.frame,
                               [](Frame f, const Timed& t) { return f < t.frame; });
    actions_.insert(at, std::move(timed));
}

// These run after the timeline in the same poll, so for the same control an immediate setter has
// the last word.
void ScriptedInput::Now(Action action) {
    immediate_.push_back(std::move(action));
}

GamepadState& ScriptedInput::Pad(State& s) {
    // Using a gamepad control implies the gamepad is connected.
    if (!s.pad) s.pad.emplace();
    return *s.pad;
}

// Records a press only when the button goes from up to down, so pressing a held button again does
// not count. Releasing leaves padPressed alone, which lets Poll report a press that was already
// undone. Even a release connects the gamepad, through Pad.
void ScriptedInput::SetPadButton(State& s, PadButton button, bool held) {
    GamepadState& pad = Pad(s);
    const auto i = static_cast<size_t>(button);
    if (held && !pad.held.test(i)) s.padPressed.set(i);
    pad.held.set(i, held);
}

// Sorting puts the latest frame at the back. Applied actions count too until Poll drops them.
ScriptedInput::Frame ScriptedInput::lastScheduledFrame() const {
    return actions_.empty() ? 0 : actions_.back().frame;
}

void ScriptedInput::PressKey(Key key, Frame frame) {
    Schedule(frame, [key](State&, Input& in) { in.SetKey(key, true); });
}

void ScriptedInput::ReleaseKey(Key key, Frame frame) {
    Schedule(frame, [key](State&, Input& in) { in.SetKey(key, false); });
}

// A hold of 3 frames from frame 10 presses at 10 and releases at 13, so polls 10, 11 and 12 see
// the key down.
void ScriptedInput::HoldKey(Key key, Frame frame, int frames) {
    PressKey(key, frame);
    ReleaseKey(key, frame + static_cast<Frame>(CheckedFrames(frames)));
}

// Disconnecting discards sticks, triggers and held buttons; a later connect starts from a default
// GamepadState.
void ScriptedInput::SetGamepadPresent(bool present, Frame frame) {
    Schedule(frame, [present](State& s, Input&) {
        if (present)
            Pad(s);
        else
            s.pad.reset();
    });
}

void ScriptedInput::SetLeftStick(Vec2 value, Frame frame) {
    Schedule(frame, [v = ClampStick(value)](State& s, Input&) { Pad(s).leftStick = v; });
}

void ScriptedInput::SetRightStick(Vec2 value, Frame frame) {
    Schedule(frame, [v = ClampStick(value)](State& s, Input&) { Pad(s).rightStick = v; });
}

void ScriptedInput::SetTriggers(float left, float right, Frame frame) {
    Schedule(frame, [l = ClampTrigger(left), r = ClampTrigger(right)](State& s, Input&) {
        Pad(s).leftTrigger = l;
        Pad(s).rightTrigger = r;
    });
}

void ScriptedInput::PressPadButton(PadButton button, Frame frame) {
    Schedule(frame, [button](State& s, Input&) { SetPadButton(s, button, true); });
}

void ScriptedInput::ReleasePadButton(PadButton button, Frame frame) {
    Schedule(frame, [button](State& s, Input&) { SetPadButton(s, button, false); });
}

void ScriptedInput::HoldPadButton(PadButton button, Frame frame, int frames) {
    PressPadButton(button, frame);
    ReleasePadButton(button, frame + static_cast<Frame>(CheckedFrames(frames)));
}

void ScriptedInput::MoveMouse(Vec2 position, Frame frame) {
    Schedule(frame, [position](State&, Input& in) {
        in.SetMousePresent(true);
        in.SetMousePosition(position);
    });
}

void ScriptedInput::PressMouse(MouseButton button, Frame frame) {
    Schedule(frame, [button](State&, Input& in) {
        in.SetMousePresent(true);
        in.SetMouseButton(button, true);
    });
}

void ScriptedInput::ReleaseMouse(MouseButton button, Frame frame) {
    Schedule(frame, [button](State&, Input& in) { in.SetMouseButton(button, false); });
}

// The move is added before the press so that, on their shared frame, the button goes down at the
// new position.
void ScriptedInput::ClickMouse(MouseButton button, Vec2 position, Frame frame) {
    MoveMouse(position, frame);
    PressMouse(button, frame);
    ReleaseMouse(button, frame + 1);
}

void ScriptedInput::Scroll(Vec2 delta, Frame frame) {
    Schedule(frame, [delta](State&, Input& in) { in.AddScroll(delta); });
}

void ScriptedInput::TouchBegan(int id, Vec2 position, Frame frame) {
    Schedule(frame, [id, position](State& s, Input&) { s.touches.Began(id, position); });
}

void ScriptedInput::TouchMoved(int id, Vec2 position, Frame frame) {
    Schedule(frame, [id, position](State& s, Input&) { s.touches.Moved(id, position); });
}

// With no position passed on, the touch ends where it was last reported.
void ScriptedInput::TouchEnded(int id, Frame frame) {
    Schedule(frame, [id](State& s, Input&) { s.touches.Ended(id); });
}

void ScriptedInput::PressBack(Frame frame) {
    Schedule(frame, [](State&, Input& in) { in.PressBack(); });
}

void ScriptedInput::SetKeyNow(Key key, bool held) {
    Now([key, held](State&, Input& in) { in.SetKey(key, held); });
}

void ScriptedInput::SetGamepadPresentNow(bool present) {
    Now([present](State& s, Input&) {
        if (present)
            Pad(s);
        else
            s.pad.reset();
    });
}

void ScriptedInput::SetLeftStickNow(Vec2 value) {
    Now([v = ClampStick(value)](State& s, Input&) { Pad(s).leftStick = v; });
}

void ScriptedInput::SetRightStickNow(Vec2 value) {
    Now([v = ClampStick(value)](State& s, Input&) { Pad(s).rightStick = v; });
}

void ScriptedInput::SetTriggersNow(float left, float right) {
    Now([l = ClampTrigger(left), r = ClampTrigger(right)](State& s, Input&) {
        Pad(s).leftTrigger = l;
        Pad(s).rightTrigger = r;
    });
}

void ScriptedInput::SetPadButtonNow(PadButton button, bool held) {
    Now([button, held](State& s, Input&) { SetPadButton(s, button, held); });
}

void ScriptedInput::SetMouseNow(Vec2 position) {
    Now([position](State&, Input& in) {
        in.SetMousePresent(true);
        in.SetMousePosition(position);
    });
}

void ScriptedInput::SetMouseButtonNow(MouseButton button, bool held) {
    Now([button, held](State&, Input& in) {
        in.SetMousePresent(true);
        in.SetMouseButton(button, held);
    });
}

void ScriptedInput::PressBackNow() {
    Now([](State&, Input& in) { in.PressBack(); });
}

// An empty function is dropped here because calling it during Poll would throw. The action cannot
// reach the stored gamepad or touches, and Poll sets both on Input after it has run.
void ScriptedInput::At(Frame frame, std::function<void(Input&)> action) {
    if (!action) return;
    Schedule(frame, [action = std::move(action)](State&, Input& in) { action(in); });
}

void ScriptedInput::Poll(Input& input, unsigned long long frame) {
    state_.padPressed.reset();
    // Run in index order: an action may schedule more actions.
    while (next_ < actions_.size() && actions_[next_].frame <= frame) {
        // The action is moved out and next_ advanced before the call, since scheduling from inside
        // it may reallocate actions_. Anything it adds for this frame or earlier lands at next_ or
        // later and still runs in this loop.
        Action action = std::move(actions_[next_].action);
        ++next_;
        action(state_, input);
    }
    std::vector<Action> now;
    // Swapping first means that a Now call made by one of these actions waits for the next poll
    // and does not grow the list being walked.
    now.swap(immediate_);
    for (Action& action : now) action(state_, input);

    // Drop the applied prefix now and then so a long demo does not keep every action.
    if (next_ > 1024) {
        // Pending actions shift to the front, so next_ must restart at 0: with 1025 applied and 3
        // pending, the pending ones end up at indices 0 to 2.
        actions_.erase(actions_.begin(), actions_.begin() + static_cast<std::ptrdiff_t>(next_));
        next_ = 0;
    }

    if (state_.pad) {
        GamepadState pad = *state_.pad;
        // Catches a press and release inside one poll, which the held set alone would miss.
        pad.pressedThisFrame = state_.padPressed;
        input.SetGamepad(pad, 1);
    } else {
        input.SetGamepad(std::nullopt, 0);
    }
    // Needed even when no touch action ran, because Frame is what turns Began into Stationary and
    // removes ended touches.
    input.SetTouches(state_.touches.Frame());
}

}  // namespace engine
