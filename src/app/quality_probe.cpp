#include "app/quality_probe.h"

#include <algorithm>

bool QualityProbe::AddFrame(float seconds) {
    if (done_) return false;
    if (seconds > kStallSeconds) {
        // Nothing measured across a stall says anything about the level.
        if (++restarts_ > kMaxRestarts) return Settle(fitting_ >= 0 ? fitting_ : kStartLevel);
        clock_ = 0;
        frames_.clear();
        return false;
    }
    clock_ += seconds;
    if (clock_ <= kSettleSeconds) return false;
    frames_.push_back(seconds);
    if (clock_ < kSettleSeconds + kMeasureSeconds) return false;

    auto at = frames_.begin() + static_cast<std::ptrdiff_t>(frames_.size() * 3 / 4);
    std::nth_element(frames_.begin(), at, frames_.end());
    lastFrame_ = *at;
    const bool fits = lastFrame_ <= kBudgetSeconds * 1.02f;  // a 30 Hz frame of a 60 Hz display
    if (fits) {
        fitting_ = level_;
        if (!goingUp_ || level_ == kTopLevel) return Settle(level_);
        return Try(level_ + 1);
    }
    // Too slow: the level below, unless one below already fitted.
    if (fitting_ >= 0) return Settle(fitting_);
    goingUp_ = false;
    if (level_ == 0) return Settle(0);
    return Try(level_ - 1);
}

bool QualityProbe::Try(int level) {
    level_ = level;
    clock_ = 0;
    frames_.clear();
    return true;
}

bool QualityProbe::Settle(int level) {
    done_ = true;
    const bool changed = level != level_;
    level_ = level;
    return changed;
}
