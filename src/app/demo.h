#pragma once

#include "app/options.h"

// The headless demo: the real city without a window, driven by the autopilot. Renders offscreen
// when OpenGL is available and writes a screenshot every few seconds into the shots folder.
int RunDemo(const LaunchOptions& options);
