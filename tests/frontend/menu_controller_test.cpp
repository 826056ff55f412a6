#include <gtest/gtest.h>

#include <functional>

#include "events/drift_race.h"
#include "frontend/control_mode.h"
#include "frontend/map_buttons.h"
#include "frontend/ui_control_helper.h"
#include "frontend_test_util.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/vehicle/car.h"
#include "platform/vehicle/dashboard.h"
#include "platform/vehicle/vehicle_manager.h"

using engine::Key;
using engine::PadButton;
using frontendtest::Game;

namespace {

// The city as a returning player starts it, in gamepad, touch or keyboard mode.
struct City : Game {
    explicit City(bool gamepadMode, engine::Platform platform = engine::Platform::Desktop)
        : City(gamepadMode ? game::ControlMode::Gamepad : game::ControlMode::Touch, platform) {}
    explicit City(game::ControlMode mode, engine::Platform platform = engine::Platform::Desktop)
        : Game({}, platform) {
        e().prefs().SetInt("HasPlayedBefore", 1);
        e().prefs().SetInt("BT", mode == game::ControlMode::Gamepad ? 1 : 0);
        e().prefs().SetInt("KeyboardMode", mode == game::ControlMode::Keyboard ? 1 : 0);
        Load(game::world::kCityScene);
        ChooseShownCar();
        helper = e().FindObjectOfType<game::UIControlHelper>();
        car = vehicle::VehicleManager::Get(e()).registeredPlayer();
        if (helper && helper->OptionsButton)
            helper->OptionsButton->onClick.AddListener([this] { ++pauseClicks; });
    }
    engine::GameObject* selected() {
        auto* es = engine::EventSystem::Of(e());
        return es ? es->currentSelectedGameObject() : nullptr;
    }
    std::string selectedName() {
        engine::GameObject* s = selected();
        return s ? s->name : std::string("(none)");
    }
    void Tap(Key k) {
        in().TapKey(k, next());
        Step(2);
    }
    void Pad(PadButton b) {
        in().TapPadButton(b, next());
        Step(2);
    }
    bool paused() { return Shown("OptionsMenus"); }
    // A pad in hand, and the city's first race.
    game::Race01Trigger* WithPadAtRace01() {
        in().SetGamepadPresentNow(true);
        Step(1);
        return e().FindObjectOfType<game::Race01Trigger>();
    }

    game::UIControlHelper* helper = nullptr;
    vehicle::Car* car = nullptr;
    int pauseClicks = 0;
};

}  // namespace

// Escape or Start opens the pause menu with the focus on Resume; the display goes and the car
// stops taking input; East (or Resume) gives both back.
TEST(MenuController, PauseOpensFocusedAndTakesControlThenEastResumes) {
    for (bool withPad : {false, true}) {
        SCOPED_TRACE(withPad ? "Start on the pad" : "Escape");
        City c(true);
        ASSERT_TRUE(c.helper && c.car);
        c.in().SetGamepadPresentNow(true);
        c.Step(1);
        ASSERT_TRUE(c.car->canControl);
        if (withPad)
            c.Pad(PadButton::Start);
        else
            c.Tap(Key::Escape);
        ASSERT_TRUE(c.paused());
        EXPECT_FALSE(c.Shown("Options")) << "the pause button makes way for the menu";
        EXPECT_EQ(c.selectedName(), "Resume");
        EXPECT_FALSE(c.car->canControl);
        EXPECT_EQ(vehicle::Dashboard::Find(c.e())->displayType(), vehicle::DashboardMode::Off);
        c.Pad(PadButton::East);
        EXPECT_FALSE(c.paused());
        EXPECT_TRUE(c.Shown("Options"));
        EXPECT_TRUE(c.car->canControl);
        EXPECT_EQ(vehicle::Dashboard::Find(c.e())->displayType(), vehicle::DashboardMode::Full);
    }
}

