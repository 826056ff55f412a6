#pragma once

#include "platform/engine/engine.h"
#include "world/city_layout.h"

namespace game::world {

// Turns the city layout into scene objects: a mesh and a collider for every piece, tags
// ("Road", "Wall") and the buildings layer. Returns the root object "City".
engine::GameObject& BuildCity(engine::Engine& engine, const CityLayout& layout);

}  // namespace game::world
