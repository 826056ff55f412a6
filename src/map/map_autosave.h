#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/component.h"

namespace game {

// Keeps the fog the player lifted from one run to the next: saves the current map data through
// MapData::Save (a whole new file that takes the old one's place, so a kill at any moment
// leaves the last complete save) every `period` seconds while the fog has changed, and at once
// when the game loses focus and when the city goes (the world end reloads it, quitting tears
// it down). A save with nothing new since the last one, or since the load, is skipped.
class MapAutosave : public engine::Component {
public:
    float period = 30;

    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    // Saves now when the fog changed since the last save. Returns whether a file was written.
    bool SaveIfChanged();
    int saves() const { return saves_; }
    // How long the longest save so far took, on the main thread.
    double longestSaveMilliseconds() const { return longest_ms_; }

private:
    // What the map data looks like now: which object it is and every change counter of its
    // scenes. Equal fingerprints, nothing to save.
    static std::vector<int64_t> Fingerprint();

    std::vector<int64_t> saved_;
    float timer_ = 0;
    int saves_ = 0;
    double longest_ms_ = 0;
};

}  // namespace game
