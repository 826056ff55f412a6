#pragma once

#include "city/city_layout.h"
#include "platform/engine/engine.h"

namespace game::life {

inline constexpr const char* kPedestriansParent = "pedsOBJ";
inline constexpr const char* kPropsParent = "propsOBJ";

// The pavements' people under "pedsOBJ": walkers pacing a stretch of kerb (each with its two
// waypoints and its death point beside them) and people standing at the plazas and shops.
engine::GameObject& BuildPedestrians(engine::Engine& engine, const city::CityLayout& layout,
                                     int walkers = 44, int standing = 16);

// Cones, bins, bollards, benches, crates and signs along the kerbs, under "propsOBJ".
engine::GameObject& BuildStreetProps(engine::Engine& engine, const city::CityLayout& layout,
                                     int count = 160);

// A walker with its own waypoints and death point (all under `parent`).
engine::GameObject& AddWalker(engine::Engine& engine, engine::GameObject& parent,
                              const std::string& name, const std::vector<engine::Vec3>& points,
                              engine::Vec3 start, engine::Vec3 death, int look);
// A standing pedestrian facing `facing` (a world point), with its death point.
engine::GameObject& AddStander(engine::Engine& engine, engine::GameObject& parent,
                               const std::string& name, engine::Vec3 position, engine::Vec3 facing,
                               engine::Vec3 death, int look);

}  // namespace game::life
