/*
 * Keeps a number inside a range and mirrors it onto a fill and a handle through their anchors.
 * Keys and drags both end in Set, which clamps, drops unchanged values, redraws and then notifies.
 * A drag turns a screen point into a fraction of the track and goes through SetNormalizedValue,
 * while a key press adds or subtracts one step. The range setters send the stored value through
 * Set again so that it follows the new limits.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace engine {

bool Slider::horizontal() const {
    return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
}

bool Slider::reversed() const {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

// A range of 0 to 5 gives 0.5. With min_ above max_ the fractional step is negative, so an
// increase still heads towards max_.
float Slider::step() const {
    return wholeNumbers_ ? 1.0f : (max_ - min_) * 0.1f;
}

float Slider::Clamped(float v) const {
    // The limits can be set in either order, and std::clamp needs the lower one first, so they are
    // sorted here.
    v = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
    return wholeNumbers_ ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
    // A NaN would pass through std::clamp and, being unequal to everything, count as a change on
    // each call.
    if (!std::isfinite(v)) {
        LogWarning("Slider " + name() + ": value " + std::to_string(v) +
                   " is not a number, keeping " + std::to_string(value_));
        return;
    }
    const float next = Clamped(v);
    // Compares after clamping, so dragging on past the end stays quiet: at 1 in a range of 0 to 1,
    // a request for 1.5 becomes 1 and stops here.
    if (next == value_) return;
    value_ = next;
    // Drawn before the handlers run, so they find the fill and the handle already in place.
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetMinValue(float v) {
    if (!std::isfinite(v)) {
        LogWarning("Slider " + name() + ": minimum is not a number, keeping " +
                   std::to_string(min_));
        return;
    }
    min_ = v;
    Set(value_, true);
    // Set redraws only when the value changes, but the fraction moves with the limits too: 5 in 0
    // to 10 is 0.5, and in 4 to 10 it is about 0.17.
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    if (!std::isfinite(v)) {
        LogWarning("Slider " + name() + ": maximum is not a number, keeping " +
                   std::to_string(max_));
        return;
    }
    max_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    Set(value_, true);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    // Guards the division below against an empty range. A reversed range still works: 8 between 10
    // and 0 is -2 / -10 = 0.2.
    if (std::fabs(max_ - min_) < 1e-6f) return 0;
    return Clamp01((value_ - min_) / (max_ - min_));
}

void Slider::SetNormalizedValue(float t) {
    if (!std::isfinite(t)) return;
    SetValue(Lerp(min_, max_, Clamp01(t)));
}

void Slider::SetFillRect(RectTransform* rect) {
    fillRect_ = rect;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
    handleRect_ = rect;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    if (RectTransform* fill = fillRect_.get()) {
        Image* image = fill->gameObject().GetComponent<Image>();
        if (image && image->type == ImageType::Filled) {
            // A Filled image shows the fraction by itself, so its rectangle is left alone.
            image->SetFillAmount(t);
        } else if (horizontal()) {
            // Only the moving edge is written and the opposite anchor keeps its place. At t = 0.25
            // a reversed fill starts at 0.75.
            if (reversed())
                fill->anchorMin.x = 1 - t;
            else
                fill->anchorMax.x = t;
        } else {
            if (reversed())
                fill->anchorMin.y = 1 - t;
            else
                fill->anchorMax.y = t;
        }
    }
    if (RectTransform* handle = handleRect_.get()) {
        // Both anchors on the axis get the same number, which pins the handle to one point instead
        // of stretching it.
        const float at = reversed() ? 1 - t : t;
        if (horizontal())
            handle->anchorMin.x = handle->anchorMax.x = at;
        else
            handle->anchorMin.y = handle->anchorMax.y = at;
    }
}

void Slider::OnBecameLive() {
    Selectable::OnBecameLive();
    // direction is a plain field whose assignment redraws nothing, so the parts are placed again
    // here.
    UpdateVisuals();
}

// Automatic navigation along the slider's own axis changes the value instead of leaving it.
Selectable* Slider::FindSelectableOnLeft() const {
    // Null tells OnMove that there is nowhere to go, so it changes the value.
    if (navigation.mode == Navigation::Mode::Automatic && horizontal()) return nullptr;
    return Selectable::FindSelectableOnLeft();
}
Selectable* Slider::FindSelectableOnRight() const {
    if (navigation.mode == Navigation::Mode::Automatic && horizontal()) return nullptr;
    return Selectable::FindSelectableOnRight();
}
Selectable* Slider::FindSelectableOnUp() const {
    if (navigation.mode == Navigation::Mode::Automatic && !horizontal()) return nullptr;
    return Selectable::FindSelectableOnUp();
}
Selectable* Slider::FindSelectableOnDown() const {
    if (navigation.mode == Navigation::Mode::Automatic && !horizontal()) return nullptr;
    return Selectable::FindSelectableOnDown();
}

bool Slider::OnMove(MoveDirection d) {
    if (!IsActive() || !IsInteractable()) return Selectable::OnMove(d);
    const bool along = horizontal() ? (d == MoveDirection::Left || d == MoveDirection::Right)
                                    : (d == MoveDirection::Up || d == MoveDirection::Down);
    if (!along) return Selectable::OnMove(d);
    // Along the axis a neighbour wins over a value change, as with explicit targets. Only when
    // there is none does the press move the value.
    Selectable* neighbour = nullptr;
    switch (d) {
        case MoveDirection::Left:
            neighbour = FindSelectableOnLeft();
            break;
        case MoveDirection::Right:
            neighbour = FindSelectableOnRight();
            break;
        case MoveDirection::Up:
            neighbour = FindSelectableOnUp();
            break;
        case MoveDirection::Down:
            neighbour = FindSelectableOnDown();
            break;
    }
    if (neighbour) return Selectable::OnMove(d);
    // Right on a RightToLeft slider gives true != true, a decrease, so the handle still moves the
    // way the key points.
    const bool increase = (d == MoveDirection::Right || d == MoveDirection::Up) != reversed();
    SetValue(value_ + (increase ? step() : -step()));
    // Reports the press as handled even if the value was already at its limit.
    return true;
}

void Slider::OnPointerDown(Vec2 point, Vec2 screen) {
    OnDrag(point, screen);
}

void Slider::OnDrag(Vec2 point, Vec2 screen) {
    if (!IsActive() || !IsInteractable()) return;
    // The track is the area the handle (or else the fill) moves in.
    const RectTransform* track = nullptr;
    // The handle is tried first. A part whose parent has no RectTransform is passed over for the
    // next one.
    for (const Ref<RectTransform>* part : {&handleRect_, &fillRect_})
        if (const RectTransform* p = part->get()) {
            if (const GameObject* parent = p->gameObject().parentObject())
                track = parent->GetComponent<RectTransform>();
            if (track) break;
        }
    if (!track) track = gameObject().GetComponent<RectTransform>();
    if (!track) return;
    const auto local = track->ScreenPointToLocalPoint(point, screen);
    if (!local) return;
    const Rect r = track->rect(screen);
    const float extent = horizontal() ? r.width : r.height;
    // Written as a negated test so that a NaN extent is turned away along with zero and negative
    // ones.
    if (!(extent > 0)) return;
    // With r.x = -50 and a width of 200, a local x of 0 gives 50 / 200 = 0.25, which a reversed
    // slider takes as 0.75.
    float t = horizontal() ? (local->x - r.x) / r.width : (local->y - r.y) / r.height;
    t = Clamp01(t);
    SetNormalizedValue(reversed() ? 1 - t : t);
}

}  // namespace engine
