/*
 * Turns input into a pan and zoom of the map picture inside its window, and finds the icon under
 * the aim. The state is a centre in map units (-1..1) and a zoom (0..1), each kept as a target and
 * a current value. Input mostly moves the targets; Update eases the current values towards them
 * and writes the result to the picture's rectangle. The conversions between screen, window and map
 * read the current centre and the rectangle's scale, so RefreshMap must have measured the texture
 * and the window first.
 */
#include "map/map_viewer.h"

#include <algorithm>

#include "map/fog_renderer.h"
#include "map/map_controls.h"
#include "map/map_icon.h"
#include "map/map_renderer.h"
#include "map/map_settings.h"
#include "map/map_tool.h"
#include "map/map_zone.h"
#include "map/ui_panel.h"
#include "platform/engine/engine.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/graphics_device.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace Zembla {
namespace {

const MapSettingsData* ValidData() {
    MapLevelSettings* s = MapLevelSettings::Get();
    return s && s->IsValid() ? s->data.get() : nullptr;
}

engine::Vec2 Mul(engine::Vec2 a, engine::Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}

// Keeps a view centre on the map picture.
engine::Vec2 Clamp1(engine::Vec2 v) {
    return {std::clamp(v.x, -1.0f, 1.0f), std::clamp(v.y, -1.0f, 1.0f)};
}

}  // namespace

// Fills only the empty references, so it can run again on each refresh. The map rectangle comes
// last because it is taken from the renderer found above it.
void MapViewer::FindParts() {
    if (!map_render_) map_render_ = gameObject().GetComponentInChildren<MapRenderer>(true);
    if (!fog_render_) fog_render_ = gameObject().GetComponentInChildren<FogRenderer>(true);
    if (!canvas_) canvas_ = GetComponentInParent<engine::Canvas>();
    if (!viewer_rect_) viewer_rect_ = GetComponent<engine::RectTransform>();
    if (!map_rect_ && map_render_) map_rect_ = map_render_->GetComponent<engine::RectTransform>();
}

void MapViewer::Awake() {
    FindParts();
    if (cursor) cursor->SetEnabled(false);
}

void MapViewer::Start() {
    RefreshMap();
}

// Blends from a, where the picture is as tall as the window, at zoom 0 to a * zoom_max at zoom 1.
// With a window 512 high, a texture of 4096 and zoom_max 4, a is 0.125 and zoom 0.5 gives 0.25 +
// 0.0625 = 0.3125.
float MapViewer::GetPixelScale() const {
    const MapSettingsData* d = ValidData();
    if (!d || map_render_size_.y <= 0) return 1.0f;
    const float a = panel_size_.y / map_render_size_.y;
    return current_zoom_ * a * d->zoom_max + a * (1 - current_zoom_);
}

float MapViewer::GetFactorScale() const {
    const MapSettingsData* d = ValidData();
    return d ? current_zoom_ * (d->zoom_max - 1) + 1 : 1.0f;
}

engine::Vec2 MapViewer::MapRectScale() const {
    if (!map_rect_) return {1, 1};
    const engine::Vec3 k = map_rect_->transform().localScale();
    return {k.x, k.y};
}

engine::Vec2 MapViewer::MapToRectPos(engine::Vec2 m) const {
    const engine::Vec2 k = MapRectScale();
    const engine::Vec2& S = map_render_size_;
    const engine::Vec2& c = current_pos_;
    return {(m.x - c.x) * S.x * k.x * 0.5f, (m.y - c.y) * S.y * k.y * 0.5f};
}

// Inverse of MapToRectPos: 320 units become 2 * 320 / 1280 = 0.5, added to the current centre.
engine::Vec2 MapViewer::RectToMapPos(engine::Vec2 r) const {
    const engine::Vec2 k = MapRectScale();
    const engine::Vec2& S = map_render_size_;
    return {2 * r.x / (S.x * k.x) + current_pos_.x, 2 * r.y / (S.y * k.y) + current_pos_.y};
}

