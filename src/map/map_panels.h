#pragma once

#include <cstdint>

#include "platform/engine/engine.h"

namespace game {

// Target sizes (the longer side, in pixels) of the map views' renderers and of the map picture,
// per graphics quality level. A view's multi-resolution target spans about twice the window it
// fills, so the full map needs about twice the screen height and the minimap twice its own. The
// fog targets hold the whole zone.
struct MapViewSizes {
    int32_t full_map, full_fog;
    int32_t mini_map, mini_fog;
    int32_t capture_rows;  // rows of the captured map picture
};
MapViewSizes MapViewSizesFor(int quality_level);

// The full-screen map panel, as a template whose copy is "MapUI(Clone)": a dark backdrop, the map
// window with its aim cursor and description box, and a "Close" button.
engine::Template MakeMapUiTemplate(const MapViewSizes& sizes);
// A template for the UI event dispatcher.
engine::Template MakeEventSystemTemplate();
// The minimap in the upper-right corner of the driving screen: a window onto the map, centred on
// the player; a click or tap opens the full map.
engine::GameObject& BuildMinimap(engine::Engine& engine, const MapViewSizes& sizes);

}  // namespace game
