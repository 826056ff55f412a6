/*
 * Samples a run at a fixed rate, whatever the frame rate. CapturePose reads the car's state; Begin
 * stores the first pose as sample 0, Advance blends the last two frames at each sample time the
 * clock has passed, and Finish hands the samples over while Cancel drops them.
 */
#include "ghosts/ghost_recorder.h"

#include <algorithm>
#include <cmath>

#include "core/score_math.h"
#include "driving/drift_manager.h"
#include "platform/vehicle/car.h"
#include "platform/vehicle/car_effects.h"

namespace game::ghosts {

GhostPose CapturePose(const vehicle::Car& car, const DriftManager* drift) {
    GhostPose p;
    p.position = car.transform().position();
    p.rotation = car.transform().rotation();
    p.steerDegrees = 0.5f * (car.wheel(vehicle::kFrontLeft).steerAngle +
                             car.wheel(vehicle::kFrontRight).steerAngle);
    const vehicle::CarEffects* effects = car.GetComponent<vehicle::CarEffects>();
    for (int w = 0; w < kWheels; ++w) {
        const auto i = static_cast<std::size_t>(w);
        p.spinDegrees[i] = car.wheel(w).spinAngle;
        p.spinRate[i] = car.wheel(w).angularVelocity;
        if (effects && effects->sliding(w)) p.markingWheels |= static_cast<std::uint8_t>(1 << w);
    }
    if (drift) {
        p.sliding = drift->isDrifting;
        p.bankedScore = std::max(0, FloorToInt(drift->totalDriftScore));
    }
    return p;
}

GhostPose BlendFrames(const GhostPose& a, const GhostPose& b, float t) {
    // Flags and score cannot be blended, so they come whole from the nearer frame, b from the
    // midpoint on.
    GhostPose out = t < 0.5f ? a : b;
    out.position = engine::Vec3::Lerp(a.position, b.position, t);
    out.rotation = engine::Quat::Slerp(a.rotation, b.rotation, t);
    out.steerDegrees = a.steerDegrees + (b.steerDegrees - a.steerDegrees) * t;
    for (std::size_t i = 0; i < a.spinDegrees.size(); ++i) {
        // Takes the short way round: from 350 to 10 the difference of -340 becomes 20, and
        // half-way gives 360, which fmod brings to 0.
        float turn = std::remainder(b.spinDegrees[i] - a.spinDegrees[i], 360.0f);
        float angle = std::fmod(a.spinDegrees[i] + turn * t, 360.0f);
        out.spinDegrees[i] = angle < 0 ? angle + 360 : angle;
        out.spinRate[i] = a.spinRate[i] + (b.spinRate[i] - a.spinRate[i]) * t;
    }
    return out;
}

void GhostRecorder::Begin(const GhostPose& first) {
    recording_ = true;
    clock_ = 0;
    nextSample_ = kSampleSeconds;
    previous_ = first;
    samples_.clear();
    samples_.push_back(first);
}

void GhostRecorder::Advance(float seconds, const GhostPose& now) {
    // A frame of no length would divide by zero below; written this way the test also turns away
    // NaN.
    if (!recording_ || !(seconds > 0)) return;
    const float before = clock_;
    clock_ += seconds;
    while (nextSample_ <= clock_ && samples_.size() < kMaxSamples) {
        // One long frame can pass several sample times. With a sample due at 0.05, the clock at
        // 0.04 before and a frame of 0.02, t is 0.5.
        samples_.push_back(BlendFrames(previous_, now, (nextSample_ - before) / seconds));
        // Worked out from the count, not added up, so rounding errors do not pile up over a long
        // run.
        nextSample_ = static_cast<float>(samples_.size()) * kSampleSeconds;
    }
    previous_ = now;
}

std::vector<GhostPose> GhostRecorder::Finish() {
    recording_ = false;
    return std::move(samples_);
}

void GhostRecorder::Cancel() {
    recording_ = false;
    samples_.clear();
}

}  // namespace game::ghosts
