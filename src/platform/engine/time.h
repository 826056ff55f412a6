#pragma once

#include <cstdint>

namespace engine {

// Game time as the components see it.
struct Time {
    float deltaTime = 0;  // this frame, scaled and capped
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;  // one physics step
    double time = 0;               // game seconds since start
    double unscaledTime = 0;
    double fixedTime = 0;  // time of the current or last physics step
    uint64_t frameCount = 0;
    float timeScale = 1;
    float maximumDeltaTime = 1.0f / 3.0f;  // longer frames are treated as this long
    int maxFixedStepsPerFrame = 8;
    bool inFixedStep = false;
};

}  // namespace engine
