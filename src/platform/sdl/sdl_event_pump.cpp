/*
 * Turns SDL's event queue into the engine's per-frame input state. Each poll measures the window,
 * drains the queue through one dispatcher, and then hands over the frame's touches and current
 * gamepad as a whole, while keys, mouse and wheel go to Input as their events come. Positions are
 * converted from SDL's top-left origin to pixels counted from the bottom-left. Focus changes from
 * several kinds of event meet in one place, which also drops held input, and the optional
 * callbacks run in the middle of the drain.
 */
#include "platform/sdl/sdl_event_pump.h"

#include <algorithm>
#include <string>

#include "platform/engine/log.h"
#include "platform/sdl/sdl_key_map.h"

namespace engine {

// Falls back to events alone when the controller parts fail to start, so keys and mouse still
// work. subsystems_ records just what was started, and stays 0 if both attempts fail.
SdlEventPump::SdlEventPump(const Application& app) : app_(app) {
    const Uint32 wanted = SDL_INIT_EVENTS | SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER;
    if (SDL_InitSubSystem(wanted) == 0) {
        subsystems_ = wanted;
        gamepads_.OpenAll();
    } else {
        LogWarning(std::string("Gamepads are unavailable: ") + SDL_GetError());
        if (SDL_InitSubSystem(SDL_INIT_EVENTS) == 0)
            subsystems_ = SDL_INIT_EVENTS;
        else
            LogWarning(std::string("SDL events are unavailable: ") + SDL_GetError());
    }
}

SdlEventPump::~SdlEventPump() {
    // Controllers are closed while SDL's controller part is still running; quitting it first would
    // leave their handles stale.
    gamepads_.CloseAll();
    if (subsystems_) SDL_QuitSubSystem(subsystems_);
}

SdlEventPump::Pixels SdlEventPump::Measure(const Input& input) const {
    Pixels px;
    if (window_) {
        int w = 0, h = 0, pw = 0, ph = 0;
        SDL_GetWindowSize(window_, &w, &h);
        SDL_GetWindowSizeInPixels(window_, &pw, &ph);
        // A 1280x720 window with 2560x1440 pixels gives a scale of 2 both ways. A zero size would
        // divide by zero, so it falls through to Input's screen size with a scale of 1.
        if (w > 0 && h > 0 && pw > 0 && ph > 0) {
            px.width = static_cast<float>(pw);
            px.height = static_cast<float>(ph);
            px.scaleX = px.width / static_cast<float>(w);
            px.scaleY = px.height / static_cast<float>(h);
            return px;
        }
    }
    px.width = input.screenSize().x;
    px.height = input.screenSize().y;
    return px;
}

Vec2 SdlEventPump::MousePixels(int x, int y, const Pixels& px) const {
    // With the sizes above, y = 100 becomes 1440 - 200 = 1240.
    return {static_cast<float>(x) * px.scaleX, px.height - static_cast<float>(y) * px.scaleY};
}

void SdlEventPump::Poll(Input& input, unsigned long long /*frame*/) {
    Pixels px = Measure(input);
    if (window_) input.SetScreenSize({px.width, px.height});
    if (firstPoll_) {
        // A desktop always has a mouse; on a phone one counts only once it is used.
        input.SetMousePresent(app_.platform == Platform::Desktop);
        firstPoll_ = false;
    }
    gamepads_.BeginFrame();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        Handle(e, input, px);
        // A resize changes the scale, so mouse and finger events later in the same queue need the
        // new measure.
        if (e.type == SDL_WINDOWEVENT) px = Measure(input);
    }
    input.SetTouches(touches_.Frame());
    input.SetGamepad(gamepads_.Current(), gamepads_.connected());
}

