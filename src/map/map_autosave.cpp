/*
 * Decides whether map data is due for a write by comparing two lists of numbers, one kept from the
 * start or the last good save and one taken now. The timer, a pause and destruction all lead to
 * SaveIfChanged, which replaces the kept list only after a successful write, so a failed save
 * stays due.
 */
#include "map/map_autosave.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "map/map_data.h"
#include "platform/engine/engine.h"

namespace game {

std::vector<int64_t> MapAutosave::Fingerprint() {
    std::vector<int64_t> print;
    const std::shared_ptr<Zembla::MapData> data = Zembla::MapData::Get();
    if (!data) return print;
    // The object's address goes in first, so the list is empty only without map data, and a
    // replaced object counts as a change.
    print.push_back(static_cast<int64_t>(reinterpret_cast<intptr_t>(data.get())));
    print.push_back(data->scenes_data.version());
    for (const auto& [scene, set] : data->scenes_data)
        if (set) {
            print.push_back(set->fog_reveal.version());
            print.push_back(static_cast<int64_t>(set->fog_reveal.size()));
        }
    return print;
}

void MapAutosave::Start() {
    // What was loaded is on disk already.
    saved_ = Fingerprint();
}

void MapAutosave::Update() {
    timer_ += engine().time().unscaledDeltaTime;
    if (timer_ < period) return;
    timer_ = 0;
    SaveIfChanged();
}

void MapAutosave::OnApplicationPause(bool paused) {
    if (paused) SaveIfChanged();
}

void MapAutosave::OnDestroy() {
    SaveIfChanged();
}

bool MapAutosave::SaveIfChanged() {
    std::vector<int64_t> now = Fingerprint();
    if (now.empty() || now == saved_) return false;
    const auto start = std::chrono::steady_clock::now();
    const bool written = Zembla::MapData::Get()->Save();
    longest_ms_ =
        std::max(longest_ms_,
                 std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count());
    // A save that failed has said why; it is tried again at the next chance.
    if (!written) return false;
    // Taken anew, so whatever Save itself changes does not count as unsaved.
    saved_ = Fingerprint();
    ++saves_;
    return true;
}

}  // namespace game
