#include <SDL.h>

#include <cstdio>

#include "app/browser_page.h"
#include "app/demo.h"
#include "app/frame_bench.h"
#include "app/heap_policy.h"
#include "app/options.h"
#include "app/quiet_sound_library.h"
#include "app/scenario_runner.h"
#include "app/transfer_command.h"
#include "app/windowed_game.h"
#include "platform/engine/log.h"
#include "platform/engine/printable.h"

int main(int argc, char** argv) {
    KeepFreedMemoryForReuse();
    std::string error;
    auto options = ParseLaunchOptions(argc, argv, error);
    if (!options) {
        // The message may quote an argument: its bytes are shown escaped.
        std::fprintf(stderr, "sideslip: %s\n%s", engine::Printable(error).c_str(),
                     LaunchUsage().c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(LaunchUsage().c_str(), stdout);
        return 0;
    }
    if (options->version) {
        std::puts(VersionText());
        return 0;
    }
    if (!options->exportFile.empty() || !options->importFile.empty())
        return RunTransferCommand(*options);
    QuietSoundLibraryErrors();
    int rc = 0;
    if (!options->scriptFile.empty()) {
        rc = RunScenario(*options);
        TellPageTheScenarioEnded(rc);
    } else if (options->frameBench >= 0) {
        rc = RunFrameBench(*options);
    } else if (options->demo) {
        rc = RunDemo(*options);
    } else {
        rc = RunWindowedGame(*options);
        if (rc == kNoDisplay && RunsInBrowser()) {
            // The page checked for WebGL 2 before it started the game; the browser refused it.
            engine::LogError("The browser gave no WebGL 2 context.");
        } else if (rc == kNoDisplay) {
            engine::LogWarning("No display could be opened: running the headless demo instead.");
            LaunchOptions demo = *options;
            demo.demo = true;
            rc = RunDemo(demo);
        }
    }
    // In the browser the game runs on after main returns (the page calls its frames).
    if (!RunsInBrowser()) SDL_Quit();
    return rc;
}
