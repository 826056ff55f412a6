#include "map/map_paint.h"

#include <cmath>

#include "map/map_viewer.h"

namespace Zembla {

TextureSize MapTextureSize(int32_t size, float aspect_ratio) {
    const float s = static_cast<float>(size);
    // std::nearbyint rounds in the current mode, which is to nearest with ties to even.
    if (aspect_ratio > 1)
        return {size, static_cast<int32_t>(std::nearbyint(static_cast<double>(s / aspect_ratio)))};
    return {static_cast<int32_t>(std::nearbyint(static_cast<double>(aspect_ratio * s))), size};
}

ViewState ViewOf(const MapViewer* viewer) {
    ViewState v;
    if (!viewer) return v;
    v.zoom = viewer->GetCurrentZoom();
    v.factor = viewer->GetFactorScale();
    v.centre = viewer->GetCurrentPos();
    return v;
}

}  // namespace Zembla
