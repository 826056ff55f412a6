#pragma once

#include <climits>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/ui/selectable.h"

namespace engine {

class Engine;
class GameObject;
class Input;

// Routes the player's input to the widgets: keeps the selected object, moves it with the
// arrow keys, W A S D, the d-pad and the left stick, presses it with Enter or the gamepad's
// South button (Escape or East cancels), and sends mouse and touch clicks to the widget under
// the pointer. A scene has one; when several are live, the first to become live does the work.
//
// The pointer hits the top-most widget under it: root canvases are searched from the top one
// down (see UiModule::RootCanvasesInDrawOrder), and within a canvas later objects in the
// hierarchy (children after parents, later siblings after earlier ones) lie on top. An object
// is hit when it is active, carries a live graphic with raycastTarget or a live selectable,
// its rectangle holds the point, its canvases are enabled and no canvas group above it has
// blocksRaycasts off. The hit goes to the nearest selectable at or above the hit object; a hit
// on anything else (a panel's background) stops the pointer there, so panels shield what lies
// below them.
class EventSystem : public Component {
public:
    static constexpr int kMousePointer = INT_MIN;
    static constexpr int kScriptPointer = INT_MIN + 1;

    // The event system doing the work for an engine: its first live one.
    static EventSystem* Of(Engine& engine);

    // Selected when this starts, and on the first navigation press when nothing usable is
    // selected.
    Ref<GameObject> firstSelectedGameObject;
    bool sendNavigationEvents = true;
    // A held direction moves once, again after repeatDelay seconds, then at
    // inputActionsPerSecond (real time, so it works while the game is paused).
    float repeatDelay = 0.5f;
    float inputActionsPerSecond = 10;
    // Stick travel needed before it navigates.
    float moveDeadZone = 0.6f;

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    // Selects an object (any object; null clears the selection). Selecting from inside a
    // selection handler is refused with a warning.
    void SetSelectedGameObject(GameObject* object);
    bool alreadySelecting() const { return selecting_; }

    // --- The input the widgets receive, for code and tests to drive directly. ---
    // A navigation press: the selected widget moves the selection (or its value, for a
    // slider). Returns whether anything happened.
    bool Navigate(MoveDirection direction);
    // Presses the selected widget when it is active and interactable (a button clicks, a toggle
    // flips, a dropdown opens). Returns whether a widget took it.
    bool Submit();
    bool Cancel();
    // A cancel press this frame went to a widget that took it for itself (TakesCancel), or the
    // selected widget would take one now: menus then leave the press alone.
    bool CancelTakenByWidget() const;
    // A press and release at one screen point. Returns whether a widget was clicked.
    bool PointerClick(Vec2 screenPoint);
    // The pieces of a click, for pointers that move between press and release. The press
    // selects the widget under it while it is held (or clears the selection when it lands
    // elsewhere); the release clicks the widget it went down on when it is still under the
    // pointer, and drops the selection the press made: a click leaves no keyboard or gamepad
    // focus behind. Focus comes from navigation presses and from code.
    void PointerDown(int pointerId, Vec2 screenPoint);
    void PointerMove(int pointerId, Vec2 screenPoint);
    bool PointerUp(int pointerId, Vec2 screenPoint);

    // Pointer hits at a screen point, top-most first, with the current screen size.
    std::vector<GameObject*> RaycastAll(Vec2 screenPoint) const;
    GameObject* RaycastTop(Vec2 screenPoint) const;
    // Whether the mouse, or any touch, is over a UI object that takes the pointer.
    bool IsPointerOverGameObject() const;

    void Start() override;
    void Update() override;

protected:
    void OnBecameLive() override;
    void OnBecameDormant() override;

private:
    struct Pointer {
        int id;
        bool fromTouch;
        Ref<Selectable> press;
        bool selectedIt = false;  // the press selected its widget, for as long as it is down
    };
    void Press(int id, Vec2 screenPoint, bool fromTouch);
    Pointer* FindPointer(int id);
    void ReleasePointer(int id);
    void ProcessTouches(const Input& input);
    void ProcessMouse(const Input& input);
    void UpdateHover(const Input& input);
    void ProcessMove(const Input& input);
    void ProcessButtons(const Input& input);

    Ref<GameObject> selected_;
    bool selecting_ = false;
    std::vector<Pointer> pointers_;
    std::vector<Ref<Selectable>> hovered_;
    std::optional<MoveDirection> heldDirection_;
    int moveCount_ = 0;
    double lastMoveTime_ = 0;
    bool touchedLastFrame_ = false;
    uint64_t cancelTakenFrame_ = UINT64_MAX;  // none yet
};

}  // namespace engine
