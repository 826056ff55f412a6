#pragma once

#include <array>
#include <functional>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/ui/text.h"
#include "platform/vehicle/touch_places.h"
#include "touch/touch_layout_rules.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace game::touch {

class TouchLayoutKeeper;

// "Edit touch layout": the on-screen controls of the current layout drawn over the paused city,
// each to be dragged to a new place and resized, by a pinch or its corner handle, with the
// mouse or a finger; with the keyboard or a gamepad, Tab or the shoulders pick a control, the
// arrows, the d-pad or the stick move it, + and - or the triggers size it. Every control stays
// inside the screen, below the top strip and apart from the others. "Reset" brings back the
// stock places; "Done" (Enter, Escape, the pad's South or East) keeps the places for this layout
// and screen shape and closes.
class TouchLayoutEditor : public engine::Component {
public:
    engine::Ref<engine::GameObject> root;  // "TouchLayoutEditor", the editor's canvas
    std::array<engine::Ref<engine::Image>, vehicle::kTouchControlCount> controls;
    engine::Ref<engine::GameObject> handle;  // "TouchLayoutHandle", the selected control's corner
    engine::Ref<engine::Button> resetButton, doneButton;
    engine::Ref<TouchLayoutKeeper> keeper;

    // Opens on the current layout; `back` runs once it has closed.
    void Open(std::function<void()> back);
    void Done();
    void Reset();
    bool isOpen() const { return open_; }

    void Update() override;

    // The places being edited, in pixels, and the selected control.
    const vehicle::TouchPlaces& pixels() const { return pixels_; }
    vehicle::TouchControl selected() const { return selected_; }

private:
    struct Pointer {
        int id;  // a touch's id; -1 the mouse
        engine::Vec2 position;
        bool began;
    };
    void PointerInput();
    void StartGrab(const Pointer& p);
    void FollowGrab(const Pointer& p, const Pointer* second);
    void KeysAndPad(float dt);
    void Step(int direction);
    void MoveBy(engine::Vec2 delta);
    void ScaleBy(float factor);
    void Show();
    engine::Rect HandleRect() const;
    bool Shown(vehicle::TouchControl c) const;
    vehicle::TouchPlaces StockPlaces() const;

    bool open_ = false;
    std::function<void()> back_;
    TouchLayoutRules rules_;
    vehicle::TouchPlaces pixels_{};
    vehicle::TouchControl selected_ = vehicle::TouchControl::Gas;

    enum class Grab { None, Move, Resize, Pinch };
    Grab grab_ = Grab::None;
    int grabId_ = 0, pinchId_ = 0;
    engine::Vec2 grabOffset_, grabStart_;
    engine::Rect startRect_;
    float pinchStart_ = 1;
};

}  // namespace game::touch
