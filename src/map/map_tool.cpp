#include "map/map_tool.h"

#include <cmath>
#include <limits>

#include "map/map_runtime.h"
#include "map/map_settings.h"
#include "map/map_zone.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace Zembla {
namespace {

const MapLevelSettings* ValidSettings() {
    const MapLevelSettings* settings = MapLevelSettings::Get();
    return settings && settings->IsValid() ? settings : nullptr;
}

// A grid of no cells cannot be mapped; said once, since the renderer asks many times a frame.
bool UsablePrecision(int32_t precision) {
    if (precision > 0) return true;
    static bool reported = false;
    if (!reported) {
        reported = true;
        engine::LogError("fog_precision must be at least 1, got " + std::to_string(precision) +
                         "; fog grid points map to (0, 0)");
    }
    return false;
}

}  // namespace

int32_t MapTool::ClosestFogCoordinate(float map_coordinate, int32_t precision) {
    // Grid points are the keys of the save file, so they must come out exactly as every other
    // writer of the format computes them: the product in single precision, then rounded. A
    // double product would round some halves the other way. One float step per statement keeps
    // the compiler from widening or fusing the steps.
    const float p = static_cast<float>(precision);
    const float shifted = map_coordinate + 1.0f;
    const float half = shifted * 0.5f;
    const float a = half * p;
    // Nearest integer, halves to even (the default rounding mode): 12.5 -> 12, 37.5 -> 38.
    const double rounded = std::nearbyint(static_cast<double>(a));
    if (std::isnan(rounded)) return 0;
    if (rounded <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    if (rounded >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(rounded);
}

float MapTool::FogCoordinateToMap(int32_t fog_coordinate, int32_t precision) {
    const float p = static_cast<float>(precision);
    const float ratio = static_cast<float>(fog_coordinate) / p;
    const float doubled = ratio * 2.0f;
    return doubled - 1.0f;
}

engine::Vec2 MapTool::WorldToMapPos(engine::Vec3 world_pos) {
    const MapLevelSettings* s = ValidSettings();
    return s ? s->zone->GetNormalizedPos(world_pos) : engine::Vec2{};
}

engine::Vec3 MapTool::MapToWorldPos(engine::Vec2 map_pos) {
    const MapLevelSettings* s = ValidSettings();
    return s ? s->zone->GetWorldPosition(map_pos) : engine::Vec3{};
}

Vector2IData MapTool::GetClosestFogPointMap(engine::Vec2 map_pos) {
    const MapLevelSettings* s = ValidSettings();
    if (!s) return {};
    const int32_t p = s->data->fog_precision;
    return {ClosestFogCoordinate(map_pos.x, p), ClosestFogCoordinate(map_pos.y, p)};
}

Vector2IData MapTool::GetClosestFogPoint(engine::Vec3 world_pos) {
    const MapLevelSettings* s = ValidSettings();
    if (!s) return {};
    return GetClosestFogPointMap(s->zone->GetNormalizedPos(world_pos));
}

engine::Vec2 MapTool::GetFogMapPos(Vector2IData fog_point) {
    const MapLevelSettings* s = ValidSettings();
    if (!s) return {};
    const int32_t p = s->data->fog_precision;
    if (!UsablePrecision(p)) return {};
    return {FogCoordinateToMap(fog_point.x, p), FogCoordinateToMap(fog_point.y, p)};
}

engine::Vec3 MapTool::GetFogWorldPos(Vector2IData fog_point) {
    return MapToWorldPos(GetFogMapPos(fog_point));
}

std::string MapTool::GetCurrentScene() {
    engine::Engine* e = MapRuntime::engine();
    if (!e) {
        if (MapLevelSettings* s = MapLevelSettings::Get()) e = &s->engine();
    }
    return e ? e->scenes().activeName() : std::string();
}

}  // namespace Zembla
