/*
 * Checks how a sound source plays, pauses, seeks, loops and stops when time is moved on by hand,
 * with no audio device. The fixture joins an engine with in-memory preferences to an audio module
 * that uses the null backend. A test sets fields on a source, calls its methods and steps the
 * engine; the step advances playback and gives the backend a snapshot of the voices to mix.
 * Results are then read from the source itself or from that snapshot, so a step has to come before
 * a snapshot check. The last two tests build their own engine, to leave the module out or add it
 * late.
 */
#include "platform/sound/audio_source.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/sound/audio_module.h"

namespace {

using engine::AudioModule;
using engine::AudioSource;
using engine::ClipRef;

constexpr float kFrame = 1.0f / 60;

ClipRef Tone(double seconds, const char* name = "tone") {
    // Rounds instead of truncating, so a product that lands just under a whole number does not
    // lose a sample.
    std::vector<float> s(
        static_cast<size_t>(std::lround(seconds * engine::AudioClip::kSampleRate)));
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(0.05f * static_cast<float>(i));
    return engine::MakeClip(name, std::move(s));
}

class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest()
        : e_({.dataDir = "/nonexistent-sideslip-test-dir", .inMemoryPreferences = true}),
          module_(e_.AddModule<AudioModule>(e_)) {}

    AudioSource& MakeSource(ClipRef clip, bool playOnAwake = false) {
        auto& go = e_.CreateObject("Speaker");
        auto& s = go.AddComponent<AudioSource>();
        s.clip = std::move(clip);
        s.playOnAwake = playOnAwake;
        return s;
    }
    // Frames until the source stops, at most `limit`.
    int FramesUntilStopped(AudioSource& s, int limit = 1000) {
        // Counts from 1, so the result includes the step in which the source stopped. A source
        // still playing at the limit gives -1, which matches no expected count.
        for (int i = 1; i <= limit; ++i) {
            e_.Step(kFrame);
            if (!s.isPlaying()) return i;
        }
        return -1;
    }
    // The cast is unchecked and holds only while the module runs on the null backend; the first
    // test checks that name.
    const engine::NullAudioBackend& Backend() {
        return static_cast<const engine::NullAudioBackend&>(module_.backend());
    }

    // Must be declared before module_, which is initialised from it.
    engine::Engine e_;
    AudioModule& module_;
};

TEST_F(AudioSourceTest, ClipStopsAtItsEndByGameTimeWithoutADevice) {
    auto& s = MakeSource(Tone(0.5));
    s.Play();
    EXPECT_TRUE(s.isPlaying());
    // 0.5 s at 60 frames per second: 30 frames after the one it started in.
    EXPECT_EQ(FramesUntilStopped(s), 30);
    EXPECT_DOUBLE_EQ(s.time(), 0);
    EXPECT_EQ(module_.backend().name(), "null");
    e_.Step(kFrame);
    EXPECT_TRUE(Backend().lastSnapshot().voices.empty()) << "a finished clip leaves the mix";
}

TEST_F(AudioSourceTest, PitchAndTimeScaleChangeHowLongAClipPlays) {
    auto& fast = MakeSource(Tone(0.5));
    fast.pitch = 2;
    fast.Play();
    // At pitch 2 the 0.5 s clip lasts 0.25 s, which is 15 frames.
    EXPECT_EQ(FramesUntilStopped(fast), 15);

    // Pausing the game by time scale does not pause sound: music plays on under a menu.
    e_.mutableTime().timeScale = 0;
    auto& s = MakeSource(Tone(0.5));
    s.Play();
    EXPECT_EQ(FramesUntilStopped(s), 30);
}

TEST_F(AudioSourceTest, LoopingClipKeepsPlayingAndWrapsTime) {
    auto& s = MakeSource(Tone(0.25));
    s.loop = true;
    s.Play();
    e_.StepFrames(40, kFrame);  // 40 / 60 s of playback: 1/6 s into the third lap
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 1.0 / 6, 1e-4);
}

TEST_F(AudioSourceTest, PauseHoldsPositionAndPlayResumes) {
    auto& s = MakeSource(Tone(1.0));
    s.Play();
    e_.StepFrames(30, kFrame);
    const double at = s.time();
    EXPECT_NEAR(at, 0.5, 1e-4);
    s.Pause();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(s.isPaused());
    // 100 frames is more than the 30 left in the clip, so a pause that did not hold would run to
    // the end.
    e_.StepFrames(100, kFrame);
    EXPECT_DOUBLE_EQ(s.time(), at);
    // A paused voice stays in the mix with its flag set, unlike a finished one, which is dropped.
    ASSERT_EQ(Backend().lastSnapshot().voices.size(), 1u);
    EXPECT_TRUE(Backend().lastSnapshot().voices[0].paused);
    s.Play();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_DOUBLE_EQ(s.time(), at) << "Play on a paused source resumes";
    EXPECT_EQ(FramesUntilStopped(s), 30);
}

