/*
 * Shows a movable, zoomable map picture in a window and turns mouse, touch and key input into map
 * clicks and a hovered icon. Positions pass between screen, window units measured from the pivot,
 * and normalised map coordinates (-1..1) in which current_pos_ is the window's centre. Input
 * mostly changes a target centre and zoom; Update then eases the current values towards them and
 * writes offset and scale to the picture's rectangle. RefreshMap fills in the texture and window
 * sizes that the conversions divide by, so it has to run before them.
 */
#include "map/map_viewer.h"

#include <algorithm>
#include <cmath>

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
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace Zembla {
namespace {

// Null unless both the zone and the settings are set; the scale functions then fall back to 1.
const MapSettingsData* ValidData() {
    MapLevelSettings* s = MapLevelSettings::Get();
    return s && s->IsValid() ? s->data.get() : nullptr;
}

engine::Vec2 Mul(engine::Vec2 a, engine::Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}

engine::Vec2 Clamp1(engine::Vec2 v) {
    return {std::clamp(v.x, -1.0f, 1.0f), std::clamp(v.y, -1.0f, 1.0f)};
}

}  // namespace

// Looks up just the parts still missing, so it can be repeated on each refresh. The picture's
// rectangle sits on the renderer's object and therefore comes last.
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

// Scale of the picture's rectangle at a zoom. It runs linearly from a, where the picture is as
// high as the window, to a * zoom_max. With a window 512 high, a texture 1024 high and zoom_max 4,
// a is 0.5 and zoom 0.5 gives 0.5 * 0.5 * 4 + 0.5 * 0.5 = 1.25.
float MapViewer::PixelScaleAt(float zoom) const {
    const MapSettingsData* d = ValidData();
    if (!d || map_render_size_.y <= 0) return 1.0f;
    const float a = panel_size_.y / map_render_size_.y;
    return zoom * a * d->zoom_max + a * (1 - zoom);
}

float MapViewer::GetPixelScale() const {
    return PixelScaleAt(current_zoom_);
}

// Magnification relative to the fitted picture: 1 at zoom 0, zoom_max at zoom 1. PixelScaleAt is
// this value times the window-to-texture height ratio.
float MapViewer::GetFactorScale() const {
    const MapSettingsData* d = ValidData();
    return d ? current_zoom_ * (d->zoom_max - 1) + 1 : 1.0f;
}

// Reads the scale the rectangle has now, so conversions match the picture as it is shown and not
// the zoom it is easing to.
engine::Vec2 MapViewer::MapRectScale() const {
    if (!map_rect_) return {1, 1};
    const engine::Vec3 k = map_rect_->transform().localScale();
    return {k.x, k.y};
}

// The picture spans 2 map units, hence the half. With a texture 1000 wide, scale 1 and the centre
// at 0, map x 0.5 lies 250 units right of the window's centre.
engine::Vec2 MapViewer::MapToRectPos(engine::Vec2 m) const {
    const engine::Vec2 k = MapRectScale();
    const engine::Vec2& S = map_render_size_;
    const engine::Vec2& c = current_pos_;
    return {(m.x - c.x) * S.x * k.x * 0.5f, (m.y - c.y) * S.y * k.y * 0.5f};
}

// Inverse of MapToRectPos. It divides by texture size and scale, so neither may be zero.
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
    // A point that cannot be converted counts as the window's centre.
    return local ? *local : engine::Vec2{};
}

engine::Vec2 MapViewer::ScreenToMapPos(engine::Vec2 screen_pos) const {
    return RectToMapPos(ScreenToRectPos(screen_pos));
}

engine::Vec2 MapViewer::MapToScreenPos(engine::Vec2 map_pos) const {
    if (!viewer_rect_) return map_pos;
    const engine::Vec2 r = MapToRectPos(map_pos);
    const engine::Vec3 p = viewer_rect_->LocalToScreenMatrix(engine().input().screenSize())
                               .MultiplyPoint({r.x, r.y, 0});
    return {p.x, p.y};
}