void SdlEventPump::Handle(const SDL_Event& e, Input& input, const Pixels& px) {
    if (gamepads_.HandleEvent(e)) return;
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            if (onQuit) onQuit();
            break;
        case SDL_WINDOWEVENT:
            HandleWindow(e.window, input);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            SetFocus(false, input);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            SetFocus(true, input);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            HandleKey(e.key, e.type == SDL_KEYDOWN, input);
            break;
        case SDL_MOUSEMOTION:
            // SDL also makes mouse events out of touches, under this id. They move the pointer but
            // don't prove that a mouse exists.
            if (e.motion.which != SDL_TOUCH_MOUSEID) input.SetMousePresent(true);
            input.SetMousePosition(MousePixels(e.motion.x, e.motion.y, px));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which != SDL_TOUCH_MOUSEID) input.SetMousePresent(true);
            input.SetMousePosition(MousePixels(e.button.x, e.button.y, px));
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (e.button.button == SDL_BUTTON_LEFT) input.SetMouseButton(MouseButton::Left, down);
            if (e.button.button == SDL_BUTTON_RIGHT) input.SetMouseButton(MouseButton::Right, down);
            if (e.button.button == SDL_BUTTON_MIDDLE)
                input.SetMouseButton(MouseButton::Middle, down);
            break;
        }
        case SDL_MOUSEWHEEL: {
            // A flipped wheel reports its values reversed, and the sign undoes that.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            input.AddScroll({e.wheel.preciseX * flip, e.wheel.preciseY * flip});
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            HandleFinger(e.tfinger, input, px);
            break;
        default:
            break;
    }
}

void SdlEventPump::HandleWindow(const SDL_WindowEvent& w, Input& input) {
    switch (w.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            // The event's own size is in window units and serves only when no window is found to
            // ask for pixels.
            int pw = w.data1, ph = w.data2;
            if (SDL_Window* win = window_ ? window_ : SDL_GetWindowFromID(w.windowID))
                SDL_GetWindowSizeInPixels(win, &pw, &ph);
            if (pw <= 0 || ph <= 0) break;
            input.SetScreenSize({static_cast<float>(pw), static_cast<float>(ph)});
            if (onResized) onResized(pw, ph);
            break;
        }
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            SetFocus(true, input);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_HIDDEN:  // a browser's tab put in the background, too
            SetFocus(false, input);
            break;
        default:
            break;
    }
}

void SdlEventPump::SetFocus(bool focused, Input& input) {
    // Going to the background can report the loss more than once; only a real change reaches the
    // callback.
    if (focused == focused_) return;
    focused_ = focused;
    // Keys let go while another window has the focus never send their key-up here.
    if (!focused) {
        input.ReleaseAll();
        touches_.Clear();
        // With its id forgotten, a finger lifted after the loss is ignored in HandleFinger.
        fingerIds_.clear();
    }
    if (onFocusChanged) onFocusChanged(focused);
}

void SdlEventPump::HandleKey(const SDL_KeyboardEvent& k, bool down, Input& input) {
    // Auto-repeat is dropped here, so holding a key gives one back press or one function-key call.
    if (k.repeat) return;
    const SDL_Scancode sc = k.keysym.scancode;
    const Key key = KeyFromScancode(sc);
    if (key != Key::None) input.SetKey(key, down);
    if (!down) return;
    if (sc == SDL_SCANCODE_AC_BACK ||
        (sc == SDL_SCANCODE_BACKSPACE && app_.platform == Platform::AndroidLike))
        input.PressBack();
    if (IsFunctionKey(key) && onFunctionKey) onFunctionKey(key);
}

int SdlEventPump::TouchId(SDL_FingerID finger, bool allocate) {
    if (auto it = fingerIds_.find(finger); it != fingerIds_.end()) return it->second;
    if (!allocate) return -1;
    // Like a phone: the smallest id no finger is using.
    int id = 0;
    // With ids 0 and 1 in use, lifting the first finger frees 0, and the next finger down gets 0
    // again.
    while (std::any_of(fingerIds_.begin(), fingerIds_.end(),
                       [id](const auto& entry) { return entry.second == id; }))
        ++id;
    fingerIds_[finger] = id;
    return id;
}

void SdlEventPump::HandleFinger(const SDL_TouchFingerEvent& f, Input& /*input*/, const Pixels& px) {
    // Finger positions are 0..1 across the window, y downward.
    const Vec2 pos{f.x * px.width, (1.0f - f.y) * px.height};
    if (f.type == SDL_FINGERDOWN) {
        touches_.Began(TouchId(f.fingerId, true), pos);
    } else if (f.type == SDL_FINGERMOTION) {
        touches_.Moved(TouchId(f.fingerId, true), pos);
    } else {
        // Looks the id up without allocating, since a new id for a finger already gone would end a
        // touch that never began.
        const int id = TouchId(f.fingerId, false);
        if (id < 0) return;
        touches_.Ended(id, pos);
        fingerIds_.erase(f.fingerId);
    }
}

}  // namespace engine
