/*
 * Keeps a fog texture in step with the stored circles while redrawing as little as it can.
 * RenderFog compares the current view, zone, colour and circle set with what the last paint
 * recorded; FirstHoleToCut turns that into the entry to go on from, or a fresh start, and CutHoles
 * draws a bounded run of entries from there. Progress is an index into fog_reveal, so it relies on
 * that dictionary keeping its insertion order. The texture and materials must exist before
 * anything is painted, which InitAndRender sees to.
 */
#include "map/fog_renderer.h"

#include <algorithm>
#include <optional>

#include "map/map_manager.h"
#include "map/map_scene_data.h"
#include "map/map_settings.h"
#include "map/map_tool.h"
#include "map/map_viewer.h"
#include "map/map_zone.h"
#include "platform/engine/engine.h"
#include "platform/graphics/immediate.h"
#include "platform/graphics/material.h"
#include "platform/graphics/texture.h"

namespace Zembla {
namespace {

void QuadVertices(engine::GL& gl, float x0, float y0, float x1, float y1) {
    gl.TexCoord2(0, 0);
    gl.Vertex3(x0, y0, 0);
    gl.TexCoord2(0, 1);
    gl.Vertex3(x0, y1, 0);
    gl.TexCoord2(1, 1);
    gl.Vertex3(x1, y1, 0);
    gl.TexCoord2(1, 0);
    gl.Vertex3(x1, y0, 0);
}

}  // namespace

void FogRenderer::Awake() {
    viewer_ = GetComponentInParent<MapViewer>();
    texture_size_ = {render_texture_size, render_texture_size};
}

void FogRenderer::Start() {
    if (!inited_) Init();
}

void FogRenderer::OnDestroy() {
    if (render_texture_) render_texture_->Release();
    render_texture_.reset();
}

// inited_ is set only once the target exists, so after a failure the next InitAndRender tries
// again.
bool FogRenderer::Init() {
    MapTarget target = MakeMapTarget(render_texture_size, gameObject().name + " fog");
    if (!target.texture) return false;
    render_texture_ = std::move(target.texture);
    texture_size_ = target.size;
    aspect_ratio_ = target.aspect_ratio;
    // Both materials are objects of this component's own, so setting the fog colour below is not
    // done on the ones in the public fields.
    fog_mat_ = std::make_shared<engine::Material>(
        fog_material ? *fog_material : engine::Material(engine::ShaderKind::SoftHole, "Fog"));
    bg_mat_ = std::make_shared<engine::Material>(
        bg_material ? *bg_material : engine::Material(engine::ShaderKind::Unlit, "FogBackground"));
    fog_mat_->SetColor(fog_color);
    bg_mat_->SetColor(fog_color);
    inited_ = true;
    // A new texture holds no holes yet, so the next paint has to start with a clear.
    has_last_ = false;
    return true;
}

void FogRenderer::InitAndRender() {
    if (!inited_ && !Init()) return;
    RenderFog();
}

// Map positions -1..1 land on 0..1: with k = 1 and no shift, m = 0 gives 0.5. A radius of 10 in a
// zone 200 deep gives ry = 0.05, and an aspect ratio of 2 makes rx 0.025.
engine::Rect FogRenderer::FogQuad(engine::Vec2 m, float radius, float k, engine::Vec2 o,
                                  float depth, float aspect_ratio) {
    const engine::Vec2 centre = (m * k + engine::Vec2{1, 1}) * 0.5f - o;
    const float ry = k * radius / depth;
    const float rx = ry / aspect_ratio;
    return engine::Rect::MinMax(centre.x - rx, centre.y - ry, centre.x + rx, centre.y + ry);
}

// Measured against the count the last paint saw; circles added since then do not show here until
// RenderFog runs again.
bool FogRenderer::IsUpToDate() const {
    return has_last_ && painted_ == last_circles_;
}

std::optional<size_t> FogRenderer::FirstHoleToCut(const Frame& frame, int32_t version,
                                                  size_t circles) const {
    if (!has_last_ || !rendered_ || !(frame == last_) || circles < last_circles_)
        return std::nullopt;
    // Every change of the set counts once: when there were exactly as many changes as new
    // circles, nothing already cut changed its radius.
    const uint32_t changes = static_cast<uint32_t>(version) - static_cast<uint32_t>(last_version_);
    // From 10 circles at version 12 to 13 at version 15 is three changes for three new circles, so
    // cutting goes on. With only 12 circles, one change was a replaced value and the texture
    // starts over. The unsigned subtraction stays right when the version wraps.
    if (changes != circles - last_circles_) return std::nullopt;
    return painted_;
}

void FogRenderer::RenderFog() {
    MapLevelSettings* s = MapLevelSettings::Get();
    MapManager* manager = MapManager::Get();
    if (!s || !s->IsValid() || !manager || !s->data->fog || !render_texture_) return;
    const std::shared_ptr<MapSceneData> data = manager->GetMapSceneData();
    if (!data) return;

    const Frame frame{data.get(),
                      multi_resolution ? ViewOf(viewer_.get()) : ViewState{},
                      texture_size_,
                      s->zone->GetSize(),
                      s->zone->transform().version(),
                      multi_resolution,
                      fog_color};
    const int32_t version = data->fog_reveal.version();
    const size_t circles = data->fog_reveal.size();
    const std::optional<size_t> next = FirstHoleToCut(frame, version, circles);
    const size_t from = next.value_or(0);
    // painted_ never exceeds last_circles_, so getting here means every circle is cut and none was
    // added or changed.
    if (next && from == circles) {
        ++skipped_;
        last_version_ = version;
        last_circles_ = circles;
        return;
    }
    // At least one hole per paint, so a setting of 0 or below still makes progress. With 2500
    // circles and 1024 per paint the runs end at 1024, 2048 and 2500.
    const size_t most = static_cast<size_t>(std::max(holes_per_paint, 1));
    const size_t to = std::min(circles, from + most);
    CutHoles(*data, from, to, /*clear=*/!next);
    rendered_ = true;
    last_ = frame;
    last_version_ = version;
    // Records the whole set's size, not `to`: FirstHoleToCut counts changes against the set, while
    // painted_ alone tells how far cutting has come.
    last_circles_ = circles;
    painted_ = to;
    has_last_ = true;
    ++paints_;
}

void FogRenderer::CutHoles(const MapSceneData& data, size_t from, size_t to, bool clear) {
    MapLevelSettings* s = MapLevelSettings::Get();
    const float d = s->zone->GetSize().y;
    float k = 1;
    engine::Vec2 o;
    if (multi_resolution) {
        const ViewState view = ViewOf(viewer_.get());
        // With these values FogQuad puts the view's centre at 0.5, 0.5. At factor 4, k is 2 and a
        // point 0.5 to the right of the centre lands on the edge, at 1.
        k = view.factor * 0.5f;
        o = view.centre * (view.factor * 0.25f);
    }

    engine::GL& gl = engine::GL::Of(engine());
    engine::RenderTexture* previous = gl.activeTarget();
    gl.SetActiveTarget(render_texture_.get());
    gl.PushMatrix();
    gl.LoadOrtho();
    if (clear) {
        gl.Clear(true, true, fog_color);
        gl.Color(fog_color);
        bg_mat_->SetPass(engine(), 0);
        gl.Begin(engine::GL::QUADS);
        QuadVertices(gl, 0, 0, 1, 1);
        gl.End();
    }

    // Every hole of this paint in one batch; holes wholly outside the texture cut nothing.
    fog_mat_->SetPass(engine(), 0);
    gl.Begin(engine::GL::QUADS);
    auto it = data.fog_reveal.begin() + static_cast<std::ptrdiff_t>(from);
    const auto end = data.fog_reveal.begin() + static_cast<std::ptrdiff_t>(to);
    for (; it != end; ++it) {
        const auto& [point, radius] = *it;
        const engine::Rect q =
            FogQuad(MapTool::GetFogMapPos(point), radius, k, o, d, aspect_ratio_);
        // A skipped hole still counts as painted; that holds because another view changes the
        // Frame and starts the texture over.
        if (q.xMax() < 0 || q.yMax() < 0 || q.xMin() > 1 || q.yMin() > 1) continue;
        QuadVertices(gl, q.xMin(), q.yMin(), q.xMax(), q.yMax());
    }
    gl.End();

    gl.PopMatrix();
    gl.SetActiveTarget(previous);
}

}  // namespace Zembla
