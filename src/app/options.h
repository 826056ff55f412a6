#pragma once

#include <filesystem>
#include <optional>
#include <string>

// What the command line asked for.
struct LaunchOptions {
    bool demo = false;
    double demoSeconds = 30;
    bool freeDrive = false;          // --seconds given: the demo drives freely instead of racing
    std::filesystem::path shotsDir;  // empty: no demo screenshots
    std::filesystem::path dataDir;   // empty: the default data folder
    bool androidLike = false;
    bool offscreen = false;
    int width = 1280;
    int height = 720;
    bool sizeGiven = false;          // --size: this size for the run, not the remembered one
    std::optional<bool> fullscreen;  // --fullscreen / --windowed for the run; else remembered
    bool help = false;
    bool version = false;
    int quality = -1;                  // -1: keep the stored graphics quality
    std::filesystem::path scriptFile;  // empty: no scenario
    std::filesystem::path exportFile;  // empty: no export
    std::filesystem::path importFile;  // empty: no import
    int frameBench = -1;               // a quality level: time the benchmark city's frames
};

inline constexpr int kMinWindowSide = 64;
inline constexpr int kMaxWindowSide = 16384;
inline constexpr double kMaxDemoSeconds = 86400;

// Parses argv; on a bad argument returns nothing and fills `error`.
std::optional<LaunchOptions> ParseLaunchOptions(int argc, char** argv, std::string& error);
const std::string& LaunchUsage();
// "sideslip VERSION".
const char* VersionText();
