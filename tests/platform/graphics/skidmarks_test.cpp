#include "platform/graphics/skidmarks.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "test_support.h"

namespace {

inline engine::EngineOptions Options() {
    return testsupport::InMemoryOptions();
}

TEST(Skidmarks, SectionsChainIntoAStripAcrossTheDirectionOfTravel) {
    engine::Engine e(Options());
    auto& marks = e.CreateObject("Skidmarks").AddComponent<engine::Skidmarks>();
    int last = -1;
    for (int i = 0; i < 5; ++i) last = marks.AddSkidMark({0, 0, i * 1.0f}, {0, 1, 0}, 1, last);
    ASSERT_EQ(marks.sectionCount(), 5);
    EXPECT_EQ(marks.sections()[0].lastIndex, -1);
    for (int i = 1; i < 5; ++i) {
        const auto& s = marks.sections()[static_cast<size_t>(i)];
        EXPECT_EQ(s.lastIndex, i - 1);
        // Driving along +Z, the edges lie along X, half the mark width either side.
        EXPECT_NEAR(std::fabs(s.left.x - s.right.x), marks.markWidth, 1e-4f);
        EXPECT_NEAR(s.left.z, s.right.z, 1e-4f);
        EXPECT_NEAR(s.position.y, marks.groundOffset, 1e-5f);
    }
    // The first section took the direction of the second.
    EXPECT_NEAR(std::fabs(marks.sections()[0].left.x - marks.sections()[0].right.x),
                marks.markWidth, 1e-4f);
    // Too close to the last one: skipped, same index back. No intensity: nothing.
    EXPECT_EQ(marks.AddSkidMark({0, 0, 4.01f}, {0, 1, 0}, 1, last), last);
    EXPECT_EQ(marks.AddSkidMark({0, 0, 9}, {0, 1, 0}, 0, last), -1);
}

TEST(Skidmarks, TheRingOverwritesTheOldestAndBreaksItsLinks) {
    engine::Engine e(Options());
    auto& marks = e.CreateObject("Skidmarks").AddComponent<engine::Skidmarks>();
    marks.maxMarks = 4;
    int last = -1;
    for (int i = 0; i < 6; ++i) last = marks.AddSkidMark({i * 1.0f, 0, 0}, {0, 1, 0}, 1, last);
    EXPECT_EQ(marks.sectionCount(), 4);
    EXPECT_EQ(last, 1);
    for (const auto& s : marks.sections())
        if (s.lastIndex >= 0) {
            // Every link points at a section laid just before it.
            EXPECT_NEAR(
                s.position.x - marks.sections()[static_cast<size_t>(s.lastIndex)].position.x, 1.0f,
                1e-4f);
        }
}

TEST(Skidmarks, MarksFadeOverTheEndOfTheirLife) {
    engine::Engine e(Options());
    auto& marks = e.CreateObject("Skidmarks").AddComponent<engine::Skidmarks>();
    marks.lifetime = 10;
    marks.fadeSeconds = 4;
    int i = marks.AddSkidMark({0, 0, 0}, {0, 1, 0}, 0.8f, -1);
    const auto& s = marks.sections()[static_cast<size_t>(i)];
    EXPECT_FLOAT_EQ(marks.OpacityAt(s, s.time + 5), 0.8f);
    EXPECT_NEAR(marks.OpacityAt(s, s.time + 8), 0.4f, 1e-5f);
    EXPECT_FLOAT_EQ(marks.OpacityAt(s, s.time + 10), 0.0f);
}

}  // namespace
