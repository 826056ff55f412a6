#pragma once

#include "city/city_layout.h"
#include "platform/engine/engine.h"

namespace game::city {

// Turns the city layout into scene objects: a mesh and a collider for every piece, tags
// ("Road", "Wall") and the buildings layer. Returns the root object "City".
engine::GameObject& BuildCity(engine::Engine& engine, const CityLayout& layout);

}  // namespace game::city
