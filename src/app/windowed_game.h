#pragma once

#include "app/options.h"

inline constexpr int kNoDisplay = 75;

// Opens the window and runs the game until the player quits. Returns kNoDisplay when no window
// could be opened at all.
int RunWindowedGame(const LaunchOptions& options);