engine::Vec2 MapViewer::ScreenToRectPos(engine::Vec2 screen_pos) const {
    // The window's own units with the origin at its pivot (the centre), for overlay and camera
    // canvases alike: the layout already knows where the window is on screen.
    if (!viewer_rect_) return screen_pos;
    const engine::Vec2 screen = engine().input().screenSize();
    auto local = viewer_rect_->ScreenPointToLocalPoint(screen_pos, screen);
    // Without a local point the result is the window's origin, which maps to the current centre.
    return local ? *local : engine::Vec2{};
}

engine::Vec2 MapViewer::ScreenToMapPos(engine::Vec2 screen_pos) const {
    return RectToMapPos(ScreenToRectPos(screen_pos));
}

// The offset widens the window on every side by that fraction of its size: 0 tests the window
// itself, 0.1 adds a tenth. Points exactly on the border count as outside.
bool MapViewer::IsInsideView(engine::Vec2 map_pos, float offset) const {
    const engine::Vec2 r = MapToRectPos(map_pos);
    const float o = offset + 0.5f;
    return -o * panel_size_.x < r.x && r.x < o * panel_size_.x && -o * panel_size_.y < r.y &&
           r.y < o * panel_size_.y;
}

// The result is in unscaled picture pixels from the picture's centre, the same measure GetPixelPos
// uses for the view centre.
engine::Vec2 MapViewer::WorldToCanvasPos(engine::Vec3 world_pos) const {
    return Mul(MapTool::WorldToMapPos(world_pos), map_render_size_) * 0.5f;
}

engine::Vec2 MapViewer::ScreenPosToScreenPercent(engine::Vec2 p) const {
    const float w = static_cast<float>(engine::Screen::width(engine()));
    const float h = static_cast<float>(engine::Screen::height(engine()));
    return {p.x / w * 2 - 1, p.y / h * 2 - 1};
}

engine::Vec2 MapViewer::GetPixelPos() const {
    return Mul(current_pos_, map_render_size_) * 0.5f;
}

// Sets target and current together, so the view jumps instead of easing. The picture moves the
// opposite way to bring the point to the middle: x = 0.5 at size 4096 and scale 0.3125 gives an
// anchor of -320.
void MapViewer::SetMapPosition(engine::Vec2 normalized_pos) {
    target_pos_ = current_pos_ = normalized_pos;
    if (map_rect_)
        map_rect_->SetAnchoredPosition(Mul(normalized_pos, map_render_size_) *
                                       (GetPixelScale() * -0.5f));
}

void MapViewer::SetMapPosition(engine::Vec3 world_pos) {
    MapLevelSettings* s = MapLevelSettings::Get();
    if (s && s->IsValid()) SetMapPosition(s->zone->GetNormalizedPos(world_pos));
}

// Inverse of SetMapPosition: an anchor of -320 gives back 0.5. Only the centre is clamped here; a
// rectangle dragged past the edge is put back when Update rewrites its anchor from the centre.
void MapViewer::SetMapAnchorPosition(engine::Vec2 anchor_pos) {
    if (map_rect_) map_rect_->SetAnchoredPosition(anchor_pos);
    const float ps = GetPixelScale();
    const engine::Vec2& S = map_render_size_;
    current_pos_ = target_pos_ =
        Clamp1({anchor_pos.x * -2 / S.x / ps, anchor_pos.y * -2 / S.y / ps});
}

// Changes the scale alone; the anchor, which depends on the scale too, follows in the next Update.
void MapViewer::SetMapZoom(float val) {
    current_zoom_ = target_zoom_ = val;
    const float ps = GetPixelScale();
    if (map_rect_) map_rect_->transform().SetLocalScale({ps, ps, ps});
}

// When there is no player, centre marker or main camera, the view stays where it is.
void MapViewer::UpdateMapPosition() {
    if (MapIcon* player = MapIcon::GetPlayer()) {
        SetMapPosition(player->transform().position());
    } else if (MapCenter* centre = MapCenter::Get()) {
        SetMapPosition(centre->GetWorldPos());
    } else if (engine::Camera* cam = engine::Camera::main(engine())) {
        SetMapPosition(cam->transform().position());
    }
}

