/*
 * Gathers one frame of map input in Update: the results are cleared, keys and gamepad callbacks
 * are added together, the move is limited to length 1, and the device timers and pinch state are
 * brought up to date. The results stand until the next Update, so views should read them after it.
 * Awake puts the object in a static slot for Get, and the latest one to wake holds it.
 */
#include "map/map_controls.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/ref.h"

namespace Zembla {
namespace {
engine::Ref<MapControls> g_controls;
}

void MapControls::Awake() {
    g_controls = this;
}

void MapControls::OnDestroy() {
    // Clears the slot only if it is still this object's, so a newer instance stays registered.
    if (g_controls == this) g_controls.reset();
}

MapControls* MapControls::Get() {
    return g_controls.get();
}

void MapControls::ClearInstance() {
    g_controls.reset();
}

void MapControls::ReadKeys(const engine::Input& in) {
    using engine::Key;
    struct Dir {
        Key key;
        engine::Vec3 d;
    };
    static constexpr Dir kDirs[] = {
        {Key::A, {-1, 0, 0}}, {Key::D, {1, 0, 0}},     {Key::W, {0, 1, 0}},
        {Key::S, {0, -1, 0}}, {Key::Left, {-1, 0, 0}}, {Key::Right, {1, 0, 0}},
        {Key::Up, {0, 1, 0}}, {Key::Down, {0, -1, 0}},
    };
    for (const Dir& d : kDirs)
        if (in.GetKey(d.key)) move_ += d.d;
    if (in.GetKey(zoom_in_key)) zoom_val_ += 1;
    if (in.GetKey(zoom_out_key)) zoom_val_ -= 1;
    press_accept_ = in.GetKeyDown(accept_key);
    press_cancel_ = in.GetKeyDown(cancel_key);
    press_map_ = in.GetKeyDown(map_key);
}

void MapControls::ReadPinch(const engine::Input& in) {
    if (in.touchCount() != 2) {
        is_zoom_mode_ = false;
        return;
    }
    const engine::Vec2 p1 = in.GetTouch(0).position, p2 = in.GetTouch(1).position;
    // The first frame with two fingers only records their positions, as there is nothing to
    // compare yet. Later, fingers going from 200 to 220 apart on a screen 1000 high give 0.02 and
    // a ratio of 1.1.
    if (is_zoom_mode_) {
        const float h = in.screenSize().y > 0 ? in.screenSize().y : 1.0f;
        const float now = engine::Vec2::Distance(p1, p2);
        const float before = engine::Vec2::Distance(prev_touch1_, prev_touch2_);
        zoom_val_touch_ = (now - before) / h;
        // Fingers that start on one spot give no ratio until they part.
        if (before > 1.0f && now > 1.0f) pinch_ratio_ = now / before;
    }
    pinch_centre_ = (p1 + p2) * 0.5f;
    prev_touch1_ = p1;
    prev_touch2_ = p2;
    is_zoom_mode_ = true;
}

void MapControls::Update() {
    move_ = {};
    zoom_val_ = 0;
    press_accept_ = press_cancel_ = press_map_ = false;
    zoom_val_touch_ = 0;
    zoom_steps_ = 0;
    pinch_ratio_ = 1;
    // Comes after the clearing, so a paused frame reports rest instead of the previous input.
    if (paused) return;

    const engine::Input& in = engine().input();
    ReadKeys(in);
    if (gamepad_linked) {
        if (gamepad_move) {
            const engine::Vec2 m = gamepad_move();
            move_ += engine::Vec3{m.x, m.y, 0};
        }
        if (gamepad_zoom) zoom_val_ += gamepad_zoom().y;
        if (gamepad_zoom_step) zoom_steps_ += gamepad_zoom_step();
        press_accept_ = press_accept_ || (gamepad_accept && gamepad_accept());
        press_cancel_ = press_cancel_ || (gamepad_cancel && gamepad_cancel());
        press_map_ = press_map_ || (gamepad_map && gamepad_map());
        // Runs after the gamepad reads, so a callback that stores this frame's state cannot
        // disturb them.
        if (gamepad_update) gamepad_update();
    }
    const float l = move_.Length();
    // W with D sums to length 1.41 and is cut to 1, while a half-pushed stick keeps its 0.5.
    move_ = (l > 0.00001f ? move_ / l : engine::Vec3{}) * std::min(l, 1.0f);

    const float dt = engine().time().deltaTime;
    use_mouse_timer_ += dt;
    use_key_timer_ += dt;
    const engine::Vec3 mouse = in.mousePosition();
    if (engine::Vec3::Distance(mouse, mouse_pos_) > 0.1f ||
        in.GetMouseButton(engine::MouseButton::Left))
        use_mouse_timer_ = 0;
    if (move_.Length() > 0.1f || press_accept_) use_key_timer_ = 0;
    mouse_pos_ = mouse;
    mouse_present_ = in.mousePresent();
    ReadPinch(in);
}

bool MapControls::IsUseMouse() const {
    // Both timers grow alike when idle, so the answer holds until one device is used again.
    return mouse_present_ && use_mouse_timer_ < use_key_timer_ + 1.0f;
}

}  // namespace Zembla
