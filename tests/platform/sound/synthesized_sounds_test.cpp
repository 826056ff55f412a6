/*
 * Checks the generated clips by measuring their samples rather than comparing them with stored
 * audio: loudness, peak, length, loop seam and rough pitch. One parameterized test covers the
 * effects, while the music tracks are walked second by second. The remaining tests cover lookup by
 * name in the bank and the functions that turn engine speed, throttle and tyre slip into volume
 * and pitch. Sample counts assume 44100 samples per second throughout.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "platform/sound/sound_bank.h"
#include "platform/sound/sound_effects.h"

namespace {

using engine::SoundBank;
namespace names = engine::sound_names;

// Root mean square over a window. The sum stops at the end of the clip but is still divided by the
// full count, so a window reaching past the end reads quieter, as if padded with silence. The
// count must not be zero.
float WindowRms(const std::vector<float>& s, size_t from, size_t count) {
    double sum = 0;
    for (size_t i = from; i < from + count && i < s.size(); ++i) sum += double(s[i]) * s[i];
    return static_cast<float>(std::sqrt(sum / static_cast<double>(count)));
}

// Lengths are inclusive bounds in seconds. The loops flag picks which ending is checked: a smooth
// seam or a fade to near silence.
struct EffectCase {
    const char* name;
    double minSeconds, maxSeconds;
    bool loops;
};

class EffectClips : public ::testing::TestWithParam<EffectCase> {};

TEST_P(EffectClips, AreAudibleOfTheRightLengthAndLoopCleanly) {
    const EffectCase c = GetParam();
    // The bank is a temporary that is gone after this statement, so the clip has to stay valid
    // through its own reference.
    engine::ClipRef clip = SoundBank().Get(c.name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), c.name);
    EXPECT_GE(clip->length(), c.minSeconds);
    EXPECT_LE(clip->length(), c.maxSeconds);
    EXPECT_GT(clip->Rms(), 0.05f);
    EXPECT_LE(clip->Peak(), 1.0f);
    EXPECT_GT(clip->Peak(), 0.5f);
    const auto& s = clip->samples();
    // Sound right from the start (the first 50 ms), not a late onset.
    EXPECT_GT(WindowRms(s, 0, 2205), 0.02f);
    if (c.loops) {
        // The step across the loop point is no bigger than a typical step inside the clip.
        float maxStep = 0;
        // Uses the clip's own largest neighbour-to-neighbour step as the limit, since a jump
        // bigger than that at the seam would be heard as a click.
        for (size_t i = 1; i < s.size(); ++i)
            maxStep = std::max(maxStep, std::fabs(s[i] - s[i - 1]));
        EXPECT_LE(std::fabs(s.front() - s.back()), maxStep);
    } else {
        EXPECT_LT(std::fabs(s.back()), 0.02f) << "one-shots fade out instead of cutting off";
    }
}

INSTANTIATE_TEST_SUITE_P(SoundBank, EffectClips,
                         ::testing::Values(EffectCase{names::kEngineLow, 0.9, 1.1, true},
                                           EffectCase{names::kEngineHigh, 0.9, 1.1, true},
                                           EffectCase{names::kTyreSqueal, 0.9, 1.1, true},
                                           EffectCase{names::kCountdownBeep, 0.15, 0.5, false},
                                           EffectCase{names::kCountdownGo, 0.4, 1.2, false},
                                           EffectCase{names::kDenied, 0.2, 0.8, false},
                                           EffectCase{names::kExplosion, 1.0, 3.0, false},
                                           EffectCase{names::kCrunch, 0.3, 0.8, false}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             // GoogleTest parameter names may hold only letters, digits and
                             // underscores, so spaces in a sound's name have to go.
                             std::erase(n, ' ');
                             return n;
                         });

// The dominant frequency of a clip, by counting upward zero crossings.
double CrossingHz(const engine::AudioClip& clip, double seconds) {
    // Counts one crossing per cycle and divides by the time really examined, so a clip shorter
    // than the requested span still gives a correct rate. Over 0.15 s one crossing is worth about
    // 6.7 Hz, which is the resolution here. An empty clip would divide zero by zero.
    const auto& s = clip.samples();
    const size_t n = std::min(s.size(), static_cast<size_t>(seconds * 44100));
    int crossings = 0;
    for (size_t i = 1; i < n; ++i)
        if (s[i - 1] < 0 && s[i] >= 0) ++crossings;
    return crossings / (static_cast<double>(n) / 44100);
}

TEST(CountdownSounds, GoBeepIsHigherThanTheCountBeep) {
    SoundBank bank;
    auto beep = bank.Get(names::kCountdownBeep);
    auto go = bank.Get(names::kCountdownGo);
    ASSERT_TRUE(beep && go);
    // The 0.15 s span equals the shortest length allowed for the count beep above, so both clips
    // can fill it.
    EXPECT_GT(CrossingHz(*go, 0.15), 1.5 * CrossingHz(*beep, 0.15));
    EXPECT_GT(go->length(), beep->length());
}

TEST(MusicTracks, FourDistinctTunesOfTwentyToFortySeconds) {
    auto tracks = SoundBank().MusicTracks();
    ASSERT_GE(tracks.size(), 4u);
    std::set<std::string> names;
    std::set<size_t> lengths;
    for (const auto& t : tracks) {
        ASSERT_NE(t, nullptr);
        SCOPED_TRACE(t->name());
        names.insert(t->name());
        lengths.insert(t->sampleCount());
        EXPECT_GE(t->length(), 20.0);
        EXPECT_LE(t->length(), 40.0);
        EXPECT_LE(t->Peak(), 1.0f);
        // Music all the way through: no silent second before the final fade.
        const size_t second = 44100;
        // The bound leaves the last one to two seconds unchecked, where the fade may be quiet. A
        // track of exactly 20 s is tested in windows 0 to 17.
        for (size_t at = 0; at + 2 * second < t->sampleCount(); at += second)
            EXPECT_GT(WindowRms(t->samples(), at, second), 0.02f) << "second " << at / second;
    }
    EXPECT_EQ(names.size(), tracks.size());
    EXPECT_TRUE(names.count(names::kNeonApex) && names.count(names::kHandbrakeSunset) &&
                names.count(names::kTyreSmokeLullaby) && names.count(names::kLateApexFunk));
    EXPECT_EQ(lengths.size(), tracks.size()) << "each tune has its own tempo and form";
}

TEST(SoundBankLookup, SharesClipsAndWarnsAboutUnknownNames) {
    SoundBank bank;
    EXPECT_EQ(bank.Get(names::kDenied), bank.Get(names::kDenied));
    EXPECT_TRUE(bank.Has(names::kLateApexFunk));
    // Eight effects plus four tunes; adding a sound to the bank means changing this number.
    EXPECT_EQ(bank.Names().size(), 12u);
    // Capturing has to begin before the failing lookup, or its warning would be missed.
    engine::LogCapture log;
    EXPECT_EQ(bank.Get("Kazoo Solo"), nullptr);
    EXPECT_TRUE(log.Contains("Kazoo Solo"));
    EXPECT_FALSE(bank.Has("Kazoo Solo"));
}

TEST(EngineSound, PitchRisesWithRpmAndTheHighLoopTakesOver) {
    using engine::sfx::EngineSoundFor;
    const auto idle = EngineSoundFor(800, 0);
    const auto mid = EngineSoundFor(3500, 0.5f);
    const auto top = EngineSoundFor(7000, 1);
    EXPECT_LT(idle.lowPitch, mid.lowPitch);
    EXPECT_LT(mid.lowPitch, top.lowPitch);
    EXPECT_LT(mid.highPitch, top.highPitch);
    EXPECT_GT(idle.lowVolume, idle.highVolume);
    EXPECT_GT(top.highVolume, top.lowVolume);
    EXPECT_NEAR(EngineSoundFor(engine::sfx::kEngineLowRpm, 0).lowPitch, 1.0f, 1e-6);
    EXPECT_GT(EngineSoundFor(3000, 1).lowVolume + EngineSoundFor(3000, 1).highVolume,
              EngineSoundFor(3000, 0).lowVolume + EngineSoundFor(3000, 0).highVolume)
        << "throttle makes it louder";
    // Not-a-number inputs must still give finite output, so a bad engine value does not spread
    // into the mix.
    const auto broken = EngineSoundFor(std::nanf(""), std::nanf(""));
    EXPECT_TRUE(std::isfinite(broken.lowPitch) && std::isfinite(broken.highVolume));
}

TEST(TyreSqueal, VolumeFollowsSlip) {
    using engine::sfx::TyreSquealFor;
    struct Case {
        float slip, volume;
    };
    // Volume starts above a slip of 0.25 and is full at 0.9, so 0.575, the midpoint, gives (0.575
    // - 0.25) / 0.65 = 0.5. The negative case shows that only the size of the slip counts, and 3
    // shows the cap at 1.
    for (Case c : {Case{0, 0}, Case{0.25f, 0}, Case{-0.575f, 0.5f}, Case{0.9f, 1}, Case{3, 1}}) {
        EXPECT_NEAR(TyreSquealFor(c.slip).volume, c.volume, 1e-5) << "slip " << c.slip;
    }
    EXPECT_GT(TyreSquealFor(1).pitch, TyreSquealFor(0.3f).pitch);
}

}  // namespace
