/*
 * Pins down the exact strings that the number formats and the preference keys produce. A table
 * checks the score, money and cash formats side by side, and the result formats are then compared
 * with them, as they differ only at zero.
 */
#include "core/number_format.h"

#include <gtest/gtest.h>

#include <climits>

#include "core/preference_keys.h"

namespace {

// One value with the text expected from each of the three formats.
struct FormatCase {
    int64_t value;
    const char* score;
    const char* money;
    const char* cash;
};

}  // namespace

TEST(NumberFormat, CustomPatternsTable) {
    // Zero gives no digit, so only the literal prefix is left. A minus sign goes before the whole
    // prefix, as in "-Cash: $2,500", and INT_MIN is safe to negate because the values are 64 bits
    // wide.
    const FormatCase cases[] = {
        {0, "", "$", "Cash: $"},
        {7, "7", "$7", "Cash: $7"},
        {999, "999", "$999", "Cash: $999"},
        {1000, "1,000", "$1,000", "Cash: $1,000"},
        {1234567, "1,234,567", "$1,234,567", "Cash: $1,234,567"},
        {INT_MAX, "2,147,483,647", "$2,147,483,647", "Cash: $2,147,483,647"},
        {-2500, "-2,500", "-$2,500", "-Cash: $2,500"},
        {INT_MIN, "-2,147,483,648", "-$2,147,483,648", "-Cash: $2,147,483,648"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(game::FormatScore(c.value), c.score);
        EXPECT_EQ(game::FormatMoney(c.value), c.money);
        EXPECT_EQ(game::FormatCash(c.value), c.cash);
    }
}

// The results' formats differ from the others at 0 alone, where they show the digit.
TEST(NumberFormat, ResultFormatsShowZeroAndOtherwiseMatch) {
    EXPECT_EQ(game::FormatResultScore(0), "0");
    EXPECT_EQ(game::FormatResultMoney(0), "$0");
    for (int64_t v : {int64_t{7}, int64_t{999}, int64_t{1000}, int64_t{1234567}, int64_t{INT_MAX},
                      int64_t{-2500}, int64_t{INT_MIN}}) {
        SCOPED_TRACE(v);
        EXPECT_EQ(game::FormatResultScore(v), game::FormatScore(v));
        EXPECT_EQ(game::FormatResultMoney(v), game::FormatMoney(v));
    }
}

TEST(NumberFormat, PlainConversions) {
    EXPECT_EQ(game::PlainInt(0), "0");
    EXPECT_EQ(game::PlainInt(12345), "12345");
    // A whole float loses its decimal part, so text can follow directly.
    EXPECT_EQ(game::PlainFloat(1.0f) + "x", "1x");
    EXPECT_EQ(game::PlainFloat(2.5f), "2.5");
    // Negative zero must not show its sign.
    EXPECT_EQ(game::PlainFloat(-0.0f), "0");
}

TEST(PreferenceKeys, CompositeKeysNeverCollideAcrossCars) {
    using namespace game::keys;
    EXPECT_EQ(HighScoreKey("HighScore01-", 0), "HighScore01-0");
    EXPECT_EQ(HighScoreKey("HighScorePB-", 5), "HighScorePB-5");
    EXPECT_EQ(CarKey("SussBus", kPlus10SpeedOwned), "SussBus_plus10SpeedOwned");
    // One car's name begins with the other's, so only the part before the underscore keeps their
    // keys apart.
    EXPECT_NE(CarKey("SussBus", kMaximumSpeed), CarKey("SussBus2", kMaximumSpeed));
}
