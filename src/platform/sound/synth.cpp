/*
 * Generates and shapes raw sample buffers for the sound makers. AddNote checks a note and picks
 * the loop compiled for its waveform, which adds into the buffer, so notes can overlap and exceed
 * full scale until Normalize is run. A Biquad remembers past samples, so one instance serves one
 * signal, fed in order. MakeSeamlessLoop shortens its buffer, while Normalize and FadeEdges keep
 * the length.
 */
#include "platform/sound/synth.h"

#include <algorithm>

namespace engine::synth {

float SineCycle(double phase) {
    // A table with linear interpolation: far below hearing in error, and several times faster
    // than std::sin when a tune is rendered note by note.
    constexpr int kSize = 4096;
    // Built on the first call. The extra entry closes the cycle, so table[i + 1] exists when i is
    // 4095.
    static const std::vector<float> table = [] {
        std::vector<float> t(kSize + 1);
        for (int i = 0; i <= kSize; ++i)
            t[static_cast<size_t>(i)] = static_cast<float>(std::sin(kTwoPi * i / kSize));
        return t;
    }();
    // Keeps only the fractional part: -0.25 becomes 0.75 and reads entry 3072.
    phase -= std::floor(phase);
    const double x = phase * kSize;
    const auto i = static_cast<size_t>(x);
    const float frac = static_cast<float>(x - static_cast<double>(i));
    return table[i] + (table[i + 1] - table[i]) * frac;
}

float Oscillator(Wave wave, double phase) {
    phase -= std::floor(phase);
    switch (wave) {
        case Wave::Sine:
            return SineCycle(phase);
        case Wave::Triangle:
            return static_cast<float>(phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase);
        case Wave::Square:
            return phase < 0.5 ? 1.0f : -1.0f;
        case Wave::Saw:
            return static_cast<float>(2 * phase - 1);
        case Wave::Pulse25:
            return phase < 0.25 ? 1.0f : -1.0f;
    }
    return 0;
}

namespace {

struct Coefficients {
    double b0, b1, b2, a1, a2;
};

// Divides through by a0, so Process needs just five coefficients. The frequency is held to
// 10..19845 Hz, below half the sample rate, and q to at least 0.05, which keeps the division by 2
// * q valid.
Coefficients Design(int kind, double hz, double q) {
    hz = std::clamp(hz, 10.0, kRate * 0.45);
    q = std::max(q, 0.05);
    const double w = kTwoPi * hz / kRate;
    const double cw = std::cos(w), alpha = std::sin(w) / (2 * q);
    const double a0 = 1 + alpha;
    double b0, b1, b2;
    if (kind == 0) {  // low-pass
        b0 = (1 - cw) / 2;
        b1 = 1 - cw;
        b2 = (1 - cw) / 2;
    } else if (kind == 1) {  // high-pass
        b0 = (1 + cw) / 2;
        b1 = -(1 + cw);
        b2 = (1 + cw) / 2;
    } else {  // band-pass, 0 dB peak
        b0 = alpha;
        b1 = 0;
        b2 = -alpha;
    }
    return {b0 / a0, b1 / a0, b2 / a0, -2 * cw / a0, (1 - alpha) / a0};
}

}  // namespace

Biquad Biquad::LowPass(double cutoffHz, double q) {
    Biquad f;
    f.SetLowPass(cutoffHz, q);
    return f;
}

// Replaces the coefficients and leaves the past inputs and outputs alone, so the output carries on
// from where it was when the cutoff moves.
void Biquad::SetLowPass(double cutoffHz, double q) {
    const Coefficients c = Design(0, cutoffHz, q);
    b0_ = c.b0, b1_ = c.b1, b2_ = c.b2, a1_ = c.a1, a2_ = c.a2;
}

Biquad Biquad::HighPass(double cutoffHz, double q) {
    Biquad f;
    const Coefficients c = Design(1, cutoffHz, q);
    f.b0_ = c.b0, f.b1_ = c.b1, f.b2_ = c.b2, f.a1_ = c.a1, f.a2_ = c.a2;
    return f;
}

Biquad Biquad::BandPass(double centreHz, double q) {
    Biquad f;
    const Coefficients c = Design(2, centreHz, q);
    f.b0_ = c.b0, f.b1_ = c.b1, f.b2_ = c.b2, f.a1_ = c.a1, f.a2_ = c.a2;
    return f;
}

namespace {

// The note loop, compiled once per waveform so the inner loop has no switch and no calls: a
// tune is a few million note samples, rendered on first use.
template <Wave W>
void RenderNote(std::vector<float>& out, int start, int end, const Note& n) {
    const bool filtered = n.lowPassHz > 0;
    Biquad filter = Biquad::LowPass(filtered ? n.lowPassHz : 1000);
    // The tiny minimums avoid dividing by zero for an instant attack or decay.
    const double attack = std::max(n.attack, 1e-6), decay = std::max(n.decay, 1e-6);
    const double held = n.seconds, release = n.release;
    // With sustain 0.6 and decay 0.1 s the level falls by 4 per second, so it is 0.8 halfway
    // through the decay.
    const double dropPerSecond = (1.0 - n.sustain) / decay;
    auto level = [&](double at) {
        if (at < attack) return at / attack;
        if (at < attack + decay) return 1.0 - dropPerSecond * (at - attack);
        return static_cast<double>(n.sustain);
    };
    // The release starts from the level reached when the note is let go. A note held 0.002 s with
    // a 0.005 s attack fades from 0.4, with no jump to the sustain level.
    const double releaseFrom = level(held);
    const double inc = n.hz / kRate;
    // Accumulated rather than computed from t, so vibrato can change the step size without making
    // the wave jump.
    double phase = 0;
    for (int i = start; i < end; ++i) {
        const double t = static_cast<double>(i - start) / kRate;
        double env;
        if (t <= held)
            env = level(t);
        else if (release > 0 && t < held + release)
            env = releaseFrom * (1.0 - (t - held) / release);
        else
            break;
        // Twelve semitones double the frequency, so a depth of 1 scales the step by at most
        // 2^(1/12), about 1.059.
        if (n.vibratoHz > 0)
            phase += inc * std::exp2(n.vibratoSemitones * SineCycle(n.vibratoHz * t) / 12.0);
        else
            phase += inc;
        if (phase >= 1) phase -= std::floor(phase);
        float sample;
        if constexpr (W == Wave::Sine)
            sample = SineCycle(phase);
        else if constexpr (W == Wave::Triangle)
            sample = static_cast<float>(phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase);
        else if constexpr (W == Wave::Square)
            sample = phase < 0.5 ? 1.0f : -1.0f;
        else if constexpr (W == Wave::Saw)
            sample = static_cast<float>(2 * phase - 1);
        else
            sample = phase < 0.25 ? 1.0f : -1.0f;
        if (filtered) sample = filter.Process(sample);
        out[static_cast<size_t>(i)] += sample * n.gain * static_cast<float>(env);
    }
}

}  // namespace

void AddNote(std::vector<float>& out, int start, const Note& n) {
    // The negated comparison turns away a NaN frequency too.
    if (start < 0 || !(n.hz > 0) || n.seconds < 0) return;
    // A note running past the buffer is cut there, and one starting beyond the end adds nothing.
    const int end = std::min(static_cast<int>(out.size()), start + Samples(n.seconds + n.release));
    switch (n.wave) {
        case Wave::Sine:
            RenderNote<Wave::Sine>(out, start, end, n);
            break;
        case Wave::Triangle:
            RenderNote<Wave::Triangle>(out, start, end, n);
            break;
        case Wave::Square:
            RenderNote<Wave::Square>(out, start, end, n);
            break;
        case Wave::Saw:
            RenderNote<Wave::Saw>(out, start, end, n);
            break;
        case Wave::Pulse25:
            RenderNote<Wave::Pulse25>(out, start, end, n);
            break;
    }
}

void MakeSeamlessLoop(std::vector<float>& s, int fade) {
    // At most half the buffer, so the head and tail being blended never overlap.
    fade = std::min(fade, static_cast<int>(s.size()) / 2);
    if (fade <= 0) return;
    // With 46305 samples and a fade of 2205, n is 44100. Sample 0 becomes the old s[n], which
    // followed s[n - 1], so the wrap continues the original signal; the head then eases back to
    // its own samples.
    const size_t n = s.size() - static_cast<size_t>(fade);
    for (int i = 0; i < fade; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(fade);
        const size_t head = static_cast<size_t>(i);
        s[head] = s[head] * t + s[n + head] * (1 - t);
    }
    s.resize(n);
}

void Normalize(std::vector<float>& s, float peak) {
    float top = 0;
    for (float v : s) top = std::max(top, std::fabs(v));
    // Silence is left as it is, since scaling it would divide by zero or blow up tiny residue.
    if (top <= 1e-9f) return;
    const float k = peak / top;
    for (float& v : s) v *= k;
}

void FadeEdges(std::vector<float>& s, double inSeconds, double outSeconds) {
    const int n = static_cast<int>(s.size());
    const int in = std::min(n, Samples(inSeconds));
    const int out = std::min(n, Samples(outSeconds));
    // A zero-length fade skips its loop, so it never divides by zero. The outermost sample is
    // multiplied by 0.
    for (int i = 0; i < in; ++i) s[static_cast<size_t>(i)] *= static_cast<float>(i) / in;
    for (int i = 0; i < out; ++i) s[static_cast<size_t>(n - 1 - i)] *= static_cast<float>(i) / out;
}

}  // namespace engine::synth
