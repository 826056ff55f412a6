#pragma once

#include <functional>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine
namespace vehicle {
class Car;
}

namespace game {

// The hub of the menus. While the on-screen pads are off (gamepad and keyboard mode) it gives a
// button of whichever panel is open the focus (the UI event system's selected object) so the
// stick, the d-pad and the keys navigate from there, and browses the dealer's cars with left
// and right. In every mode Escape and the pad's Start and East step back out of the open panel
// (settings, map, pause menu, garage, tutorial), and Escape or Start pause the drive; the
// Android back key does its fitting close or pause action. It opens the pause menu when the
// application goes to the background, or the pad goes away, while the player is driving.
class UIControlHelper : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    ObjectRef garage;
    ObjectRef garageButton;
    ObjectRef raceStart01Button, raceStart02Button, raceStart03Button, raceStart04Button,
        raceStart05Button, raceStart06Button;
    ObjectRef raceStart01ResumeButton, raceStart02ResumeButton, raceStart03ResumeButton,
        raceStart04ResumeButton, raceStart05ResumeButton, raceStart06ResumeButton;
    ObjectRef raceStartPBButton, raceStartPBResumeButton;
    ObjectRef Options;
    ObjectRef OptionsMenus;
    ObjectRef Resume;
    ObjectRef Map;
    ObjectRef DeepOptions;
    engine::Ref<engine::Button> OptionsButton;
    engine::Ref<engine::Button> ResumeButton;
    ObjectRef map;       // "MapUI(Clone)", looked up at start
    ObjectRef closemap;  // "Close", looked up at start
    ObjectRef deepOptions;
    ObjectRef closeDeepOptions;
    ObjectRef tutPanel, tutPanelButton;
    engine::Ref<engine::Text> CarNameText;
    int count = 0;
    int count2 = 0;
    bool mouseEnabled = false;
    // The player's car; set by whoever hands the car out.
    engine::Ref<vehicle::Car> paused;
    engine::Vec2 prevPos;

    // The dealer's car browser. Optional: each runs only when set.
    std::function<void()> PreviousVehicle, NextVehicle, SpawnVehicle;
    // Optional: whether a panel takes Escape, Start and East for itself now (a key being
    // rebound), so they do not step back out of it.
    std::function<bool()> BackTaken;

    void Start() override;
    void Update() override;
    void OnApplicationPause(bool pausedNow) override;

    // Focus operations of the panels.
    void OptionsMenu();
    void Mapisactive();
    void Deepoptionsactive();
    void Garagesactive();
    void tutPanelsactive();
    void raceStart01Buttonactive();
    void raceStart02Buttonactive();
    void raceStart03Buttonactive();
    void raceStart04Buttonactive();
    void raceStart05Buttonactive();
    void raceStart06Buttonactive();
    void raceStartPBButtonactive();
    void raceStart01ResumeButtonactive();
    void raceStart02ResumeButtonactive();
    void raceStart03ResumeButtonactive();
    void raceStart04ResumeButtonactive();
    void raceStart05ResumeButtonactive();
    void raceStart06ResumeButtonactive();
    void raceStartPBResumeButtonactive();
    void ExitMap();
    void ExitDeepOptions();
    void DeSelectButton();
    void ResetCount() { count = 0; }
    void ResetCount2() { count2 = 0; }

    // Touch mode is the vehicle controller's on-screen buttons being in use.
    bool gamepadMode() const;
    // The player is driving: the car accepts control.
    bool playerDriving() const;

private:
    void Focus(engine::GameObject* target);
    void Focus(const ObjectRef& target) { Focus(target.get()); }
    void ClearSelection();
    void KeyNavigation();
    void BackOut();
    bool BackTakenByWidget(bool startOnly);
    void BackKey();
    bool NavigationPressed();
    static void Click(const ObjectRef& holder);

    // Stick directions held last frame (left, right, up, down), for the went-down test.
    bool stickHeld_[4] = {false, false, false, false};
    bool stickDown_[4] = {false, false, false, false};
};

}  // namespace game
