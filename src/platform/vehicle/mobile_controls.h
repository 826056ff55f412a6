#pragma once

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/vehicle/car.h"
#include "platform/vehicle/touch_places.h"
#include "platform/vehicle/vehicle_settings.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
}  // namespace engine

namespace vehicle {

// The on-screen driving controls: gas, brake, left, right and handbrake buttons, or a steering
// pad in place of left and right. Put it on an object under a canvas (the dashboard makes one);
// it builds its widgets as children. The registered player car reads it while the settings'
// mobile-controller flag is on. Several fingers work at once.
//
// Layouts (settings.mobileLayout): 0 buttons; 1 tilt, which has no tilt sensor to read on this
// platform and so keeps the left and right buttons; 2 a steering wheel and 3 a joystick, both a
// pad that steers by how far the finger is from its middle.
class MobileControls : public engine::Component {
public:
    engine::Ref<engine::Button> gas, brake, left, right, handbrake;
    engine::Ref<engine::GameObject> steeringPad;

    void Awake() override;
    void Update() override;

    // Shows the controls when the mobile-controller flag is on and hides them when it is off, and
    // lays them out for the current layout. Changes of the settings are also picked up on their
    // own at the next frame.
    void Refresh();
    bool shown() const { return shown_; }
    MobileLayout layout() const { return layout_; }

    // What the controls ask for now (all zero while hidden).
    DriverInput Read() const;

    // The root object of the controls' widgets.
    engine::GameObject* root() const { return root_.get(); }
    // The object of one control ("Gas", "SteeringPad", ...).
    engine::GameObject* control(TouchControl which) const;

    // Puts every control at a place of its own (shares of the screen), or back where it stands
    // in the stock layout.
    void SetPlaces(const TouchPlaces& places);
    void UseStockPlaces();
    bool customPlaces() const { return customPlaces_; }
    // The stock places on a screen of this size, as the controls' canvas scales them.
    TouchPlaces StockPlaces(engine::Vec2 screen) const;

protected:
    void OnBecameLive() override;
    void OnBecameDormant() override;

private:
    void Build();
    bool Held(const engine::Button* button) const;
    float PadSteer() const;

    engine::Ref<engine::GameObject> root_;
    bool shown_ = false;
    bool refreshed_ = false;
    bool customPlaces_ = false;
    MobileLayout layout_ = MobileLayout::TouchButtons;
};

}  // namespace vehicle
