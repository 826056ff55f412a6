/*
 * Keeps a list of scores in step with the preferences store: Load fills it from numbered keys, Add
 * sorts, trims and saves it, and ShowOn prints it to text lines.
 */
#include "events/high_score_table.h"

#include <algorithm>
#include <functional>

#include "core/number_format.h"
#include "core/preference_keys.h"

namespace game::events {

void HighScoreTable::Load(engine::Preferences& store) {
    scores_.clear();
    for (int i = 0; i < size_; ++i) {
        int v = store.GetInt(keys::HighScoreKey(prefix_, i), 0);
        // Gaps close up: stored values 900, 0, 700 load as two entries, in stored order.
        if (v > 0) scores_.push_back(v);
    }
}

void HighScoreTable::Add(int score, engine::Preferences& store) {
    scores_.push_back(score);
    std::stable_sort(scores_.begin(), scores_.end(), std::greater<int>());
    // A negative size would put the erase position before begin(), so it skips trimming instead.
    if (size_ >= 0 && static_cast<int>(scores_.size()) > size_)
        scores_.erase(scores_.begin() + size_);
    Save(store);
}

void HighScoreTable::Save(engine::Preferences& store) const {
    for (size_t i = 0; i < scores_.size(); ++i)
        store.SetInt(keys::HighScoreKey(prefix_, static_cast<int>(i)), scores_[i]);
}

void HighScoreTable::ShowOn(const std::vector<engine::Ref<engine::Text>>& lines) const {
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i]) continue;
        lines[i]->text = i < scores_.size() ? FormatScore(scores_[i]) : std::string();
    }
}

}  // namespace game::events
