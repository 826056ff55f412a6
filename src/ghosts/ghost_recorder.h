#pragma once

#include <vector>

#include "ghosts/ghost_track.h"

namespace vehicle {
class Car;
}

namespace game {
class DriftManager;
}

namespace game::ghosts {

// The player's car as a ghost pose: its pose, wheels, whether the drift score counts a slide,
// which wheels mark the road, and the banked drift total.
GhostPose CapturePose(const vehicle::Car& car, const DriftManager* drift);

// Samples a run at exactly 20 Hz from the frames it is given, whatever their rate: each sample
// is blended from the two frames around its moment.
class GhostRecorder {
public:
    // Starts a new recording at this pose (the sample at 0 s).
    void Begin(const GhostPose& first);
    // The car `seconds` of game time after the previous frame.
    void Advance(float seconds, const GhostPose& now);
    // Stops and hands over the samples.
    std::vector<GhostPose> Finish();
    void Cancel();

    bool recording() const { return recording_; }
    // Seconds of game time since Begin.
    float clock() const { return clock_; }
    const std::vector<GhostPose>& samples() const { return samples_; }

private:
    bool recording_ = false;
    float clock_ = 0;
    float nextSample_ = 0;
    GhostPose previous_;
    std::vector<GhostPose> samples_;
};

// Between two frames' poses (t 0..1): wheels turn the shorter way, as a frame is far too short
// for half a turn; the slide, the marks and the score are those of the later frame once t
// passes one half.
GhostPose BlendFrames(const GhostPose& a, const GhostPose& b, float t);

}  // namespace game::ghosts
