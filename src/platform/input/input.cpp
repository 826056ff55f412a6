/*
 * Turns reports of held keys and buttons into edges that last one frame. BeginFrame has to run
 * before a source writes, since it clears the edges while the held state carries over. The setters
 * compare a report with that held state, so repeating "held" raises no second press.
 */
#include "platform/input/input.h"

namespace engine {

void Input::BeginFrame() {
    keysDown_.reset();
    keysUp_.reset();
    mouseDown_.reset();
    mouseUp_.reset();
    scroll_ = {};
    backDown_ = false;
    padLost_ = false;
    if (gamepad_) gamepad_->pressedThisFrame.reset();
}

void Input::SetKey(Key k, bool held) {
    size_t i = Index(k);
    if (held && !keysHeld_.test(i)) keysDown_.set(i);
    if (!held && keysHeld_.test(i)) keysUp_.set(i);
    keysHeld_.set(i, held);
}

void Input::SetMouseButton(MouseButton b, bool held) {
    size_t i = static_cast<size_t>(b);
    if (held && !mouseHeld_.test(i)) mouseDown_.set(i);
    if (!held && mouseHeld_.test(i)) mouseUp_.set(i);
    mouseHeld_.set(i, held);
}

void Input::SetGamepad(std::optional<GamepadState> pad, int connected) {
    if (pad) {
        // A button counts as pressed this frame when it was up last frame, or when the source
        // saw a press and release within one frame.
        pad->pressedThisFrame |= pad->held & ~lastPadHeld_;
        lastPadHeld_ = pad->held;
    } else {
        // With the history cleared, a button already held when a pad returns counts as pressed.
        lastPadHeld_.reset();
        if (gamepad_) padLost_ = true;
    }
    gamepad_ = std::move(pad);
    // A negative count means the source gave none, so it becomes 1 or 0 from the pad's presence.
    gamepadCount_ = connected >= 0 ? connected : (gamepad_ ? 1 : 0);
}

// Goes through the setters so that held keys and buttons also raise their up edges. Gamepad state
// is left as it is.
void Input::ReleaseAll() {
    for (size_t i = 0; i < keysHeld_.size(); ++i)
        if (keysHeld_.test(i)) SetKey(static_cast<Key>(i), false);
    for (size_t i = 0; i < mouseHeld_.size(); ++i)
        if (mouseHeld_.test(i)) SetMouseButton(static_cast<MouseButton>(i), false);
    touches_.clear();
}

}  // namespace engine
