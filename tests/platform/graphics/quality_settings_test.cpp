/*
 * Checks how the quality level and the dynamic resolution target pass through an engine's
 * preferences: corrected with a warning when set, and checked again when read. The storage tests
 * each build their own in-memory engine, write through the setter or straight into the
 * preferences, then compare the getter's answer with what is expected. The level table is static,
 * so its names and ordering are tested without an engine.
 */
#include "platform/graphics/quality_settings.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "test_support.h"

namespace {

inline engine::EngineOptions Options() {
    return testsupport::InMemoryOptions();
}

TEST(GraphicsQuality, NamesAreTheSixLevelsInOrder) {
    const std::vector<std::string> expected = {"Very Low", "Low",       "Medium",
                                               "High",     "Very High", "Ultra"};
    EXPECT_EQ(engine::QualitySettings::names(), expected);
}

TEST(GraphicsQuality, SetStoresTheClampedLevelUnderItsKey) {
    struct Case {
        int asked, stored;
        bool warns;
    };
    for (Case c : {Case{0, 0, false}, Case{3, 3, false}, Case{5, 5, false}, Case{-2, 0, true},
                   Case{6, 5, true}, Case{1000, 5, true}}) {
        SCOPED_TRACE(c.asked);
        engine::Engine e(Options());
        engine::LogCapture log;
        engine::QualitySettings::SetQualityLevel(e, c.asked);
        // The fallback of -1 is no valid level, so a setter that stored nothing under this key
        // fails here.
        EXPECT_EQ(e.prefs().GetInt("KorvoGraphicsQuality", -1), c.stored);
        EXPECT_EQ(engine::QualitySettings::GetQualityLevel(e), c.stored);
        EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), c.warns ? 1 : 0);
    }
}

TEST(GraphicsQuality, ReadsTheStoredLevelAndSurvivesADamagedValue) {
    engine::Engine e(Options());
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(e), engine::QualitySettings::kDefaultLevel);
    e.prefs().SetInt("KorvoGraphicsQuality", 2);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(e), 2);
    EXPECT_STREQ(engine::QualitySettings::Current(e).name, "Medium");
    // Writing to the preferences directly skips the setter's clamp, so the getter has to bring 77
    // down to 5 itself.
    e.prefs().SetInt("KorvoGraphicsQuality", 77);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(e), 5);
    // A value of the wrong type can't be clamped: it reads as the default level, even though the
    // text is a level's name.
    e.prefs().SetString("KorvoGraphicsQuality", "High");
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(e), engine::QualitySettings::kDefaultLevel);
}

TEST(GraphicsQuality, HigherLevelsNeverDrawLess) {
    for (int i = 1; i < engine::QualitySettings::kLevelCount; ++i) {
        const auto& lo = engine::QualitySettings::Level(i - 1);
        const auto& hi = engine::QualitySettings::Level(i);
        EXPECT_GE(hi.renderScale, lo.renderScale);
        EXPECT_GE(hi.drawDistance, lo.drawDistance);
        EXPECT_GE(hi.shadowResolution, lo.shadowResolution);
        EXPECT_GE(hi.shadowDistance, lo.shadowDistance);
        // Fails only if shadows are on at the lower level and off at the next one up.
        EXPECT_TRUE(!lo.shadows || hi.shadows);
    }
    EXPECT_FALSE(engine::QualitySettings::Level(0).shadows);
    EXPECT_TRUE(engine::QualitySettings::Level(5).shadows);
}

TEST(GraphicsQuality, DynamicResolutionFollowsTheLevelUntilChosen) {
    using engine::QualitySettings;
    engine::Engine e(Options());
    // This loop must run before any target is stored, since a stored choice would hide what each
    // level gives by itself.
    for (int level = 0; level < QualitySettings::kLevelCount; ++level) {
        QualitySettings::SetQualityLevel(e, level);
        EXPECT_EQ(QualitySettings::DynamicResolutionTarget(e), level < 3 ? 60 : 0) << level;
    }
    struct Case {
        int asked, stored;
        bool warns;
    };
    // Other values go to the nearest of 0, 30 and 60: 20 becomes 30, and 45, half-way, goes up to
    // 60.
    for (Case c : {Case{0, 0, false}, Case{30, 30, false}, Case{60, 60, false}, Case{45, 60, true},
                   Case{20, 30, true}, Case{-5, 0, true}, Case{1000, 60, true}}) {
        SCOPED_TRACE(c.asked);
        engine::LogCapture log;
        QualitySettings::SetDynamicResolutionTarget(e, c.asked);
        EXPECT_EQ(e.prefs().GetInt("KorvoDynamicResolution", -1), c.stored);
        EXPECT_EQ(QualitySettings::DynamicResolutionTarget(e), c.stored);
        EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), c.warns ? 1 : 0);
    }
    // A choice holds at every level; a damaged value counts as none.
    QualitySettings::SetDynamicResolutionTarget(e, 30);
    // Level 0 by itself gives 60, so reading 30 shows that the choice wins.
    QualitySettings::SetQualityLevel(e, 0);
    EXPECT_EQ(QualitySettings::DynamicResolutionTarget(e), 30);
    // On reading, 7 is dropped rather than rounded to 0, so level 0's own 60 returns.
    e.prefs().SetInt("KorvoDynamicResolution", 7);
    EXPECT_EQ(QualitySettings::DynamicResolutionTarget(e), 60);
    e.prefs().SetString("KorvoDynamicResolution", "on");
    QualitySettings::SetQualityLevel(e, 5);
    EXPECT_EQ(QualitySettings::DynamicResolutionTarget(e), 0);
}

}  // namespace
