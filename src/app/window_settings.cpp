#include "app/window_settings.h"

#include <thread>

#include "frontend/display_settings.h"
#include "platform/engine/engine.h"
#include "platform/render/window.h"

WindowSettings::WindowSettings(engine::Engine& engine, engine::Window& window,
                               const LaunchOptions& options)
    : engine_(engine), window_(window) {
    game::ApplyStoredDisplay(engine);
    // The command line decides this run only; what is stored stays the player's.
    if (options.fullscreen) engine.app().display.fullscreen = *options.fullscreen;
    if (!options.sizeGiven)
        if (auto size = game::StoredWindowSize(engine)) window.SetSize(size->first, size->second);
    lastWidth_ = window.width();
    lastHeight_ = window.height();
}

void WindowSettings::ToggleFullscreen() {
    game::SetFullscreen(engine_, !engine_.app().display.fullscreen);
}

void WindowSettings::AfterFrame() {
    const engine::DisplayRequest& want = engine_.app().display;
    if (want.fullscreen != window_.fullscreen()) window_.SetFullscreen(want.fullscreen);
    if (want.vsync != window_.vsync()) window_.SetVsync(want.vsync);

    // A size the player dragged the window to (not the full screen's) is the next start's.
    const int w = window_.width(), h = window_.height();
    if (!window_.fullscreen() && (w != lastWidth_ || h != lastHeight_)) {
        game::RememberWindowSize(engine_, w, h);
        lastWidth_ = w;
        lastHeight_ = h;
    }

    if (want.frameCap <= 0) {
        nextFrame_ = Clock::now();
        return;
    }
    const auto period = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / want.frameCap));
    nextFrame_ += period;
    const auto now = Clock::now();
    // Far behind (a stall, a debugger): start counting again from now rather than rushing.
    if (nextFrame_ < now - period) nextFrame_ = now;
    std::this_thread::sleep_until(nextFrame_);
}
