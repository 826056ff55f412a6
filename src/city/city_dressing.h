#pragma once

#include "city/city_layout.h"
#include "platform/engine/engine.h"

namespace game::city {

// Everything that makes the city look lived in without changing how it drives: painted lane and
// centre lines, stop lines and zebra crossings at the junctions, kerbs, drains and manholes; trees,
// street lamps, traffic lights and signs on the pavements; roof edges, rooftop boxes, water tanks
// and shop awnings on the buildings; and beyond the border wall, open land, a skyline of distant
// buildings and hills. Merged into one mesh per 80 m cell (flat paint apart from solid things, so
// the paint casts no shadow); only trunks and poles get colliders.
void BuildCityDressing(engine::Engine& engine, const CityLayout& layout);

}  // namespace game::city
