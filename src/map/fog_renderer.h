#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "map/map_paint.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/ui/rect.h"

namespace engine {
class Material;
class RenderTexture;
}  // namespace engine

namespace Zembla {

class MapSceneData;
class MapViewer;

// Paints the fog of war of the current scene into an off-screen texture: opaque fog with a soft
// round hole for every revealed circle. All holes of one paint go to the graphics device as one
// batch.
//
// Holes only ever get added, and each hole scales what is there down by its own alpha, so the
// order they are cut in does not matter: while the view stays (always, without
// multi-resolution) a paint cuts only the holes added since the last one into the texture as it
// is. A full repaint (first paint, a new view, a radius that grew, another fog set) cuts at most
// `holes_per_paint` holes and carries on at the next paint, so a large save never stalls a
// frame; until it has caught up the texture shows more fog, never less.
class FogRenderer : public engine::Component {
public:
    std::shared_ptr<engine::Material> bg_material;   // paints the texture opaque in "_Color"
    std::shared_ptr<engine::Material> fog_material;  // cuts a soft round hole per quad
    engine::Color fog_color{0, 0, 0, 1};
    int32_t render_texture_size = 1024;
    bool multi_resolution = true;
    int32_t holes_per_paint = 1024;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void InitAndRender();
    void RenderFog();
    // The quad of one circle in the fog texture's 0..1 space: a circle at map position `m` of
    // `radius` world units, in a zone `depth` deep, with the view's magnification `k` and shift
    // `o` (1 and (0, 0) without multi-resolution).
    static engine::Rect FogQuad(engine::Vec2 m, float radius, float k, engine::Vec2 o, float depth,
                                float aspect_ratio);
    std::shared_ptr<engine::RenderTexture> GetTexture() const { return render_texture_; }
    TextureSize GetTextureSize() const { return texture_size_; }
    bool IsRendered() const { return rendered_; }
    // Paints that reached the target, and paints skipped because nothing they draw had changed.
    uint64_t paintCount() const { return paints_; }
    uint64_t skippedCount() const { return skipped_; }
    // Holes in the texture now, and whether every stored circle has been cut.
    size_t paintedHoles() const { return painted_; }
    bool IsUpToDate() const;

private:
    bool Init();
    // Everything but the circles that places the holes; while it stays, holes can be added to
    // what the texture holds.
    struct Frame {
        const MapSceneData* data = nullptr;
        ViewState view;
        TextureSize size;
        engine::Vec2 zone_size;
        unsigned long long zone_version = 0;
        bool multi = true;
        engine::Color colour;
        bool operator==(const Frame&) const = default;
    };
    // The first hole to cut into the texture as it is (`painted_`, when only new circles came
    // since the last paint), or nothing when the texture must start over.
    std::optional<size_t> FirstHoleToCut(const Frame& frame, int32_t version, size_t circles) const;
    void CutHoles(const MapSceneData& data, size_t from, size_t to, bool clear);

    engine::Ref<MapViewer> viewer_;
    std::shared_ptr<engine::RenderTexture> render_texture_;
    std::shared_ptr<engine::Material> fog_mat_, bg_mat_;
    TextureSize texture_size_;
    float aspect_ratio_ = 1;
    bool inited_ = false, rendered_ = false;
    Frame last_;
    int32_t last_version_ = 0;
    size_t last_circles_ = 0;
    size_t painted_ = 0;
    bool has_last_ = false;
    uint64_t paints_ = 0, skipped_ = 0;
};

}  // namespace Zembla
