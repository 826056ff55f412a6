#pragma once

#include <vector>

// Finds the highest graphics level whose frames fit a time budget, by playing at one level at a
// time: it starts at Medium, steps up while the frames fit and down while they do not, and
// settles on the last level that fitted (Medium when none could be measured well). Fed one
// frame interval at a time; pure logic, so it is the same under test as in the browser.
class QualityProbe {
public:
    static constexpr int kStartLevel = 2;  // Medium
    static constexpr int kTopLevel = 5;    // Ultra
    static constexpr float kBudgetSeconds = 1.0f / 30.0f;
    // Frames just after a change of level are left out (programs and targets are made then).
    static constexpr float kSettleSeconds = 0.5f;
    static constexpr float kMeasureSeconds = 1.5f;
    // A longer frame means the page was hidden or held up: the level is measured again.
    static constexpr float kStallSeconds = 0.25f;
    static constexpr int kMaxRestarts = 3;

    // The level to draw at now.
    int level() const { return level_; }
    bool done() const { return done_; }
    // The 75th percentile of the frames measured at the last level tried.
    float lastFrameSeconds() const { return lastFrame_; }

    // One frame's interval, drawn at level(). Returns true when level() changed.
    bool AddFrame(float seconds);

private:
    bool Settle(int level);
    bool Try(int level);

    int level_ = kStartLevel;
    int fitting_ = -1;  // highest level measured within the budget
    int restarts_ = 0;
    bool done_ = false;
    bool goingUp_ = true;
    float clock_ = 0;
    float lastFrame_ = 0;
    std::vector<float> frames_;
};
