/*
 * Turns a level number kept in the engine's preferences into one row of a fixed table of renderer
 * settings. Both reading and writing clamp the number to the table, so a stored value of 9 selects
 * row 5 and indexing stays in bounds. The chosen level is not cached here: Current goes back to
 * the preferences on each call.
 */
#include "platform/graphics/quality_settings.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace engine {

namespace {
// The row index is the level number, and the values are positional, so they must follow the field
// order of QualityLevel.
const QualityLevel kLevels[QualitySettings::kLevelCount] = {
    {"Very Low", 0.5f, false, 0, 0.0f, 180.0f, 48, 1, false, false},
    {"Low", 0.65f, false, 0, 0.0f, 260.0f, 96, 1, false, true},
    {"Medium", 0.8f, false, 0, 0.0f, 380.0f, 160, 1, false, true},
    {"High", 1.0f, true, 1024, 30.0f, 520.0f, 256, 1, false, true},
    {"Very High", 1.0f, true, 1024, 40.0f, 700.0f, 384, 4, true, true},
    {"Ultra", 1.0f, true, 1024, 50.0f, 1000.0f, 512, 4, true, true},
};
}  // namespace

int QualitySettings::GetQualityLevel(Engine& engine) {
    int level = engine.prefs().GetInt(kPrefsKey, kDefaultLevel);
    return std::clamp(level, 0, kLevelCount - 1);
}

void QualitySettings::SetQualityLevel(Engine& engine, int level) {
    int clamped = std::clamp(level, 0, kLevelCount - 1);
    if (clamped != level)
        LogWarning("Quality level " + std::to_string(level) + " does not exist, using " +
                   std::to_string(clamped));
    engine.prefs().SetInt(kPrefsKey, clamped);
}

const QualityLevel& QualitySettings::Current(Engine& engine) {
    return kLevels[GetQualityLevel(engine)];
}

const QualityLevel& QualitySettings::Level(int level) {
    return kLevels[std::clamp(level, 0, kLevelCount - 1)];
}

const std::vector<std::string>& QualitySettings::names() {
    // Built from the table on the first call, so a name's index matches its level.
    static const std::vector<std::string> list = [] {
        std::vector<std::string> out;
        for (const auto& l : kLevels) out.emplace_back(l.name);
        return out;
    }();
    return list;
}

}  // namespace engine