// The offset is a fraction of the window size added beyond each edge: a window 800 wide with
// offset 0.1 accepts x between -480 and 480. The comparisons are strict, so a point exactly on the
// edge is outside and a window of size zero contains nothing.
bool MapViewer::IsInsideView(engine::Vec2 map_pos, float offset) const {
    const engine::Vec2 r = MapToRectPos(map_pos);
    const float o = offset + 0.5f;
    return -o * panel_size_.x < r.x && r.x < o * panel_size_.x && -o * panel_size_.y < r.y &&
           r.y < o * panel_size_.y;
}

// Measured from the picture's centre in unscaled texture pixels, so zoom and pan play no part.
engine::Vec2 MapViewer::WorldToCanvasPos(engine::Vec3 world_pos) const {
    return Mul(MapTool::WorldToMapPos(world_pos), map_render_size_) * 0.5f;
}

// Maps the screen to -1..1 with 0 in the middle: x 480 on a screen 1920 wide gives -0.5.
engine::Vec2 MapViewer::ScreenPosToScreenPercent(engine::Vec2 p) const {
    const float w = static_cast<float>(engine::Screen::width(engine()));
    const float h = static_cast<float>(engine::Screen::height(engine()));
    return {p.x / w * 2 - 1, p.y / h * 2 - 1};
}

engine::Vec2 MapViewer::GetPixelPos() const {
    return Mul(current_pos_, map_render_size_) * 0.5f;
}

void MapViewer::SetMapPosition(engine::Vec2 normalized_pos) {
    // An active zoom anchor would recompute the centre in SmoothTowardTarget and undo this jump.
    zoom_anchor_.active = false;
    target_pos_ = current_pos_ = normalized_pos;
    // The picture moves opposite to the centre. Centre 0.5 on a texture 1000 wide at scale 2 puts
    // it at x -500.
    if (map_rect_)
        map_rect_->SetAnchoredPosition(Mul(normalized_pos, map_render_size_) *
                                       (GetPixelScale() * -0.5f));
}

// Without valid settings the view stays where it is instead of jumping to the map's middle.
void MapViewer::SetMapPosition(engine::Vec3 world_pos) {
    MapLevelSettings* s = MapLevelSettings::Get();
    if (s && s->IsValid()) SetMapPosition(s->zone->GetNormalizedPos(world_pos));
}

// Inverse of SetMapPosition: x -500 on a texture 1000 wide at scale 2 gives centre 0.5. Only the
// centre is clamped here; Update rewrites the rectangle from it, which stops a drag at the map's
// edge.
void MapViewer::SetMapAnchorPosition(engine::Vec2 anchor_pos) {
    zoom_anchor_.active = false;
    if (map_rect_) map_rect_->SetAnchoredPosition(anchor_pos);
    const float ps = GetPixelScale();
    const engine::Vec2& S = map_render_size_;
    current_pos_ = target_pos_ =
        Clamp1({anchor_pos.x * -2 / S.x / ps, anchor_pos.y * -2 / S.y / ps});
}

// Jumps without easing. The rectangle's offset also depends on the scale, and the next Update
// brings it into line.
void MapViewer::SetMapZoom(float val) {
    zoom_anchor_.active = false;
    current_zoom_ = target_zoom_ = val;
    const float ps = GetPixelScale();
    if (map_rect_) map_rect_->transform().SetLocalScale({ps, ps, ps});
}

void MapViewer::SetTurn(float degrees) {
    // Without a spin object the picture cannot turn, so the icons must not be turned either.
    if (!spin) degrees = 0;
    turn_ = degrees;
    if (spin) spin->transform().SetLocalRotation(engine::Quat::Euler(0, 0, degrees));
    if (map_render_) map_render_->icon_turn = degrees;
}

