/*
 * Synthesizes the effect clips and turns driving state into playback levels for the looping ones.
 * A maker sizes a buffer, adds tones and noise, blends the loop point or fades the end where
 * needed, then normalizes and moves the buffer into a named clip. Normalizing comes last because
 * layering, filtering and fading change the peak. Noise seeds are fixed, so a sound comes out the
 * same on every run. EngineSoundFor and TyreSquealFor touch no audio; they compute volume and
 * pitch for the loops made here.
 */
#include "platform/sound/sound_effects.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/sound/sound_names.h"
#include "platform/sound/synth.h"

namespace engine::sfx {

using namespace synth;

namespace {

constexpr double kLoopSeconds = 1.0;
constexpr int kLoopFade = 2205;  // 50 ms crossfade at the loop point

// A sum of harmonics of a whole-number fundamental: every partial fits the 1 s loop exactly.
void AddHarmonics(std::vector<float>& out, double f0, int count, double tilt, double oddBoost,
                  double amDepth, double amHz, uint32_t seed) {
    Noise rng(seed);
    for (int k = 1; k <= count; ++k) {
        // A larger tilt dulls the sound by weakening high harmonics faster: with tilt 1.1 the
        // second has 0.47 of the first's strength before oddBoost, which scales the odd ones only.
        const double amp = std::pow(1.0 / k, tilt) * (k % 2 ? oddBoost : 1.0);
        // A random start in 0..1 of a cycle keeps the partials from peaking together.
        const double phase0 = (rng.Next() * 0.5 + 0.5);
        const double hz = f0 * k;
        // Stops at 17640 Hz, short of half the sample rate. Frequency rises with k, so the
        // remaining harmonics would be too high as well.
        if (hz > kRate * 0.4) break;
        for (size_t i = 0; i < out.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            out[i] += static_cast<float>(amp * std::sin(kTwoPi * (hz * t + phase0)));
        }
    }
    // The cylinders never fire quite evenly: a slow wobble in loudness.
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // With amDepth 0.25 the factor moves between 0.5 and 1. amHz must be a whole number, like
        // f0, or the wobble would not line up at the loop point.
        out[i] *= static_cast<float>(1.0 - amDepth + amDepth * std::sin(kTwoPi * amHz * t));
    }
}

void AddFilteredNoise(std::vector<float>& out, Biquad filter, float gain, uint32_t seed) {
    Noise rng(seed);
    for (float& s : out) s += filter.Process(rng.Next()) * gain;
}

// Shared recipe for both engine loops. The low-pass runs over tone and noise together, and before
// the loop is closed, so that its start-up is blended in the crossfade too.
ClipRef EngineLoop(const char* name, double f0, int harmonics, double tilt, double odd, double amHz,
                   Biquad noiseFilter, float noiseGain, double lowPassHz, uint32_t seed) {
    // The extra 2205 samples are used up by MakeSeamlessLoop, which leaves exactly 44100, or one
    // second.
    std::vector<float> s(static_cast<size_t>(Samples(kLoopSeconds) + kLoopFade));
    AddHarmonics(s, f0, harmonics, tilt, odd, 0.25, amHz, seed);
    AddFilteredNoise(s, noiseFilter, noiseGain, seed + 1);
    Biquad lp = Biquad::LowPass(lowPassHz);
    for (float& v : s) v = lp.Process(v);
    MakeSeamlessLoop(s, kLoopFade);
    Normalize(s, 0.8f);
    return MakeClip(name, std::move(s));
}

// Eases in and out, with zero slope at both ends; input outside 0..1 is clamped first.
float SmoothStep(float t) {
    t = Clamp01(t);
    return t * t * (3 - 2 * t);
}

}  // namespace

ClipRef MakeEngineLow() {
    // Four cylinders fire twice per turn: 1800 rpm is 60 Hz.
    return EngineLoop(sound_names::kEngineLow, kEngineLowRpm / 30.0, 14, 1.1, 1.6, 4,
                      Biquad::LowPass(300), 3.0f, 900, 11);
}

// 4500 rpm gives 150 Hz, and 30 harmonics reach 4500 Hz. A flatter tilt and a higher low-pass than
// the low loop keep it bright.
ClipRef MakeEngineHigh() {
    return EngineLoop(sound_names::kEngineHigh, kEngineHighRpm / 30.0, 30, 0.8, 1.2, 9,
                      Biquad::BandPass(2200, 1.5), 1.5f, 5000, 23);
}

