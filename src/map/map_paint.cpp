/*
 * Works out what a map renderer needs before it draws: a render target shaped like the level's
 * picture, and a snapshot of the viewer's zoom and centre.
 */
#include "map/map_paint.h"

#include <cmath>

#include "map/map_settings.h"
#include "map/map_viewer.h"
#include "platform/graphics/texture.h"

namespace Zembla {

TextureSize MapTextureSize(int32_t size, float aspect_ratio) {
    const float s = static_cast<float>(size);
    // std::nearbyint rounds in the current mode, which is to nearest with ties to even.
    if (aspect_ratio > 1)
        return {size, static_cast<int32_t>(std::nearbyint(static_cast<double>(s / aspect_ratio)))};
    // Ratios up to and including 1 end here, so a square picture gets size on both sides. Size
    // 1024 gives {1024, 683} at ratio 1.5 and {512, 1024} at 0.5.
    return {static_cast<int32_t>(std::nearbyint(static_cast<double>(aspect_ratio * s))), size};
}

MapTarget MakeMapTarget(int32_t size, const std::string& name) {
    MapTarget t;
    MapLevelSettings* s = MapLevelSettings::Get();
    // The null texture tells the caller to try again later.
    if (!s || !s->map || !s->zone) return t;
    t.aspect_ratio = static_cast<float>(s->map->width()) / static_cast<float>(s->map->height());
    t.size = MapTextureSize(size, t.aspect_ratio);
    t.texture = std::make_shared<engine::RenderTexture>(t.size.x, t.size.y, 0);
    t.texture->name = name;
    return t;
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
