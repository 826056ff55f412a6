#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/engine/math.h"

// Small building blocks for the game's synthesized sounds: oscillators, noise, filters and
// envelopes working on mono float buffers at 44.1 kHz.
namespace engine::synth {

constexpr int kRate = 44100;
constexpr double kTwoPi = 6.283185307179586;

inline int Samples(double seconds) {
    return static_cast<int>(std::lround(seconds * kRate));
}

// Repeatable white noise in -1..1 (xorshift), so every run makes the same sounds.
class Noise {
public:
    explicit Noise(uint32_t seed = 0x9E3779B9u) : state_(seed ? seed : 1u) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }
    // Uniform in [0, n).
    int Below(int n) { return n > 0 ? static_cast<int>((Next() * 0.5f + 0.5f) * n) % n : 0; }

private:
    uint32_t state_;
};

enum class Wave { Sine, Triangle, Square, Saw, Pulse25 };

// sin(2 pi phase), from a table.
float SineCycle(double phase);

// One cycle of a waveform at phase 0..1.
float Oscillator(Wave wave, double phase);

// Two-pole filter (the usual biquad forms).
class Biquad {
public:
    static Biquad LowPass(double cutoffHz, double q = 0.707);
    static Biquad HighPass(double cutoffHz, double q = 0.707);
    static Biquad BandPass(double centreHz, double q);
    float Process(float x) {
        const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return static_cast<float>(y);
    }
    // Re-tunes a low-pass without clearing its memory (for sweeps).
    void SetLowPass(double cutoffHz, double q = 0.707);

private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Equal-tempered frequency of a MIDI note number (69 = A 440 Hz).
inline double NoteHz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

// Adds a note of one waveform into `out` starting at sample `start`, with an ADSR envelope
// and optional vibrato (depth in semitones).
struct Note {
    double hz = 440;
    double seconds = 0.25;  // held time; the release rings on past it
    float gain = 0.2f;
    Wave wave = Wave::Sine;
    double attack = 0.005, decay = 0.1, release = 0.1;
    float sustain = 0.6f;
    double vibratoHz = 0;
    double vibratoSemitones = 0;
    double lowPassHz = 0;  // 0: no filter
};
void AddNote(std::vector<float>& out, int start, const Note& note);

// Crossfades the last `fadeSamples` into the start and drops them, so the buffer loops
// without a click.
void MakeSeamlessLoop(std::vector<float>& samples, int fadeSamples);
// Scales so the loudest sample is `peak`.
void Normalize(std::vector<float>& samples, float peak);
// Linear fade-in and fade-out at the ends.
void FadeEdges(std::vector<float>& samples, double inSeconds, double outSeconds);

}  // namespace engine::synth
