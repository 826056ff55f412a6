/*
 * Registers the level settings and the map centre in two static slots as they wake, and hands them
 * out through Get. A later Awake takes the slot over.
 */
#include "map/map_settings.h"

#include "map/map_zone.h"
#include "platform/engine/log.h"
#include "platform/engine/transform.h"

namespace Zembla {
namespace {
engine::Ref<MapLevelSettings> g_level_settings;
engine::Ref<MapCenter> g_center;
}  // namespace

void MapLevelSettings::Awake() {
    g_level_settings = this;
    // A missing part is only logged and the instance stays registered, so callers check IsValid
    // before using zone or data.
    if (!zone) engine::LogError("Zone is not defined in MapLevelSettings!");
    if (!data) engine::LogError("Data settings are not defined in MapLevelSettings!");
}

bool MapLevelSettings::IsValid() const {
    return zone && data;
}

MapLevelSettings* MapLevelSettings::Get() {
    return g_level_settings.get();
}

void MapLevelSettings::ClearInstance() {
    g_level_settings.reset();
}

void MapCenter::Awake() {
    g_center = this;
    trans = &transform();
}

engine::Vec3 MapCenter::GetWorldPos() const {
    // Works before Awake too, when trans is not cached yet.
    return (trans ? *trans : transform()).position();
}

MapCenter* MapCenter::Get() {
    return g_center.get();
}

void MapCenter::ClearInstance() {
    g_center.reset();
}

}  // namespace Zembla
