#include "map/map_scene_data.h"

#include <gtest/gtest.h>

#include <cmath>

#include "map/dictionary.h"
#include "platform/engine/log.h"
#include "platform/nrbf/dictionary.h"

namespace {

using Zembla::MapSceneData;
using Zembla::Vector2IData;

TEST(MapSceneData, StoredRadiusOnlyGrows) {
    struct Case {
        float first, second, kept;
    };
    const Case cases[] = {{10, 5, 10}, {10, 12, 12}, {10, 10, 10}, {0, -1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " then " << c.second);
        MapSceneData scene;
        scene.Reveal({4, 2}, c.first);
        scene.Reveal({4, 2}, c.second);
        ASSERT_EQ(scene.fog_reveal.size(), 1u);
        EXPECT_EQ(*scene.fog_reveal.Find({4, 2}), c.kept);
    }
}

TEST(MapSceneData, AnyStoredPointIsRevealedEvenWithRadiusZero) {
    MapSceneData scene;
    scene.Reveal({0, 0}, 0.0f);
    EXPECT_TRUE(scene.IsRevealed({0, 0}));
    EXPECT_FALSE(scene.IsRevealed({0, 1}));
    // A radius that is not a number is refused, so it can never end up in a save.
    engine::LogCapture log;
    scene.Reveal({5, 5}, std::nanf(""));
    EXPECT_FALSE(scene.IsRevealed({5, 5}));
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), 1);
}

// The save file carries the change counter and bucket count of each dictionary, so they must
// move exactly as .NET's would for the same calls.
TEST(MapSceneData, DictionaryCountsChangesAndGrowsLikeDotNet) {
    Zembla::Dictionary<Vector2IData, float> d;
    EXPECT_EQ(d.hash_size(), 0);
    for (int i = 0; i < 500; ++i) {
        d.Set({i, -i}, 1.0f);
        ASSERT_EQ(d.hash_size(), nrbf::DictionaryHashSize(d.size())) << "after " << i + 1;
    }
    EXPECT_EQ(d.version(), 500);
    d.Set({3, -3}, 2.0f);  // replacing a value is a change too
    EXPECT_EQ(d.version(), 501);
    EXPECT_FALSE(d.Add({3, -3}, 9.0f));
    EXPECT_EQ(d.version(), 501);
    EXPECT_EQ(*d.Find({3, -3}), 2.0f);

    // Revealing a point with a smaller radius changes nothing, not even the counter.
    MapSceneData scene;
    scene.Reveal({1, 1}, 10);
    scene.Reveal({1, 1}, 5);
    scene.Reveal({1, 1}, 10);
    EXPECT_EQ(scene.fog_reveal.version(), 1);

    // Entries stay in insertion order, which is the order a save lists them in.
    int expected = 0;
    for (const auto& [point, radius] : d) EXPECT_EQ(point.x, expected++);
}

TEST(MapSceneData, RestoredDictionaryKeepsItsSavedStateAndGrowsFromThere) {
    Zembla::Dictionary<Vector2IData, float> d;
    d.BeginRestore(7, 2);
    d.Add({1, 1}, 1);
    d.Add({2, 2}, 2);
    d.SetVersion(41);
    EXPECT_EQ(d.hash_size(), 7);
    EXPECT_EQ(d.version(), 41);
    for (int i = 0; i < 6; ++i) d.Set({10 + i, 0}, 3);
    // Full at 7 entries, the eighth doubles it to the next prime: 17.
    EXPECT_EQ(d.hash_size(), 17);
    EXPECT_EQ(d.version(), 47);

    // A saved bucket count smaller than the pairs grows while they are added, as .NET does.
    Zembla::Dictionary<Vector2IData, float> small;
    small.BeginRestore(3, 5);
    for (int i = 0; i < 5; ++i) small.Add({i, i}, 0);
    EXPECT_EQ(small.hash_size(), 7);
}

}  // namespace
