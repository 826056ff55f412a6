#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace engine {
class Dropdown;
class GameObject;
class Toggle;
}  // namespace engine

namespace game {

// The player's settings: graphics quality, traffic, pedestrians, speed units, gamepad mode and
// the on-screen control layout. Each change applies at once and is stored; on its first frame
// in the city it applies what was stored, which is how a run starts with the player's choices.
class SettingsMenu : public engine::Component {
public:
    engine::Ref<engine::Dropdown> qualityDropdown;
    bool traffic = false;
    engine::Ref<engine::Toggle> trafficToggle;
    engine::Ref<engine::GameObject> trafficOBJ;
    engine::Ref<engine::GameObject> trafficwaypointsOBJ;
    bool peds = false;
    engine::Ref<engine::Toggle> pedsToggle;
    engine::Ref<engine::GameObject> pedsOBJ;
    bool MPH = false;
    engine::Ref<engine::Toggle> MPHToggle;
    bool BT = false;
    engine::Ref<engine::Toggle> BTToggle;
    int MobileControl = 0;

    // Link targets, from the build settings; an empty one has nothing to open.
    std::string musicArtistUrl;
    std::string chatServerUrl;
    std::string websiteUrl;

    SettingsMenu();
    void Start() override;

    void SetQuality(int qualityIndex);
    void CurrentQuality();
    void SetTraffic(bool isTraffic);
    void SetPeds(bool isPeds);
    void UnitsMPH(bool isMPH);
    void SetBT(bool isBT);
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
    void FindSceneParents();
};

}  // namespace game
