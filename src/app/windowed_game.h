#pragma once

#include <memory>

#include "app/options.h"

namespace engine {
class Window;
}

inline constexpr int kNoDisplay = 75;

// Opens the window and runs the game until the player quits. Returns kNoDisplay when no window
// could be opened at all.
int RunWindowedGame(const LaunchOptions& options);

// The game's window as the command line asks for it (size, offscreen), or null.
std::unique_ptr<engine::Window> OpenGameWindow(const LaunchOptions& options, bool vsync = true);
