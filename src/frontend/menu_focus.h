#pragma once

#include "platform/engine/ref.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace game {

class UIControlHelper;

// Focus for gamepad and keyboard play: clears the UI event system's selected object, then
// selects `button`, so that the stick, the d-pad and the confirm button act from there.
void FocusButton(engine::Engine& engine, engine::GameObject* button);

// The features' one way into the in-game menu controller's focus calls: the events give their
// start buttons and end panels the focus through it, the garage its close button. The
// controller's count2 latch remembers that a start button was focused once during a visit to its
// zone. While the controller is not part of the scene every call is skipped and count2 reads 0.
class MenuFocus {
public:
    using FocusCall = void (UIControlHelper::*)();

    // `helper` is the caller's own reference to the controller; it is filled in on first use
    // when the controller was built after the caller.
    MenuFocus(engine::Engine& engine, engine::Ref<UIControlHelper>& helper)
        : engine_(engine), helper_(helper) {}

    bool available() const;
    int count2() const;
    void SetCount2(int value);
    // The controller's own way of clearing the latch.
    void ResetCount2();
    // One of the controller's focus operations (raceStart01Buttonactive and the like).
    void Call(FocusCall focus);
    // Gives the garage panel's close button the focus: through the controller's Garagesactive()
    // (which also counts the focus step), or, in a scene without one, straight to the object
    // "garageButton".
    void Garagesactive();

private:
    UIControlHelper* Helper() const;

    engine::Engine& engine_;
    engine::Ref<UIControlHelper>& helper_;
};

}  // namespace game
