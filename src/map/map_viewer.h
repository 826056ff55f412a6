#pragma once

#include <functional>
#include <optional>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace engine {
class Canvas;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace Zembla {

class FogRenderer;
class MapIcon;
class MapRenderer;
class UIPanel;

// A rectangular window onto the map: moves and scales the map renderer's picture inside its own
// rectangle, smooths panning and zooming, converts between screen, window and map positions,
// finds the icon under the aim and reports clicks. Window coordinates have (0, 0) at the
// window's centre, in canvas units.
//
// Zooming goes by steps of `kZoomStep` in magnification (a wheel notch, a press of a gamepad
// shoulder) or smoothly (a pinch by how far the fingers part, the zoom keys and the right stick
// at `zoom_speed` steps a quarter second), and keeps the map point under the pointer, the
// pinch or the crosshair where it is. A click is a press and release of the mouse button or a
// tap that hardly moved (a drag pans instead), or the accept press at the aim.
class MapViewer : public engine::Component {
public:
    static constexpr float kZoomStep = 1.25f;
    // Pointer travel, in screen pixels, beyond which a press is a drag and no longer a click.
    static constexpr float kClickSlop = 12.0f;

    float move_speed = 2.0f;
    float zoom_speed = 1.0f;
    float hover_dist = 0.02f;  // normalised map units
    bool locked = false;       // no panning, zooming or cursor
    engine::Ref<UIPanel> desc_box;
    engine::Ref<engine::Text> description;
    engine::Ref<engine::Image> cursor;
    std::function<void(engine::Vec2)> onClick, onClickHold;
    std::function<void(MapIcon&)> onClickIcon;
    // Optional: a rectangle between the window and the map renderer, filling the window, that
    // turns the map about the window's centre (SetTurn).
    engine::Ref<engine::RectTransform> spin;

    void Awake() override;
    void Start() override;
    void Update() override;

    float GetPixelScale() const;
    float GetFactorScale() const;
    engine::Vec2 MapToRectPos(engine::Vec2 map_pos) const;
    engine::Vec2 RectToMapPos(engine::Vec2 rect_pos) const;
    engine::Vec2 ScreenToRectPos(engine::Vec2 screen_pos) const;
    engine::Vec2 ScreenToMapPos(engine::Vec2 screen_pos) const;
    // Where the window shows a map position, in screen pixels.
    engine::Vec2 MapToScreenPos(engine::Vec2 map_pos) const;
    engine::Vec2 GetMapAim() const { return RectToMapPos({0, 0}); }
    bool IsInsideView(engine::Vec2 map_pos, float offset) const;
    engine::Vec2 WorldToCanvasPos(engine::Vec3 world_pos) const;
    engine::Vec2 ScreenPosToScreenPercent(engine::Vec2 screen_pos) const;
    engine::Vec2 GetPixelPos() const;

    void SetMapPosition(engine::Vec2 normalized_pos);
    void SetMapPosition(engine::Vec3 world_pos);
    void SetMapAnchorPosition(engine::Vec2 anchor_pos);
    void SetMapZoom(float val);
    // The map's magnification in the window: 1 at zoom 0 (its height fits), zoom_max at zoom 1.
    float GetMagnification() const { return GetFactorScale(); }
    // Zooms toward a magnification of the current one times `factor` (kept within the zoom
    // range), keeping the map point under `rect_anchor` (window coordinates) where it is. Zooming
    // out also keeps as much of the map in view as fits, so the widest zoom shows all of it.
    void ZoomBy(float factor, engine::Vec2 rect_anchor);
    // The zoom (0 to 1) of a magnification in a range up to `zoom_max`.
    static float ZoomForMagnification(float magnification, float zoom_max);
    // Centres on the player icon, else the map centre marker, else the main camera.
    void UpdateMapPosition();
    // Turns the map `degrees` counter-clockwise on screen about the window's centre (with
    // `spin` set), icons staying upright; 0 is north up.
    void SetTurn(float degrees);
    float GetTurn() const { return turn_; }
    void RefreshMap();

    float GetCurrentZoom() const { return current_zoom_; }
    float GetTargetZoom() const { return target_zoom_; }
    engine::Vec2 GetCurrentPos() const { return current_pos_; }
    engine::Vec2 GetTargetPos() const { return target_pos_; }
    engine::Vec2 GetPanelSize() const { return panel_size_; }
    engine::Vec2 GetMapRenderSize() const { return map_render_size_; }
    MapIcon* GetHoverIcon() const;
    engine::RectTransform* GetRect() const { return viewer_rect_.get(); }
    MapRenderer* GetMapRenderer() const { return map_render_.get(); }
    FogRenderer* GetFogRenderer() const { return fog_render_.get(); }

private:
    void FindParts();
    void FollowTextureSize();
    void PanAndZoom(float dt);
    void Drag(engine::Vec2 screen_pos, float b);
    void Zoom(float dt);
    // This frame's click, when there is one: a released press or tap that hardly moved (at its
    // screen point), or the accept press (at the aim).
    std::optional<engine::Vec2> ReadClick();
    void Click(engine::Vec2 map_pos);
    // The mouse is trusted: no finger is on the screen now or was last frame (touch screens
    // report each touch as mouse input too).
    bool MouseUsable() const;
    bool OverButton(engine::Vec2 screen_pos) const;
    engine::Vec2 ZoomAnchor() const;
    float PixelScaleAt(float zoom) const;
    // The nearest centre to `centre` whose view at `pixel_scale` stays on the map, or the map's
    // middle along an axis the view is wider than the map.
    engine::Vec2 KeepMapInView(engine::Vec2 centre, float pixel_scale) const;
    void SmoothTowardTarget(float dt);
    engine::Vec2 Aim() const;
    void RefreshHover(engine::Vec2 aim);
    engine::Vec2 MouseRectPos() const;
    engine::Vec2 MapRectScale() const;

    engine::Ref<MapRenderer> map_render_;
    engine::Ref<FogRenderer> fog_render_;
    engine::Ref<engine::Canvas> canvas_;
    engine::Ref<engine::RectTransform> viewer_rect_;
    engine::Ref<engine::RectTransform> map_rect_;
    engine::Vec2 panel_size_{1, 1};
    engine::Vec2 map_render_size_{1, 1};
    float current_zoom_ = 0, target_zoom_ = 0;
    engine::Vec2 current_pos_, target_pos_;
    engine::Vec2 last_pos_;
    bool can_drag_ = false;
    // The press or touch that may become a click: where it began (screen), and whether it
    // travelled too far or met a second finger.
    bool pressing_ = false, press_spoilt_ = false;
    engine::Vec2 press_start_;
    int press_touch_ = -1;
    bool touched_last_frame_ = false;
    // While a zoom eases in, the map point kept under a window point.
    struct Anchor {
        bool active = false;
        engine::Vec2 map, rect;
    } zoom_anchor_;
    engine::Ref<MapIcon> hover_icon_;
    float update_timer_ = 0;
    float turn_ = 0;
};

}  // namespace Zembla
