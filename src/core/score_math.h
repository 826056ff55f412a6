#pragma once

#include <climits>
#include <cmath>

namespace game {

// Rounds a float score down to a 32-bit integer. Values beyond the int range saturate instead of
// wrapping (a float total past two billion would otherwise turn into garbage), and NaN reads 0.
inline int FloorToInt(float value) {
    if (std::isnan(value)) return 0;
    double f = std::floor(static_cast<double>(value));
    if (f >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (f <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(f);
}

}  // namespace game