// Inverse of the formula in GetFactorScale, clamped to 0..1: magnification 2.5 with zoom_max 4
// gives 1.5 / 3 = 0.5. A zoom_max of 1 or less leaves no range to divide by and gives 0.
float MapViewer::ZoomForMagnification(float magnification, float zoom_max) {
    if (!(zoom_max > 1)) return 0;
    return std::clamp((magnification - 1) / (zoom_max - 1), 0.0f, 1.0f);
}

// Multiplies the target magnification while keeping the map point at window position r in place.
// Starting from the target lets quick steps add up before the easing catches up. With zoom_max 4
// and target zoom 0.5, a factor of 1.2 takes the magnification from 2.5 to 3 and the zoom to 2/3.
void MapViewer::ZoomBy(float factor, engine::Vec2 r) {
    const MapSettingsData* d = ValidData();
    if (!d || !std::isfinite(factor) || factor <= 0) return;
    const float before = PixelScaleAt(target_zoom_);
    const float magnification = 1 + target_zoom_ * (d->zoom_max - 1);
    target_zoom_ = ZoomForMagnification(magnification * factor, d->zoom_max);
    const float after = PixelScaleAt(target_zoom_);
    const engine::Vec2& S = map_render_size_;
    // The new target zoom stands, but without sizes no centre can be worked out.
    if (before <= 0 || after <= 0 || S.x <= 0 || S.y <= 0) return;
    // The map point under the anchor in the view being zoomed to, and the centre that keeps it
    // there once the zoom has eased in.
    const engine::Vec2 a{target_pos_.x + 2 * r.x / (S.x * before),
                         target_pos_.y + 2 * r.y / (S.y * before)};
    // For example, with centre 0, a texture 1000 wide and r.x 100, going from scale 1 to 2 gives
    // a.x 0.2 and a kept centre of 0.2 - 0.1 = 0.1.
    const engine::Vec2 kept =
        Clamp1({a.x - 2 * r.x / (S.x * after), a.y - 2 * r.y / (S.y * after)});
    // Zooming out widens the view and could show space beyond the map, so only then is the centre
    // pulled in.
    target_pos_ = after < before ? KeepMapInView(kept, after) : kept;
    // Where the map's edge moved the centre, the view eases there instead.
    zoom_anchor_ = {target_pos_ == kept, a, r};
}

// Limits the centre so that the window shows no space beyond the picture. A window 500 wide over a
// picture 1000 wide at scale 1 gives half = 0.5 and a centre within -0.5..0.5. From half = 1 on
// the picture no longer exceeds the window and is centred, which also keeps the clamp limits from
// crossing.
engine::Vec2 MapViewer::KeepMapInView(engine::Vec2 centre, float pixel_scale) const {
    const engine::Vec2& S = map_render_size_;
    const auto axis = [](float c, float half) {
        return half >= 1 ? 0.0f : std::clamp(c, half - 1, 1 - half);
    };
    return {axis(centre.x, panel_size_.x / (S.x * pixel_scale)),
            axis(centre.y, panel_size_.y / (S.y * pixel_scale))};
}

// Takes the first that exists of player icon, map centre marker and main camera; with none the
// view stays put.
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

// Starts the view afresh. Sizes come first because position and scale are computed from them, and
// the paint comes last because in multi-resolution mode it covers only the part around the centre
// set here.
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
    // This centre remains if UpdateMapPosition finds nothing to centre on.
    current_pos_ = target_pos_ = {0, 0};
    const float a = map_render_size_.y > 0 ? panel_size_.y / map_render_size_.y : 1.0f;
    if (map_rect_) map_rect_->transform().SetLocalScale({a, a, a});
    last_pos_ = MouseRectPos();
    UpdateMapPosition();
    if (map_render_) map_render_->InitAndRender();
}

// A touch can also show up as mouse input, so the mouse is ignored while fingers are down and for
// one more frame, or one tap could count twice.
bool MapViewer::MouseUsable() const {
    const engine::Input& in = engine().input();
    return in.mousePresent() && in.touchCount() == 0 && !touched_last_frame_;
}

