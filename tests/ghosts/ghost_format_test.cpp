/*
 * Checks that a ghost run survives encoding and decoding, that unusable bytes are refused with a
 * fitting reason, and that recording and playback share a fixed time base of 20 samples a second.
 * Synthetic runs feed the encoding tests, while a stored file holds the reader to bytes written
 * earlier. Playback and recording are tested apart from the file format, on simple motions whose
 * expected values can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "ghosts/ghost_codec.h"
#include "ghosts/ghost_recorder.h"
#include "ghosts/ghost_track.h"

namespace {

using game::ghosts::GhostPose;
using game::ghosts::GhostTrack;

// A run of `seconds` round a circle of 20 m, its wheels turning, scoring as it goes.
GhostTrack CircleRun(float seconds) {
    GhostTrack t;
    t.event = "Race03";
    t.carModel = 4;
    t.carName = "Driftbergen";
    // The extra one is the sample at time 0: 60 seconds at 20 Hz give 1201 samples.
    const int count = static_cast<int>(seconds * game::ghosts::kSampleHz) + 1;
    for (int i = 0; i < count; ++i) {
        const float a = 0.05f * static_cast<float>(i);
        GhostPose p;
        p.position = {-300 + 20 * std::cos(a), 0.8f, -40 + 20 * std::sin(a)};
        p.rotation = engine::Quat::Euler(0, -a * engine::kRad2Deg, 0);
        p.steerDegrees = -12.5f;
        p.spinDegrees = {std::fmod(40.0f * i, 360.0f), 10, 20, 30};
        p.spinRate = {60, 60, 75.5f, 75.5f};
        // Samples 11 to 39 of each 40 slide, so both states and both wheel masks occur. The score
        // rises by 100 every 40 samples and reaches 3000 at sample 1200.
        p.sliding = i % 40 > 10;
        p.markingWheels = p.sliding ? 0b1100 : 0;
        p.bankedScore = 100 * (i / 40);
        t.samples.push_back(p);
    }
    t.finalScore = t.samples.back().bankedScore;
    return t;
}

TEST(GhostFile, KeepsAMinuteOfDrivingUnder100kBAndReadsItBack) {
    const GhostTrack run = CircleRun(60);
    const std::vector<std::uint8_t> bytes = game::ghosts::EncodeGhost(run);
    // With 1201 samples this leaves about 83 bytes for each, header included.
    EXPECT_LT(bytes.size(), 100u * 1000u);
    const auto back = game::ghosts::DecodeGhost(bytes);
    ASSERT_TRUE(back.track) << back.problem;
    EXPECT_EQ(back.track->event, "Race03");
    EXPECT_EQ(back.track->carModel, 4);
    EXPECT_EQ(back.track->carName, "Driftbergen");
    EXPECT_EQ(back.track->finalScore, run.finalScore);
    ASSERT_EQ(back.track->samples.size(), run.samples.size());
    // The stride shares no factor with the 40-sample slide cycle, so the 13 samples compared fall
    // at different points of it, some sliding and some not.
    for (std::size_t i = 0; i < run.samples.size(); i += 97) {
        const GhostPose& a = run.samples[i];
        const GhostPose& b = back.track->samples[i];
        // Positions must come back exactly, while rotation, steering and wheel values may lose a
        // little precision.
        EXPECT_EQ(a.position.x, b.position.x);
        EXPECT_EQ(a.position.z, b.position.z);
        EXPECT_LT(engine::Quat::Angle(a.rotation, b.rotation.Normalized()), 0.05f);
        EXPECT_NEAR(a.steerDegrees, b.steerDegrees, 0.01f);
        EXPECT_NEAR(a.spinDegrees[0], b.spinDegrees[0], 0.01f);
        EXPECT_NEAR(a.spinRate[2], b.spinRate[2], 0.01f);
        EXPECT_EQ(a.sliding, b.sliding);
        EXPECT_EQ(a.markingWheels, b.markingWheels);
        EXPECT_EQ(a.bankedScore, b.bankedScore);
    }
}

TEST(GhostFile, RefusesDamagedTruncatedForeignAndNewerFiles) {
    const std::vector<std::uint8_t> good = game::ghosts::EncodeGhost(CircleRun(5));
    auto flipped = good;
    // Changes one bit in the middle and leaves length, magic and version as they were, so only the
    // content can give the damage away.
    flipped[flipped.size() / 2] ^= 0x40;
    auto truncated = good;
    truncated.resize(good.size() - 43);
    auto newer = good;
    newer[8] = 2;  // the version, just past the magic
    auto foreign = good;
    foreign[0] = 'X';
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* problem;
    } cases[] = {
        {"one flipped bit", flipped, "damaged"},
        {"the last sample cut off", truncated, "damaged"},
        {"a newer format", newer, "newer version"},
        {"another kind of file", foreign, "not a ghost file"},
        {"an empty file", {}, "not a ghost file"},
    };
    for (const auto& c : cases) {
        const auto decoded = game::ghosts::DecodeGhost(c.bytes);
        EXPECT_FALSE(decoded.track) << c.what;
        // Looks for a key phrase, so the rest of the message may be reworded freely.
        EXPECT_NE(decoded.problem.find(c.problem), std::string::npos)
            << c.what << ": " << decoded.problem;
    }
}

// Ghosts written by this version of the game keep reading in later ones.
TEST(GhostFile, ReadsTheFilesThisVersionWrote) {
    std::ifstream in(SIDESLIP_TEST_DATA "/ghosts/race03-ten-seconds.ghost", std::ios::binary);
    // The empty braces make the end-of-stream iterator. If the file cannot be opened, the vector
    // stays empty and the assertion on the track stops the test.
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    const auto ghost = game::ghosts::DecodeGhost(bytes);
    ASSERT_TRUE(ghost.track) << ghost.problem;
    EXPECT_EQ(ghost.track->event, "Race03");
    EXPECT_EQ(ghost.track->carName, "Driftbergen");
    EXPECT_EQ(ghost.track->finalScore, 2400);
    EXPECT_EQ(ghost.track->samples.size(), 201u);
    // Sample 20 lies 20 * 0.05 = 1 radian round the same circle as in CircleRun, and 20 % 40 > 10
    // makes it a sliding one.
    EXPECT_NEAR(ghost.track->samples[20].position.x, -300 + 20 * std::cos(1.0f), 1e-4f);
    EXPECT_NEAR(ghost.track->samples[20].steerDegrees, -12.5f, 1e-4f);
    EXPECT_TRUE(ghost.track->samples[20].sliding);
    EXPECT_EQ(ghost.track->samples[20].markingWheels, 0b1100);
}

TEST(GhostTrackPlayback, InterpolatesBetweenSamplesAndHoldsAtTheEnds) {
    GhostTrack t;
    GhostPose a, b;
    a.position = {0, 0, 0};
    b.position = {1, 0, 2};
    a.rotation = engine::Quat::Identity();
    b.rotation = engine::Quat::Euler(0, 90, 0);
    a.spinRate = {100, 0, 0, 0};  // rad/s: about 0.8 of a turn between the samples
    b.spinRate = {100, 0, 0, 0};
    a.bankedScore = 10;
    b.bankedScore = 500;
    t.samples = {a, b};

    // Samples are 0.05 s apart, so 0.025 s is half-way between the two.
    const GhostPose mid = t.At(0.025f);
    EXPECT_NEAR(mid.position.x, 0.5f, 1e-5f);
    EXPECT_NEAR(mid.position.z, 1.0f, 1e-5f);
    EXPECT_NEAR(engine::Quat::Angle(mid.rotation, engine::Quat::Euler(0, 45, 0)), 0, 0.01f);
    // Half-way, the wheel has turned on at its speed (2.5 rad = 143 degrees), not the short way.
    EXPECT_NEAR(mid.spinDegrees[0], 100 * 0.025f * engine::kRad2Deg, 0.01f);
    EXPECT_EQ(mid.bankedScore, 10) << "the score is the banked one, not a blend";
    EXPECT_EQ(t.At(-3).position.x, 0);
    EXPECT_EQ(t.At(99).position.x, 1);
    EXPECT_EQ(t.At(99).bankedScore, 500);
    // NaN compares false with every number, so it can slip through a plain range check; here it
    // has to give the first pose.
    EXPECT_EQ(t.At(NAN).position.x, 0);
}

// A recording made from uneven frames has its samples at exact 1/20 s steps.
TEST(GhostRecording, SamplesAtTwentyHertzWhateverTheFrameRate) {
    game::ghosts::GhostRecorder rec;
    auto at = [](float x) {
        GhostPose p;
        p.position = {x, 0, 0};
        return p;
    };
    rec.Begin(at(0));
    // The car moves 10 m/s; frames of 1/60, 1/144 and a 0.3 s stall.
    float t = 0;
    // Seven frames of each length add up to about 2.615 s, which makes 52 whole steps and 53
    // samples. The 0.3 s stall spans six steps, so a single Advance has to fill in several
    // samples.
    for (float step : {1 / 60.0f, 1 / 144.0f, 0.3f, 1 / 60.0f, 1 / 30.0f}) {
        for (int i = 0; i < 7; ++i) {
            t += step;
            // The pose belongs to the end of the frame, so t has to move on first.
            rec.Advance(step, at(10 * t));
        }
    }
    const auto samples = rec.Finish();
    ASSERT_EQ(samples.size(), static_cast<std::size_t>(t * 20) + 1);
    for (std::size_t i = 0; i < samples.size(); ++i)
        EXPECT_NEAR(samples[i].position.x, 10 * 0.05f * static_cast<float>(i), 1e-3f) << i;
}

}  // namespace
