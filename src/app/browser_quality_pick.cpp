/*
 * Tries graphics levels on real city frames until the probe settles, then logs the result. The
 * constructor switches it off when a level was chosen at launch or is already stored. Frame passes
 * times to the probe only after an unbroken warm-up in the city.
 */
#include "app/browser_quality_pick.h"

#include <cmath>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/graphics/quality_settings.h"
#include "world/game_scenes.h"

namespace {
// The city's first second builds its map picture and fills its caches: not a fair frame.
constexpr float kCityWarmUpSeconds = 1.5f;
}  // namespace

BrowserQualityPick::BrowserQualityPick(engine::Engine& engine, bool levelChosen)
    : engine_(engine),
      active_(!levelChosen && !engine.prefs().HasKey(engine::QualitySettings::kPrefsKey)) {}

void BrowserQualityPick::Frame(float seconds) {
    if (!active_ || probe_.done()) return;
    if (engine_.scenes().activeIndex() != game::world::kCityScene) {
        // Leaving the city restarts the warm-up, while the probe keeps what it has measured.
        cityTime_ = 0;
        return;
    }
    cityTime_ += seconds;
    if (cityTime_ < kCityWarmUpSeconds) return;
    if (!started_) {
        started_ = true;
        engine::QualitySettings::SetQualityLevel(engine_, probe_.level());
        // This frame ran at the earlier level, so its time is not given to the probe.
        return;
    }
    if (probe_.AddFrame(seconds)) engine::QualitySettings::SetQualityLevel(engine_, probe_.level());
    if (probe_.done()) {
        const int ms = static_cast<int>(std::lround(probe_.lastFrameSeconds() * 1000));
        engine::LogInfo(std::string("Graphics quality for this browser: ") +
                        engine::QualitySettings::Level(probe_.level()).name + " (frames of " +
                        std::to_string(ms) + " ms at the last level tried)");
    }
}
