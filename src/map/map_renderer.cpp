/*
 * Paints the level's map picture, fog, icons and lines into one render texture and shows it
 * through a UI image. One timer in Update leads through InitAndRender to RenderMap; the other
 * rebuilds the sorted icon list that painting and ShowsIcon read. RenderMap gathers the state of
 * the view, fog, picture, lines and icons into a key and skips the paint while the key stays the
 * same. MapRect and PlacementOf have to agree on scale and offset, or icons and lines would slide
 * off the picture.
 */
#include "map/map_renderer.h"

#include <algorithm>
#include <cmath>

#include "map/fog_renderer.h"
#include "map/map_icon.h"
#include "map/map_line.h"
#include "map/map_manager.h"
#include "map/map_settings.h"
#include "map/map_tool.h"
#include "map/map_viewer.h"
#include "platform/engine/engine.h"
#include "platform/graphics/immediate.h"
#include "platform/graphics/material.h"
#include "platform/graphics/texture.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace Zembla {

void MapRenderer::Awake() {
    viewer_ = GetComponentInParent<MapViewer>();
    fog_ = GetComponent<FogRenderer>();
    image_ = GetComponent<engine::RawImage>();
    rect_ = GetComponent<engine::RectTransform>();
    texture_size_ = {render_texture_size, render_texture_size};
    // Hidden until the first paint turns it on, so an unpainted target does not show.
    if (image_) image_->SetEnabled(false);
    // A map painted whole needs its fog painted whole too, as both are laid over the same
    // rectangle.
    if (!multi_resolution && fog_) fog_->multi_resolution = false;
}

void MapRenderer::Start() {
    if (!inited_) Init();
    // Nothing is painted here; the list is filled so that the first timed paint already has its
    // icons.
    RefreshActiveIcons();
}

void MapRenderer::Update() {
    const float dt = engine().time().deltaTime;
    update_timer_ += dt;
    if (update_timer_ > refresh_rate) {
        // Starts again from zero without carrying the rest over, so one long frame causes one
        // repaint, not several.
        update_timer_ = 0;
        InitAndRender();
    }
    icon_update_timer_ += dt;
    if (icon_update_timer_ > refresh_rate_icon) {
        icon_update_timer_ = 0;
        RefreshActiveIcons();
    }
}

void MapRenderer::OnDestroy() {
    if (render_texture_) render_texture_->Release();
    render_texture_.reset();
}

// Fails without changing anything while the level has no picture or zone; InitAndRender then tries
// again at the next refresh.
bool MapRenderer::Init() {
    MapTarget target = MakeMapTarget(render_texture_size, gameObject().name + " map");
    if (!target.texture) return false;
    render_texture_ = std::move(target.texture);
    texture_size_ = target.size;
    aspect_ratio_ = target.aspect_ratio;
    if (image_) image_->texture = render_texture_;
    inited_ = true;
    // A real key is not empty, so the new target gets painted even if an earlier one was.
    last_key_.clear();
    // A child image takes over the display, because RenderMap moves and scales it apart from this
    // object. From here on image_ means the child's image, and the object's own stays off.
    if (multi_resolution && rect_ && image_) {
        auto& child = engine::CreateUIObject(engine(), "MapRenderMulti", &gameObject());
        auto* rt = child.GetComponent<engine::RectTransform>();
        child.transform().SetLocalPosition({0, 0, 0});
        child.transform().SetLocalRotation(engine::Quat::Identity());
        child.transform().SetLocalScale({1, 1, 1});
        rt->SetAnchoredPosition({0, 0});
        rt->sizeDelta = rect_->sizeDelta + engine::Vec2{2, 2};
        auto& raw = child.AddComponent<engine::RawImage>();
        raw.material = image_->material;
        raw.texture = render_texture_;
        raw.raycastTarget = false;
        raw.SetEnabled(false);
        image_->SetEnabled(false);
        image_ = &raw;
        rect_child_ = rt;
    }
    return true;
}

void MapRenderer::InitAndRender() {
    // The fog goes first, since RenderMap gives up while the fog has not been rendered.
    if (fog_) fog_->InitAndRender();
    if (!inited_ && !Init()) return;
    RenderMap();
}

