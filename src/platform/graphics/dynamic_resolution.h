#pragma once

#include <array>

namespace engine {

// Holds a frame time by drawing the 3D picture at a fraction of the window's size, between 0.5
// and 1.0 (the HUD stays at full size). It watches the frames' wall time, and every half second
// or so compares the median of the frames since its last change with the target: over the
// target it steps down, well under it steps back up. Steps are small and followed by a pause to
// measure the new size, with a dead band between the two thresholds, so the picture does not
// pump. The cost of a frame is taken to grow with its pixels, the square of the scale.
class DynamicResolution {
public:
    static constexpr float kMinScale = 0.5f;
    static constexpr float kMaxScale = 1.0f;
    // Frames measured before a decision, and the longest a decision waits for them.
    static constexpr int kWindowFrames = 24;
    static constexpr double kDecideSeconds = 0.5;
    // The band of median frame times, as fractions of the target, in which the scale stays.
    static constexpr double kOverTarget = 1.04;
    static constexpr double kUnderTarget = 0.8;
    // The largest steps of one decision.
    static constexpr float kMaxStepDown = 0.12f;
    static constexpr float kMaxStepUp = 0.05f;
    // Above this the picture is drawn at full size: a scaled picture needs an extra full-screen
    // pass to bring it up, which costs more than a few per cent of pixels save.
    static constexpr float kFullSizeFrom = 0.96f;

    // Starts over at `scale` (clamped), forgetting what was measured.
    void Reset(float scale);
    // One finished frame that took `frameSeconds`, while aiming at `targetSeconds` a frame;
    // returns the scale for the next frame. Frames of a stall (over four targets, a scene load or
    // a dragged window) are left out.
    float Update(double frameSeconds, double targetSeconds);
    float scale() const { return scale_; }
    // Decisions that changed the scale since the last Reset.
    int changes() const { return changes_; }

private:
    double Median();

    float scale_ = kMaxScale;
    std::array<double, kWindowFrames> frames_{};
    int count_ = 0;
    double waited_ = 0;
    int changes_ = 0;
};

}  // namespace engine
