#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/math.h"

namespace engine {
class RenderTexture;
}

namespace Zembla {

class MapViewer;

// An integer width and height.
struct TextureSize {
    int32_t x = 0, y = 0;
    bool operator==(const TextureSize&) const = default;
};

// The size of a renderer's target for a map picture of the given aspect ratio (width / height):
// the longer side gets `size`, the other side is rounded half to even.
TextureSize MapTextureSize(int32_t size, float aspect_ratio);

// A renderer's colour target (no depth buffer) for the level's map picture: the picture's aspect
// ratio and the target of that ratio at `size`. Null texture when the level has no picture or
// zone yet.
struct MapTarget {
    std::shared_ptr<engine::RenderTexture> texture;
    TextureSize size;
    float aspect_ratio = 1;
};
MapTarget MakeMapTarget(int32_t size, const std::string& name);

// What the renderers read of their viewer. Without a viewer the view is fixed: zoom 0, centred,
// everything inside.
struct ViewState {
    float zoom = 0;
    float factor = 1;  // 1 + zoom × (zoom_max − 1)
    engine::Vec2 centre;
    bool operator==(const ViewState&) const = default;
};
ViewState ViewOf(const MapViewer* viewer);

}  // namespace Zembla
