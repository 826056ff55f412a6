#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Engine;
}

namespace game {

// The window as the player left it, in the store: "Fullscreen" (int, 1 full screen), "VSync"
// (int, absent 1: on), "FrameRateCap" (int, frames a second, 0 none), "WindowWidth" and
// "WindowHeight" (ints, the last size of the window when it was not full screen). Each setter
// stores the choice and puts it in the application's display request, which the windowed game
// follows.
void ApplyStoredDisplay(engine::Engine& engine);
void SetFullscreen(engine::Engine& engine, bool fullscreen);
void SetVsync(engine::Engine& engine, bool vsync);
void SetFrameCap(engine::Engine& engine, int framesPerSecond);
void RememberWindowSize(engine::Engine& engine, int width, int height);
// The remembered window size, when there is a sensible one (each side 64 to 16384).
std::optional<std::pair<int, int>> StoredWindowSize(engine::Engine& engine);

// The caps the settings offer, in frames a second (0: none), and their names.
const std::vector<int>& FrameCapChoices();
std::vector<std::string> FrameCapNames();
// The index of the choice nearest a cap (a stored value from elsewhere shows as the nearest).
int FrameCapIndex(int framesPerSecond);

}  // namespace game
