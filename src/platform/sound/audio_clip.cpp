/*
 * Limits a clip's samples once, when it is built, and measures their loudness; the samples are
 * read-only afterwards, so the mixer can interpolate them without checking for NaN.
 */
#include "platform/sound/audio_clip.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/log.h"

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<float> samples)
    : name_(std::move(name)), samples_(std::move(samples)) {
    size_t bad = 0;
    for (float& s : samples_) {
        if (!std::isfinite(s)) {
            s = 0;
            ++bad;
        } else if (s > 1 || s < -1) {
            s = std::clamp(s, -1.0f, 1.0f);
            ++bad;
        }
    }
    if (bad > 0)
        LogWarning("AudioClip \"" + name_ + "\": " + std::to_string(bad) +
                   " samples were out of range or not numbers and were limited");
}

float AudioClip::Peak() const {
    float peak = 0;
    for (float s : samples_) peak = std::max(peak, std::fabs(s));
    return peak;
}

float AudioClip::Rms() const {
    if (samples_.empty()) return 0;
    // Summed in double: a long clip has millions of small squares, and a float total would lose
    // them once it grew large.
    double sum = 0;
    for (float s : samples_) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(samples_.size())));
}

}  // namespace engine
