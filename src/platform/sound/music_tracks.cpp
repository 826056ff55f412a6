/*
 * Composes music from a table of styles and renders it into clips. MakeTrack finds a style by
 * name; Render then composes a four-bar tune and adds pad, bass, drums and lead bar by bar into
 * one buffer, which is faded at the edges and levelled at the end. One seeded generator serves
 * both the tune and the noise drums, so the order of draws is part of the result: an extra draw
 * changes everything after it. Each MakeTrack call renders the track anew.
 */
#include "platform/sound/music_tracks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "platform/engine/log.h"
#include "platform/sound/sound_names.h"
#include "platform/sound/synth.h"

namespace engine::music {

using namespace synth;

namespace {

// What sets one track apart from another. Patterns repeat at their own length, so each needs
// beatsPerBar * 4 characters to line up with the bar: 12 for three beats, 16 for four. Chords are
// scale degrees counted from 0, not semitones.
struct Style {
    const char* name;
    double bpm;
    int beatsPerBar;
    int bars;
    int root;  // MIDI note of the key
    std::array<int, 7> scale;
    std::vector<int> chords;  // scale degree of each bar's chord, repeating
    Wave lead, pad, bass;
    double leadLowPass, padLowPass, bassLowPass;
    double leadVibrato;  // semitones
    // One bar of sixteenths each: 'x' hit, '.' rest. The bass also knows 'o' (octave up).
    const char* kick;
    const char* snare;
    const char* hat;
    const char* bassLine;
    double swing;       // fraction of a sixteenth the off-beats lag
    float leadDensity;  // chance an eighth starts a note
    uint32_t seed;
};

// Entries are filled by position, so a field added in the middle of Style needs a value at the
// same place in every entry, or the later values shift.
const std::vector<Style>& Styles() {
    static const std::vector<Style> styles = {
        {sound_names::kNeonApex,
         124,
         4,
         16,
         57,
         {0, 2, 3, 5, 7, 8, 10},
         {0, 5, 2, 6},
         Wave::Square,
         Wave::Saw,
         Wave::Saw,
         2800,
         1400,
         600,
         0.0,
         "x...x...x...x...",
         "....x.......x...",
         "..x...x...x...x.",
         "x.o.x.o.x.o.x.o.",
         0.0,
         0.75f,
         101},
        {sound_names::kHandbrakeSunset,
         92,
         4,
         12,
         50,
         {0, 2, 4, 5, 7, 9, 11},
         {0, 4, 5, 3},
         Wave::Triangle,
         Wave::Triangle,
         Wave::Triangle,
         4000,
         2000,
         500,
         0.15,
         "x.....x...x.....",
         "....x.......x...",
         "x.x.x.x.x.x.x.x.",
         "x.......x...o...",
         0.0,
         0.6f,
         202},
        {sound_names::kTyreSmokeLullaby,
         76,
         3,
         12,
         53,
         {0, 2, 4, 5, 7, 9, 11},
         {0, 3, 4, 0, 5, 3, 1, 4},
         Wave::Sine,
         Wave::Sine,
         Wave::Sine,
         0,
         0,
         0,
         0.08,
         "x...........",
         "............",
         "....x...x...",
         "x.......o...",
         0.0,
         0.45f,
         303},
        {sound_names::kLateApexFunk,
         104,
         4,
         14,
         52,
         {0, 2, 3, 5, 7, 9, 10},
         {0, 0, 3, 3},
         Wave::Pulse25,
         Wave::Saw,
         Wave::Square,
         3500,
         1100,
         700,
         0.0,
         "x..x..x...x..x..",
         "....x.......x..x",
         "xxxxxxxxxxxxxxxx",
         "x..x..x.x.o..x..",
         0.12,
         0.7f,
         404},
    };
    return styles;
}

// Semitones above the key's root of a scale degree (degrees past 6 climb octaves).
int DegreeOffset(const Style& s, int degree) {
    // Rounds down for negative degrees too, where plain division would round toward zero. Degree
    // -1 gives octave -1 and index 6, the top note of the octave below. Degree 9 gives octave 1
    // and index 2, which in {0, 2, 4, 5, 7, 9, 11} is 4 + 12 = 16 semitones.
    const int octave = degree >= 0 ? degree / 7 : -((6 - degree) / 7);
    return s.scale[static_cast<size_t>(degree - octave * 7)] + 12 * octave;
}

// exp(-1 / (tau * rate)): multiplying by it each sample decays with time constant tau.
double DecayPerSample(double tau) {
    return std::exp(-1.0 / (tau * kRate));
}

void AddKick(std::vector<float>& out, int at) {
    double phase = 0, sweep = 1, body = 0.55;
    const double sweepK = DecayPerSample(0.03), bodyK = DecayPerSample(0.09);
    // A hit near the end of the buffer is cut short, and one past it adds nothing; at must not be
    // negative, as it is cast to an unsigned index.
    for (int i = 0; i < Samples(0.25) && at + i < static_cast<int>(out.size()); ++i) {
        // The frequency falls from 45 + 75 = 120 Hz toward 45 Hz. Because it changes with each
        // sample, the phase has to be accumulated rather than worked out from the time.
        phase += (45 + 75 * sweep) / kRate;
        out[static_cast<size_t>(at + i)] += static_cast<float>(SineCycle(phase) * body);
        sweep *= sweepK;
        body *= bodyK;
    }
}

// Filtered noise makes the rattle and a 185 Hz sine the drum's body. The sine is scaled by both
// tone and env, so it dies sooner than the noise: 0.04 and 0.06 seconds combine to a time constant
// of 0.024.
void AddSnare(std::vector<float>& out, int at, Noise& rng) {
    Biquad band = Biquad::BandPass(1900, 0.8);
    double tone = 1, env = 0.35;
    const double toneK = DecayPerSample(0.04), envK = DecayPerSample(0.06);
    for (int i = 0; i < Samples(0.2) && at + i < static_cast<int>(out.size()); ++i) {
        const double body = SineCycle(185.0 * i / kRate) * tone;
        out[static_cast<size_t>(at + i)] +=
            static_cast<float>((band.Process(rng.Next()) * 1.4 + body * 0.3) * env);
        tone *= toneK;
        env *= envK;
    }
}

void AddHat(std::vector<float>& out, int at, Noise& rng, float gain) {
    Biquad high = Biquad::HighPass(7000);
    double env = gain;
    // By the cut at 0.05 seconds the envelope is down to exp(-0.05 / 0.012), under 2 percent, so
    // the end makes no click.
    const double k = DecayPerSample(0.012);
    for (int i = 0; i < Samples(0.05) && at + i < static_cast<int>(out.size()); ++i) {
        out[static_cast<size_t>(at + i)] += high.Process(rng.Next()) * static_cast<float>(env);
        env *= k;
    }
}

bool Hit(const char* pattern, int step) {
    const std::string_view p(pattern);
    // The empty check comes first because a remainder by zero is undefined. Steps past the end
    // wrap around, and any character but 'x' is a rest.
    return !p.empty() && p[static_cast<size_t>(step) % p.size()] == 'x';
}

// A melody for four bars as (step, length in steps, degree above the chord root) notes; the
// track repeats it over the chords so the tune has a shape the ear can follow.
struct MelodyNote {
    int step, length, degree;
};

std::vector<MelodyNote> Compose(const Style& s, Noise& rng) {
    const int stepsPerBar = s.beatsPerBar * 4;
    std::vector<MelodyNote> notes;
    int degree = 4;
    // Two steps make an eighth, so with four beats to the bar there are 64 / 2 = 32 places where a
    // note may start.
    for (int step = 0; step < stepsPerBar * 4; step += 2) {
        const bool onBeat = step % 4 == 0;
        // The first place in each bar gets a note whatever the density, so no bar of the tune is
        // empty. The random draw is taken there as well, as it stands first in the condition.
        if ((rng.Next() * 0.5f + 0.5f) > s.leadDensity && !(step % stepsPerBar == 0)) continue;
        // Mostly steps, now and then a leap; beats lean toward chord tones.
        const int move = rng.Below(7) - 3;
        // Integer halving shapes the line: a move of 3 stays a leap, 2 becomes a single step, and
        // 1 becomes 0 and repeats the degree.
        degree = std::clamp(degree + (std::abs(move) == 3 ? move : move / 2), 0, 9);
        // Degrees 0, 2 and 4 are the notes of the chord, so an odd degree on a beat shifts by one.
        // This follows the clamp, so 9 can become 10 until the next move clamps it again.
        if (onBeat && degree % 2 == 1) degree += rng.Below(2) ? 1 : -1;
        const int length = rng.Below(3) == 0 ? 4 : 2;
        notes.push_back({step, length, degree});
    }
    return notes;
}

ClipRef Render(const Style& s) {
    const double beat = 60.0 / s.bpm;
    const double stepLen = beat / 4;
    const int stepsPerBar = s.beatsPerBar * 4;
    const double barLen = beat * s.beatsPerBar;
    const double tail = 1.5;
    // Room for all bars plus the tail in which the final chord fades. At 124 bpm with four beats,
    // a bar lasts about 1.94 seconds, so 16 bars and the tail take about 32.5.
    std::vector<float> out(static_cast<size_t>(Samples(barLen * s.bars + tail)));
    Noise rng(s.seed);
    const std::vector<MelodyNote> melody = Compose(s, rng);

    auto stepStart = [&](int bar, int step) {
        // Worked out from the bar and step each time, so rounding to whole samples never adds up
        // to drift. Swing delays only odd steps: at 104 bpm a step is about 0.144 seconds, and a
        // swing of 0.12 adds about 0.017.
        double t = bar * barLen + step * stepLen;
        if (step % 2 == 1) t += s.swing * stepLen;
        return Samples(t);
    };

    for (int bar = 0; bar < s.bars; ++bar) {
        const int chord = s.chords[static_cast<size_t>(bar) % s.chords.size()];
        const bool last = bar == s.bars - 1;
        // Pad: the chord's three notes held through the bar.
        for (int tone : {0, 2, 4}) {
            // Every other scale degree builds the chord. Chord 5 uses degrees 5, 7 and 9, which in
            // {0, 2, 3, 5, 7, 8, 10} are 8, 12 and 15 semitones.
            const double midi = s.root + 12 + DegreeOffset(s, chord + tone);
            AddNote(out, stepStart(bar, 0),
                    {.hz = NoteHz(midi),
                     .seconds = barLen * 0.98,
                     .gain = 0.05f,
                     .wave = s.pad,
                     .attack = 0.15,
                     .decay = 0.3,
                     .release = last ? tail : 0.25,
                     .sustain = 0.8f,
                     .lowPassHz = s.padLowPass});
        }
        if (last) break;  // the final bar rings out on the chord alone
        for (int step = 0; step < stepsPerBar; ++step) {
            const char b = s.bassLine[step % static_cast<int>(std::string_view(s.bassLine).size())];
            if (b == 'x' || b == 'o') {
                // With root 57 and chord 0, 'x' plays note 45 and 'o' plays 57.
                const double midi = s.root - 12 + DegreeOffset(s, chord) + (b == 'o' ? 12 : 0);
                AddNote(out, stepStart(bar, step),
                        {.hz = NoteHz(midi),
                         .seconds = stepLen * 1.6,
                         .gain = 0.2f,
                         .wave = s.bass,
                         .attack = 0.004,
                         .decay = 0.08,
                         .release = 0.05,
                         .sustain = 0.7f,
                         .lowPassHz = s.bassLowPass});
            }
            if (bar == 0) continue;  // drums come in on the second bar
            const int at = stepStart(bar, step);
            if (Hit(s.kick, step)) AddKick(out, at);
            if (Hit(s.snare, step)) AddSnare(out, at, rng);
            if (Hit(s.hat, step)) AddHat(out, at, rng, step % 4 == 0 ? 0.12f : 0.07f);
        }
        // Lead from the third bar on, the four-bar tune laid over this bar's chord.
        if (bar < 2) continue;
        // Bars 2 to 5 play the tune's four bars, and bar 6 begins it again.
        const int phraseBar = (bar - 2) % 4;
        for (const MelodyNote& n : melody) {
            if (n.step / stepsPerBar != phraseBar) continue;
            const int step = n.step % stepsPerBar;
            // The chord is added as a degree before the scale lookup, so the tune moves with the
            // harmony but stays in key; adding semitones afterwards could leave the scale.
            const double midi = s.root + 12 + DegreeOffset(s, chord + n.degree);
            AddNote(out, stepStart(bar, step),
                    {.hz = NoteHz(midi),
                     .seconds = n.length * stepLen * 0.9,
                     .gain = 0.14f,
                     .wave = s.lead,
                     .attack = 0.01,
                     .decay = 0.12,
                     .release = 0.12,
                     .sustain = 0.55f,
                     .vibratoHz = s.leadVibrato > 0 ? 5.5 : 0,
                     .vibratoSemitones = s.leadVibrato,
                     .lowPassHz = s.leadLowPass});
        }
    }
    FadeEdges(out, 0.05, tail);
    // The parts are summed without a limit, so the level is set once they are all in; AudioClip
    // would flatten peaks beyond -1..1.
    Normalize(out, 0.8f);
    return MakeClip(s.name, std::move(out));
}

}  // namespace

std::vector<std::string> TrackNames() {
    std::vector<std::string> names;
    for (const Style& s : Styles()) names.emplace_back(s.name);
    return names;
}

ClipRef MakeTrack(std::string_view name) {
    for (const Style& s : Styles())
        if (name == s.name) return Render(s);
    // A source given this null clip treats Play as having nothing to play, so a wrong name leads
    // to silence and this warning.
    LogWarning("No music track is called \"" + std::string(name) + "\"");
    return nullptr;
}

}  // namespace engine::music
