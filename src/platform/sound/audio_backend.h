#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/sound/audio_clip.h"

namespace engine {

// One sound the mixer should be playing this frame. A voice is known by its key; a new
// generation under the same key means "start again from startTime" (a fresh Play or a seek).
// Otherwise the mixer keeps its own playback position so the sound does not stutter when the
// game's clock and the sound card's clock drift apart.
struct MixVoice {
    uint64_t key = 0;
    uint32_t generation = 0;
    ClipRef clip;
    double startTime = 0;  // seconds into the clip, used when the voice is new to the mixer
    float gainLeft = 1;
    float gainRight = 1;
    float pitch = 1;  // playback speed; 2 plays an octave up in half the time
    bool loop = false;
    bool paused = false;  // keeps its position but makes no sound
};

// Everything the mixer needs, published by the main thread once per frame.
struct MixSnapshot {
    std::vector<MixVoice> voices;
    float masterGain = 1;
};

// Where the frame's sound goes: a sound device, or nowhere.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // "null", or "sdl:<driver>".
    virtual std::string name() const = 0;
    // Replaces what is playing. Called on the main thread.
    virtual void Submit(MixSnapshot snapshot) = 0;
    // Silences the output while the application is paused.
    virtual void SetPaused(bool /*paused*/) {}
    // A real device (or SDL's dummy one) takes the sound.
    virtual bool hasDevice() const { return false; }
    // Stereo frames mixed so far; any thread may ask.
    virtual uint64_t mixedFrames() const { return 0; }
};

// For headless runs and tests: remembers the last snapshot and plays nothing.
class NullAudioBackend : public AudioBackend {
public:
    std::string name() const override { return "null"; }
    void Submit(MixSnapshot snapshot) override {
        last_ = std::move(snapshot);
        ++submits_;
    }
    void SetPaused(bool paused) override { paused_ = paused; }

    const MixSnapshot& lastSnapshot() const { return last_; }
    int submits() const { return submits_; }
    bool paused() const { return paused_; }

private:
    MixSnapshot last_;
    int submits_ = 0;
    bool paused_ = false;
};

}  // namespace engine
