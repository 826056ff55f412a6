/*
 * Builds the touch widgets and reads them as driving input. Awake creates the widgets, and
 * becoming live registers this component with the VehicleManager, through which the input code
 * finds it. Update compares the settings with the copies cached by the last Refresh and calls
 * Refresh on a difference. Read then polls the fingers and the mouse directly against the widgets'
 * rectangles, so it handles several held controls at once.
 */
#include "platform/vehicle/mobile_controls.h"

#include <algorithm>
#include <string>

#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/vehicle/vehicle_manager.h"

namespace vehicle {

namespace {

using engine::Vec2;

engine::RectTransform& Place(engine::GameObject& o, Vec2 anchor, Vec2 position, Vec2 size) {
    auto* rt = o.GetComponent<engine::RectTransform>();
    // Anchors and pivot share one point, so the position is an offset from that corner of the
    // parent and the size does not stretch with it.
    rt->anchorMin = rt->anchorMax = rt->pivot = anchor;
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(position);
    return *rt;
}

engine::Button& MakeButton(engine::Engine& e, engine::GameObject& parent, TouchControl which) {
    engine::GameObject& o = engine::CreateUIObject(e, TouchControlName(which), &parent);
    const StockTouchPlace& stock = StockTouchPlaceOf(which);
    Place(o, stock.corner, stock.offset, stock.size);
    auto& image = o.AddComponent<engine::Image>();
    image.color = {0.1f, 0.1f, 0.12f, 0.45f};
    auto& button = o.AddComponent<engine::Button>();
    button.targetGraphic = &image;
    // Keeps the button out of keyboard and pad navigation, whose keys may also be driving the car.
    button.navigation.mode = engine::Navigation::Mode::None;
    engine::GameObject& textObject = engine::CreateUIObject(e, "Text", &o);
    textObject.GetComponent<engine::RectTransform>()->StretchToParent();
    auto& text = textObject.AddComponent<engine::Text>();
    text.text = TouchControlLabel(which);
    text.fontSize = 40;
    text.bold = true;
    text.alignment = engine::TextAnchor::MiddleCenter;
    // The label covers the whole button, so it must not take the pointer in the button's place.
    text.raycastTarget = false;
    return button;
}

// A control that is hidden itself, or under a hidden parent, contains no point.
bool Inside(const engine::GameObject& o, Vec2 point, Vec2 screen) {
    const auto* rt = o.GetComponent<engine::RectTransform>();
    return rt && o.activeInHierarchy() && rt->ContainsScreenPoint(point, screen);
}

}  // namespace

void MobileControls::Awake() {
    // One button assigned beforehand is enough to skip the build; the other methods cope with the
    // controls that are then null.
    if (!gas && !brake && !left && !right && !handbrake) Build();
}

void MobileControls::Build() {
    engine::Engine& e = engine();
    if (!engine::RootCanvasOf(gameObject())) {
        // Standing alone: bring a canvas of its own so the buttons show.
        gameObject().AddComponent<engine::Canvas>().sortingOrder = 5;
    }
    engine::GameObject& root = engine::CreateUIObject(e, "MobileButtons", &gameObject());
    root.GetComponent<engine::RectTransform>()->StretchToParent();
    // Refresh shows and hides everything through this one object, leaving the component itself
    // active so that its Update can notice the flag coming back on.
    root_ = &root;
    left = &MakeButton(e, root, TouchControl::Left);
    right = &MakeButton(e, root, TouchControl::Right);
    gas = &MakeButton(e, root, TouchControl::Gas);
    brake = &MakeButton(e, root, TouchControl::Brake);
    handbrake = &MakeButton(e, root, TouchControl::Handbrake);

    engine::GameObject& pad =
        engine::CreateUIObject(e, TouchControlName(TouchControl::SteeringPad), &root);
    const StockTouchPlace& padPlace = StockTouchPlaceOf(TouchControl::SteeringPad);
    Place(pad, padPlace.corner, padPlace.offset, padPlace.size);
    auto& image = pad.AddComponent<engine::Image>();
    image.color = {0.1f, 0.1f, 0.12f, 0.45f};
    engine::GameObject& knob = engine::CreateUIObject(e, "Knob", &pad);
    Place(knob, {0.5f, 0.5f}, {0, 0}, {120, 120});
    knob.AddComponent<engine::Image>().color = {0.9f, 0.9f, 0.9f, 0.6f};
    // The buttons are the starting layout; Refresh swaps the pad in when the settings ask for it.
    pad.SetActive(false);
    steeringPad = &pad;
}

engine::GameObject* MobileControls::control(TouchControl which) const {
    switch (which) {
        case TouchControl::Left:
            return left ? &left->gameObject() : nullptr;
        case TouchControl::Right:
            return right ? &right->gameObject() : nullptr;
        case TouchControl::Gas:
            return gas ? &gas->gameObject() : nullptr;
        case TouchControl::Brake:
            return brake ? &brake->gameObject() : nullptr;
        case TouchControl::Handbrake:
            return handbrake ? &handbrake->gameObject() : nullptr;
        case TouchControl::SteeringPad:
            return steeringPad.get();
    }
    return nullptr;
}

void MobileControls::SetPlaces(const TouchPlaces& places) {
    for (int i = 0; i < kTouchControlCount; ++i) {
        engine::GameObject* o = control(static_cast<TouchControl>(i));
        auto* rt = o ? o->GetComponent<engine::RectTransform>() : nullptr;
        if (!rt) continue;
        // The places are indexed by the TouchControl value, so their order must match that enum.
        // Controls that do not exist are passed over.
        PinToShare(*rt, places[static_cast<size_t>(i)]);
    }
    customPlaces_ = true;
}

void MobileControls::UseStockPlaces() {
    for (int i = 0; i < kTouchControlCount; ++i) {
        const auto which = static_cast<TouchControl>(i);
        if (engine::GameObject* o = control(which)) {
            const StockTouchPlace& stock = StockTouchPlaceOf(which);
            Place(*o, stock.corner, stock.offset, stock.size);
        }
    }
    customPlaces_ = false;
}

TouchPlaces MobileControls::StockPlaces(Vec2 screen) const {
    const engine::Canvas* canvas = engine::RootCanvasOf(gameObject());
    // With no canvas above it the scale is taken as 1.
    return StockTouchPlaces(screen, canvas ? canvas->ScaleFactorFor(screen) : 1.0f);
}

void MobileControls::OnBecameLive() {
    VehicleManager::Get(engine()).SetMobileControls(this);
}

void MobileControls::OnBecameDormant() {
    VehicleManager& manager = VehicleManager::Get(engine());
    // Another instance may have registered since; clearing only its own entry keeps this one from
    // unregistering the newer controls.
    if (manager.mobileControls() == this) manager.SetMobileControls(nullptr);
}

void MobileControls::Update() {
    const VehicleSettings& s = Settings(engine());
    // The refreshed_ test forces a first pass. With the flag off and the button layout set, the
    // cached defaults already equal the settings, and the root would otherwise never be hidden.
    if (!refreshed_ || s.mobileController != shown_ || s.mobileLayout != layout_) Refresh();
}

void MobileControls::Refresh() {
    const VehicleSettings& s = Settings(engine());
    shown_ = s.mobileController;
    layout_ = s.mobileLayout;
    refreshed_ = true;
    if (root_) root_->SetActive(shown_);
    // The pad and the left and right buttons exclude each other. Tilt falls on the button side.
    const bool pad = layout_ == MobileLayout::SteeringWheel || layout_ == MobileLayout::Joystick;
    if (left) left->gameObject().SetActive(!pad);
    if (right) right->gameObject().SetActive(!pad);
    if (steeringPad) steeringPad->SetActive(pad);
}

// Tries the button's own pressed state first, then every finger, then the mouse. Testing positions
// rather than where a touch began lets a finger slide from one button onto another, and lets two
// fingers hold gas and steer together.
bool MobileControls::Held(const engine::Button* button) const {
    if (!button || !button->gameObject().activeInHierarchy()) return false;
    if (button->IsPressed()) return true;
    const engine::Input& input = engine().input();
    const Vec2 screen = input.screenSize();
    for (const engine::Touch& t : input.touches())
        if (t.phase != engine::Touch::Phase::Ended &&
            Inside(button->gameObject(), t.position, screen))
            return true;
    if (input.GetMouseButton(engine::MouseButton::Left)) {
        const engine::Vec3 m = input.mousePosition();
        if (Inside(button->gameObject(), {m.x, m.y}, screen)) return true;
    }
    return false;
}

float MobileControls::PadSteer() const {
    const engine::GameObject* pad = steeringPad.get();
    if (!pad || !pad->activeInHierarchy()) return 0;
    const auto* rt = pad->GetComponent<engine::RectTransform>();
    const engine::Input& input = engine().input();
    const Vec2 screen = input.screenSize();
    const engine::Rect area = rt->ScreenRect(screen);
    auto steerAt = [&](Vec2 p) {
        // Only the horizontal distance from the middle counts: on a pad 300 wide, a finger 75 to
        // the right gives 75 / 150 = 0.5. The lower bound of 1 prevents a division by zero on a
        // pad without width.
        return std::clamp((p.x - area.center().x) / std::max(area.width * 0.5f, 1.0f), -1.0f, 1.0f);
    };
    // The first finger found inside the pad decides; one that slides off it stops steering.
    for (const engine::Touch& t : input.touches())
        if (t.phase != engine::Touch::Phase::Ended && area.Contains(t.position))
            return steerAt(t.position);
    if (input.GetMouseButton(engine::MouseButton::Left)) {
        const engine::Vec3 m = input.mousePosition();
        if (area.Contains({m.x, m.y})) return steerAt({m.x, m.y});
    }
    return 0;
}

DriverInput MobileControls::Read() const {
    DriverInput in;
    // Uses the flag as of the last Refresh, so a changed setting takes effect here only after the
    // next Update or an explicit Refresh.
    if (!shown_ || !isActiveAndEnabled()) return in;
    in.throttle = Held(gas.get()) ? 1.0f : 0.0f;
    in.brake = Held(brake.get()) ? 1.0f : 0.0f;
    in.handbrake = Held(handbrake.get()) ? 1.0f : 0.0f;
    in.steer = (Held(right.get()) ? 1.0f : 0.0f) - (Held(left.get()) ? 1.0f : 0.0f);
    // Left and right together also give 0, but in the button layouts the pad is inactive and
    // PadSteer returns 0 as well.
    if (in.steer == 0) in.steer = PadSteer();
    return in;
}

}  // namespace vehicle