// Where the whole map picture lies in the target, in pixels with y down. With several resolutions,
// a 1024 wide target at factor 1 and centre 0 gives x = 512 - 256 = 256 and width 512, the middle
// half; at factor 2 the picture fills the target exactly.
engine::Rect MapRenderer::MapRect(TextureSize target, bool multi, ViewState view) {
    const float W = static_cast<float>(target.x), H = static_cast<float>(target.y);
    if (!multi) return {0, 0, W, H};
    const float f = view.factor;
    const engine::Vec2 c = view.centre;
    return {W / 2 - (W * f / 4) * (1 + c.x), H / 2 - (H * f / 4) * (1 - c.y), W * f / 2, H * f / 2};
}

// Size factor for autoscaled icons, falling to 1 at zoom 1. With zoom_max 8, zs is 4: zoom 0 gives
// 4, and zoom 0.25 gives 4 - 3 × 0.5 = 2.5. Negative zoom counts as 0.
float MapRenderer::ZoomShrink(float zoom_max, float zoom) {
    const float zs = std::max(zoom_max * 0.5f, 2.0f);
    return zs - (zs - 1) * std::sqrt(std::max(zoom, 0.0f));
}

std::vector<float> MapRenderer::PaintKey(ViewState view) const {
    MapLevelSettings* s = MapLevelSettings::Get();
    std::vector<float> key = {view.factor,
                              view.centre.x,
                              view.centre.y,
                              view.zoom,
                              static_cast<float>(texture_size_.x),
                              static_cast<float>(texture_size_.y),
                              static_cast<float>(fog_ ? fog_->paintCount() : 0),
                              static_cast<float>(s && s->map ? s->map->id() : 0),
                              static_cast<float>(s && s->map ? s->map->version() : 0),
                              icon_scale,
                              icon_turn};
    // Hidden lines add nothing, so showing or hiding one changes the key's length and forces a
    // repaint.
    for (const MapLine* line : MapLine::GetAll())
        if (line->IsShown())
            key.insert(key.end(), {static_cast<float>(line->version()), line->width, line->color.r,
                                   line->color.g, line->color.b, line->color.a});
    for (const auto& r : active_icons_) {
        MapIcon* i = r.get();
        if (!i || i->IsDestroyed()) {
            // A lone -1 replaces the values of an icon that has gone, so the key changes and the
            // next paint leaves it out.
            key.push_back(-1);
            continue;
        }
        const engine::Vec2 p = i->GetMapPos();
        // The low 24 bits of the address tell apart icons that are otherwise alike; a float holds
        // 24 bits exactly.
        key.insert(key.end(),
                   {p.x, p.y, i->autorotate ? i->GetRotation() : 0.0f, i->scale,
                    static_cast<float>(i->icon ? i->icon->id() : 0), i->IsImportant() ? 1.0f : 0.0f,
                    static_cast<float>(reinterpret_cast<uintptr_t>(i) & 0xffffff)});
    }
    return key;
}

