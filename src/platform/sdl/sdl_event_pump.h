#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <unordered_map>

#include "platform/engine/application.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/sdl/sdl_gamepads.h"

namespace engine {

// Reads every SDL event once per frame and fills the engine's input: keys by physical
// position, the mouse and touches in pixels with the origin at the bottom-left, the wheel,
// game controllers (hot-plugged, the last one used is current), and the Android back key
// (SDL's AC_BACK, and Backspace too when the application pretends to be Android). Window
// events go to the callbacks the main loop sets. Install with engine.SetInputSource(&pump).
class SdlEventPump : public InputSource {
public:
    // Starts SDL's event, joystick and game-controller parts (the window's video part is the
    // renderer's). `app` is read every frame for the platform.
    explicit SdlEventPump(const Application& app);
    ~SdlEventPump() override;
    SdlEventPump(const SdlEventPump&) = delete;
    SdlEventPump& operator=(const SdlEventPump&) = delete;

    // The window whose size converts mouse and touch positions to pixels. Without one, SDL's
    // coordinates are taken as pixels of the screen size Input already has.
    void SetWindow(SDL_Window* window) { window_ = window; }

    // Window events for the main loop, each optional.
    // The window's close button, or the system ending the app.
    std::function<void()> onQuit;
    // The window's new size in pixels.
    std::function<void(int width, int height)> onResized;
    // Focus lost or regained (on a phone: sent to the background and back); held keys are
    // released on loss. The main loop answers with engine.SetApplicationPaused(!focused).
    std::function<void(bool focused)> onFocusChanged;
    // F1..F12 went down (fullscreen, screenshots, debug overlay); they reach Input as well.
    std::function<void(Key key)> onFunctionKey;

    void Poll(Input& input, unsigned long long frame) override;

    bool gamepadsAvailable() const { return (subsystems_ & SDL_INIT_GAMECONTROLLER) != 0; }
    const SdlGamepads& gamepads() const { return gamepads_; }

private:
    struct Pixels {
        float width = 0, height = 0;   // window size in pixels
        float scaleX = 1, scaleY = 1;  // pixels per SDL window coordinate
    };
    Pixels Measure(const Input& input) const;
    void Handle(const SDL_Event& e, Input& input, const Pixels& px);
    void HandleWindow(const SDL_WindowEvent& w, Input& input);
    void HandleKey(const SDL_KeyboardEvent& k, bool down, Input& input);
    void HandleFinger(const SDL_TouchFingerEvent& f, Input& input, const Pixels& px);
    void SetFocus(bool focused, Input& input);
    Vec2 MousePixels(int x, int y, const Pixels& px) const;
    int TouchId(SDL_FingerID finger, bool allocate);

    const Application& app_;
    Uint32 subsystems_ = 0;
    SDL_Window* window_ = nullptr;
    SdlGamepads gamepads_;
    TouchTracker touches_;
    std::unordered_map<SDL_FingerID, int> fingerIds_;
    bool focused_ = true;
    bool firstPoll_ = true;
};

}  // namespace engine
