#pragma once

#include <cstdint>
#include <memory>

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
class FogRenderer : public engine::Component {
public:
    std::shared_ptr<engine::Material> bg_material;   // paints the texture opaque in "_Color"
    std::shared_ptr<engine::Material> fog_material;  // cuts a soft round hole per quad
    engine::Color fog_color{0, 0, 0, 1};
    int32_t render_texture_size = 1024;
    bool multi_resolution = true;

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

private:
    bool Init();
    // Everything a paint depends on; equal keys paint equal pixels.
    struct PaintKey {
        const MapSceneData* data = nullptr;
        int32_t version = -1;
        size_t circles = 0;
        ViewState view;
        TextureSize size;
        engine::Vec2 zone_size;
        unsigned long long zone_version = 0;
        bool multi = true;
        engine::Color colour;
        bool operator==(const PaintKey&) const = default;
    };

    engine::Ref<MapViewer> viewer_;
    std::shared_ptr<engine::RenderTexture> render_texture_;
    std::shared_ptr<engine::Material> fog_mat_, bg_mat_;
    TextureSize texture_size_;
    float aspect_ratio_ = 1;
    bool inited_ = false, rendered_ = false;
    PaintKey last_;
    bool has_last_ = false;
    uint64_t paints_ = 0, skipped_ = 0;
};

}  // namespace Zembla
