#pragma once

#include <string>
#include <vector>

#include "platform/engine/preferences.h"
#include "platform/engine/ref.h"
#include "platform/ui/text.h"

namespace game::events {

// One event's table of best scores, kept in the store under a prefix followed by the position
// ("HighScore01-0" ... "HighScore01-5"), best first. A stored 0 or less is an empty slot.
class HighScoreTable {
public:
    HighScoreTable(std::string prefix, int size) : prefix_(std::move(prefix)), size_(size) {}

    // Replaces the table with what the store holds, skipping empty slots.
    void Load(engine::Preferences& store);
    // Enters a score (equal scores stay separate entries), keeps the best `size`, saves.
    void Add(int score, engine::Preferences& store);
    // Writes every entry; slots past the entries are left as they are.
    void Save(engine::Preferences& store) const;
    // Line i shows entry i, or nothing past the entries.
    void ShowOn(const std::vector<engine::Ref<engine::Text>>& lines) const;

    const std::vector<int>& scores() const { return scores_; }
    void SetSize(int size) { size_ = size; }

private:
    std::string prefix_;
    int size_;
    std::vector<int> scores_;
};

}  // namespace game::events