TEST_F(AudioSourceTest, StopPlayRestartsAndChangingTheClipStops) {
    auto& s = MakeSource(Tone(1.0, "first"));
    s.Play();
    e_.StepFrames(20, kFrame);
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_DOUBLE_EQ(s.time(), 0);
    s.Play();
    e_.Step(kFrame);
    EXPECT_NEAR(s.time(), kFrame, 1e-6) << "starts again from the beginning";

    // Swapping the clip ends playback by the next step; the new clip is heard only after another
    // Play.
    s.clip = Tone(1.0, "second");
    e_.Step(kFrame);
    EXPECT_FALSE(s.isPlaying());
    s.Play();
    e_.Step(kFrame);
    ASSERT_EQ(Backend().lastSnapshot().voices.size(), 1u);
    EXPECT_EQ(Backend().lastSnapshot().voices[0].clip->name(), "second");
}

// Starts its source from inside a frame's Update, as game code does.
class PlayInUpdate : public engine::Component {
public:
    explicit PlayInUpdate(AudioSource* s) : source(s) {}
    void Update() override {
        // Play on a playing source restarts it, so without the flag the clip would go back to its
        // start each frame and never end.
        if (!done) source->Play();
        done = true;
    }
    AudioSource* source;
    bool done = false;
};

TEST_F(AudioSourceTest, TheFramePlayIsCalledInDoesNotCount) {
    auto& s = MakeSource(Tone(0.5));
    s.gameObject().AddComponent<PlayInUpdate>(&s);
    e_.Step(kFrame);
    EXPECT_TRUE(s.isPlaying());
    // Elsewhere Play comes before Step and that whole step counts. Here the source starts during
    // the step, so time is still 0 and 30 full frames follow.
    EXPECT_DOUBLE_EQ(s.time(), 0);
    EXPECT_EQ(FramesUntilStopped(s), 30);
}

TEST_F(AudioSourceTest, RestartingGivesTheMixerANewGeneration) {
    auto& s = MakeSource(Tone(1.0));
    s.Play();
    e_.StepFrames(10, kFrame);
    // Taken as a copy, so the later step cannot change the values being compared.
    const auto first = Backend().lastSnapshot().voices.at(0);
    s.Play();
    e_.Step(kFrame);
    const auto second = Backend().lastSnapshot().voices.at(0);
    // The key stays with the source across a restart; only the generation tells the mixer to begin
    // again, from an earlier startTime.
    EXPECT_EQ(first.key, second.key);
    EXPECT_NE(first.generation, second.generation);
    EXPECT_LT(second.startTime, first.startTime);
}

TEST_F(AudioSourceTest, SetTimeSeeksAndIsKeptInsideTheClip) {
    auto& s = MakeSource(Tone(1.0));
    s.Play();
    e_.Step(kFrame);
    const uint32_t generation = Backend().lastSnapshot().voices.at(0).generation;
    s.SetTime(0.75);
    e_.Step(kFrame);
    EXPECT_NE(Backend().lastSnapshot().voices.at(0).generation, generation) << "the mixer seeks";
    // The seek to 0.75 s and one step leave 1 - 0.75 - 1/60 s, which is 14 frames.
    EXPECT_EQ(FramesUntilStopped(s), 14);
    s.Play();
    s.SetTime(-3);
    EXPECT_DOUBLE_EQ(s.time(), 0);
    // Past the end, the position is held strictly below the clip's length, not at it.
    s.SetTime(99);
    EXPECT_LT(s.time(), 1.0);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenLiveAndDisablingStops) {
    auto& s = MakeSource(Tone(1.0), /*playOnAwake=*/true);
    // Fields are filled after AddComponent, so the source went live without a clip.
    EXPECT_FALSE(s.isPlaying());
    // Switching the object off and on makes the source go live again, this time with its clip and
    // playOnAwake set.
    s.gameObject().SetActive(false);
    s.gameObject().SetActive(true);
    EXPECT_TRUE(s.isPlaying());
    s.SetEnabled(false);
    EXPECT_FALSE(s.isPlaying());
    e_.Step(kFrame);
    EXPECT_EQ(module_.sources().size(), 0u);
    EXPECT_TRUE(Backend().lastSnapshot().voices.empty());
}

