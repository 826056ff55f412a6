#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace engine {

class Graphic;
class Selectable;

enum class MoveDirection { Left, Up, Right, Down };

// The look of a widget, which the renderer shows by tinting its target graphic.
enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

enum class SelectableTransition { None, ColorTint };

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.9608f, 0.9608f, 0.9608f, 1};
    Color pressedColor{0.7843f, 0.7843f, 0.7843f, 1};
    Color selectedColor{0.9608f, 0.9608f, 0.9608f, 1};
    Color disabledColor{0.7843f, 0.7843f, 0.7843f, 0.502f};
    float colorMultiplier = 1;
};

// How the keys, the d-pad and the stick move the selection away from a widget.
struct Navigation {
    enum class Mode {
        None,        // never left by navigation, and never picked by it
        Horizontal,  // automatic, left and right only
        Vertical,    // automatic, up and down only
        Automatic,   // the nearest widget in the pressed direction
        Explicit,    // the targets below
    };
    Mode mode = Mode::Automatic;
    Ref<Selectable> selectOnUp, selectOnDown, selectOnLeft, selectOnRight;
};

// A widget that the player can select and use: the base of Button, Toggle, Dropdown and Slider.
// It is hit by the pointer over its own rectangle, and lends its state's colour to its target
// graphic (targetGraphic, or the graphic on its own object when unset).
class Selectable : public Component {
public:
    bool interactable = true;
    Navigation navigation;
    SelectableTransition transition = SelectableTransition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;

    // Its own flag and those of the canvas groups above it.
    bool IsInteractable() const;
    bool IsActive() const { return isActiveAndEnabled(); }
    bool IsSelected() const;     // the event system's selected object
    bool IsHighlighted() const;  // the pointer is over it
    bool IsPressed() const;      // a pointer went down on it and is still down

    SelectionState currentSelectionState() const;
    // The colour of the current state times the multiplier; white without a colour transition.
    Color CurrentTint() const;
    Graphic* EffectiveTargetGraphic() const;

    // Makes it the selected object of the engine's event system.
    void Select();

    // The best widget to move to in a screen direction: among the live, interactable
    // selectables on a shown canvas whose navigation is not None, the one whose centre lies
    // ahead of this one's edge at the smallest angle and distance (score: the distance along
    // the direction over the squared distance). Null when none lies ahead.
    Selectable* FindSelectable(Vec2 direction) const;
    // The neighbour for a direction under the navigation mode.
    virtual Selectable* FindSelectableOnLeft() const;
    virtual Selectable* FindSelectableOnRight() const;
    virtual Selectable* FindSelectableOnUp() const;
    virtual Selectable* FindSelectableOnDown() const;

    // --- What the event system asks of the widget. ---
    // A navigation press while selected. Moves the selection to the neighbour; returns whether
    // anything happened. A slider uses its own axis to change its value instead.
    virtual bool OnMove(MoveDirection direction);
    virtual void OnSubmit() {}
    virtual void OnCancel() {}
    // Whether a cancel press is the widget's own business now (an open list closes, a key
    // capture stops) rather than the menu's "back".
    virtual bool TakesCancel() const { return false; }
    // A press and release over the widget (only when it is active and interactable).
    virtual void OnPointerClick() {}
    // A pointer went down on the widget and moves while held (for dragging).
    virtual void OnPointerDown(Vec2 /*screenPoint*/, Vec2 /*screenSize*/) {}
    virtual void OnDrag(Vec2 /*screenPoint*/, Vec2 /*screenSize*/) {}
    virtual void OnSelect() {}
    virtual void OnDeselect() {}

protected:
    void OnBecameLive() override;
    void OnBecameDormant() override;

private:
    friend class EventSystem;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
};

}  // namespace engine
