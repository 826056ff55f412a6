#pragma once

#include <functional>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/input/input.h"

namespace Zembla {

// Everything the map views need from the player's input, gathered once per frame: a move vector
// for panning, a zoom value from keys and gamepad, zoom steps from the gamepad's shoulders, a
// pinch from two fingers, three one-frame presses (from the keys and, through the bridge, the
// gamepad) and whether the mouse or the keys/gamepad are in use. The gamepad comes in through
// callbacks (see InputSystemWrap), so the controls need no gamepad code of their own.
class MapControls : public engine::Component {
public:
    using MoveAction = std::function<engine::Vec2()>;
    using PressAction = std::function<bool()>;
    using StepAction = std::function<int()>;

    engine::Key accept_key = engine::Key::Enter;
    engine::Key cancel_key = engine::Key::Backspace;
    engine::Key map_key = engine::Key::M;
    engine::Key zoom_in_key = engine::Key::E;
    engine::Key zoom_out_key = engine::Key::Q;

    bool gamepad_linked = false;
    MoveAction gamepad_move;
    MoveAction gamepad_zoom;
    // Zoom steps pressed this frame: +1 in, -1 out.
    StepAction gamepad_zoom_step;
    // Pressed this frame; each adds to the key of the same press.
    PressAction gamepad_accept;
    PressAction gamepad_cancel;
    PressAction gamepad_map;
    std::function<void()> gamepad_update;

    // When set, every result stays at rest.
    bool paused = false;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    bool IsMoving() const { return move_.Length() > 0.1f; }
    bool IsPressAccept() const { return press_accept_; }
    bool IsPressCancel() const { return press_cancel_; }
    bool IsPressMap() const { return press_map_; }
    engine::Vec3 GetMove() const { return move_; }
    float GetZoomValue() const { return zoom_val_; }
    float GetZoomTouchValue() const { return zoom_val_touch_; }
    // Zoom steps asked for this frame (the gamepad's shoulders): +1 in, -1 out.
    int GetZoomSteps() const { return zoom_steps_; }
    // How much a pinch widened this frame (the fingers' distance over last frame's; 1 without a
    // pinch), and the screen point between the two fingers.
    float GetPinchRatio() const { return pinch_ratio_; }
    engine::Vec2 GetPinchCentre() const { return pinch_centre_; }
    bool IsPaused() const { return paused; }
    // A mouse is present and it moved or clicked no more than 1 s before the last key or stick use.
    bool IsUseMouse() const;

    static MapControls* Get();
    static void ClearInstance();

private:
    void ReadKeys(const engine::Input& in);
    void ReadPinch(const engine::Input& in);

    engine::Vec3 move_;
    float zoom_val_ = 0;
    bool press_accept_ = false, press_cancel_ = false, press_map_ = false;
    float zoom_val_touch_ = 0;
    int zoom_steps_ = 0;
    float pinch_ratio_ = 1;
    engine::Vec2 pinch_centre_;
    bool is_zoom_mode_ = false;
    engine::Vec2 prev_touch1_, prev_touch2_;
    float use_mouse_timer_ = 0, use_key_timer_ = 0;
    engine::Vec3 mouse_pos_;
    bool mouse_present_ = false;
};

}  // namespace Zembla
