#pragma once

#include <string>

#include "frontend/control_mode.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace engine {
class Dropdown;
class GameObject;
class Toggle;
}  // namespace engine

namespace game {

// The player's settings: graphics quality, the dynamic 3D resolution, traffic, pedestrians, speed
// units, the control mode (keyboard, gamepad or touch) and the on-screen control layout. Each
// change applies at once and is stored; on its first frame in the city it applies what was
// stored, which is how a run starts with the player's choices.
class SettingsMenu : public engine::Component {
public:
    engine::Ref<engine::Dropdown> qualityDropdown;
    // "Fixed", "Hold 60 fps", "Hold 30 fps".
    engine::Ref<engine::Dropdown> resolutionDropdown;
    bool traffic = false;
    engine::Ref<engine::Toggle> trafficToggle;
    engine::Ref<engine::GameObject> trafficOBJ;
    engine::Ref<engine::GameObject> trafficwaypointsOBJ;
    bool peds = false;
    engine::Ref<engine::Toggle> pedsToggle;
    engine::Ref<engine::GameObject> pedsOBJ;
    bool MPH = false;
    engine::Ref<engine::Toggle> MPHToggle;
    // Checked = the timed events' ghost runs are hidden ("GhostsHidden").
    engine::Ref<engine::Toggle> ghostsToggle;
    bool BT = false;
    // The three control modes by name; gamepad mode is "BT" as the toggle of old kept it.
    engine::Ref<engine::Dropdown> controlModeDropdown;
    ControlMode controlMode = ControlMode::Touch;
    // Shows the on-screen pads on a touch while in keyboard mode.
    engine::Ref<PadsOnTouch> padsOnTouch;
    int MobileControl = 0;

    // Link targets, from the build settings; an empty one has nothing to open.
    std::string musicArtistUrl;
    std::string chatServerUrl;
    std::string websiteUrl;

    SettingsMenu();
    void Start() override;

    void SetQuality(int qualityIndex);
    void CurrentQuality();
    // The 3D resolution dropdown's entry: stores the choice.
    void SetDynamicResolution(int index);
    // Shows the setting in force (the level's default until the player chooses).
    void CurrentDynamicResolution();
    void SetTraffic(bool isTraffic);
    void SetPeds(bool isPeds);
    void UnitsMPH(bool isMPH);
    void SetGhostsHidden(bool hidden);
    void SetBT(bool isBT);
    // The player's choice of mode in the menu, applied at once and kept: gamepad sets "BT";
    // keyboard and touch clear it and store "KeyboardMode".
    void ChooseControlMode(ControlMode mode);
    void SetMobileController(int index);
    // The player's choice in the menu: applied as above and kept for the next run.
    void ChooseMobileController(int index);
    void OpenURL();
    void OpenDiscord();
    void OpenWebsite();

    // The addresses this build was made with (each may be empty).
    static std::string BuiltMusicArtistUrl();
    static std::string BuiltChatServerUrl();
    static std::string BuiltWebsiteUrl();

private:
    void Open(const std::string& url);
    void ApplyKeyboardMode(bool on);
    void FindSceneParents();
};

}  // namespace game
