#include "app/options.h"

#include <charconv>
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

const char* LaunchUsage() {
    return "usage: sideslip [--data-dir DIR] [--android] [--size WxH]\n"
           "       sideslip --demo [--seconds N] [--shots DIR] [--data-dir DIR]\n"
           "         (without --seconds the demo runs race 1 to its end panel)\n";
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
        if (a == "--demo") {
            o.demo = true;
        } else if (a == "--seconds") {
            const char* v = value("--seconds");
            if (!v) return std::nullopt;
            o.freeDrive = true;
            if (!ParseNumber(v, o.demoSeconds) || o.demoSeconds <= 0 || o.demoSeconds > 86400) {
                error = "--seconds takes a number of seconds between 0 and 86400";
                return std::nullopt;
            }
        } else if (a == "--shots") {
            const char* v = value("--shots");
            if (!v) return std::nullopt;
            o.shotsDir = v;
        } else if (a == "--data-dir") {
            const char* v = value("--data-dir");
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
                !ParseInt(s.substr(x + 1).c_str(), o.height) || o.width < 64 || o.height < 64 ||
                o.width > 16384 || o.height > 16384) {
                error = "--size takes WIDTHxHEIGHT, for example 1280x720";
                return std::nullopt;
            }
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else {
            error = "unknown argument: " + a;
            return std::nullopt;
        }
    }
    return o;
}
