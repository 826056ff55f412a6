#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/sound/audio_backend.h"

namespace engine {

// Renders a snapshot of voices into interleaved stereo floats, resampling each clip for its
// pitch. It keeps a playback position per voice between calls. Not thread-safe by itself: the
// owner makes sure Swap and Render never run at the same time (the SDL backend swaps under the
// audio device lock, and Render runs inside the device callback, which holds that lock).
class Mixer {
public:
    explicit Mixer(int outputRate = AudioClip::kSampleRate);

    // Exchanges the current snapshot with `snapshot`; the caller gets the old one back so that
    // it is freed outside the audio thread.
    void Swap(std::shared_ptr<const MixSnapshot>& snapshot) { current_.swap(snapshot); }

    // Writes `frames` stereo frames (2 * frames floats).
    void Render(float* out, int frames);

    int outputRate() const { return outputRate_; }
    // Voices that made sound in the last Render.
    int audibleVoices() const { return audible_; }

private:
    struct VoiceState {
        uint64_t key = 0;
        uint32_t generation = 0;
        double position = 0;  // in clip samples
        float gainLeft = 0, gainRight = 0;
        bool done = false;
        bool seen = false;
    };
    VoiceState& StateFor(const MixVoice& voice);
    void MixVoiceInto(const MixVoice& voice, VoiceState& state, float* out, int frames);

    int outputRate_;
    std::shared_ptr<const MixSnapshot> current_;
    std::vector<VoiceState> states_;
    int audible_ = 0;
};

}  // namespace engine
