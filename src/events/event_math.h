#pragma once

#include <string>

// The numbers the timed events show and pay: the clock text, the payouts and the distance label.
namespace game::events {

// The clock text for a number of seconds left: "m:ss" while a whole minute or more is left
// (counting the running second, so a 60-second run opens on "1:00"), plain seconds below.
std::string TimerText(float secondsLeft);

// Rounds to the nearest integer, halves to the even neighbour (12.5 -> 12, 13.5 -> 14).
int RoundHalfEven(float value);

// A race pays one dollar per 200 points before doubling; the remainder is dropped.
inline int RaceBasePayout(int score) {
    return score / 200;
}

// The delivery bonus: one percent per pizza, worked in 32-bit float like the rest of the score.
int CalculateNewHighscore(int highscore, int pizzasDelivered);

// The mission pays one dollar per 150 raised points before doubling.
inline int PizzaBasePayout(int score, int pizzasDelivered) {
    return CalculateNewHighscore(score, pizzasDelivered) / 150;
}

// Whole metres followed by "m".
std::string DistanceText(float metres);

// The payout line of the end panel: "$61 X 2 = $122".
std::string PayoutLine(int basePayout);

}  // namespace game::events
