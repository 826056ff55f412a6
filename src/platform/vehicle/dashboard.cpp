/*
 * Builds the driving screen's panels and keeps them filled from the active player's car. Awake
 * makes the widgets once, SetDisplayType picks a mode, and Apply turns that mode into which panels
 * are active. From then on Update polls the car and the settings each frame and rewrites the texts
 * of the mode on show, so nothing has to tell the dashboard that a value changed. The top buttons
 * and their keys end in the same click listeners, one of which puts the car back on its wheels.
 */
#include "platform/vehicle/dashboard.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/vehicle/car.h"
#include "platform/vehicle/car_camera.h"
#include "platform/vehicle/mobile_controls.h"
#include "platform/vehicle/vehicle_manager.h"

namespace vehicle {

namespace {

using engine::Vec2;

engine::GameObject& Panel(engine::Engine& e, engine::GameObject& parent, const char* name,
                          Vec2 anchor, Vec2 position, Vec2 size, engine::Color color) {
    return engine::CreateUIPanel(e, name, &parent, anchor, position, size, color);
}

// Text sits on a fully transparent panel. It takes no raycasts, so a label lying over a button
// leaves the press to the button's own image.
engine::Text& Label(engine::Engine& e, engine::GameObject& parent, const char* name, Vec2 anchor,
                    Vec2 position, Vec2 size, int fontSize, engine::TextAnchor align) {
    engine::GameObject& o = Panel(e, parent, name, anchor, position, size, engine::Color::Clear());
    auto& text = o.AddComponent<engine::Text>();
    text.fontSize = fontSize;
    text.alignment = align;
    text.raycastTarget = false;
    return text;
}

// The panel's own image becomes both the graphic the button drives and the area that catches the
// press, which is why its raycast flag is switched on here. The position is measured from the top
// centre of the parent.
engine::Button& TopButton(engine::Engine& e, engine::GameObject& parent, const char* name,
                          const char* label, Vec2 position) {
    engine::GameObject& o =
        Panel(e, parent, name, {0.5f, 1}, position, {180, 70}, {0.1f, 0.1f, 0.12f, 0.6f});
    auto* image = o.GetComponent<engine::Image>();
    image->raycastTarget = true;
    auto& button = o.AddComponent<engine::Button>();
    button.targetGraphic = image;
    engine::Text& text =
        Label(e, o, "Text", {0.5f, 0.5f}, {0, 0}, {180, 70}, 28, engine::TextAnchor::MiddleCenter);
    text.text = label;
    return button;
}

// Rounds to the nearest whole number, halves away from zero: 87.4 gives "87" and 87.5 gives "88".
std::string Whole(float v) {
    return std::to_string(static_cast<long>(std::lround(v)));
}

}  // namespace

Dashboard* Dashboard::Find(engine::Engine& engine) {
    return engine.FindObjectOfType<Dashboard>();
}

// A canvas is added only when none is found for this object, and the widgets are built only when
// no dashboard panel has been set beforehand. Apply comes last because it needs the panels to
// exist.
void Dashboard::Awake() {
    if (!engine::RootCanvasOf(gameObject())) gameObject().AddComponent<engine::Canvas>();
    if (!dashboardPanel) Build();
    Apply();
}

void Dashboard::Build() {
    engine::Engine& e = engine();
    engine::GameObject& self = gameObject();

    engine::GameObject& dash =
        Panel(e, self, "Dashboard", {0.5f, 0}, {0, 30}, {460, 200}, {0.05f, 0.05f, 0.07f, 0.55f});
    dashboardPanel = &dash;
    speedText = &Label(e, dash, "Speed", {0.5f, 0.5f}, {-60, 20}, {220, 110}, 84,
                       engine::TextAnchor::MiddleRight);
    speedText->bold = true;
    unitText = &Label(e, dash, "Units", {0.5f, 0.5f}, {110, 0}, {120, 50}, 30,
                      engine::TextAnchor::MiddleLeft);
    gearText = &Label(e, dash, "Gear", {0.5f, 0.5f}, {170, 35}, {80, 80}, 60,
                      engine::TextAnchor::MiddleCenter);
    rpmText =
        &Label(e, dash, "Rpm", {0.5f, 0}, {0, 50}, {420, 36}, 26, engine::TextAnchor::MiddleCenter);
    // The back has the same size as the gauge laid over it, so it shows through as the unfilled
    // part of the bar.
    engine::GameObject& gaugeBack =
        Panel(e, dash, "RpmGaugeBack", {0.5f, 0}, {0, 12}, {420, 24}, {0.2f, 0.2f, 0.2f, 0.8f});
    engine::GameObject& gauge =
        Panel(e, gaugeBack, "RpmGauge", {0.5f, 0.5f}, {0, 0}, {420, 24}, {1.0f, 0.45f, 0.1f, 1});
    rpmGauge = gauge.GetComponent<engine::Image>();
    // The fill amount set by RefreshReadouts is a share from 0 to 1, drawn as a horizontal bar.
    rpmGauge->type = engine::ImageType::Filled;
    rpmGauge->fillMethod = engine::FillMethod::Horizontal;
    rpmGauge->SetFillAmount(0);

    // At the left edge, narrow enough to leave the middle and the right of the screen to a
    // shop's panel.
    engine::GameObject& custom = Panel(e, self, "Customization", {0, 0.5f}, {24, 0}, {440, 420},
                                       {0.05f, 0.05f, 0.07f, 0.7f});
    customizationPanel = &custom;
    engine::Text& title = Label(e, custom, "Title", {0.5f, 1}, {0, -20}, {420, 60}, 40,
                                engine::TextAnchor::MiddleCenter);
    title.text = "CUSTOMIZATION";
    title.bold = true;
    customizationText = &Label(e, custom, "Values", {0.5f, 0.5f}, {0, -40}, {400, 300}, 30,
                               engine::TextAnchor::UpperLeft);

    engine::GameObject& top =
        Panel(e, self, "TopButtons", {0.5f, 1}, {0, -20}, {420, 80}, engine::Color::Clear());
    topButtons = &top;
    resetButton = &TopButton(e, top, "ResetCar", "RESET", {-100, 0});
    resetButton->onClick.AddListener([this] { ResetActiveCar(); });
    cameraButton = &TopButton(e, top, "Camera", "CAMERA", {100, 0});
    cameraButton->onClick.AddListener([this] {
        // The camera is looked up at each press, so one that appears after the dashboard was built
        // still works; with none the press does nothing.
        if (CarCamera* camera = engine().FindObjectOfType<CarCamera>()) camera->NextView();
    });

    engine::GameObject& touch = engine::CreateUIObject(e, "MobileControls", &self);
    touch.GetComponent<engine::RectTransform>()->StretchToParent();
    mobileControls = &touch.AddComponent<MobileControls>();
}

void Dashboard::SetDisplayType(DashboardMode mode) {
    mode_ = mode;
    Apply();
}

// Takes a mode as a plain number. Anything outside 0 to 3 is logged and the current mode stays,
// since a value matching no mode would make Apply hide every panel.
void Dashboard::SetDisplayType(int mode) {
    if (mode < 0 || mode > 3) {
        engine::LogWarning("No dashboard mode " + std::to_string(mode) + " (0 to 3); keeping " +
                           std::to_string(static_cast<int>(mode_)));
        return;
    }
    SetDisplayType(static_cast<DashboardMode>(mode));
}

void Dashboard::Apply() {
    if (dashboardPanel) dashboardPanel->SetActive(mode_ == DashboardMode::Full);
    if (customizationPanel) customizationPanel->SetActive(mode_ == DashboardMode::Customization);
    if (topButtons)
        topButtons->SetActive(mode_ == DashboardMode::Full ||
                              mode_ == DashboardMode::TopButtonsOnly);
    if (mobileControls) mobileControls->gameObject().SetActive(mode_ == DashboardMode::Full);
    // Fills the values at once, so the panel does not open with old text while waiting for the
    // next Update.
    if (mode_ == DashboardMode::Customization) RefreshCustomization();
}

void Dashboard::Update() {
    if (mode_ == DashboardMode::Full) RefreshReadouts();
    if (mode_ == DashboardMode::Customization) RefreshCustomization();
    // The top buttons' keys work while the buttons are up, as a click on them would.
    if (mode_ == DashboardMode::Full || mode_ == DashboardMode::TopButtonsOnly) {
        const KeyBindings& keys = VehicleManager::Get(engine()).settings.keys;
        const engine::Input& in = engine().input();
        // Invoking the button's own event keeps key and click on one path: a listener added to the
        // button answers both.
        if (resetButton && keys.Pressed(in, DriveAction::Reset)) resetButton->onClick.Invoke();
        if (cameraButton && keys.Pressed(in, DriveAction::Camera)) cameraButton->onClick.Invoke();
    }
}

void Dashboard::RefreshReadouts() {
    const VehicleManager& manager = VehicleManager::Get(engine());
    const Car* car = manager.activePlayer();
    const VehicleSettings& s = manager.settings;
    // Set before the check for a car, so the unit follows the settings even when nobody is
    // driving.
    if (unitText) unitText->text = s.UnitLabel();
    if (!car) {
        if (speedText) speedText->text = "0";
        if (gearText) gearText->text = "N";
        if (rpmText) rpmText->text = "0 RPM";
        if (rpmGauge) rpmGauge->SetFillAmount(0);
        return;
    }
    if (speedText) speedText->text = Whole(s.FromKmh(car->speed()));
    if (gearText) gearText->text = car->gearLabel();
    if (rpmText) rpmText->text = Whole(car->rpm()) + " RPM";
    // 3500 rpm of a 7000 maximum fills half the bar. The floor of 1 keeps a zero maximum from
    // dividing by zero.
    if (rpmGauge)
        rpmGauge->SetFillAmount(car->rpm() / std::max(car->powertrain().engine.maximumRpm, 1.0f));
}

void Dashboard::RefreshCustomization() {
    if (!customizationText) return;
    const VehicleManager& manager = VehicleManager::Get(engine());
    const Car* car = manager.activePlayer();
    if (!car) {
        customizationText->text = "No car";
        return;
    }
    const VehicleSettings& s = manager.settings;
    // Speed is converted to the player's unit; torque stays in Nm whatever the settings say.
    customizationText->text = car->model().displayName +
                              "\nTop speed: " + Whole(s.FromKmh(car->maximumSpeed())) + " " +
                              s.UnitLabel() + "\nTorque: " + Whole(car->maximumTorque()) + " Nm" +
                              "\nFront damper: " + Whole(car->frontDamper()) +
                              "\nRear damper: " + Whole(car->rearDamper());
}

// Does nothing without an active car or while that car may not be controlled. Otherwise the car is
// repaired, then placed upright where it is or wherever the resetPlace hook says; a hook that
// returns nothing leaves the current spot.
void Dashboard::ResetActiveCar() {
    VehicleManager& manager = VehicleManager::Get(engine());
    Car* car = manager.activePlayer();
    if (!car || !car->canControl) return;
    car->Repair();
    engine::Transform& t = car->transform();
    const engine::Vec3 heading = t.forward();
    // Heading is the yaw from +Z towards +X, hence x first: a nose along +X gives atan2(1, 0), or
    // 90 degrees. Only this yaw goes into the new rotation, so pitch and roll are dropped and a
    // car on its roof comes back level.
    VehicleManager::Place place{t.position(), std::atan2(heading.x, heading.z) * engine::kRad2Deg};
    if (manager.resetPlace)
        if (std::optional<VehicleManager::Place> found = manager.resetPlace(*car)) place = *found;
    // Dropped from a little above, so it settles on its wheels wherever the ground is.
    t.SetPositionAndRotation(place.position + engine::Vec3{0, 1.0f, 0},
                             engine::Quat::Euler(0, place.heading, 0));
    // Without clearing both velocities the car would carry its old speed and spin into the new
    // place.
    car->rigidbody().SetVelocity({});
    car->rigidbody().SetAngularVelocity({});
}

}  // namespace vehicle