bool MapViewer::OverButton(engine::Vec2 screen_pos) const {
    const engine::EventSystem* events = engine::EventSystem::Of(engine());
    if (!events) return false;
    // Climbs from the topmost object hit through its parents, so a press on a button's label
    // counts as a press on the button. Disabled or inactive controls do not count.
    for (engine::GameObject* o = events->RaycastTop(screen_pos); o; o = o->parentObject())
        for (engine::Selectable* s : o->GetComponents<engine::Selectable>())
            if (s->isActiveAndEnabled()) return true;
    return false;
}

// Moves the picture by the pointer's path since last_pos_. While the rectangle carries the current
// scale, b times the pixel scale is 1 and the picture follows the pointer one to one.
void MapViewer::Drag(engine::Vec2 screen_pos, float b) {
    if (!map_rect_) return;
    const engine::Vec2 v = ScreenToRectPos(screen_pos);
    SetMapAnchorPosition(map_rect_->anchoredPosition() + (v - last_pos_) * (b * GetPixelScale()));
    last_pos_ = v;
}

void MapViewer::PanAndZoom(float dt) {
    MapControls* controls = MapControls::Get();
    const engine::Input& in = engine().input();
    const float scaleY = map_rect_ ? map_rect_->transform().localScale().y : 1.0f;
    const float b = scaleY != 0 ? 1.0f / scaleY : 1.0f;
    if (controls) {
        const engine::Vec3 mv = controls->GetMove();
        if (mv.Length() > 0.00001f) {
            // While an anchor is active the centre is derived from it and the moved target would
            // be ignored.
            zoom_anchor_.active = false;
            // Dividing the speed by the scale makes the picture cross the window equally fast at
            // each zoom.
            target_pos_ = Clamp1(target_pos_ + engine::Vec2{mv.x, mv.y} * (move_speed * b * dt));
        }
    }
    // One finger or the mouse drags; a pinch never does.
    if (in.touchCount() >= 2) {
        // Stays false until a new press, so the finger left over after a pinch does not make the
        // map jump from an outdated last_pos_.
        can_drag_ = false;
    } else if (in.touchCount() == 1) {
        const engine::Touch& t = in.GetTouch(0);
        if (t.phase == engine::Touch::Phase::Began) {
            last_pos_ = ScreenToRectPos(t.position);
            // Decided once, at the press: a drag that begins on a button does not move the map
            // even after sliding off it.
            can_drag_ = !OverButton(t.position);
        } else if (can_drag_ && t.phase != engine::Touch::Phase::Ended) {
            Drag(t.position, b);
        }
    } else if (MouseUsable()) {
        const engine::Vec3 m = in.mousePosition();
        if (in.GetMouseButtonDown(engine::MouseButton::Left)) {
            last_pos_ = MouseRectPos();
            can_drag_ = !OverButton({m.x, m.y});
        }
        if (can_drag_ && in.GetMouseButton(engine::MouseButton::Left)) Drag({m.x, m.y}, b);
    }
    Zoom(dt);
}

// Window point that a zoom holds in place: the mouse while it is in use and over the window,
// otherwise zero, the window's centre.
engine::Vec2 MapViewer::ZoomAnchor() const {
    MapControls* controls = MapControls::Get();
    if (!controls || !controls->IsUseMouse() || !viewer_rect_) return {};
    const engine::Vec3 m = engine().input().mousePosition();
    if (!viewer_rect_->ContainsScreenPoint({m.x, m.y}, engine().input().screenSize())) return {};
    return MouseRectPos();
}

