/*
 * Grows the set of revealed circles; repeating a reveal with the same or a smaller radius changes
 * nothing.
 */
#include "map/map_scene_data.h"

#include <cmath>

#include "platform/engine/log.h"

namespace Zembla {

void MapSceneData::Reveal(Vector2IData pos, float radius) {
    // Any comparison with NaN is false, so a stored NaN would block every later radius for its
    // point.
    if (std::isnan(radius)) {
        engine::LogWarning("Ignoring a fog reveal at " + pos.ToString() + " without a radius");
        return;
    }
    const float* stored = fog_reveal.Find(pos);
    if (!stored || radius > *stored) fog_reveal.Set(pos, radius);
}

bool MapSceneData::IsRevealed(Vector2IData pos) const {
    return fog_reveal.ContainsKey(pos);
}

void MapSceneData::FixData() {}

}  // namespace Zembla
