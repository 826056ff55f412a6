/*
 * Turns the command line into a LaunchOptions, or into one line of error text. ParseLaunchOptions
 * walks argv with getopt_long, which finds each option in kLongOptions; Take then checks that
 * option's value and stores it. Checks that involve two options run after the walk, so the order
 * they were given in does not matter. getopt keeps its place in globals, so two calls must not
 * overlap. The usage text takes its size and time limits from the same constants the checks use.
 */
#include "app/options.h"

#include <getopt.h>

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// True only when the whole text is one number: from_chars stops at the first character it cannot
// use, so "30s" leaves ptr short of end and is refused, as is an empty text. It does read "nan"
// and "inf", which the caller has to rule out.
bool ParseNumber(const char* text, double& out) {
    const char* end = text + std::strlen(text);
    auto [ptr, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && ptr == end;
}

// The same rule for whole numbers: "12.5" stops at the point and is refused. A value too large for
// an int gives an error code and leaves `out` as it was.
bool ParseInt(const char* text, int& out) {
    const char* end = text + std::strlen(text);
    auto [ptr, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

// Built once, on the first call, because the limits are joined in at run time; later calls return
// the same string.
const std::string& LaunchUsage() {
    static const std::string text =
        "usage: sideslip [--data-dir DIR] [--android] [--size WxH] [--fullscreen | --windowed]\n"
        "                [--quality N] [--offscreen]\n"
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
        " (default: the size\n"
        "                  the window last had, else 1280x720)\n"
        "  --fullscreen    full screen for this run (F11 and the settings remember a choice)\n"
        "  --windowed      in a window for this run\n"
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
        "Every option with a value also takes it after '=' (--size=800x600).\n"
        "\n"
        "In the game: Escape (or Start) opens the pause menu, with Quit and the settings\n"
        "(graphics, window, sound, controls and the driving keys); F11 toggles full screen,\n"
        "F12 saves a screenshot into the data folder's screenshots folder.\n";
    return text;
}

const char* VersionText() {
    // Adjacent string literals join at compile time, so SIDESLIP_VERSION has to be defined as a
    // quoted string.
    return "sideslip " SIDESLIP_VERSION;
}

namespace {

// Values start at 1000 to stay clear of the characters getopt_long itself returns, '?' and ':'.
// kHelp is 'h' so that -h and --help reach the same case.
enum Option {
    kDemo = 1000,
    kSeconds,
    kShots,
    kDataDir,
    kAndroid,
    kOffscreen,
    kSize,
    kFullscreen,
    kWindowed,
    kScript,
    kExport,
    kImport,
    kQuality,
    kFrameBench,
    kVersion,
    kHelp = 'h',
};

// GNU style: "--size 800x600" and "--size=800x600" alike, unambiguous prefixes, "-h".
constexpr struct option kLongOptions[] = {
    {"demo", no_argument, nullptr, kDemo},
    {"seconds", required_argument, nullptr, kSeconds},
    {"shots", required_argument, nullptr, kShots},
    {"data-dir", required_argument, nullptr, kDataDir},
    {"android", no_argument, nullptr, kAndroid},
    {"offscreen", no_argument, nullptr, kOffscreen},
    {"size", required_argument, nullptr, kSize},
    {"fullscreen", no_argument, nullptr, kFullscreen},
    {"windowed", no_argument, nullptr, kWindowed},
    {"script", required_argument, nullptr, kScript},
    {"export", required_argument, nullptr, kExport},
    {"import", required_argument, nullptr, kImport},
    {"quality", required_argument, nullptr, kQuality},
    {"frame-bench", required_argument, nullptr, kFrameBench},
    {"version", no_argument, nullptr, kVersion},
    {"help", no_argument, nullptr, kHelp},
    {nullptr, 0, nullptr, 0},
};

// Searches the table backwards, from value to name. Its closing entry has a null name, so the name
// is tested before it is used.
std::string OptionName(int val) {
    for (const struct option& o : kLongOptions)
        if (o.name && o.val == val) return std::string("--") + o.name;
    return "?";
}

// One option's value into `o`; false with `error` filled when it is out of its limits.
bool Take(int option, const char* value, LaunchOptions& o, std::string& error) {
    // An empty path would silently mean "not given" (the default data folder, no script).
    auto path = [&](std::filesystem::path& into) {
        if (!*value) {
            error = OptionName(option) + " needs a path, not an empty text";
            return false;
        }
        into = value;
        return true;
    };
    switch (option) {
        case kDemo:
            o.demo = true;
            return true;
        case kSeconds:
            // Fields may already be written when a check fails, here and under --size.
            // ParseLaunchOptions then drops the whole LaunchOptions, so a half-filled one never
            // reaches the caller.
            o.freeDrive = true;
            // A NaN passes every comparison, so finiteness is checked on its own.
            if (!ParseNumber(value, o.demoSeconds) || !std::isfinite(o.demoSeconds) ||
                o.demoSeconds <= 0 || o.demoSeconds > kMaxDemoSeconds) {
                error = "--seconds takes a number of seconds above 0 and at most 86400";
                return false;
            }
            return true;
        case kShots:
            return path(o.shotsDir);
        case kDataDir:
            return path(o.dataDir);
        case kAndroid:
            o.androidLike = true;
            return true;
        case kOffscreen:
            o.offscreen = true;
            return true;
        case kSize: {
            const std::string s = value;
            const auto x = s.find('x');
            // "800x600" splits at index 3 into "800" and "600". The npos test comes first: without
            // an 'x' both substr calls would give the whole text, and "800" would pass as 800x800.
            // A second 'x' stays in the right half, where ParseInt refuses it.
            if (x == std::string::npos || !ParseInt(s.substr(0, x).c_str(), o.width) ||
                !ParseInt(s.substr(x + 1).c_str(), o.height) || o.width < kMinWindowSide ||
                o.height < kMinWindowSide || o.width > kMaxWindowSide ||
                o.height > kMaxWindowSide) {
                error = "--size takes WIDTHxHEIGHT with each side from " +
                        std::to_string(kMinWindowSide) + " to " + std::to_string(kMaxWindowSide) +
                        ", for example 1280x720";
                return false;
            }
            o.sizeGiven = true;
            return true;
        }
        case kFullscreen:
        case kWindowed:
            // The optional has three states: true, false, or empty when neither option was given.
            // If both are given, the later one wins.
            o.fullscreen = option == kFullscreen;
            return true;
        case kScript:
            return path(o.scriptFile);
        case kExport:
            return path(o.exportFile);
        case kImport:
            return path(o.importFile);
        case kQuality:
            // Negative levels are refused because -1 in this field means that the option was not
            // given.
            if (!ParseInt(value, o.quality) || o.quality < 0 || o.quality > 5) {
                error = "--quality takes a level from 0 (Very Low) to 5 (Ultra)";
                return false;
            }
            return true;
        case kFrameBench:
            if (!ParseInt(value, o.frameBench) || o.frameBench < 0 || o.frameBench > 5) {
                error = "--frame-bench takes a quality level from 0 (Very Low) to 5 (Ultra)";
                return false;
            }
            return true;
        case kVersion:
            o.version = true;
            return true;
        case kHelp:
            o.help = true;
            return true;
    }
    // Not reached for the values in kLongOptions, which all have a case above. A new option needs
    // both a table entry and a case.
    return false;
}

}  // namespace

std::optional<LaunchOptions> ParseLaunchOptions(int argc, char** argv, std::string& error) {
    LaunchOptions o;
    // getopt keeps its place in globals: start over for each call, print nothing itself, and
    // stop at the first word that is no option (":" reports a missing value apart).
    optind = 0;
    opterr = 0;
    for (;;) {
        // getopt_long moves optind on past the word it reads, so the index is noted first for the
        // error text. At the start optind is 0 but reading begins at argv[1], hence the 1. With
        // "sideslip --demo --foo", the second pass notes 2, and argv[2] is "--foo".
        const int before = optind == 0 ? 1 : optind;
        const int option = getopt_long(argc, argv, "+:h", kLongOptions, nullptr);
        if (option == -1) break;
        if (option == ':') {
            // When a value is missing, optopt holds the option's val, and OptionName turns that
            // into the full name, even if only a prefix was typed.
            error = OptionName(optopt) + " needs a value";
            return std::nullopt;
        }
        if (option == '?') {
            error = std::string("unknown argument: ") + argv[before];
            return std::nullopt;
        }
        // optarg is null for options declared with no_argument; their cases in Take do not touch
        // `value`.
        if (!Take(option, optarg, o, error)) return std::nullopt;
    }
    // The walk ended before the last word: a word that is no option stopped it, or words follow a
    // bare "--". The first one left is named.
    if (optind < argc) {
        error = std::string("unknown argument: ") + argv[optind];
        return std::nullopt;
    }
    // An empty path means "not given" here, which holds because Take refuses empty paths.
    if (!o.exportFile.empty() && !o.importFile.empty()) {
        error = "--export and --import go one at a time";
        return std::nullopt;
    }
    // This tests whether a choice was made, not which one, so --windowed is cleared as well as
    // --fullscreen.
    if (o.fullscreen && o.offscreen) o.fullscreen.reset();  // a hidden window has no screen
    return o;
}
