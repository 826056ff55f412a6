#include "ghosts/ghost_track.h"

#include <cmath>

namespace game::ghosts {

float GhostTrack::duration() const {
    return samples.empty() ? 0 : static_cast<float>(samples.size() - 1) * kSampleSeconds;
}

GhostPose GhostTrack::At(float seconds) const {
    if (samples.empty()) return {};
    const float place = std::isfinite(seconds) ? seconds * kSampleHz : 0;
    const std::size_t last = samples.size() - 1;
    // A file keeps its rotations to a few digits: each is made a pure rotation for the drawing.
    auto at = [](GhostPose p) {
        p.rotation = p.rotation.Normalized();
        return p;
    };
    if (place <= 0) return at(samples.front());
    if (place >= static_cast<float>(last)) return at(samples.back());
    const auto index = static_cast<std::size_t>(place);
    const float t = place - static_cast<float>(index);
    const GhostPose& a = samples[index];
    const GhostPose& b = samples[index + 1];
    GhostPose out = a;
    out.position = engine::Vec3::Lerp(a.position, b.position, t);
    out.rotation = engine::Quat::Slerp(a.rotation, b.rotation, t).Normalized();
    out.steerDegrees = a.steerDegrees + (b.steerDegrees - a.steerDegrees) * t;
    const float since = t * kSampleSeconds;
    for (int w = 0; w < kWheels; ++w) {
        const auto i = static_cast<std::size_t>(w);
        // A wheel turns up to a few times between two samples, so its angle follows its speed
        // rather than the shorter way between the two recorded angles.
        const float rate = 0.5f * (a.spinRate[i] + b.spinRate[i]);
        out.spinRate[i] = a.spinRate[i] + (b.spinRate[i] - a.spinRate[i]) * t;
        float angle = std::fmod(a.spinDegrees[i] + rate * since * engine::kRad2Deg, 360.0f);
        if (angle < 0) angle += 360;
        out.spinDegrees[i] = angle;
    }
    return out;
}

}  // namespace game::ghosts
