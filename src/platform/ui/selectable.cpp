/*
 * Works out how a widget looks and where the selection goes from it. The state is derived on
 * demand from the interactable flag, the canvas groups, the pointer flags and the event system's
 * selected object, and the tint follows from it, so no cached look has to be refreshed. A
 * navigation press enters through OnMove, which follows an explicit link or searches the
 * registered widgets by screen geometry, then selects the result through the event system. Widgets
 * register on becoming live and leave on becoming dormant, which also clears their pointer flags.
 */
#include "platform/ui/selectable.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_module.h"

namespace engine {

namespace {

// An explicit link to an inactive or non-interactable widget counts as no link; null passes
// through as null.
Selectable* Usable(Selectable* s) {
    return s && s->IsActive() && s->IsInteractable() ? s : nullptr;
}

}  // namespace

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::Resolve(gameObject()).interactable;
}

// Compares objects, not components, so two selectables on one object are selected together.
bool Selectable::IsSelected() const {
    const EventSystem* es = EventSystem::Of(engine());
    return es && es->currentSelectedGameObject() == &gameObject();
}

bool Selectable::IsHighlighted() const {
    return pointerInside_;
}
bool Selectable::IsPressed() const {
    return pointerDown_;
}

// The order of the tests is the priority. A press also selects its widget while held, so Pressed
// has to come before Selected or its colour would not show.
SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (IsSelected()) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Color Selectable::CurrentTint() const {
    // White leaves the graphic's own colour unchanged when DrawColor multiplies by it.
    if (transition != SelectableTransition::ColorTint) return Color::White();
    Color c = colors.normalColor;
    switch (currentSelectionState()) {
        case SelectionState::Normal:
            break;
        case SelectionState::Highlighted:
            c = colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            c = colors.pressedColor;
            break;
        case SelectionState::Selected:
            c = colors.selectedColor;
            break;
        case SelectionState::Disabled:
            c = colors.disabledColor;
            break;
    }
    // A NaN or infinite multiplier counts as 1. A multiplier of 2 turns a channel of 0.4 into 0.8
    // and one of 0.7 into 1; alpha is scaled too.
    const float m = std::isfinite(colors.colorMultiplier) ? colors.colorMultiplier : 1.0f;
    return {Clamp01(c.r * m), Clamp01(c.g * m), Clamp01(c.b * m), Clamp01(c.a * m)};
}

Graphic* Selectable::EffectiveTargetGraphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return gameObject().GetComponent<Graphic>();
}

void Selectable::Select() {
    if (EventSystem* es = EventSystem::Of(engine())) es->SetSelectedGameObject(&gameObject());
}

