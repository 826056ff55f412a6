#pragma once

#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/math.h"
#include "platform/input/input.h"

namespace game {

// Drives the player's car like a person with a gamepad would: it writes the gamepad's stick,
// triggers and handbrake button into the input each frame. It follows a loop of corner points
// and throws the car into a handbrake slide at each corner. Used by the headless demo and by
// end-to-end tests.
class Autopilot : public engine::InputSource {
public:
    Autopilot(engine::Engine& engine, std::vector<engine::Vec3> loop, float cruiseKmh = 70);

    void Poll(engine::Input& input, unsigned long long frame) override;

    // A square loop of the given half-size around a point, driven clockwise.
    static std::vector<engine::Vec3> SquareLoop(engine::Vec3 center, float halfSize);
    // The demo's and the frame benchmark's drive: puts the player's car at rest by a plaza (the
    // first race's), where there is room to slide at every corner, and returns the loop round it.
    static std::vector<engine::Vec3> StartPlazaLoop(engine::Engine& engine, engine::Vec3 plaza);

    int lapsStarted() const { return laps_; }
    size_t nextPoint() const { return next_; }

private:
    engine::Engine& engine_;
    std::vector<engine::Vec3> loop_;
    float cruiseKmh_;
    size_t next_ = 0;
    int laps_ = 0;
    int handbrakeFrames_ = 0;
    int slowFrames_ = 0;     // frames spent nearly still while trying to drive
    int reverseFrames_ = 0;  // backing out after getting stuck against something
};

}  // namespace game
