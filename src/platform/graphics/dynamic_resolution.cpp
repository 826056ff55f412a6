#include "platform/graphics/dynamic_resolution.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Scales land on hundredths, so a settled picture keeps exactly the same size.
float Round(float scale) {
    return std::round(scale * 100.0f) / 100.0f;
}

}  // namespace

void DynamicResolution::Reset(float scale) {
    scale_ = std::clamp(Round(scale), kMinScale, kMaxScale);
    if (scale_ >= kFullSizeFrom) scale_ = kMaxScale;
    count_ = 0;
    waited_ = 0;
    changes_ = 0;
}

double DynamicResolution::Median() {
    std::array<double, kWindowFrames> sorted = frames_;
    auto mid = sorted.begin() + count_ / 2;
    std::nth_element(sorted.begin(), mid, sorted.begin() + count_);
    return *mid;
}

float DynamicResolution::Update(double frameSeconds, double targetSeconds) {
    if (!(targetSeconds > 0) || !(frameSeconds >= 0) || frameSeconds > targetSeconds * 4)
        return scale_;
    waited_ += frameSeconds;
    if (count_ < kWindowFrames) frames_[count_++] = frameSeconds;
    if (count_ < kWindowFrames && waited_ < kDecideSeconds) return scale_;
    if (count_ < 3) return scale_;

    const double median = Median();
    count_ = 0;
    waited_ = 0;
    float next = scale_;
    if (median > targetSeconds * kOverTarget && scale_ > kMinScale) {
        // Aim a little under the target so that the next decision finds room, not a new excess.
        const float wanted = scale_ * static_cast<float>(std::sqrt(targetSeconds * 0.95 / median));
        next = std::max(wanted, scale_ - kMaxStepDown);
        // A full-size picture that is over goes straight below the band where scaling does not
        // pay.
        if (scale_ >= kMaxScale) next = std::min(next, kFullSizeFrom - 0.02f);
        next = std::min(next, scale_ - 0.01f);
    } else if (median < targetSeconds * kUnderTarget && scale_ < kMaxScale) {
        const float wanted = scale_ * static_cast<float>(std::sqrt(targetSeconds * 0.9 / median));
        next = std::min(wanted, scale_ + kMaxStepUp);
        next = std::max(next, scale_ + 0.01f);
    }
    next = std::clamp(Round(next), kMinScale, kMaxScale);
    if (next >= kFullSizeFrom) next = kMaxScale;
    if (next != scale_) {
        scale_ = next;
        ++changes_;
    }
    return scale_;
}

}  // namespace engine