Selectable* Selectable::FindSelectable(Vec2 direction) const {
    const float len = direction.Length();
    const UiModule* ui = UiModule::Find(engine());
    const RectTransform* own = gameObject().GetComponent<RectTransform>();
    // Written as a negated comparison so that a NaN length is refused along with a zero one.
    if (!(len > 1e-6f) || !ui || !own) return nullptr;
    const Vec2 dir = direction / len;
    const Vec2 screen = engine().input().screenSize();

    // Start from the point of our edge that faces the direction, so that a wide widget finds
    // what lies beside it rather than what lies beside its centre.
    const Rect r = own->ScreenRect(screen);
    // Scales the larger component to 1 or -1, which puts the origin on the border. Going right
    // from a 200 by 40 rectangle centred at (300, 100) starts at (400, 100); an exact diagonal
    // starts at a corner.
    const Vec2 toEdge = dir / std::max(std::fabs(dir.x), std::fabs(dir.y));
    const Vec2 origin = r.center() + Vec2{r.width * toEdge.x, r.height * toEdge.y} * 0.5f;

    Selectable* best = nullptr;
    float bestCost = std::numeric_limits<float>::infinity();
    for (Selectable* s : ui->selectables()) {
        // Mode None keeps a widget out of this search, but an explicit link can still lead to it.
        if (s == this || s->navigation.mode == Navigation::Mode::None) continue;
        if (!s->IsInteractable() || !IsOnShownCanvas(s->gameObject())) continue;
        const RectTransform* rt = s->gameObject().GetComponent<RectTransform>();
        if (!rt) continue;
        const Rect target = rt->ScreenRect(screen);
        const Vec2 toCentre = target.center() - origin;
        // Drops targets whose centre is behind the starting edge or exactly level with it.
        if (dir.x * toCentre.x + dir.y * toCentre.y <= 0) continue;
        // Measured to the target's nearest point, not its centre: a wide row whose centre sits
        // off to one side (a label on the left, its choice on the right) is still the row right
        // below. A step sideways costs twice a step ahead; the centre's distance breaks ties.
        const Vec2 toNearest{Clamp(origin.x, target.xMin(), target.xMax()) - origin.x,
                             Clamp(origin.y, target.yMin(), target.yMax()) - origin.y};
        // Zero at the least, since the nearest point of an overlapping target can lie behind the
        // origin.
        const float ahead = std::max(0.0f, dir.x * toNearest.x + dir.y * toNearest.y);
        const float aside = std::fabs(dir.x * toNearest.y - dir.y * toNearest.x);
        // From (400, 100) going right, a target spanning x 450 to 550 and y 90 to 110 costs 50 + 0
        // + 1 = 51. One spanning x 420 to 520 and y 120 to 140 costs 20 + 40 + 0.76 = 60.76, so
        // the straight one wins though it is further ahead.
        const float cost = ahead + 2 * aside + 0.01f * toCentre.Length();
        // On equal cost the widget met first in the module's list is kept.
        if (cost < bestCost) {
            bestCost = cost;
            best = s;
        }
    }
    return best;
}

Selectable* Selectable::FindSelectableOnLeft() const {
    using Mode = Navigation::Mode;
    // Explicit mode returns here even when the link is empty or unusable; it does not fall back to
    // the search.
    if (navigation.mode == Mode::Explicit) return Usable(navigation.selectOnLeft.get());
    if (navigation.mode == Mode::Horizontal || navigation.mode == Mode::Automatic)
        return FindSelectable({-1, 0});
    return nullptr;
}

Selectable* Selectable::FindSelectableOnRight() const {
    using Mode = Navigation::Mode;
    if (navigation.mode == Mode::Explicit) return Usable(navigation.selectOnRight.get());
    if (navigation.mode == Mode::Horizontal || navigation.mode == Mode::Automatic)
        return FindSelectable({1, 0});
    return nullptr;
}

Selectable* Selectable::FindSelectableOnUp() const {
    using Mode = Navigation::Mode;
    if (navigation.mode == Mode::Explicit) return Usable(navigation.selectOnUp.get());
    // Up is positive y because screen coordinates grow upward from the bottom-left.
    if (navigation.mode == Mode::Vertical || navigation.mode == Mode::Automatic)
        return FindSelectable({0, 1});
    return nullptr;
}

Selectable* Selectable::FindSelectableOnDown() const {
    using Mode = Navigation::Mode;
    if (navigation.mode == Mode::Explicit) return Usable(navigation.selectOnDown.get());
    if (navigation.mode == Mode::Vertical || navigation.mode == Mode::Automatic)
        return FindSelectable({0, -1});
    return nullptr;
}

bool Selectable::OnMove(MoveDirection direction) {
    Selectable* target = nullptr;
    switch (direction) {
        case MoveDirection::Left:
            target = FindSelectableOnLeft();
            break;
        case MoveDirection::Right:
            target = FindSelectableOnRight();
            break;
        case MoveDirection::Up:
            target = FindSelectableOnUp();
            break;
        case MoveDirection::Down:
            target = FindSelectableOnDown();
            break;
    }
    // Without a target the selection stays where it was. True means a target was found and asked
    // for, as the event system may still refuse the change.
    if (!target) return false;
    target->Select();
    return true;
}

void Selectable::OnBecameLive() {
    UiModule::Of(engine()).Add(*this);
}

void Selectable::OnBecameDormant() {
    // Cleared here so that a widget hidden while hovered or held does not come back looking
    // highlighted or pressed.
    pointerInside_ = false;
    pointerDown_ = false;
    if (UiModule* m = UiModule::Find(engine())) m->Remove(*this);
}

}  // namespace engine
