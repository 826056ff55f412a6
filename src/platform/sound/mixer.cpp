/*
 * Mixes the current snapshot into a stereo buffer, keeping a position and the last gains for each
 * voice key in states_. Render clears the buffer, finds or creates the state of each voice, adds
 * the voice from its own position, drops states the snapshot no longer names, and scales the sum
 * by the master gain. A voice's startTime is read only for a new key or generation, so several
 * Render calls on one snapshot simply carry on.
 */
#include "platform/sound/mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

Mixer::Mixer(int outputRate) : outputRate_(outputRate > 0 ? outputRate : AudioClip::kSampleRate) {
    // Room for every voice a busy scene plays, so the audio thread does not allocate.
    states_.reserve(256);
}

// The reference is good only until the next call, since adding a state may move the vector's
// contents.
Mixer::VoiceState& Mixer::StateFor(const MixVoice& voice) {
    for (VoiceState& s : states_) {
        if (s.key != voice.key) continue;
        if (s.generation != voice.generation) {
            s.generation = voice.generation;
            s.position = voice.startTime * AudioClip::kSampleRate;
            s.done = false;
        }
        return s;
    }
    VoiceState fresh;
    fresh.key = voice.key;
    fresh.generation = voice.generation;
    fresh.position = std::max(0.0, voice.startTime) * AudioClip::kSampleRate;
    // A new voice starts at its target gain; ramping up from zero would soften every attack.
    fresh.gainLeft = voice.gainLeft;
    fresh.gainRight = voice.gainRight;
    states_.push_back(fresh);
    return states_.back();
}

void Mixer::MixVoiceInto(const MixVoice& voice, VoiceState& state, float* out, int frames) {
    const std::vector<float>& samples = voice.clip->samples();
    const size_t count = samples.size();
    if (count == 0 || state.done) return;
    const double length = static_cast<double>(count);
    if (state.position >= length) {
        if (!voice.loop) {
            // Stays set until a new generation arrives, so a voice that ended here before the
            // game's clock noticed is not played again.
            state.done = true;
            return;
        }
        state.position = std::fmod(state.position, length);
    }
    // Clip samples to move per output frame: pitch 2 at an output rate of 48000 gives 2 * 44100 /
    // 48000 = 1.8375.
    const double step = static_cast<double>(voice.pitch) * AudioClip::kSampleRate / outputRate_;
    if (!(step > 1e-4)) return;  // a stopped-down pitch holds its place in silence

    // Gains glide across the buffer so volume and panning changes do not click.
    const float startL = state.gainLeft, startR = state.gainRight;
    const float inv = 1.0f / static_cast<float>(frames);
    double pos = state.position;
    bool audible = false;
    for (int i = 0; i < frames; ++i) {
        const auto i0 = static_cast<size_t>(pos);
        // In a loop the last sample blends into the first, so the seam has no jump; otherwise it
        // blends with itself, which also keeps the index in range.
        const size_t i1 = i0 + 1 < count ? i0 + 1 : (voice.loop ? 0 : i0);
        const float frac = static_cast<float>(pos - static_cast<double>(i0));
        const float s = samples[i0] + (samples[i1] - samples[i0]) * frac;
        // Counting from i + 1 brings the last frame to the target gain, which is where the next
        // buffer starts.
        const float t = static_cast<float>(i + 1) * inv;
        out[2 * i] += s * (startL + (voice.gainLeft - startL) * t);
        out[2 * i + 1] += s * (startR + (voice.gainRight - startR) * t);
        audible = audible || s != 0;
        pos += step;
        if (pos >= length) {
            if (!voice.loop) {
                state.done = true;
                break;
            }
            pos = std::fmod(pos, length);
        }
    }
    state.position = pos;
    state.gainLeft = voice.gainLeft;
    state.gainRight = voice.gainRight;
    if (audible) ++audible_;
}

void Mixer::Render(float* out, int frames) {
    std::fill(out, out + 2 * static_cast<ptrdiff_t>(std::max(frames, 0)), 0.0f);
    audible_ = 0;
    if (frames <= 0) return;
    for (VoiceState& s : states_) s.seen = false;
    if (current_) {
        for (const MixVoice& voice : current_->voices) {
            if (!voice.clip) continue;
            VoiceState& state = StateFor(voice);
            state.seen = true;
            if (!voice.paused) MixVoiceInto(voice, state, out, frames);
        }
    }
    // Voices the game no longer lists have been stopped.
    std::erase_if(states_, [](const VoiceState& s) { return !s.seen; });

    const float master = current_ ? current_->masterGain : 0.0f;
    // Voices are summed without a limit, so the clamp has to come after the master gain. With no
    // snapshot yet, master is 0 and the output is silent.
    for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i] * master, -1.0f, 1.0f);
}

}  // namespace engine