void MapViewer::Zoom(float dt) {
    const engine::Input& in = engine().input();
    const float wheel = in.mouseScrollDelta().y;
    // The step is raised to the wheel movement, so equal turns in and out cancel unless the zoom
    // hits a limit. This works without map controls, unlike the inputs below.
    if (wheel != 0 && MouseUsable()) ZoomBy(std::pow(kZoomStep, wheel), ZoomAnchor());
    MapControls* controls = MapControls::Get();
    if (!controls) return;
    if (const int steps = controls->GetZoomSteps())
        ZoomBy(std::pow(kZoomStep, static_cast<float>(steps)), ZoomAnchor());
    // Held zoom keys and the right stick: `zoom_speed` steps every quarter second.
    if (const float held = controls->GetZoomValue(); std::fabs(held) > 0.001f)
        ZoomBy(std::pow(kZoomStep, held * zoom_speed * 4 * dt), ZoomAnchor());
    // A ratio of 1 means no change. Anchoring at the pinch centre keeps the map point between the
    // fingers in place.
    if (const float pinch = controls->GetPinchRatio(); pinch != 1)
        ZoomBy(pinch, ScreenToRectPos(controls->GetPinchCentre()));
}

// Reports a click on release, as a map position, if the press did not start on a button, did not
// stray beyond kClickSlop and was not joined by a second finger. press_touch_ holds the finger's
// id, or -1 for the mouse.
std::optional<engine::Vec2> MapViewer::ReadClick() {
    const engine::Input& in = engine().input();
    std::optional<engine::Vec2> at;
    const auto spoilIfFar = [&](engine::Vec2 p) {
        // Once spoilt, a press stays spoilt even if the pointer returns to its start.
        if (engine::Vec2::Distance(p, press_start_) > kClickSlop) press_spoilt_ = true;
    };
    if (in.touchCount() > 0) {
        if (in.touchCount() >= 2) press_spoilt_ = true;
        if (pressing_ && press_touch_ < 0) pressing_ = false;  // the mouse press was a touch
        for (const engine::Touch& t : in.touches()) {
            if (t.phase == engine::Touch::Phase::Began && !pressing_) {
                pressing_ = true;
                press_touch_ = t.id;
                press_start_ = t.position;
                // The finger count is tested again because this assignment would otherwise wipe
                // out the mark set above.
                press_spoilt_ = in.touchCount() >= 2 || OverButton(t.position);
            }
            if (!pressing_ || t.id != press_touch_) continue;
            spoilIfFar(t.position);
            if (t.phase == engine::Touch::Phase::Ended) {
                pressing_ = false;
                if (!press_spoilt_) at = ScreenToMapPos(t.position);
            }
        }
    } else if (pressing_ && press_touch_ >= 0) {
        pressing_ = false;  // the finger went without ending
    } else if (MouseUsable()) {
        const engine::Vec3 m3 = in.mousePosition();
        const engine::Vec2 m{m3.x, m3.y};
        if (in.GetMouseButtonDown(engine::MouseButton::Left)) {
            pressing_ = true;
            press_touch_ = -1;
            press_start_ = m;
            press_spoilt_ = OverButton(m);
        }
        if (pressing_) spoilIfFar(m);
        if (pressing_ && in.GetMouseButtonUp(engine::MouseButton::Left)) {
            pressing_ = false;
            if (!press_spoilt_) at = ScreenToMapPos(m);
        }
    }
    MapControls* controls = MapControls::Get();
    // The accept key clicks at the aim, but a pointer click in the same frame goes first.
    if (!at && controls && controls->IsPressAccept()) at = Aim();
    return at;
}

void MapViewer::Click(engine::Vec2 map_pos) {
    // A press can be released outside the window, where the map is not shown.
    if (!IsInsideView(map_pos, 0)) return;
    // The icon under the click, as it is now: the hover refresh runs only every quarter second.
    RefreshHover(map_pos);
    // Runs after the hover refresh, so a callback that asks for GetHoverIcon gets the icon under
    // this click.
    if (onClick) onClick(map_pos);
    if (MapIcon* icon = hover_icon_.get()) {
        if (onClickIcon) onClickIcon(*icon);
        if (icon->onClick) icon->onClick();
    }
}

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

