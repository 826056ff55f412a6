/*
 * Turns a run's seconds, scores and metres into the text and whole numbers that are shown and
 * paid; scores and distances go through RoundHalfEven, the clock rounds down.
 */
#include "events/event_math.h"

#include <climits>
#include <cmath>

#include "core/number_format.h"

namespace game::events {

std::string TimerText(float secondsLeft) {
    // Adding 1 counts the running second: 64.5 left becomes 65.5 and reads "1:05", 58.5 reads
    // "59".
    float v = secondsLeft + 1;
    int minutes = static_cast<int>(std::floor(v / 60));
    int seconds = static_cast<int>(std::floor(v - static_cast<float>(minutes) * 60));
    if (v < 60) return std::to_string(seconds);
    std::string s = std::to_string(seconds);
    if (s.size() < 2) s.insert(s.begin(), '0');
    return std::to_string(minutes) + ":" + s;
}

int RoundHalfEven(float value) {
    if (std::isnan(value)) return 0;
    float r = std::nearbyint(value);  // the default rounding mode sends halves to even
    // As a float INT_MAX becomes 2^31, one past the int range, so values from there up must be
    // caught before the cast, which would be undefined.
    if (r >= static_cast<float>(INT_MAX)) return INT_MAX;
    if (r <= static_cast<float>(INT_MIN)) return INT_MIN;
    return static_cast<int>(r);
}

int CalculateNewHighscore(int highscore, int pizzasDelivered) {
    float factor = static_cast<float>(pizzasDelivered) / 100.0f + 1.0f;
    return RoundHalfEven(factor * static_cast<float>(highscore));
}

std::string DistanceText(float metres) {
    return std::to_string(RoundHalfEven(metres)) + "m";
}

std::string PayoutLine(int basePayout) {
    return FormatResultMoney(basePayout) + " X 2 = " + FormatResultMoney(2LL * basePayout);
}

}  // namespace game::events
