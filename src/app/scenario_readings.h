#pragma once

#include <optional>
#include <string>

namespace vehicle {
class Car;
}

// What a scenario's expectations read from the game beyond the store and the texts.

// A reading of the car named in kCarReadings (scenario_script.h); nothing for another name.
std::optional<double> CarReading(const vehicle::Car& car, const std::string& what);

// The number a text shows first, with its digit groups joined: "12,345" is 12345, "7x" is 7,
// "-3.5 m" is -3.5. Nothing when the text holds no number.
std::optional<double> ShownNumber(const std::string& text);