engine::Vec2 MapViewer::MouseRectPos() const {
    const engine::Vec3 m = engine().input().mousePosition();
    return ScreenToRectPos({m.x, m.y});
}

// Sizes are measured first because the position calculations need them, and painting comes last,
// once centre and zoom are set. Any pan or zoom made before is lost.
void MapViewer::RefreshMap() {
    FindParts();
    if (map_render_) {
        const auto s = map_render_->GetTextureSize();
        map_render_size_ = {static_cast<float>(s.x), static_cast<float>(s.y)};
    }
    if (map_rect_) {
        map_rect_->sizeDelta = map_render_size_;
        map_rect_->SetAnchoredPosition({0, 0});
    }
    if (viewer_rect_) panel_size_ = viewer_rect_->rect(engine().input().screenSize()).size();
    current_zoom_ = target_zoom_ = 0.5f;
    current_pos_ = target_pos_ = {0, 0};
    const float a = map_render_size_.y > 0 ? panel_size_.y / map_render_size_.y : 1.0f;
    // This is the scale for zoom 0; SetMapZoom or the next Update replaces it with the one for the
    // current zoom.
    if (map_rect_) map_rect_->transform().SetLocalScale({a, a, a});
    // Restarts drag tracking at the pointer, so a drag in progress does not jump.
    last_pos_ = MouseRectPos();
    UpdateMapPosition();
    if (map_render_) map_render_->InitAndRender();
}

void MapViewer::PanAndZoom(float dt) {
    MapControls* controls = MapControls::Get();
    const engine::Input& in = engine().input();
    const float scaleY = map_rect_ ? map_rect_->transform().localScale().y : 1.0f;
    // Dividing by the scale keeps the panning speed on screen the same at every zoom, since a map
    // unit covers more of the screen when magnified.
    const float b = scaleY != 0 ? 1.0f / scaleY : 1.0f;
    if (controls) {
        const engine::Vec3 mv = controls->GetMove();
        target_pos_ = Clamp1(target_pos_ + engine::Vec2{mv.x, mv.y} * (move_speed * b * dt));
    }
    if (in.GetMouseButtonDown(engine::MouseButton::Left)) {
        last_pos_ = MouseRectPos();
        can_drag_ = true;
    }
    // A second finger ends the drag until the next button press, so a pinch does not also pan the
    // map.
    if (in.touchCount() >= 2) {
        can_drag_ = false;
    } else if (can_drag_ && in.GetMouseButton(engine::MouseButton::Left) && map_rect_) {
        const engine::Vec2 v = MouseRectPos();
        // Once Update has written the scale, b * GetPixelScale() is 1 and the picture follows the
        // pointer one to one. Dragging sets the centre directly, without easing.
        SetMapAnchorPosition(map_rect_->anchoredPosition() +
                             (v - last_pos_) * (b * GetPixelScale()));
        last_pos_ = v;
    }
    // Wheel, keys and touch add up in the target zoom, which is clamped once after all of them.
    target_zoom_ += in.mouseScrollDelta().y * zoom_speed_scroll * dt;
    if (controls) {
        target_zoom_ += controls->GetZoomValue() * zoom_speed * dt;
        target_zoom_ += controls->GetZoomTouchValue() * zoom_speed_touch * dt;
    }
    target_zoom_ = std::clamp(target_zoom_, 0.0f, 1.0f);
}

// Clicks and hover both take their point from here, so they agree on what is being aimed at.
engine::Vec2 MapViewer::Aim() const {
    MapControls* controls = MapControls::Get();
    if (controls && controls->IsUseMouse()) {
        const engine::Vec3 m = engine().input().mousePosition();
        return ScreenToMapPos({m.x, m.y});
    }
    return GetMapAim();
}