void MapViewer::SmoothTowardTarget(float dt) {
    // Covers a tenth of the remaining way in a 0.02 s frame; the clamp makes frames of 0.2 s or
    // longer land on the target instead of overshooting.
    const float t = std::clamp(dt * 5.0f, 0.0f, 1.0f);
    current_zoom_ += (target_zoom_ - current_zoom_) * t;
    if (!zoom_anchor_.active) {
        current_pos_ += (target_pos_ - current_pos_) * t;
        return;
    }
    // The anchored map point stays under its window point all through the zoom.
    if (std::fabs(target_zoom_ - current_zoom_) < 1e-4f) {
        // Snapping before the scale is computed makes this last anchored frame use the final zoom.
        current_zoom_ = target_zoom_;
        zoom_anchor_.active = false;
    }
    const float ps = PixelScaleAt(current_zoom_);
    const engine::Vec2& S = map_render_size_;
    const engine::Vec2 a = zoom_anchor_.map, r = zoom_anchor_.rect;
    current_pos_ = Clamp1({a.x - 2 * r.x / (S.x * ps), a.y - 2 * r.y / (S.y * ps)});
    // target_pos_ was worked out for the final scale, so taking it here removes rounding
    // differences and leaves nothing to ease afterwards.
    if (!zoom_anchor_.active) current_pos_ = target_pos_;
}

void MapViewer::Update() {
    const float dt = engine().time().deltaTime;
    // Comes first because the conversions below use the texture size.
    FollowTextureSize();
    MapControls* controls = MapControls::Get();
    // Locking stops panning and zooming only; clicks, holds and hover go on.
    if (!locked) PanAndZoom(dt);
    if (cursor) cursor->SetEnabled(!locked && !(controls && controls->IsUseMouse()));

    if (const std::optional<engine::Vec2> click = ReadClick()) Click(*click);
    const engine::Input& in = engine().input();
    const engine::Vec2 aim = Aim();
    // Fires on each frame the button is held, during a drag as well, with no test for buttons or
    // distance.
    if (in.GetMouseButton(engine::MouseButton::Left) && MouseUsable() && IsInsideView(aim, 0) &&
        onClickHold)
        onClickHold(aim);
    // Set after the input above is read, because MouseUsable needs the previous frame's value
    // there.
    touched_last_frame_ = in.touchCount() > 0;

    SmoothTowardTarget(dt);
    const float ps = GetPixelScale();
    if (map_rect_) {
        // Offset and scale are written together since the offset contains the scale.
        map_rect_->SetAnchoredPosition(Mul(current_pos_, map_render_size_) * (ps * -0.5f));
        map_rect_->transform().SetLocalScale({ps, ps, ps});
    }
    update_timer_ += dt;
    if (update_timer_ > 0.25f) {
        update_timer_ = 0;
        RefreshHover(Aim());
    }
}

// Picks the icon nearest to the aim, leaving out destroyed and invisible ones and, with fog on,
// those not revealed. An aim outside the window clears the hover.
void MapViewer::RefreshHover(engine::Vec2 aim) {
    MapLevelSettings* s = MapLevelSettings::Get();
    const bool fog = s && s->data && s->data->fog;
    hover_icon_.reset();
    if (IsInsideView(aim, 0)) {
        // The reach is in map units, so on screen it grows with the zoom. An icon must be strictly
        // nearer to replace the best so far, and of two equally near ones the first in the list
        // wins.
        float best = hover_dist;
        for (MapIcon* icon : MapIcon::GetAll()) {
            if (icon->IsDestroyed() || !icon->IsIconVisible()) continue;
            if (fog && !icon->IsRevealed()) continue;
            const float d = engine::Vec2::Distance(icon->GetMapPos(), aim);
            if (d < best) {
                hover_icon_ = icon;
                best = d;
            }
        }
    }
    MapIcon* hovered = hover_icon_.get();
    if (UIPanel* box = desc_box.get()) box->SetVisible(hovered && hovered->HasDescription());
    // With nothing hovered the old text stays, since the box has just been hidden.
    if (hovered && description) description->text = hovered->GetTitleDesc();
}

MapIcon* MapViewer::GetHoverIcon() const {
    return hover_icon_.get();
}

}  // namespace Zembla