TEST_F(AudioSourceTest, OneShotsPlayOverTheClipAndEndOnTheirOwn) {
    auto& s = MakeSource(Tone(2.0));
    s.Play();
    s.PlayOneShot(Tone(0.1, "beep"), 0.5f);
    e_.Step(kFrame);
    ASSERT_EQ(Backend().lastSnapshot().voices.size(), 2u);
    EXPECT_FLOAT_EQ(Backend().lastSnapshot().voices[1].gainLeft, 0.5f);
    // The 0.1 s beep needs 6 frames and has had one; seven more carry it past its end while the 2
    // s clip plays on.
    e_.StepFrames(7, kFrame);
    EXPECT_EQ(s.activeOneShots(), 0);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(Backend().lastSnapshot().voices.size(), 1u);
}

TEST_F(AudioSourceTest, ApplicationPauseHoldsPlaybackAndSilencesTheBackend) {
    auto& s = MakeSource(Tone(0.5));
    s.Play();
    e_.StepFrames(10, kFrame);
    const double at = s.time();
    e_.SetApplicationPaused(true);
    // Only 20 frames of the clip are left, so 60 would finish it if the pause did not hold.
    e_.StepFrames(60, kFrame);
    EXPECT_DOUBLE_EQ(s.time(), at);
    EXPECT_TRUE(Backend().paused());
    e_.SetApplicationPaused(false);
    e_.Step(kFrame);
    EXPECT_FALSE(Backend().paused());
    EXPECT_GT(s.time(), at);
}

TEST_F(AudioSourceTest, SpatialSourceIsPannedAndFadedByTheListener) {
    auto& ears = e_.CreateObject("Camera");
    ears.AddComponent<engine::AudioListener>();
    ears.transform().SetPosition({0, 0, 0});

    // Started before the far source, because the checks below expect it as voices[0].
    auto& right = MakeSource(Tone(5));
    right.spatialBlend = 1;
    right.transform().SetPosition({4, 0, 0});
    right.Play();
    auto& far = MakeSource(Tone(5));
    far.spatialBlend = 1;
    far.transform().SetPosition({0, 0, 1000});
    far.Play();
    e_.Step(kFrame);

    const auto& voices = Backend().lastSnapshot().voices;
    ASSERT_EQ(voices.size(), 2u);
    // The source is 4 units to the right, so a gain of 0.25 corresponds to a minDistance of 1.
    EXPECT_NEAR(voices[0].gainRight, 0.25f, 1e-5) << "minDistance / distance";
    EXPECT_NEAR(voices[0].gainLeft, 0.0f, 1e-5);
    EXPECT_EQ(voices[1].gainLeft + voices[1].gainRight, 0.0f) << "beyond maxDistance";

    // Turning the listener around puts the sound on the other side.
    ears.transform().SetRotation(engine::Quat::Euler(0, 180, 0));
    e_.Step(kFrame);
    EXPECT_NEAR(Backend().lastSnapshot().voices[0].gainLeft, 0.25f, 1e-5);
}

TEST_F(AudioSourceTest, BrokenSettingsFallBackWithAWarning) {
    engine::LogCapture log;
    auto& s = MakeSource(Tone(0.5));
    // NaN compares false with any bound, so a range check made only of comparisons can miss it.
    s.volume = std::nanf("");
    s.pitch = 9;
    s.Play();
    e_.Step(kFrame);
    EXPECT_FLOAT_EQ(s.volume, 1);
    EXPECT_FLOAT_EQ(s.pitch, 3);
    // One warning for each bad field; the corrected values are written back to the source, which
    // keeps playing.
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), 2);
    EXPECT_TRUE(s.isPlaying());
}

TEST(AudioSourceWithoutModule, WarnsThatPlaybackCannotAdvance) {
    engine::Engine e({.dataDir = "/nonexistent-sideslip-test-dir", .inMemoryPreferences = true});
    auto& s = e.CreateObject("Speaker").AddComponent<AudioSource>();
    s.clip = Tone(0.1);
    // Capture starts after the setup, so the message has to come from Play itself.
    engine::LogCapture log;
    s.Play();
    EXPECT_TRUE(log.Contains("no AudioModule is installed"));
}

TEST(AudioModuleInstall, PicksUpSourcesThatWentLiveBeforeIt) {
    engine::Engine e({.dataDir = "/nonexistent-sideslip-test-dir", .inMemoryPreferences = true});
    auto& s = e.CreateObject("Speaker").AddComponent<AudioSource>();
    auto& module = e.AddModule<AudioModule>(e);
    s.clip = Tone(0.1);
    s.Play();
    EXPECT_EQ(module.sources().size(), 1u);
    // Twice the clip's 0.1 s, so the source stops only if the late module really advances it.
    e.RunFor(0.2);
    EXPECT_FALSE(s.isPlaying());
}

}  // namespace
