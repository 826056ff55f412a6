// The event system's per-frame reading of the engine's input.
#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_module.h"

namespace engine {

namespace {

// Climbs from the hit object through its parents, so a label inside a button yields the button. A
// widget that is not interactable can still be returned and take the hover.
Selectable* HandlerAt(const EventSystem& es, Vec2 point) {
    for (GameObject* o = es.RaycastTop(point); o; o = o->parentObject())
        for (Selectable* s : o->GetComponents<Selectable>())
            if (s->isActiveAndEnabled()) return s;
    return nullptr;
}

}  // namespace

void EventSystem::Update() {
    if (Of(engine()) != this) return;
    const Input& in = engine().input();
    const bool touching = in.touchCount() > 0;
    if (touching) ProcessTouches(in);
    // Touch screens also report each touch as mouse input; a frame after the last touch the
    // mouse is trusted again, so one tap never clicks twice.
    if (touching || touchedLastFrame_)
        ReleasePointer(kMousePointer);
    else if (in.mousePresent())
        ProcessMouse(in);
    // Stored after the test above: with touches in frame 10 and none in frame 11, frame 11 still
    // ignores the mouse and frame 12 reads it.
    touchedLastFrame_ = touching;
    // Touches that vanished without ending do not click.
    for (size_t i = pointers_.size(); i-- > 0;) {
        // Counting down keeps the lower indexes valid when a release shortens the list.
        const Pointer& p = pointers_[i];
        // The mouse is not in the touch list, so without this test a held button would be dropped
        // in the same frame.
        if (!p.fromTouch) continue;
        const auto& ts = in.touches();
        if (std::none_of(ts.begin(), ts.end(), [&](const Touch& t) { return t.id == p.id; }))
            ReleasePointer(p.id);
    }
    UpdateHover(in);
    if (sendNavigationEvents) {
        ProcessMove(in);
        ProcessButtons(in);
    }
}

void EventSystem::ProcessTouches(const Input& in) {
    // Copied: a click handler may change the input's touches.
    const std::vector<Touch> touches = in.touches();
    for (const Touch& t : touches) {
        switch (t.phase) {
            case Touch::Phase::Began:
                Press(t.id, t.position, true);
                break;
            case Touch::Phase::Moved:
            case Touch::Phase::Stationary:
                PointerMove(t.id, t.position);
                break;
            case Touch::Phase::Ended:
                // A tap shorter than a frame arrives already ended.
                if (!FindPointer(t.id)) Press(t.id, t.position, true);
                PointerUp(t.id, t.position);
                break;
        }
    }
}

void EventSystem::ProcessMouse(const Input& in) {
    const Vec3 m = in.mousePosition();
    const Vec2 p{m.x, m.y};
    if (in.GetMouseButtonDown(MouseButton::Left))
        Press(kMousePointer, p, false);
    else if (in.GetMouseButton(MouseButton::Left))
        PointerMove(kMousePointer, p);
    // A separate if, not an else: a click that goes down and up within one frame must press first
    // and then release.
    if (in.GetMouseButtonUp(MouseButton::Left)) PointerUp(kMousePointer, p);
}

void EventSystem::UpdateHover(const Input& in) {
    std::vector<Selectable*> now;
    if (in.touchCount() > 0) {
        for (const Touch& t : in.touches())
            if (t.phase != Touch::Phase::Ended)
                if (Selectable* s = HandlerAt(*this, t.position)) now.push_back(s);
    } else if (in.mousePresent()) {
        const Vec3 m = in.mousePosition();
        if (Selectable* s = HandlerAt(*this, {m.x, m.y})) now.push_back(s);
    }
    // Old flags are cleared before new ones are set, so a widget that stays under the pointer ends
    // up true. Widgets destroyed since the last frame give null and are skipped.
    for (const Ref<Selectable>& h : hovered_)
        if (Selectable* s = h.get()) s->pointerInside_ = false;
    hovered_.clear();
    for (Selectable* s : now) {
        s->pointerInside_ = true;
        hovered_.push_back(s);
    }
}

void EventSystem::ProcessMove(const Input& in) {
    // A key tapped so quickly that it went down and up within one frame (a slow frame, a quick
    // finger) still moves once.
    auto pressed = [&in](Key a, Key b) {
        return in.GetKey(a) || in.GetKey(b) || in.GetKeyDown(a) || in.GetKeyDown(b);
    };
    Vec2 v;
    if (pressed(Key::Right, Key::D)) v.x += 1;
    if (pressed(Key::Left, Key::A)) v.x -= 1;
    if (pressed(Key::Up, Key::W)) v.y += 1;
    if (pressed(Key::Down, Key::S)) v.y -= 1;
    if (const GamepadState* pad = in.gamepad()) v += pad->dpad() + pad->leftStick;
    // Keys, d-pad and stick add up, so opposite keys cancel and a key plus a full stick still
    // counts as 1.
    v = {Clamp(v.x, -1, 1), Clamp(v.y, -1, 1)};

    std::optional<MoveDirection> dir;
    // The test against zero matters when moveDeadZone is 0, as a centred stick would otherwise
    // count as Down. A stick at (0.5, 0.5) has length 0.71 and passes the default 0.6; the tie
    // goes to the vertical axis, giving Up.
    if (v.Length() > 0 && v.Length() >= moveDeadZone) {
        if (std::fabs(v.x) > std::fabs(v.y))
            dir = v.x > 0 ? MoveDirection::Right : MoveDirection::Left;
        else
            dir = v.y > 0 ? MoveDirection::Up : MoveDirection::Down;
    }
    if (!dir) {
        heldDirection_.reset();
        moveCount_ = 0;
        return;
    }
    const double now = engine().time().unscaledTime;
    // With the defaults, a direction held from time 0 moves at 0, 0.5, 0.6 and 0.7 seconds. The
    // floor on the rate avoids dividing by zero, and the 1e-9 absorbs rounding that would delay a
    // repeat by a frame.
    if (heldDirection_ == dir) {
        const double rate = inputActionsPerSecond > 0.001f ? inputActionsPerSecond : 0.001f;
        const double wait = moveCount_ == 1 ? repeatDelay : 1.0 / rate;
        if (now < lastMoveTime_ + wait - 1e-9) return;
    } else {
        // A new direction moves at once and then waits the full repeatDelay again.
        moveCount_ = 0;
    }
    heldDirection_ = dir;
    // Counted from the actual move, so a slow frame delays later repeats instead of causing a
    // burst to catch up.
    lastMoveTime_ = now;
    ++moveCount_;
    Navigate(*dir);
}

void EventSystem::ProcessButtons(const Input& in) {
    const GamepadState* pad = in.gamepad();
    if (in.GetKeyDown(Key::Enter) || (pad && pad->WasPressedThisFrame(PadButton::South))) Submit();
    if (in.GetKeyDown(Key::Escape) || (pad && pad->WasPressedThisFrame(PadButton::East))) Cancel();
}

}  // namespace engine
