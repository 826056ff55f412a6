#pragma once

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace engine {
class Button;
class Engine;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace vehicle {

class MobileControls;

// What the dashboard shows: 0 the full dashboard, 1 the customization panel, 2 the top buttons
// only, 3 nothing.
enum class DashboardMode { Full = 0, Customization = 1, TopButtonsOnly = 2, Off = 3 };

// The driving display on the game's HUD canvas: speed (in the settings' units), rpm
// and gear of the active player car, the customization panel, the top buttons (reset the car,
// change the camera view) and the on-screen driving controls. It builds its widgets as
// children of its object when it wakes.
//
// Mode by mode: Full shows the dashboard, the top buttons and the on-screen controls (those
// still follow the mobile-controller flag); Customization shows only the customization panel;
// TopButtonsOnly only the top buttons; Off nothing.
class Dashboard : public engine::Component {
public:
    // Widgets, filled in by Awake.
    engine::Ref<engine::GameObject> dashboardPanel, customizationPanel, topButtons;
    engine::Ref<engine::Text> speedText, unitText, gearText, rpmText, customizationText;
    engine::Ref<engine::Image> rpmGauge;
    engine::Ref<engine::Button> resetButton, cameraButton;
    engine::Ref<MobileControls> mobileControls;

    void Awake() override;
    void Update() override;

    DashboardMode displayType() const { return mode_; }
    void SetDisplayType(DashboardMode mode);
    // 0..3; any other value is refused with a warning.
    void SetDisplayType(int mode);

    // Puts the active player car back on its wheels, repaired and at rest: where the game's
    // VehicleManager::resetPlace says (the road nearby), else where it stands.
    void ResetActiveCar();

    // The engine's first active dashboard, or null.
    static Dashboard* Find(engine::Engine& engine);

private:
    void Build();
    void Apply();
    void RefreshReadouts();
    void RefreshCustomization();

    DashboardMode mode_ = DashboardMode::Full;
};

}  // namespace vehicle
