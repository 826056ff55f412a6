#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/math.h"

namespace game::ghosts {

// A run is sampled 20 times a second of game time from "GO!" on.
inline constexpr float kSampleHz = 20;
inline constexpr float kSampleSeconds = 1.0f / kSampleHz;
// The longest run kept: twenty minutes (a long delivery run); the rest of a longer one is not
// recorded.
inline constexpr std::size_t kMaxSamples = 20 * 60 * 20;
inline constexpr int kWheels = 4;

// The player's car at one moment of a run.
struct GhostPose {
    engine::Vec3 position;
    engine::Quat rotation;
    float steerDegrees = 0;                    // the front wheels, positive turns right
    std::array<float, kWheels> spinDegrees{};  // how far each wheel has turned, 0..360
    std::array<float, kWheels> spinRate{};     // each wheel's turning speed, rad/s
    bool sliding = false;                      // the drift score counts a slide
    std::uint8_t markingWheels = 0;            // bit i: wheel i leaves a skid mark
    int bankedScore = 0;                       // the run's banked drift total so far
};

// One recorded run of a timed event: which event and car, the final score and the samples.
struct GhostTrack {
    std::string event;    // the event's panel name: "Race01" ... "Race06", "PizzaBoi"
    int carModel = 0;     // the car's place in the car table
    std::string carName;  // its object name, to find the model again should the table change
    int finalScore = 0;
    std::vector<GhostPose> samples;

    // Seconds from the first sample to the last.
    float duration() const;
    // The car at `seconds` after "GO!": poses are interpolated between the samples around it
    // (wheels turn on at their speed), the score and the slide are those of the sample before.
    // Before the start it stands at the first sample, after the end at the last.
    GhostPose At(float seconds) const;
};

}  // namespace game::ghosts
