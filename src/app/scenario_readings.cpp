/*
 * Turns what the game shows into plain numbers that a scenario can compare. CarReading picks one
 * figure of the car by its name, and ShownNumber digs the first number out of a text; both answer
 * with nothing when there is no such figure.
 */
#include "app/scenario_readings.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "platform/vehicle/car.h"

std::optional<double> CarReading(const vehicle::Car& car, const std::string& what) {
    if (what == "speed") return car.speed();
    if (what == "gear") return car.gear();
    if (what == "rpm") return car.rpm();
    if (what == "slide") return std::fabs(car.slideAngle());
    if (what == "kerbs") return car.kerbStrikes();
    if (what == "hits") return car.lastImpact().count;
    // One wheel off a surface tagged "Road" is enough for 0.
    if (what == "road") {
        for (const vehicle::Wheel& w : car.wheels())
            if (!w.hit.SurfaceHasTag("Road")) return 0;
        return 1;
    }
    return std::nullopt;
}

std::optional<double> ShownNumber(const std::string& text) {
    auto isDigit = [&](size_t i) {
        return i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) != 0;
    };
    size_t first = 0;
    while (first < text.size() && !isDigit(first)) ++first;
    if (first == text.size()) return std::nullopt;
    std::string number;
    // The minus must touch the first digit: "-3" is negative, "- 3" is 3.
    if (first > 0 && text[first - 1] == '-') number.push_back('-');
    for (size_t i = first; i < text.size(); ++i) {
        if (isDigit(i) || text[i] == '.')
            number.push_back(text[i]);
        else if (text[i] != ',' || !isDigit(i + 1))  // a comma between digit groups is skipped
            break;
    }
    return std::strtod(number.c_str(), nullptr);
}