ClipRef MakeTyreSqueal() {
    std::vector<float> s(static_cast<size_t>(Samples(kLoopSeconds) + kLoopFade));
    // A howl that wavers around 1.1 kHz; whole-number rates keep it seamless.
    const double f = 1100, vibHz = 6, depth = 35;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The integral of a frequency that swings between 1065 and 1135 Hz. Putting f + depth *
        // cos(...) straight into the sine as a factor of t would make the swing grow with time.
        const double phase = f * t + depth / (kTwoPi * vibHz) * std::sin(kTwoPi * vibHz * t);
        // The overtones at 1.5 and 2 times the phase average 1650 and 2200 Hz, still whole
        // numbers, so they close the loop as well.
        const double tone = std::sin(kTwoPi * phase) + 0.35 * std::sin(kTwoPi * 1.5 * phase) +
                            0.2 * std::sin(kTwoPi * 2 * phase);
        s[i] = static_cast<float>(tone * 0.5);
    }
    AddFilteredNoise(s, Biquad::BandPass(1600, 2.5), 1.2f, 31);
    AddFilteredNoise(s, Biquad::BandPass(3200, 4), 0.6f, 37);
    MakeSeamlessLoop(s, kLoopFade);
    Normalize(s, 0.7f);
    return MakeClip(sound_names::kTyreSqueal, std::move(s));
}

// The second note is a quiet octave above the first. Hold plus release is 0.28 s, which fits the
// 0.3 s buffer, so the tail is not cut off.
ClipRef MakeCountdownBeep() {
    std::vector<float> s(static_cast<size_t>(Samples(0.3)));
    AddNote(s, 0,
            {.hz = 784,
             .seconds = 0.18,
             .gain = 0.6f,
             .wave = Wave::Sine,
             .attack = 0.004,
             .decay = 0.05,
             .release = 0.1,
             .sustain = 0.8f});
    AddNote(s, 0,
            {.hz = 1568,
             .seconds = 0.18,
             .gain = 0.15f,
             .wave = Wave::Triangle,
             .attack = 0.004,
             .decay = 0.05,
             .release = 0.1,
             .sustain = 0.5f});
    Normalize(s, 0.8f);
    return MakeClip(sound_names::kCountdownBeep, std::move(s));
}

// The main tone is an octave above the countdown beep's, with a softer one about a fifth higher.
// The notes end at 0.78 s of the 0.8 s buffer.
ClipRef MakeCountdownGo() {
    std::vector<float> s(static_cast<size_t>(Samples(0.8)));
    AddNote(s, 0,
            {.hz = 1568,
             .seconds = 0.5,
             .gain = 0.6f,
             .wave = Wave::Sine,
             .attack = 0.004,
             .decay = 0.1,
             .release = 0.28,
             .sustain = 0.8f});
    AddNote(s, 0,
            {.hz = 2349,
             .seconds = 0.5,
             .gain = 0.2f,
             .wave = Wave::Triangle,
             .attack = 0.004,
             .decay = 0.1,
             .release = 0.28,
             .sustain = 0.5f});
    Normalize(s, 0.85f);
    return MakeClip(sound_names::kCountdownGo, std::move(s));
}

// Two buzzes, the first over at 0.20 s before the second begins at 0.24 s. In each, square waves
// at 110 and 116.5 Hz beat against each other 6.5 times a second, which makes it rough.
ClipRef MakeDenied() {
    std::vector<float> s(static_cast<size_t>(Samples(0.5)));
    for (double start : {0.0, 0.24}) {
        const int at = Samples(start);
        for (double hz : {110.0, 116.5}) {
            AddNote(s, at,
                    {.hz = hz,
                     .seconds = 0.16,
                     .gain = 0.3f,
                     .wave = Wave::Square,
                     .attack = 0.003,
                     .decay = 0.02,
                     .release = 0.04,
                     .sustain = 0.9f,
                     .lowPassHz = 1800});
        }
    }
    Normalize(s, 0.75f);
    return MakeClip(sound_names::kDenied, std::move(s));
}

