#pragma once

#include "platform/engine/ref.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace engine {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between minValue and maxValue, shown by a fill (stretched along the slider's axis, or
// filled when the fill carries a Filled image) and a handle, and moved by dragging, or by the
// navigation keys along its axis when its navigation is automatic.
class Slider : public Selectable {
public:
    SliderDirection direction = SliderDirection::LeftToRight;
    UiEvent<float> onValueChanged;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    bool wholeNumbers() const { return wholeNumbers_; }
    // The value is brought back into range (and rounded) at once, with notification.
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool whole);

    float value() const { return value_; }
    // Kept within the range and rounded when wholeNumbers; runs onValueChanged only when the
    // value changes.
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    // The value as a fraction of the range, 0 when the range is empty.
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    RectTransform* fillRect() const { return fillRect_.get(); }
    RectTransform* handleRect() const { return handleRect_.get(); }
    void SetFillRect(RectTransform* rect);
    void SetHandleRect(RectTransform* rect);
    // Moves the fill and the handle to the value.
    void UpdateVisuals();

    Selectable* FindSelectableOnLeft() const override;
    Selectable* FindSelectableOnRight() const override;
    Selectable* FindSelectableOnUp() const override;
    Selectable* FindSelectableOnDown() const override;
    bool OnMove(MoveDirection direction) override;
    void OnPointerDown(Vec2 screenPoint, Vec2 screenSize) override;
    void OnDrag(Vec2 screenPoint, Vec2 screenSize) override;

protected:
    void OnBecameLive() override;

private:
    void Set(float v, bool notify);
    float Clamped(float v) const;
    bool horizontal() const;
    bool reversed() const;
    float step() const;

    float min_ = 0, max_ = 1, value_ = 0;
    bool wholeNumbers_ = false;
    Ref<RectTransform> fillRect_, handleRect_;
};

}  // namespace engine
