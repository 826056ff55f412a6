#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// One line of a scenario: the command word and its arguments, already checked for count and
// form. Numbers stay text until the runner needs them; the parser has proved they parse.
struct ScenarioCommand {
    int line = 0;
    std::string source;  // the line as written, for failure messages
    std::string name;    // "wait", "key", "expect-pref", ...
    std::vector<std::string> args;
    // Which arguments were written in quotes: a quoted name is taken as it stands, without the
    // "NAME#N" reading of an unquoted one.
    std::vector<bool> quoted;

    double Number(size_t i) const;
    bool Quoted(size_t i) const { return i < quoted.size() && quoted[i]; }
};

// What a script may ask for. A run asking for more is refused as a bad script before it starts
// (docs/scenarios.md lists the limits for script writers).
inline constexpr size_t kMaxScenarioBytes = 1u << 20;
inline constexpr size_t kMaxScenarioLine = 4096;
inline constexpr size_t kMaxShownLine = 200;           // of a bad line, in its message
inline constexpr double kMaxScenarioSeconds = 86400;   // any one time: a day of game time
inline constexpr double kMaxScenarioNumber = 1000000;  // any position, value or radius
inline constexpr size_t kMaxScenarioKeys = 16;         // keys held at once by one `keys`

struct ScenarioScript {
    std::vector<ScenarioCommand> commands;
};

// Parses a scenario: one command a line, blank lines and "#" comments ignored. On the first bad
// line returns nothing and sets `error` to "LINE: what is wrong".
std::optional<ScenarioScript> ParseScenario(const std::string& text, std::string& error);
std::optional<ScenarioScript> LoadScenario(const std::filesystem::path& file, std::string& error);

// The points of a "touches" list ("X,Y;X,Y"), or nothing when it is not one.
std::optional<std::vector<std::array<double, 2>>> ScenarioPoints(const std::string& word);
inline constexpr size_t kMaxScenarioTouches = 10;
// What expect-car reads from the player's car: its speed in km/h, its gear (-1 reverse), its
// engine revs, its slide angle in degrees (either way), the kerbs its wheels have climbed, the
// solid hits it has taken, and 1 when all four wheels stand on the road (a surface tagged
// "Road"), else 0.
inline constexpr const char* kCarReadings[] = {"speed", "gear", "rpm", "slide",
                                               "kerbs", "hits", "road"};
// The tightest circle drift-circle drives.
inline constexpr double kLeastDriftRadius = 6;

// Names the scripts use for keys and gamepad buttons, as in the game's own enums.
bool ScenarioKeyByName(const std::string& name, int& key);
bool ScenarioPadButtonByName(const std::string& name, int& button);
