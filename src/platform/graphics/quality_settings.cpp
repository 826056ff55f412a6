/*
 * Turns a quality level number into a fixed row of renderer settings and keeps the chosen level
 * and frame rate target in the engine's preferences store. Nothing is cached between calls, so a
 * stored change shows at the next read. Stored numbers are checked again on reading, so an
 * out-of-range level cannot index past the table.
 */
#include "platform/graphics/quality_settings.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace engine {

namespace {
// The row position is the level number, so reordering rows changes what stored choices mean, and
// kFirstLevelWithoutDynamicResolution must keep pointing at "High".
const QualityLevel kLevels[QualitySettings::kLevelCount] = {
    {"Very Low", 0.5f, false, 0, 0.0f, 180.0f, 48, 1, false},
    {"Low", 0.65f, false, 0, 0.0f, 260.0f, 96, 1, true},
    {"Medium", 0.8f, false, 0, 0.0f, 380.0f, 160, 1, true},
    {"High", 1.0f, true, 1024, 30.0f, 520.0f, 256, 1, true},
    {"Very High", 1.0f, true, 1024, 40.0f, 700.0f, 384, 4, true},
    {"Ultra", 1.0f, true, 1024, 50.0f, 1000.0f, 512, 4, true},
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
    // The reference stays valid but keeps naming the old row after a level change.
    return kLevels[GetQualityLevel(engine)];
}

const QualityLevel& QualitySettings::Level(int level) {
    return kLevels[std::clamp(level, 0, kLevelCount - 1)];
}

bool QualitySettings::IsDynamicResolutionTarget(int framesPerSecond) {
    return framesPerSecond == 0 || framesPerSecond == 30 || framesPerSecond == 60;
}

int QualitySettings::DynamicResolutionTarget(Engine& engine) {
    // The fallback is -1 because 0 is a real choice, the fixed size.
    const int stored = engine.prefs().GetInt(kDynamicResolutionKey, -1);
    if (IsDynamicResolutionTarget(stored)) return stored;
    // With no choice stored the target follows the level: 2 gives 60, 3 gives 0.
    return GetQualityLevel(engine) < kFirstLevelWithoutDynamicResolution ? 60 : 0;
}

void QualitySettings::SetDynamicResolutionTarget(Engine& engine, int framesPerSecond) {
    int target = framesPerSecond;
    if (!IsDynamicResolutionTarget(target)) {
        // Ties go outward: 15 becomes 0, 16 and 44 become 30, 45 becomes 60.
        target = framesPerSecond <= 15 ? 0 : framesPerSecond < 45 ? 30 : 60;
        LogWarning("The 3D resolution cannot hold " + std::to_string(framesPerSecond) +
                   " frames per second; using " +
                   (target == 0 ? std::string("a fixed size") : std::to_string(target)));
    }
    engine.prefs().SetInt(kDynamicResolutionKey, target);
}

const std::vector<std::string>& QualitySettings::names() {
    static const std::vector<std::string> list = [] {
        std::vector<std::string> out;
        for (const auto& l : kLevels) out.emplace_back(l.name);
        return out;
    }();
    return list;
}

}  // namespace engine