// In touch mode the pointer and key navigation are left alone: no focus steps. Escape is still
// the desktop's back: it pauses and resumes.
TEST(MenuController, TouchModeTakesNoFocusButEscapeStillPauses) {
    City c(false);
    ASSERT_TRUE(c.helper);
    c.in().MoveMouse({100, 100}, c.next());
    c.Step(1);
    EXPECT_FALSE(c.helper->mouseEnabled);
    c.Tap(Key::S);
    EXPECT_EQ(c.selected(), nullptr);
    c.Tap(Key::Escape);
    EXPECT_TRUE(c.paused());
    EXPECT_EQ(c.helper->count, 0) << "no focus steps in touch mode";
    c.Tap(Key::Escape);
    EXPECT_FALSE(c.paused());
    EXPECT_TRUE(c.car->canControl);
    // The pause button works with the pointer.
    auto rect = c.e().Find("Options")->GetComponent<engine::RectTransform>()->ScreenRect();
    c.in().ClickMouse(engine::MouseButton::Left, rect.center(), c.next());
    c.Step(2);
    EXPECT_TRUE(c.paused());
}

// Escape, Start and East step back one panel a press, the same way in keyboard and gamepad
// mode: settings to the pause menu, the pause menu to the drive. East never pauses a drive (it
// is the handbrake). A dropdown's open list takes the press for itself.
TEST(MenuController, EscapeStartAndEastBackOutOfSettingsAndThePauseMenu) {
    struct Case {
        const char* name;
        game::ControlMode mode;
        std::function<void(City&)> back;
    } cases[] = {
        {"Escape, keyboard mode", game::ControlMode::Keyboard, [](City& c) { c.Tap(Key::Escape); }},
        {"Start, keyboard mode", game::ControlMode::Keyboard,
         [](City& c) { c.Pad(PadButton::Start); }},
        {"Start, gamepad mode", game::ControlMode::Gamepad,
         [](City& c) { c.Pad(PadButton::Start); }},
        {"East, gamepad mode", game::ControlMode::Gamepad, [](City& c) { c.Pad(PadButton::East); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        City c(k.mode);
        c.in().SetGamepadPresentNow(true);
        c.Step(1);
        const bool east = std::string(k.name).rfind("East", 0) == 0;
        if (east) {
            c.Pad(PadButton::East);
            EXPECT_FALSE(c.paused()) << "East is the handbrake while driving";
            c.Pad(PadButton::Start);
        } else {
            k.back(c);
        }
        ASSERT_TRUE(c.paused());
        EXPECT_EQ(c.selectedName(), "Resume");
        c.helper->DeepOptions->GetComponent<engine::Button>()->onClick.Invoke();
        c.Step(1);
        ASSERT_TRUE(c.Shown("deepOptions"));
        // An open list closes first; the settings stay.
        auto* layout = c.e().Find("qualityDropdown");
        if (!layout) {
            c.e().Find("DisplayTab")->GetComponent<engine::Button>()->onClick.Invoke();
            c.Step(1);
            layout = c.e().Find("qualityDropdown");
        }
        ASSERT_NE(layout, nullptr);
        layout->GetComponent<engine::Dropdown>()->Show();
        c.Step(1);
        k.back(c);
        EXPECT_FALSE(layout->GetComponent<engine::Dropdown>()->IsExpanded());
        EXPECT_TRUE(c.Shown("deepOptions"));
        k.back(c);
        EXPECT_FALSE(c.Shown("deepOptions"));
        EXPECT_TRUE(c.paused());
        EXPECT_EQ(c.selectedName(), "DeepOptions");
        k.back(c);
        EXPECT_FALSE(c.paused());
        EXPECT_TRUE(c.car->canControl);
    }
}

// A whole round with the pad alone: into the settings and back, the focus following.
TEST(MenuController, GamepadAloneWalksPauseMenuAndSettings) {
    City c(true);
    c.in().SetGamepadPresentNow(true);
    c.Step(1);
    c.Pad(PadButton::Start);
    ASSERT_EQ(c.selectedName(), "Resume");
    c.Pad(PadButton::DpadDown);
    if (c.selectedName() == "Map") c.Pad(PadButton::DpadDown);
    ASSERT_EQ(c.selectedName(), "DeepOptions");
    c.Pad(PadButton::South);
    EXPECT_TRUE(c.Shown("deepOptions"));
    EXPECT_FALSE(c.paused());
    EXPECT_EQ(c.selectedName(), "closeDeepOptions");
    c.Pad(PadButton::South);
    EXPECT_FALSE(c.Shown("deepOptions"));
    EXPECT_TRUE(c.paused());
    EXPECT_EQ(c.selectedName(), "DeepOptions") << "the focus returns to the settings button";
}

// The first key after the pointer was used focuses the open panel; moving the pointer again
// clears the selection and the latch.
TEST(MenuController, PointerAndKeysTakeTurns) {
    City c(true);
    c.Tap(Key::Escape);
    ASSERT_EQ(c.selectedName(), "Resume");
    c.in().MoveMouse({400, 400}, c.next());
    c.Step(1);
    EXPECT_TRUE(c.helper->mouseEnabled);
    EXPECT_EQ(c.helper->count2, 0);
    c.in().MoveMouse({420, 380}, c.next());
    c.Step(1);
    EXPECT_EQ(c.selected(), nullptr);
    EXPECT_EQ(c.helper->count, 0);
    c.Tap(Key::W);
    EXPECT_FALSE(c.helper->mouseEnabled);
    EXPECT_EQ(c.selectedName(), "Resume");
    EXPECT_EQ(c.helper->count, 1);
}

// Start buttons do not latch: overlapping race zones each take the focus in turn in one frame
// and the last keeps it. End-panel buttons latch after the first.
TEST(MenuController, SeveralRaceButtonsAtOnce) {
    City c(true);
    auto& canvas = *c.e().Find("MenuCanvas");
    auto make = [&](const char* name) {
        auto& o = engine::CreateUIObject(c.e(), name, &canvas);
        o.AddComponent<engine::Button>();
        return &o;
    };
    c.helper->raceStart01Button = make("raceStart01Button");
    c.helper->raceStart03Button = make("raceStart03Button");
    c.helper->raceStartPBButton = make("raceStartPBButton");
    c.Tap(Key::S);
    EXPECT_EQ(c.selectedName(), "raceStartPBButton");
    EXPECT_EQ(c.helper->count, 0);
    c.helper->raceStart02ResumeButton = make("raceStart02ResumeButton");
    c.helper->raceStart05ResumeButton = make("raceStart05ResumeButton");
    c.Tap(Key::S);
    EXPECT_EQ(c.selectedName(), "raceStart02ResumeButton");
    EXPECT_EQ(c.helper->count, 1);
}

// The Android back key by menu state; several states can act in one frame.
TEST(MenuController, BackKeyByMenuState) {
    struct Case {
        const char* state;
        bool pause, settings;
        bool quits, pausedAfter, settingsAfter;
        const char* logLine;
    } cases[] = {
        {"driving", false, false, false, true, false, "paused back button"},
        {"pause menu", true, false, true, true, false, "noooooooooooo"},
        {"settings", false, true, false, true, false, "deep options"},
        {"pause menu and settings", true, true, true, true, false, "deep options"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.state);
        City c(false, engine::Platform::AndroidLike);
        if (k.pause || k.settings) {
            c.helper->OptionsButton->onClick.Invoke();
            c.Step(1);
        }
        if (k.settings) {
            c.helper->DeepOptions->GetComponent<engine::Button>()->onClick.Invoke();
            if (k.pause) c.helper->OptionsMenus->SetActive(true);
            c.Step(1);
        }
        const int clicksBefore = c.pauseClicks;
        engine::LogCapture log;
        c.in().PressBack(c.next());
        c.Step(1);
        EXPECT_EQ(c.e().app().quitRequested(), k.quits);
        EXPECT_EQ(c.paused(), k.pausedAfter);
        EXPECT_EQ(c.Shown("deepOptions"), k.settingsAfter);
        EXPECT_EQ(log.Count(k.logLine), 1);
        EXPECT_EQ(c.pauseClicks - clicksBefore, std::string(k.state) == "driving" ? 1 : 0);
    }
}

// Going to the background, or losing the pad, pauses only while driving, and only once.
TEST(MenuController, BackgroundAndLostPadPauseOnceWhileDriving) {
    City c(true);
    c.in().SetGamepadPresentNow(true);
    c.Step(2);
    c.e().SetApplicationPaused(true);
    c.in().SetGamepadPresentNow(false);
    c.Step(2);
    c.e().SetApplicationPaused(false);
    c.e().SetApplicationPaused(true);
    c.Step(1);
    EXPECT_TRUE(c.paused());
    EXPECT_EQ(c.pauseClicks, 1) << "one pause menu, however many reasons";
    c.helper->ResumeButton->onClick.Invoke();
    c.e().SetApplicationPaused(false);
    c.Step(1);
    ASSERT_TRUE(c.car->canControl);
    c.in().SetGamepadPresentNow(true);
    c.Step(2);
    c.in().SetGamepadPresentNow(false);
    c.Step(2);
    EXPECT_TRUE(c.paused()) << "a pad pulled out while driving pauses";
    EXPECT_EQ(c.pauseClicks, 2);
    // Not driving (the car locked by a shop, say): nothing opens.
    c.helper->ResumeButton->onClick.Invoke();
    c.car->canControl = false;
    c.e().SetApplicationPaused(true);
    c.Step(1);
    EXPECT_EQ(c.pauseClicks, 2);
}

// The map's close button without the pause menu's map button only reports it.
TEST(MenuController, CloseMapWithoutOpeningOnlyLogs) {
    City c(true);
    auto& exit = c.e().CreateObject("Close").AddComponent<game::MapExit>();
    c.Step(1);
    ASSERT_NE(exit.closemap.get(), nullptr) << "found on GameControl";
    engine::LogCapture log;
    exit.CloseMap();
    EXPECT_EQ(log.Count("Menu not open"), 1);
    EXPECT_FALSE(c.paused());
    // Opened from the menu (through the map manager's seam), closing brings the menu back
    // with the focus on the map button.
    int opened = 0;
    game::MappyBoi* boi = exit.closemap.get();
    boi->openFullMap = [&] { ++opened; };
    c.Tap(Key::Escape);
    ASSERT_TRUE(c.Shown("Map")) << "a map to open shows the map button";
    c.e().Find("Map")->GetComponent<engine::Button>()->onClick.Invoke();
    c.Step(1);
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(c.paused());
    EXPECT_EQ(boi->optionsOpen, 1);
    exit.CloseMap();
    c.Step(1);
    EXPECT_TRUE(c.paused());
    EXPECT_TRUE(c.Shown("MenuCashText"));
    EXPECT_EQ(boi->optionsOpen, 0);
    EXPECT_EQ(c.selectedName(), "Map");
}

// Without a map in the city the pause menu has no map button to strand the player on.
TEST(MenuController, NoMapNoMapButton) {
    City c(true);
    // The city has a map; a scene without one leaves the map button's opener unset.
    auto* boi = c.e().Find("GameControl")->GetComponent<game::MappyBoi>();
    ASSERT_TRUE(boi->mapAvailable());
    boi->openFullMap = nullptr;
    c.Tap(Key::Escape);
    ASSERT_TRUE(c.paused());
    EXPECT_FALSE(c.Shown("Map"));
}

TEST(MenuController, TheCitysMapHasAMapButton) {
    City c(true);
    c.Tap(Key::Escape);
    ASSERT_TRUE(c.paused());
    EXPECT_TRUE(c.Shown("Map"));
}

// Touch alone: a tap on the pause button opens the menu, a tap on Resume closes it.
TEST(MenuController, TouchOpensAndClosesThePauseMenu) {
    City c(false);
    auto centre = [&](const char* name) {
        return c.e().Find(name)->GetComponent<engine::RectTransform>()->ScreenRect().center();
    };
    c.in().TouchBegan(1, centre("Options"), c.next());
    c.in().TouchEnded(1, c.next() + 1);
    c.Step(3);
    ASSERT_TRUE(c.paused());
    EXPECT_FALSE(c.car->canControl);
    c.in().TouchBegan(2, centre("Resume"), c.next());
    c.in().TouchEnded(2, c.next() + 1);
    c.Step(3);
    EXPECT_FALSE(c.paused());
    EXPECT_TRUE(c.car->canControl);
}

// In touch mode a keyboard still works an open panel: the first arrow lands on its button.
TEST(MenuController, KeysWorkAnOpenPanelInTouchMode) {
    City c(false);
    c.helper->OptionsButton->onClick.Invoke();
    c.Step(1);
    c.Tap(Key::Down);
    EXPECT_EQ(c.selectedName(), "Resume");
    c.Tap(Key::Enter);
    EXPECT_FALSE(c.paused());
    EXPECT_TRUE(c.car->canControl);
}

// The dealer's browser: left and right (keys, d-pad, stick) show the other cars, and the first
// key of a visit, or the first after the pointer was used, shows the current car.
TEST(MenuController, DealerBrowsingWithKeysPadAndStick) {
    City c(true);
    c.in().SetGamepadPresentNow(true);
    c.Step(1);
    auto& name = engine::CreateUIObject(c.e(), "CarNameText", c.e().Find("MenuCanvas"));
    c.helper->CarNameText = &name.AddComponent<engine::Text>();
    std::string calls;
    c.helper->PreviousVehicle = [&] { calls += "P"; };
    c.helper->NextVehicle = [&] { calls += "N"; };
    c.helper->SpawnVehicle = [&] { calls += "S"; };
    c.Tap(Key::A);
    c.Tap(Key::Right);
    c.Pad(PadButton::DpadLeft);
    c.in().SetLeftStick({1, 0}, c.next());
    c.in().SetLeftStick({0, 0}, c.next() + 2);
    c.Step(4);
    EXPECT_EQ(calls, "PSNPN");
    c.in().MoveMouse({10, 10}, c.next());
    c.Step(1);
    c.Tap(Key::D);
    EXPECT_EQ(calls, "PSNPNNS") << "the pointer's use starts a new round";
    name.SetActive(false);
    c.Tap(Key::D);
    EXPECT_EQ(calls, "PSNPNNS") << "a closed browser ignores the keys";
}

// The full map and the garage (built elsewhere) close with the back key through their close
// buttons; with both open both close in the same frame.
TEST(MenuController, BackKeyClosesTheMapAndTheGarage) {
    City c(false, engine::Platform::AndroidLike);
    auto& canvas = *c.e().Find("MenuCanvas");
    std::string closed;
    auto panel = [&](const char* name, const char* button, engine::Ref<engine::GameObject>& field,
                     engine::Ref<engine::GameObject>& buttonField) {
        auto& o = engine::CreateUIObject(c.e(), name, &canvas);
        auto& b = engine::CreateUIObject(c.e(), button, &o);
        b.AddComponent<engine::Button>().onClick.AddListener([&closed, &o, name] {
            closed += name;
            o.SetActive(false);
        });
        field = o;
        buttonField = b;
    };
    panel("MapUI(Clone)", "Close", c.helper->map, c.helper->closemap);
    panel("GaragePanel", "garageButton", c.helper->garage, c.helper->garageButton);
    c.car->canControl = false;  // a shop or the map has the car
    engine::LogCapture log;
    c.in().PressBack(c.next());
    c.Step(1);
    EXPECT_EQ(closed, "MapUI(Clone)GaragePanel");
    EXPECT_EQ(log.Count("map"), 1);
    EXPECT_EQ(log.Count("garage"), 1);
    EXPECT_FALSE(c.paused());
    EXPECT_FALSE(c.e().app().quitRequested());
}

// A race's countdown holds the car, and a pause in it gives back only what it took: resuming
// does not free the car early. "GO!" while the menu is open frees the car only once the menu
// closes, and the race clock stands still meanwhile. A results panel (display off, car held)
// is left as it was too.
TEST(MenuController, PauseInARaceGivesBackOnlyWhatItTook) {
    City c(true);
    game::Race01Trigger* race = c.WithPadAtRace01();
    ASSERT_NE(race, nullptr);
    race->StartRace();
    c.Step(1);
    ASSERT_FALSE(c.car->canControl) << "the countdown holds the car";
    c.Pad(PadButton::Start);
    ASSERT_TRUE(c.paused());
    c.Pad(PadButton::East);
    ASSERT_FALSE(c.paused());
    EXPECT_FALSE(c.car->canControl) << "resuming must not free a car the countdown holds";

    c.Pad(PadButton::Start);
    c.host->RunFor(5);
    ASSERT_TRUE(race->timerIsRunning) << "GO! came while the menu was open";
    EXPECT_FALSE(c.car->canControl) << "no driving under the pause menu";
    const float left = race->secondsLeft();
    c.host->RunFor(2);
    EXPECT_FLOAT_EQ(race->secondsLeft(), left) << "the clock stands still";
    c.Pad(PadButton::East);
    EXPECT_TRUE(c.car->canControl);
    c.host->RunFor(1);
    EXPECT_LT(race->secondsLeft(), left);

    // As at time-out: the display off behind the results and the car held.
    auto* dashboard = vehicle::Dashboard::Find(c.e());
    dashboard->SetDisplayType(vehicle::DashboardMode::Off);
    c.car->canControl = false;
    c.Pad(PadButton::Start);
    c.Pad(PadButton::East);
    EXPECT_EQ(dashboard->displayType(), vehicle::DashboardMode::Off);
    EXPECT_FALSE(c.car->canControl);
}

// With the pad alone: in a race's start zone the start button has the focus after the first
// press and South starts the race; the results' exit button is reached the same way, and
// leaving the results frees the latch for the next panel.
TEST(MenuController, GamepadReachesTheRaceButtons) {
    City c(true);
    game::Race01Trigger* race = c.WithPadAtRace01();
    ASSERT_NE(race, nullptr);
    ASSERT_EQ(c.helper->raceStart01Button.get(), race->raceStartButton.get());
    ASSERT_TRUE(c.helper->raceStart01ResumeButton);
    EXPECT_EQ(c.helper->raceStart01ResumeButton->transform().parent(),
              &race->RaceEndMenu->transform());
    c.car->transform().SetPosition(race->transform().position() + engine::Vec3{0, 0.8f, 0});
    c.car->rigidbody().SetVelocity({0, 0, 0});
    for (int i = 0; i < 120 && !race->raceStartButton->activeSelf(); ++i) c.Step(1);
    ASSERT_TRUE(race->raceStartButton->activeSelf());
    c.Pad(PadButton::DpadDown);
    EXPECT_EQ(c.selectedName(), "raceStart01Button");
    c.Pad(PadButton::South);
    EXPECT_FALSE(race->raceStartButton->activeSelf());
    EXPECT_FALSE(c.car->canControl) << "the countdown runs";

    // The results: its exit button takes the focus on the first press, and leaving resets the
    // latch so the next panel gets the focus too.
    race->RaceEndMenu->SetActive(true);
    c.Pad(PadButton::DpadDown);
    EXPECT_EQ(c.selectedName(), "raceStart01ResumeButton");
    EXPECT_EQ(c.helper->count, 1);
    c.Pad(PadButton::South);
    EXPECT_EQ(c.helper->count, 0);
}
