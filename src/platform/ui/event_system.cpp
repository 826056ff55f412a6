/*
 * Turns navigation, submit, cancel and pointer input into calls on the selectable widgets.
 * Keyboard-style input goes to the selected object, while pointer input is hit-tested against the
 * canvases and climbs from the hit object to the widget that owns it. A press is remembered per
 * pointer id until its release, which decides whether it was a click. Both paths share one
 * selection, changed through SetSelectedGameObject so that the widgets hear about it.
 */
#include "platform/ui/event_system.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_module.h"

namespace engine {

namespace {

// Disabled selectables are passed over; if an object has several live ones, the first in component
// order wins.
Selectable* LiveSelectableOn(const GameObject& object) {
    for (const auto& comp : object.components())
        if (auto* s = dynamic_cast<Selectable*>(comp.get()); s && s->isActiveAndEnabled()) return s;
    return nullptr;
}

// The widget that a hit on an object belongs to: the nearest selectable at or above it.
Selectable* HandlerOf(GameObject* hit) {
    // This lets a hit on a button's label count as a hit on the button. A disabled selectable does
    // not stop the climb, so a live one further up can still take the hit.
    for (GameObject* o = hit; o; o = o->parentObject())
        if (Selectable* s = LiveSelectableOn(*o)) return s;
    return nullptr;
}

// An object can be hit through a live graphic that is a raycast target, or through a live
// selectable even if it draws nothing.
bool TakesPointer(const GameObject& object) {
    for (const auto& comp : object.components()) {
        if (!comp->isActiveAndEnabled()) continue;
        if (const auto* g = dynamic_cast<const Graphic*>(comp.get()); g && g->raycastTarget)
            return true;
        if (dynamic_cast<const Selectable*>(comp.get())) return true;
    }
    return false;
}

}  // namespace

EventSystem* EventSystem::Of(Engine& engine) {
    const UiModule* ui = UiModule::Find(engine);
    // With several event systems live, the first in the module's list is the one in charge.
    if (!ui || ui->eventSystems().empty()) return nullptr;
    return ui->eventSystems().front();
}

void EventSystem::OnBecameLive() {
    UiModule::Of(engine()).Add(*this);
}

void EventSystem::OnBecameDormant() {
    if (UiModule* m = UiModule::Find(engine())) m->Remove(*this);
    // The pressed and hovered flags live on the widgets, so dropping the lists alone would leave
    // widgets looking held down with no release to come.
    for (const Pointer& p : pointers_)
        if (Selectable* s = p.press.get()) s->pointerDown_ = false;
    pointers_.clear();
    for (const Ref<Selectable>& h : hovered_)
        if (Selectable* s = h.get()) s->pointerInside_ = false;
    hovered_.clear();
    heldDirection_.reset();
}

void EventSystem::Start() {
    // A selection made before Start is kept.
    if (!selected_ && firstSelectedGameObject) SetSelectedGameObject(firstSelectedGameObject.get());
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    // OnDeselect and OnSelect may run code that selects something else. Such a nested call is
    // refused, so the outer change finishes with selected_ and the callbacks in step.
    if (selecting_) {
        LogWarning("Attempting to select " + (object ? object->name : std::string("nothing")) +
                   " while already selecting an object.");
        return;
    }
    GameObject* old = selected_.get();
    // Selecting the same object again sends no callbacks.
    if (old == object) return;
    selecting_ = true;
    if (old)
        if (Selectable* s = LiveSelectableOn(*old)) s->OnDeselect();
    // The order matters to handlers: selected_ is still the old object during OnDeselect and
    // already the new one during OnSelect.
    selected_ = object;
    if (object)
        if (Selectable* s = LiveSelectableOn(*object)) s->OnSelect();
    selecting_ = false;
}

// --- Navigation and submit ---

bool EventSystem::Navigate(MoveDirection direction) {
    GameObject* sel = selected_.get();
    Selectable* s = sel && sel->activeInHierarchy() ? LiveSelectableOn(*sel) : nullptr;
    if (s) return s->OnMove(direction);
    // Nothing usable is selected (none yet, or the selection was hidden): start over.
    GameObject* first = firstSelectedGameObject.get();
    // If the first object is also the current selection, it was just found unusable, so there is
    // nothing to fall back on.
    if (!first || first == sel || !first->activeInHierarchy()) return false;
    Selectable* f = LiveSelectableOn(*first);
    if (!f || !f->IsInteractable()) return false;
    // This move only brings the selection back; the direction is not applied until the next one.
    SetSelectedGameObject(first);
    return true;
}

bool EventSystem::Submit() {
    GameObject* sel = selected_.get();
    if (!sel || !sel->activeInHierarchy()) return false;
    Selectable* s = LiveSelectableOn(*sel);
    // Submit needs an interactable widget. Cancel below does not ask for that, so a widget that is
    // locked can still be cancelled.
    if (!s || !s->IsInteractable()) return false;
    s->OnSubmit();
    return true;
}

bool EventSystem::Cancel() {
    GameObject* sel = selected_.get();
    if (!sel || !sel->activeInHierarchy()) return false;
    Selectable* s = LiveSelectableOn(*sel);
    if (!s) return false;
    // This has to be asked before OnCancel: an open dropdown takes the cancel, but once OnCancel
    // has hidden its list it would answer no.
    if (s->TakesCancel()) cancelTakenFrame_ = engine().time().frameCount;
    s->OnCancel();
    return true;
}

bool EventSystem::CancelTakenByWidget() const {
    // For the rest of the frame the cancel counts as used, even though the widget has closed by
    // now. Otherwise the same key press could also act on whatever lies behind it.
    if (cancelTakenFrame_ == engine().time().frameCount) return true;
    GameObject* sel = selected_.get();
    if (!sel || !sel->activeInHierarchy()) return false;
    const Selectable* s = LiveSelectableOn(*sel);
    return s && s->TakesCancel();
}

// --- Pointers ---

std::vector<GameObject*> EventSystem::RaycastAll(Vec2 point) const {
    std::vector<GameObject*> hits;
    const UiModule* ui = UiModule::Find(engine());
    if (!ui) return hits;
    const Vec2 screen = engine().input().screenSize();
    // Canvases and their objects are visited bottom to top, so the list is reversed afterwards to
    // put the topmost hit first.
    for (const Canvas* c : ui->RootCanvasesInDrawOrder())
        WalkCanvas(*c, screen, [&](const UiNode& node) {
            if (node.rectTransform && node.groups.blocksRaycasts && TakesPointer(node.object) &&
                node.frame.Contains(point))
                hits.push_back(&node.object);
        });
    std::reverse(hits.begin(), hits.end());
    return hits;
}

GameObject* EventSystem::RaycastTop(Vec2 point) const {
    const std::vector<GameObject*> hits = RaycastAll(point);
    return hits.empty() ? nullptr : hits.front();
}

bool EventSystem::IsPointerOverGameObject() const {
    const Input& in = engine().input();
    // While there are touches, they alone decide and the mouse position is ignored.
    if (in.touchCount() > 0) {
        for (const Touch& t : in.touches())
            if (RaycastTop(t.position)) return true;
        return false;
    }
    if (!in.mousePresent()) return false;
    const Vec3 m = in.mousePosition();
    return RaycastTop({m.x, m.y}) != nullptr;
}

EventSystem::Pointer* EventSystem::FindPointer(int id) {
    for (Pointer& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

void EventSystem::ReleasePointer(int id) {
    for (auto it = pointers_.begin(); it != pointers_.end(); ++it)
        if (it->id == id) {
            // The widget's flag is cleared with the record, and no click is sent; that is left to
            // PointerUp.
            if (Selectable* s = it->press.get()) s->pointerDown_ = false;
            pointers_.erase(it);
            return;
        }
}

void EventSystem::PointerDown(int id, Vec2 point) {
    Press(id, point, false);
}

void EventSystem::Press(int id, Vec2 point, bool fromTouch) {
    // A second press with the same id replaces the first, so an id has at most one record.
    ReleasePointer(id);
    Selectable* handler = HandlerOf(RaycastTop(point));
    GameObject* handlerObject = handler ? &handler->gameObject() : nullptr;
    // Pressing anywhere else drops the selection, as a click beside a focused field does.
    if (handlerObject != currentSelectedGameObject()) SetSelectedGameObject(nullptr);
    // The press is recorded even over empty space or a locked widget, so later moves and the
    // release find their pointer. In those cases pointerDown_ stays unset and PointerMove sends no
    // drags.
    pointers_.push_back({id, fromTouch, handler});
    if (!handler || !handler->IsInteractable()) return;
    handler->pointerDown_ = true;
    // Only a selection made by this press is marked for undoing. A widget that was already
    // selected is left unmarked and stays selected after the release.
    if (handler->navigation.mode != Navigation::Mode::None && !currentSelectedGameObject()) {
        SetSelectedGameObject(handlerObject);
        pointers_.back().selectedIt = true;
    }
    handler->OnPointerDown(point, engine().input().screenSize());
}

void EventSystem::PointerMove(int id, Vec2 point) {
    const Pointer* p = FindPointer(id);
    if (!p) return;
    // Drags go to the widget that was pressed, wherever the pointer is now, so a drag can carry on
    // outside its rectangle.
    if (Selectable* s = p->press.get(); s && s->pointerDown_)
        s->OnDrag(point, engine().input().screenSize());
}

bool EventSystem::PointerUp(int id, Vec2 point) {
    const Pointer* p = FindPointer(id);
    if (!p) return false;
    // Both values are copied because ReleasePointer erases the record that p points to.
    const Ref<Selectable> press = p->press;
    const bool selectedIt = p->selectedIt;
    ReleasePointer(id);
    Selectable* pressed = press.get();
    // The release must land on the same widget as the press: pressing one button and letting go
    // over another clicks neither. It must also be active and interactable at this moment, as that
    // can change while the pointer is held.
    const bool click = pressed && HandlerOf(RaycastTop(point)) == pressed && pressed->IsActive() &&
                       pressed->IsInteractable();
    if (click) pressed->OnPointerClick();
    // The selection a press made lasts while the pointer is down. Kept afterwards, a driving
    // button clicked with the mouse would take the keys: W A S D moving the selection, Enter
    // and the gamepad's South pressing it again. Focus for the keyboard and gamepad comes
    // from navigation and from code; a selection the click itself moved on (a dropdown
    // selecting its list) stays.
    if (selectedIt && pressed && currentSelectedGameObject() == &pressed->gameObject())
        SetSelectedGameObject(nullptr);
    return click;
}

bool EventSystem::PointerClick(Vec2 point) {
    // A scripted click takes the same path as a real one, so a widget covered by another does not
    // get it, and the result tells whether a click happened.
    PointerDown(kScriptPointer, point);
    return PointerUp(kScriptPointer, point);
}

}  // namespace engine
