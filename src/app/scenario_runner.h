#pragma once

#include "app/options.h"

// Exit statuses of `sideslip --script`.
inline constexpr int kScenarioPassed = 0;
inline constexpr int kScenarioFailed = 1;
inline constexpr int kScenarioBadScript = 2;

// Plays the scenario file of the options against the real game, from the title scene, at a fixed
// 60 Hz step, headless (rendering offscreen only when a shots folder is given). Returns one of
// the statuses above.
int RunScenario(const LaunchOptions& options);
