#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A piece of sound: mono float samples at 44.1 kHz. Clips are shared read-only between the
// sources that play them and the mixer thread, so they are handed around as ClipRef.
class AudioClip {
public:
    static constexpr int kSampleRate = 44100;

    // Samples that are not numbers become silence and values are limited to -1..1 (with a
    // warning), so a bad generator cannot blow up the mix.
    AudioClip(std::string name, std::vector<float> samples);

    const std::string& name() const { return name_; }
    const std::vector<float>& samples() const { return samples_; }
    size_t sampleCount() const { return samples_.size(); }
    int frequency() const { return kSampleRate; }
    // Seconds.
    double length() const { return static_cast<double>(samples_.size()) / kSampleRate; }

    float Peak() const;
    float Rms() const;

private:
    std::string name_;
    std::vector<float> samples_;
};

using ClipRef = std::shared_ptr<const AudioClip>;

inline ClipRef MakeClip(std::string name, std::vector<float> samples) {
    return std::make_shared<const AudioClip>(std::move(name), std::move(samples));
}

}  // namespace engine
