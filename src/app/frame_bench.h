#pragma once

#include "app/options.h"

// `sideslip --frame-bench N` (in the browser ?bench=N): the frames of BM_GameCityFrame played
// in the game's own window, one a display frame, so the browser build and the desktop build
// are timed by the same code. Prints "frame-bench: quality N WxH: frame median X ms, p99 Y ms,
// logic median Z ms" when done; returns kNoDisplay when no window could be opened.
int RunFrameBench(const LaunchOptions& options);
