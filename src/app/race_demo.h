#pragma once

#include <filesystem>

#include "platform/host/headless_host.h"

namespace engine {
class Renderer;
}

// The first race as a new player meets it: drive into the start zone, press the start button,
// slide around the plaza for the minute, wait for the end panel. Prints one line with the score,
// the payout and the new cash; with a shots folder and a renderer it saves a picture of the
// running race and one of the end panel. Returns the exit code.
int RunRaceDemo(engine::HeadlessHost& host, engine::Renderer* renderer,
                const std::filesystem::path& shotsDir);
