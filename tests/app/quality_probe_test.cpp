#include "app/quality_probe.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// Plays frames of the given length per level (milliseconds, Very Low to Ultra) until the probe
// settles; returns the level it settled on.
int Settle(const std::array<float, 6>& frameMs) {
    QualityProbe probe;
    for (int i = 0; i < 100000 && !probe.done(); ++i)
        probe.AddFrame(frameMs[static_cast<size_t>(probe.level())] / 1000.0f);
    EXPECT_TRUE(probe.done());
    return probe.level();
}

struct Case {
    const char* what;
    std::array<float, 6> frameMs;
    int level;
};

TEST(QualityProbe, SettlesOnTheHighestLevelThatFits) {
    const Case cases[] = {
        {"every level fits", {5, 6, 8, 10, 12, 16.7f}, 5},
        {"Medium fits, High does not", {10, 20, 30, 40, 50, 60}, 2},
        {"30 Hz frames of a 60 Hz display fit", {16.7f, 16.7f, 33.4f, 50, 50, 50}, 2},
        {"only Low fits", {20, 30, 50, 60, 70, 80}, 1},
        {"only Very Low fits", {20, 40, 50, 60, 70, 80}, 0},
        {"nothing fits", {60, 70, 80, 90, 100, 110}, 0},
        {"Very High fits, Ultra does not", {5, 6, 8, 10, 30, 40}, 4},
    };
    for (const Case& c : cases) EXPECT_EQ(Settle(c.frameMs), c.level) << c.what;
}

TEST(QualityProbe, StallsAreNotMeasuredAndEndInMediumWhenNothingElseIsKnown) {
    QualityProbe probe;
    // A hidden tab: every frame a stall.
    for (int i = 0; i < 10 && !probe.done(); ++i) EXPECT_FALSE(probe.AddFrame(1.0f));
    EXPECT_TRUE(probe.done());
    EXPECT_EQ(probe.level(), QualityProbe::kStartLevel);

    // One stall in the middle of a measurement costs only a new start at that level.
    QualityProbe interrupted;
    for (int i = 0; i < 60; ++i) interrupted.AddFrame(0.010f);
    interrupted.AddFrame(2.0f);
    EXPECT_FALSE(interrupted.done());
    EXPECT_EQ(interrupted.level(), QualityProbe::kStartLevel);
}

}  // namespace