ClipRef MakeExplosion() {
    const double seconds = 2.2;
    std::vector<float> s(static_cast<size_t>(Samples(seconds)));
    Noise rng(41);
    Biquad body = Biquad::LowPass(3000);
    // Accumulated per sample because the thump's pitch slides from 72 Hz towards 32 Hz; a running
    // phase keeps the wave continuous while its frequency changes.
    double thumpPhase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The blast darkens as it fades: the cutoff falls from 3 kHz to about 150 Hz.
        if (i % 64 == 0) body.SetLowPass(150 + 2850 * std::exp(-t / 0.25), 0.9);
        // A 4 ms rise avoids a click at the start, then the noise dies away exponentially. The
        // crackle below has no such rise and fades much sooner, so it gives the hit its edge.
        const double env = std::min(1.0, t / 0.004) * std::exp(-t / 0.45);
        const float crackle = rng.Next() * static_cast<float>(std::exp(-t / 0.08));
        thumpPhase += (32 + 40 * std::exp(-t / 0.15)) / kRate;
        const double thump = std::sin(kTwoPi * thumpPhase) * std::exp(-t / 0.35);
        s[i] =
            static_cast<float>(body.Process(rng.Next()) * env * 1.5 + crackle * 0.4 + thump * 0.9);
    }
    // The exponential tails have not quite reached zero when the buffer ends, so the last 0.3 s is
    // ramped down to silence.
    FadeEdges(s, 0, 0.3);
    Normalize(s, 0.9f);
    return MakeClip(sound_names::kExplosion, std::move(s));
}

ClipRef MakeCrunch() {
    const double seconds = 0.55;
    std::vector<float> s(static_cast<size_t>(Samples(seconds)));
    Noise rng(77);
    Biquad crack = Biquad::BandPass(1800, 0.9);
    Biquad rattle = Biquad::BandPass(4200, 2.5);
    // The thud falls from 95 Hz to 50 Hz over the first 0.12 s and then holds, so its phase is
    // accumulated too.
    double thudPhase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The body's thud: a low tone that drops as the panel gives.
        thudPhase += (95 - 45 * std::min(1.0, t / 0.12)) / kRate;
        const double thud = std::sin(kTwoPi * thudPhase) * std::exp(-t / 0.07);
        const double crackEnv = std::min(1.0, t / 0.002) * std::exp(-t / 0.05);
        // Bits settling: a few bright clicks that thin out.
        const double rattleEnv = std::exp(-t / 0.16) * (rng.Below(9) == 0 ? 1.0 : 0.25);
        s[i] = static_cast<float>(thud * 1.0 + crack.Process(rng.Next()) * crackEnv * 2.2 +
                                  rattle.Process(rng.Next()) * rattleEnv * 0.9);
    }
    FadeEdges(s, 0, 0.1);
    Normalize(s, 0.9f);
    return MakeClip(sound_names::kCrunch, std::move(s));
}

// Both pitches follow rpm relative to the speed their loop stands for, so the two stay in tune
// while the volumes cross over. At 3900 rpm, full throttle and the default range, t is 0.5:
// pitches are about 2.17 and 0.87, volumes 0.575 and 0.5.
EngineSoundLevels EngineSoundFor(float rpm, float throttle, float idleRpm, float maxRpm) {
    if (!std::isfinite(rpm)) rpm = idleRpm;
    if (!std::isfinite(throttle)) throttle = 0;
    // Also catches a NaN maxRpm, and keeps the division below from having a zero or negative
    // range.
    if (!(maxRpm > idleRpm)) maxRpm = idleRpm + 1;
    rpm = std::max(rpm, 0.0f);
    const float t = SmoothStep((rpm - idleRpm) / (maxRpm - idleRpm));
    // A closed throttle still leaves 55% loudness, so the engine stays audible when coasting.
    const float load = 0.55f + 0.45f * Clamp01(throttle);
    EngineSoundLevels out;
    out.lowPitch = Clamp(rpm / kEngineLowRpm, 0.3f, 3.0f);
    out.highPitch = Clamp(rpm / kEngineHighRpm, 0.3f, 3.0f);
    // The low loop keeps 15% of the load volume at top rpm, while the high loop is silent at idle
    // and below.
    out.lowVolume = load * (1 - 0.85f * t);
    out.highVolume = load * t;
    return out;
}

// Slip to either side counts alike. With the defaults, a slip of 0.575 is halfway from start to
// full, giving volume 0.5 and pitch 1.0. A slip that is not finite gives silence at normal pitch.
SquealLevels TyreSquealFor(float slip, float start, float full) {
    SquealLevels out;
    if (!std::isfinite(slip)) return out;
    // Equal, reversed or NaN thresholds become a very narrow ramp instead of a division by zero.
    if (!(full > start)) full = start + 1e-3f;
    const float v = Clamp01((std::fabs(slip) - start) / (full - start));
    out.volume = v;
    out.pitch = 0.92f + 0.16f * v;
    return out;
}

}  // namespace engine::sfx
