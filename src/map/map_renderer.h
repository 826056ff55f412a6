#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "map/map_paint.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/ui/rect.h"

namespace engine {
class Material;
class RawImage;
class RectTransform;
class RenderTexture;
}  // namespace engine

namespace Zembla {

class FogRenderer;
class MapIcon;
class MapViewer;

// Paints the map picture, the icons below the fog, the fog texture, the lines (MapLine) and the
// icons above the fog into an off-screen texture that a raw image of the view shows. In
// multi-resolution mode only the part around the view centre is painted, magnified by the view's
// zoom.
class MapRenderer : public engine::Component {
public:
    std::shared_ptr<engine::Material> material;  // draws the map picture unchanged
    int32_t render_texture_size = 4096;
    bool multi_resolution = true;
    float refresh_rate = 0.2f;
    float refresh_rate_icon = 0.5f;
    float icon_scale = 1.0f;
    bool show_player = true;
    // Degrees every icon that does not turn with its object is turned by, so icons stay upright
    // in a view that spins the map (a minimap that turns with the car).
    float icon_turn = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void InitAndRender();
    void RenderMap();
    void RefreshActiveIcons();
    std::shared_ptr<engine::RenderTexture> GetTexture() const { return render_texture_; }
    TextureSize GetTextureSize() const { return texture_size_; }
    bool IsRendered() const { return rendered_; }
    const std::vector<engine::Ref<MapIcon>>& activeIcons() const { return active_icons_; }
    // The icon is in the view and a paint shows it: above the fog when it is important,
    // otherwise where the fog has lifted (or when there is no fog).
    bool ShowsIcon(const MapIcon& icon) const;

    // The map picture's rectangle in the target's pixels (top-left origin) for a view.
    static engine::Rect MapRect(TextureSize target, bool multi, ViewState view);
    // Where an icon at map position `p` is centred in a W × H target, in pixels from the top left,
    // with the multi-resolution magnification `m` (1 without).
    static engine::Vec2 IconCentre(engine::Vec2 p, float m, float W, float H) {
        return {(m * p.x + 1) * 0.5f * W, (1 - (m * p.y + 1) * 0.5f) * H};
    }
    // The size factor of autoscaled icons at a zoom: from max(zoom_max / 2, 2) at zoom 0 down to
    // 1 at zoom 1.
    static float ZoomShrink(float zoom_max, float zoom);
    // Paints that reached the target, and paints skipped because nothing they draw had changed.
    uint64_t paintCount() const { return paints_; }
    uint64_t skippedCount() const { return skipped_; }

private:
    bool Init();
    void DrawIcons(bool over_fog, TextureSize size, ViewState view);
    void DrawLines(TextureSize size, ViewState view);
    // Where the paint puts a map position, and how much it magnifies pixel sizes.
    struct Placement {
        float m = 1, size = 1;
        engine::Vec2 offset;
    };
    Placement PlacementOf(TextureSize size, ViewState view) const;
    std::vector<float> PaintKey(ViewState view) const;

    engine::Ref<MapViewer> viewer_;
    engine::Ref<FogRenderer> fog_;
    engine::Ref<engine::RawImage> image_;
    engine::Ref<engine::RectTransform> rect_;
    engine::Ref<engine::RectTransform> rect_child_;
    std::shared_ptr<engine::RenderTexture> render_texture_;
    TextureSize texture_size_;
    float aspect_ratio_ = 1;
    float update_timer_ = 99, icon_update_timer_ = 99;
    bool inited_ = false, rendered_ = false;
    std::vector<engine::Ref<MapIcon>> active_icons_;
    std::vector<float> last_key_;
    uint64_t paints_ = 0, skipped_ = 0;
};

}  // namespace Zembla
