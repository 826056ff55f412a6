#pragma once

#include <chrono>

#include "app/options.h"

namespace engine {
class Engine;
class Window;
}  // namespace engine

// The window as the player set it up: the stored full screen, vsync, frame-rate cap and window
// size at start (the command line's --fullscreen, --windowed and --size win for the run), F11,
// the settings' changes as they come, the size the player drags the window to, and the frames
// held to the cap.
class WindowSettings {
public:
    WindowSettings(engine::Engine& engine, engine::Window& window, const LaunchOptions& options);

    // F11: full screen or back, remembered.
    void ToggleFullscreen();
    // After each frame: the window follows the settings, a new size is remembered, and the
    // frame waits out the rest of its time under a cap.
    void AfterFrame();

private:
    using Clock = std::chrono::steady_clock;

    engine::Engine& engine_;
    engine::Window& window_;
    int lastWidth_ = 0, lastHeight_ = 0;
    Clock::time_point nextFrame_ = Clock::now();
};