void MapViewer::FollowTextureSize() {
    if (!map_render_) return;
    const auto s = map_render_->GetTextureSize();
    const engine::Vec2 size{static_cast<float>(s.x), static_cast<float>(s.y)};
    if (size == map_render_size_) return;
    // The renderer's first paint can change its size (a picture that is not square); a view that
    // kept the square size would show the picture squashed until it is refreshed again.
    map_render_size_ = size;
    if (map_rect_) map_rect_->sizeDelta = size;
}

// The texture size is brought up to date first because the conversions below depend on it. Locking
// stops panning and zooming only; clicks, easing and hover go on.
void MapViewer::Update() {
    const float dt = engine().time().deltaTime;
    FollowTextureSize();
    MapControls* controls = MapControls::Get();
    if (!locked) PanAndZoom(dt);
    if (cursor) cursor->SetEnabled(!locked && !(controls && controls->IsUseMouse()));

    const engine::Input& in = engine().input();
    const engine::Vec2 aim = Aim();
    const bool press =
        in.GetMouseButtonDown(engine::MouseButton::Left) || (controls && controls->IsPressAccept());
    const bool hold = in.GetMouseButton(engine::MouseButton::Left);
    // Ignores presses with two or more fingers. The icon clicked is the one the last hover refresh
    // found, so it can be about a quarter of a second old.
    if (press && in.touchCount() <= 1 && IsInsideView(aim, 0)) {
        if (onClick) onClick(aim);
        if (MapIcon* icon = hover_icon_.get()) {
            if (onClickIcon) onClickIcon(*icon);
            if (icon->onClick) icon->onClick();
        }
    }
    // Repeats each frame while the button is down, including the frame of the press.
    if (hold && IsInsideView(aim, 0) && onClickHold) onClickHold(aim);

    // A frame of 0.02 s covers a tenth of the remaining distance. The clamp makes frames of 0.2 s
    // or longer land on the target instead of overshooting it.
    const float t = std::clamp(dt * 5.0f, 0.0f, 1.0f);
    current_pos_ += (target_pos_ - current_pos_) * t;
    current_zoom_ += (target_zoom_ - current_zoom_) * t;
    const float ps = GetPixelScale();
    if (map_rect_) {
        map_rect_->SetAnchoredPosition(Mul(current_pos_, map_render_size_) * (ps * -0.5f));
        map_rect_->transform().SetLocalScale({ps, ps, ps});
    }
    update_timer_ += dt;
    // Hover scans all icons, so it runs about four times a second rather than every frame.
    if (update_timer_ > 0.25f) {
        update_timer_ = 0;
        RefreshHover();
    }
}

void MapViewer::RefreshHover() {
    MapLevelSettings* s = MapLevelSettings::Get();
    const bool fog = s && s->data && s->data->fog;
    const engine::Vec2 aim = Aim();
    hover_icon_.reset();
    if (IsInsideView(aim, 0)) {
        // Starting from hover_dist makes it the search radius, in map units. Only a strictly
        // nearer icon replaces the best one, so the first of two equally near icons wins.
        float best = hover_dist;
        for (MapIcon* icon : MapIcon::GetAll()) {
            if (icon->IsDestroyed() || !icon->IsIconVisible()) continue;
            // With fog on, an unrevealed icon must not give itself away through its description.
            if (fog && !icon->IsRevealed()) continue;
            const float d = engine::Vec2::Distance(icon->GetMapPos(), aim);
            if (d < best) {
                hover_icon_ = icon;
                best = d;
            }
        }
    }
    MapIcon* hovered = hover_icon_.get();
    // The box is hidden when nothing is hovered or the icon has no description; with no icon the
    // old text simply stays in place.
    if (UIPanel* box = desc_box.get()) box->SetVisible(hovered && hovered->HasDescription());
    if (hovered && description) description->text = hovered->GetTitleDesc();
}

MapIcon* MapViewer::GetHoverIcon() const {
    return hover_icon_.get();
}

}  // namespace Zembla