void MapRenderer::RenderMap() {
    MapLevelSettings* s = MapLevelSettings::Get();
    if (!s || !render_texture_) return;
    const ViewState view = ViewOf(viewer_.get());
    const float W = static_cast<float>(texture_size_.x), H = static_cast<float>(texture_size_.y);
    const engine::Rect map_rect = MapRect(texture_size_, multi_resolution, view);
    // Done before the key is compared, so the child follows a resized window even when the paint
    // is skipped.
    if (multi_resolution && rect_child_) {
        const engine::Vec2 S = viewer_ ? viewer_->GetMapRenderSize() : engine::Vec2{W, H};
        rect_child_->SetAnchoredPosition({view.centre.x * S.x * 0.5f, view.centre.y * S.y * 0.5f});
        if (rect_) rect_child_->sizeDelta = rect_->sizeDelta + engine::Vec2{2, 2};
        // The target spans twice the map's width and height at factor 1, on both axes alike, so
        // a picture that is not square keeps its proportions.
        const float k = 2 / view.factor;
        // At factor 4 this is 0.5 while PlacementOf doubles the sizes, so icons and line widths
        // keep their size on screen as the view zooms.
        rect_child_->transform().SetLocalScale({k, k, k});
    }
    const bool fog_on = s->data && s->data->fog && fog_;
    // Painting now would show the map without its fog.
    if (fog_on && !fog_->IsRendered()) return;

    std::vector<float> key = PaintKey(view);
    if (rendered_ && key == last_key_) {
        ++skipped_;
        return;
    }

    engine::GL& gl = engine::GL::Of(engine());
    // The caller's target is put back at the end, so drawing that follows does not land in the
    // map.
    engine::RenderTexture* previous = gl.activeTarget();
    gl.SetActiveTarget(render_texture_.get());
    gl.PushMatrix();
    // Puts the origin at the top left with y down, which is why the terms with centre.y have the
    // opposite sign to those with centre.x.
    gl.LoadPixelMatrix(0, W, H, 0);
    // What lies outside the picture takes the fog's colour.
    gl.Clear(true, true, fog_ ? fog_->fog_color : engine::Color{0, 0, 0, 1});
    if (s->map) engine::Graphics::DrawTexture(engine(), map_rect, s->map.get(), material.get());
    // The order makes the layers: ordinary icons lie under the fog, while lines and important
    // icons go on top of it.
    DrawIcons(false, texture_size_, view);
    if (fog_on) {
        // Multi-resolution fog fills the target as it is; fog of the whole zone has to be placed
        // like the picture.
        const engine::Rect fog_rect = fog_->multi_resolution ? engine::Rect{0, 0, W, H} : map_rect;
        engine::Graphics::DrawTexture(engine(), fog_rect, fog_->GetTexture().get());
    }
    DrawLines(texture_size_, view);
    DrawIcons(true, texture_size_, view);
    gl.PopMatrix();
    gl.SetActiveTarget(previous);
    if (image_) image_->SetEnabled(true);
    rendered_ = true;
    last_key_ = std::move(key);
    ++paints_;
}

void MapRenderer::DrawIcons(bool over_fog, TextureSize size, ViewState view) {
    MapLevelSettings* s = MapLevelSettings::Get();
    if (!s || !s->data) return;
    const float W = static_cast<float>(size.x), H = static_cast<float>(size.y);
    const Placement place = PlacementOf(size, view);
    // An icon_size of 40 with icon_scale 0.55 gives 22 pixels at factor 2, where place.size is 1.
    const float base = static_cast<float>(s->data->icon_size) * icon_scale * place.size;
    const float m = place.m;
    const engine::Vec2 offset = place.offset;
    const float z = ZoomShrink(s->data->zoom_max, view.zoom);
    engine::GL& gl = engine::GL::Of(engine());
    for (const auto& r : active_icons_) {
        MapIcon* icon = r.get();
        // Each icon is drawn in just one of the two passes. The handle is tested again because an
        // icon can go between two list refreshes.
        if (!icon || icon->IsDestroyed() || !icon->icon || icon->IsImportant() != over_fog)
            continue;
        const engine::Vec2 p = icon->GetMapPos();
        const engine::Vec2 centre = IconCentre(p, m, W, H);
        float edge = base * icon->scale;
        if (icon->autoscale) edge *= z;
        const engine::Vec2 pos = centre - offset;
        const engine::Rect rect{pos.x - edge / 2, pos.y - edge / 2, edge, edge};
        const float turn = icon->autorotate ? icon->GetRotation() : icon_turn;
        if (turn == 0) {
            engine::Graphics::DrawTexture(engine(), rect, icon->icon.get());
            continue;
        }
        gl.PushMatrix();
        const engine::Vec3 pivot{pos.x, pos.y, 0};
        // Read from right to left: move the icon's centre to the origin, turn, and move it back,
        // so the icon turns in place.
        gl.MultMatrix(
            engine::Mat4::TRS(pivot, engine::Quat::AngleAxis(turn, {0, 0, 1}), {1, 1, 1}) *
            engine::Mat4::TRS(-pivot, engine::Quat::Identity(), {1, 1, 1}));
        engine::Graphics::DrawTexture(engine(), rect, icon->icon.get());
        gl.PopMatrix();
    }
}

