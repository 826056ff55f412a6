#include "app/options.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

bool ParseNumber(const char* text, double& out) {
    const char* end = text + std::strlen(text);
    auto [ptr, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && ptr == end;
}

bool ParseInt(const char* text, int& out) {
    const char* end = text + std::strlen(text);
    auto [ptr, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

const std::string& LaunchUsage() {
    static const std::string text =
        "usage: sideslip [--data-dir DIR] [--android] [--size WxH] [--quality N] [--offscreen]\n"
        "       sideslip --demo [--seconds N] [--shots DIR] [--data-dir DIR] [--size WxH]\n"
        "       sideslip --script FILE [--data-dir DIR] [--shots DIR] [--size WxH]\n"
        "       sideslip --export FILE | --import FILE [--data-dir DIR]\n"
        "       sideslip --frame-bench N [--size WxH]\n"
        "       sideslip --version | --help\n"
        "\n"
        "  --data-dir DIR  where the saved game lives (default: the user's data folder)\n"
        "  --android       the phone layout: touch buttons and the back key\n"
        "  --size WxH      window or picture size, each side " +
        std::to_string(kMinWindowSide) + " to " + std::to_string(kMaxWindowSide) +
        " (default 1280x720)\n"
        "  --quality N     graphics quality from 0 (Very Low) to 5 (Ultra), remembered\n"
        "  --offscreen     render into a hidden window (for runs under a virtual display)\n"
        "  --demo          drive the city headless with the autopilot, then print the drift total\n"
        "  --seconds N     drive freely for N seconds, above 0 and at most " +
        std::to_string(static_cast<int>(kMaxDemoSeconds)) +
        "\n"
        "                  (without it the demo runs race 1 to its end panel)\n"
        "  --shots DIR     write the demo's or the scenario's screenshots into DIR\n"
        "  --script FILE   play a scenario (docs/scenarios.md); exit 0 when every expectation\n"
        "                  held, 1 when one failed, 2 for a bad script\n"
        "  --export FILE   write the progress (settings, cash, cars, scores, map saves, ghosts)\n"
        "                  into one file for another machine\n"
        "  --import FILE   replace the progress with that file's, after checking all of it;\n"
        "                  what it replaces is kept in the data folder as\n"
        "                  progress-before-import.sideslip, which --import takes back\n"
        "  --frame-bench N time 600 frames of the autopilot's drive round the first plaza at\n"
        "                  quality N in the game's window; prints the median and 99th percentile\n"
        "\n"
        "In the game: Escape (or Start) opens the pause menu, with Quit and the settings\n"
        "(graphics quality among them); F11 toggles full screen, F12 saves a screenshot into\n"
        "the data folder.\n";
    return text;
}

const char* VersionText() {
    return "sideslip " SIDESLIP_VERSION;
}

std::optional<LaunchOptions> ParseLaunchOptions(int argc, char** argv, std::string& error) {
    LaunchOptions o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                error = std::string(name) + " needs a value";
                return nullptr;
            }
            return argv[++i];
        };
        // An empty path would silently mean "not given" (the default data folder, no script).
        auto path = [&](const char* name) -> const char* {
            const char* v = value(name);
            if (v && !*v) {
                error = std::string(name) + " needs a path, not an empty text";
                return nullptr;
            }
            return v;
        };
        if (a == "--demo") {
            o.demo = true;
        } else if (a == "--seconds") {
            const char* v = value("--seconds");
            if (!v) return std::nullopt;
            o.freeDrive = true;
            // A NaN passes every comparison, so finiteness is checked on its own.
            if (!ParseNumber(v, o.demoSeconds) || !std::isfinite(o.demoSeconds) ||
                o.demoSeconds <= 0 || o.demoSeconds > kMaxDemoSeconds) {
                error = "--seconds takes a number of seconds above 0 and at most 86400";
                return std::nullopt;
            }
        } else if (a == "--shots") {
            const char* v = path("--shots");
            if (!v) return std::nullopt;
            o.shotsDir = v;
        } else if (a == "--data-dir") {
            const char* v = path("--data-dir");
            if (!v) return std::nullopt;
            o.dataDir = v;
        } else if (a == "--android") {
            o.androidLike = true;
        } else if (a == "--offscreen") {
            o.offscreen = true;
        } else if (a == "--size") {
            const char* v = value("--size");
            if (!v) return std::nullopt;
            std::string s = v;
            auto x = s.find('x');
            if (x == std::string::npos || !ParseInt(s.substr(0, x).c_str(), o.width) ||
                !ParseInt(s.substr(x + 1).c_str(), o.height) || o.width < kMinWindowSide ||
                o.height < kMinWindowSide || o.width > kMaxWindowSide ||
                o.height > kMaxWindowSide) {
                error = "--size takes WIDTHxHEIGHT with each side from " +
                        std::to_string(kMinWindowSide) + " to " + std::to_string(kMaxWindowSide) +
                        ", for example 1280x720";
                return std::nullopt;
            }
        } else if (a == "--script") {
            const char* v = path("--script");
            if (!v) return std::nullopt;
            o.scriptFile = v;
        } else if (a == "--export" || a == "--import") {
            const char* v = path(a == "--export" ? "--export" : "--import");
            if (!v) return std::nullopt;
            (a == "--export" ? o.exportFile : o.importFile) = v;
        } else if (a == "--quality") {
            const char* v = value("--quality");
            if (!v) return std::nullopt;
            if (!ParseInt(v, o.quality) || o.quality < 0 || o.quality > 5) {
                error = "--quality takes a level from 0 (Very Low) to 5 (Ultra)";
                return std::nullopt;
            }
        } else if (a == "--frame-bench") {
            const char* v = value("--frame-bench");
            if (!v) return std::nullopt;
            if (!ParseInt(v, o.frameBench) || o.frameBench < 0 || o.frameBench > 5) {
                error = "--frame-bench takes a quality level from 0 (Very Low) to 5 (Ultra)";
                return std::nullopt;
            }
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else {
            error = "unknown argument: " + a;
            return std::nullopt;
        }
    }
    if (!o.exportFile.empty() && !o.importFile.empty()) {
        error = "--export and --import go one at a time";
        return std::nullopt;
    }
    return o;
}
