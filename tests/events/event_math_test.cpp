#include "events/event_math.h"

#include <gtest/gtest.h>

namespace {

using game::events::TimerText;

// The clock of a 60-second race and of the 90-second mission, second by second at the edges.
TEST(EventClock, TimerTextAcrossBothRunLengths) {
    struct Case {
        float left;
        const char* shown;
    };
    const Case cases[] = {
        {90.0f, "1:31"},   // the very first frame, before any time has passed
        {89.98f, "1:30"},  // the mission's first second
        {61.0f, "1:02"},  {60.0f, "1:01"}, {59.99f, "1:00"},  // a race's first second
        {59.0f, "1:00"},  {58.99f, "59"},  {30.5f, "31"},    {9.0f, "10"},
        {8.5f, "9"},      {0.5f, "1"},     {0.0f, "1"},      {-0.01f, "0"},  // the last frame
    };
    for (const Case& c : cases) EXPECT_EQ(TimerText(c.left), c.shown) << c.left << " s left";
}

TEST(EventPayout, RaisedScoresAndDistancesRoundHalvesToEven) {
    struct Case {
        int score, pizzas, raised, base;
    };
    const Case cases[] = {
        {12345, 7, 13209, 88},  // pays $88 X 2 = $176
        {12345, 0, 12345, 82},  // pays 164
        {50, 1, 50, 0},         // 50.5 rounds to 50
        {0, 12, 0, 0},         {150, 0, 150, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(game::events::CalculateNewHighscore(c.score, c.pizzas), c.raised) << c.score;
        EXPECT_EQ(game::events::PizzaBasePayout(c.score, c.pizzas), c.base) << c.score;
    }
    EXPECT_EQ(game::events::PayoutLine(88), "$88 X 2 = $176");
    EXPECT_EQ(game::events::PayoutLine(0), "$0 X 2 = $0") << "a payout of nothing says so";
    EXPECT_EQ(game::events::DistanceText(12.5f), "12m");
    EXPECT_EQ(game::events::DistanceText(13.5f), "14m");
    EXPECT_EQ(game::events::DistanceText(136.6f), "137m");
    EXPECT_EQ(game::events::DistanceText(0.4f), "0m");
}

}  // namespace
