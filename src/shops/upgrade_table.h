#pragma once

#include <array>
#include <string_view>

#include "core/preference_keys.h"

namespace game {

enum class UpgradeLine { Torque, Speed, Suspension };

// One tier of the garage: bought once per car, its ownership stored as a float under the car
// object's name followed by `ownedSuffix`.
struct UpgradeTier {
    UpgradeLine line;
    int tier;  // the argument of the line's upgrade operation
    std::string_view ownedSuffix;
    int price;
    // Torque in N m, top speed in km/h; for the suspension, the amount added to each damper.
    float amount;
};

// The nine tiers in panel order: torque 1 to 3, speed 1 to 3, suspension 1 to 3.
inline constexpr std::array<UpgradeTier, 9> kUpgradeTiers = {{
    {UpgradeLine::Torque, 1, keys::kPlus25aTorqueOwned, 100, 25},
    {UpgradeLine::Torque, 2, keys::kPlus25bTorqueOwned, 150, 25},
    {UpgradeLine::Torque, 3, keys::kPlus50TorqueOwned, 250, 50},
    {UpgradeLine::Speed, 1, keys::kPlus10SpeedOwned, 100, 10},
    {UpgradeLine::Speed, 2, keys::kPlus15SpeedOwned, 150, 15},
    {UpgradeLine::Speed, 3, keys::kPlus25SpeedOwned, 250, 25},
    // The suspension tiers are named after 25 and 50 but add ten times that to the dampers.
    {UpgradeLine::Suspension, 1, keys::kPlus25aSuspensionOwned, 100, 250},
    {UpgradeLine::Suspension, 2, keys::kPlus25bSuspensionOwned, 150, 250},
    {UpgradeLine::Suspension, 3, keys::kPlus50SuspensionOwned, 250, 500},
}};

// The tier of a line, or null for a tier outside 1..3.
inline const UpgradeTier* FindUpgradeTier(UpgradeLine line, int tier) {
    for (const UpgradeTier& t : kUpgradeTiers)
        if (t.line == line && t.tier == tier) return &t;
    return nullptr;
}

}  // namespace game
