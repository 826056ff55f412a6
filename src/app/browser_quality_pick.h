#pragma once

#include "app/quality_probe.h"

namespace engine {
class Engine;
}

// The browser's first choice of graphics quality: over the player's first seconds in the city,
// the highest level whose frames fit 33 ms on this machine (QualityProbe), stored like a
// choice made in the settings. Acts only for a player with no level stored yet.
class BrowserQualityPick {
public:
    BrowserQualityPick(engine::Engine& engine, bool levelChosen);
    // Once per frame with the time since the last one.
    void Frame(float seconds);

private:
    engine::Engine& engine_;
    QualityProbe probe_;
    bool active_;
    bool started_ = false;
    float cityTime_ = 0;
};