// Tells whether the icon can be seen in the last painted picture, going by the current list. Under
// fog an ordinary icon needs a manager to confirm that its place is revealed; without one it
// counts as hidden.
bool MapRenderer::ShowsIcon(const MapIcon& icon) const {
    if (!rendered_ || icon.IsDestroyed() || !icon.IsIconVisible()) return false;
    bool listed = false;
    for (const auto& r : active_icons_) listed = listed || r.get() == &icon;
    if (!listed) return false;
    MapLevelSettings* s = MapLevelSettings::Get();
    const bool fog = s && s->data && s->data->fog && fog_;
    MapManager* manager = MapManager::Get();
    return icon.IsImportant() || !fog || (manager && manager->IsRevealed(icon.GetWorldPos()));
}

// Scale and shift from the whole map to the current view, matching MapRect: the picture is f / 2
// times the target's size and the offset is the centre's share of it. A fixed map keeps the
// default values.
MapRenderer::Placement MapRenderer::PlacementOf(TextureSize size, ViewState view) const {
    Placement p;
    if (!multi_resolution) return p;
    const float W = static_cast<float>(size.x), H = static_cast<float>(size.y);
    const float f = view.factor;
    p.m = p.size = f / 2;
    p.offset = {view.centre.x * W * f / 4, -view.centre.y * H * f / 4};
    return p;
}

void MapRenderer::DrawLines(TextureSize size, ViewState view) {
    const float W = static_cast<float>(size.x), H = static_cast<float>(size.y);
    const Placement place = PlacementOf(size, view);
    engine::GL& gl = engine::GL::Of(engine());
    gl.SetMaterial(nullptr);
    // A dark rim under the colour keeps a line readable over any picture.
    for (const bool rim : {true, false}) {
        // The rims of all lines come before the colours, so where two lines cross, no rim cuts
        // through a colour.
        gl.Begin(engine::GL::QUADS);
        for (const MapLine* line : MapLine::GetAll()) {
            if (!line->IsShown()) continue;
            // A width of 8 at size 1 reaches 6 pixels to each side for the rim and 4 for the
            // colour, leaving 2 pixels of rim visible.
            const float half = line->width * place.size * (rim ? 0.75f : 0.5f);
            gl.Color(rim ? engine::Color{0.02f, 0.05f, 0.1f, 0.85f * line->color.a} : line->color);
            const auto pixel = [&](engine::Vec3 world) {
                return IconCentre(MapTool::WorldToMapPos(world), place.m, W, H) - place.offset;
            };
            const std::vector<engine::Vec3>& pts = line->points();
            for (size_t i = 0; i + 1 < pts.size(); ++i) {
                const engine::Vec2 a = pixel(pts[i]), b = pixel(pts[i + 1]);
                const engine::Vec2 ab = b - a;
                const float len = ab.Length();
                // Points that fall together have no direction, and dividing by their distance
                // would fail.
                if (len < 0.01f) continue;
                // Square ends half a width long cover the joints.
                const engine::Vec2 d = ab * (half / len), n{-d.y, d.x};
                // For a = (0, 0), b = (10, 0) and half = 4, d is (4, 0) and n is (0, 4), so the
                // corners run from (-4, 4) round to (14, 4).
                const engine::Vec2 p0 = a - d + n, p1 = a - d - n, p2 = b + d - n, p3 = b + d + n;
                for (engine::Vec2 q : {p0, p1, p2, p3}) gl.Vertex3(q.x, q.y, 0);
            }
        }
        gl.End();
    }
}

// Picks the icons to paint: alive, visible, inside the view if there is a viewer, and the player
// only if show_player is set. A change in these shows up at the next icon refresh, not at once.
void MapRenderer::RefreshActiveIcons() {
    active_icons_.clear();
    for (MapIcon* icon : MapIcon::GetAll()) {
        if (icon->IsDestroyed() || !icon->IsIconVisible()) continue;
        if (!show_player && icon->type == MapIconType::Player) continue;
        if (viewer_ && !viewer_->IsInsideView(icon->GetMapPos(), 0.2f)) continue;
        active_icons_.push_back(icon);
    }
    // Ascending, because DrawIcons goes from front to back of the list and later icons cover
    // earlier ones.
    std::sort(active_icons_.begin(), active_icons_.end(),
              [](const auto& a, const auto& b) { return a->priority < b->priority; });
}

}  // namespace Zembla
