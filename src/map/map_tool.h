#pragma once

#include <cstdint>
#include <string>

#include "map/vector2i_data.h"
#include "platform/engine/math.h"

namespace Zembla {

// Conversions between world positions, normalised map positions (-1..1 across the zone) and
// fog grid points. Every function works through the level settings in the static slot; without
// valid settings each returns zero, which callers take as "no map".
class MapTool {
public:
    static engine::Vec2 WorldToMapPos(engine::Vec3 world_pos);
    static engine::Vec3 MapToWorldPos(engine::Vec2 map_pos);
    static Vector2IData GetClosestFogPointMap(engine::Vec2 map_pos);
    static Vector2IData GetClosestFogPoint(engine::Vec3 world_pos);
    static engine::Vec2 GetFogMapPos(Vector2IData fog_point);
    static engine::Vec3 GetFogWorldPos(Vector2IData fog_point);
    // The name of the active scene, under which its fog data is kept.
    static std::string GetCurrentScene();

    // The arithmetic itself, for a given precision: the grid coordinate closest to one axis of
    // a normalised position, and the normalised position of one grid coordinate.
    static int32_t ClosestFogCoordinate(float map_coordinate, int32_t precision);
    static float FogCoordinateToMap(int32_t fog_coordinate, int32_t precision);
};

}  // namespace Zembla
