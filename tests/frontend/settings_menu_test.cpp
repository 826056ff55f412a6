/*
 * Starts the front end in a test host and checks the settings menu's three outlets against each
 * other: the stored preference, the control in the panel and the live effect on the scene, the
 * quality level or the vehicle settings. Most tests seed preferences, step one frame so that the
 * menu applies them, then call a handler or click and read the outcome. Tests of persistence open
 * two runs one after the other on a shared temporary folder. Preferences are often read with a
 * fallback of -1, which tells a key that was not written from a stored 0.
 */
#include "frontend/settings_menu.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>

#include "frontend/front_end.h"
#include "frontend/ui_control_helper.h"
#include "menus_fixture.h"
#include "platform/graphics/quality_settings.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/toggle.h"
#include "platform/vehicle/vehicle_manager.h"
#include "temp_folder.h"

using frontendtest::Game;
using frontendtest::Menus;

// First run: quality 5. A stored level stays, even 0, once the player has played before.
TEST(SettingsMenu, FirstRunQualityDefault) {
    struct Case {
        int stored;
        int playedBefore;
        // A zero level counts as unset until HasPlayedBefore is 1: 0 with 0 gives 5, but 0 with 1
        // stays 0. A level other than zero wins even on a first run, so 2 with 0 stays 2.
        int expected;
    } cases[] = {{0, 0, 5}, {0, 1, 0}, {2, 0, 2}, {3, 1, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored " << c.stored << " played " << c.playedBefore);
        Menus m([&](engine::Preferences& p) {
            p.SetInt("KorvoGraphicsQuality", c.stored);
            p.SetInt("HasPlayedBefore", c.playedBefore);
        });
        m.Step(1);
        EXPECT_EQ(engine::QualitySettings::GetQualityLevel(m.e()), c.expected);
    }
}

// Stored settings apply on the first frame: traffic and pedestrians are hidden before anything
// is drawn, the toggles show the stored state, units, mode and layout reach the controller.
TEST(SettingsMenu, StoredSettingsApplyOnTheFirstFrame) {
    Menus m([](engine::Preferences& p) {
        // Traffic and Peds are stored the other way round from their names: 1 means hidden. That
        // is why the toggles below are on while the parents are inactive.
        for (const char* key : {"Traffic", "Peds", "MPH", "BT"}) p.SetInt(key, 1);
        p.SetInt("MobileController", 2);
    });
    m.Step(1);
    for (engine::GameObject* parent : m.parents) EXPECT_FALSE(parent->activeSelf()) << parent->name;
    for (engine::Toggle* t :
         {m.menu->trafficToggle.get(), m.menu->pedsToggle.get(), m.menu->MPHToggle.get()})
        EXPECT_TRUE(t->isOn()) << t->gameObject().name;
    // The dropdown's index is the enum's number, so the order of the choices and of ControlMode
    // must stay the same.
    EXPECT_EQ(m.menu->controlModeDropdown->value(), static_cast<int>(game::ControlMode::Gamepad));
    auto& settings = vehicle::Settings(m.e());
    EXPECT_TRUE(settings.useMPH());
    EXPECT_FALSE(settings.mobileController) << "gamepad mode";
    // Gamepad mode turns the pads off but does not discard the layout: the stored 2 still arrives
    // as SteeringWheel, ready for when the pads are used.
    EXPECT_EQ(settings.mobileLayout, vehicle::MobileLayout::SteeringWheel);
}

// A stored 0 leaves the scene and the controller as they were set up. With no mode stored, a
// desktop starts in keyboard mode (no on-screen pads) and a phone in touch mode.
TEST(SettingsMenu, ZeroesLeaveTheSceneAloneAndThePlatformPicksTheMode) {
    for (auto platform : {engine::Platform::Desktop, engine::Platform::AndroidLike}) {
        const bool desktop = platform == engine::Platform::Desktop;
        SCOPED_TRACE(desktop ? "desktop" : "phone");
        Menus m({}, {}, platform);
        m.Step(1);
        for (engine::GameObject* parent : m.parents) EXPECT_TRUE(parent->activeSelf());
        EXPECT_EQ(vehicle::Settings(m.e()).mobileController, !desktop);
        EXPECT_FALSE(vehicle::Settings(m.e()).useMPH());
        EXPECT_EQ(m.menu->controlMode,
                  desktop ? game::ControlMode::Keyboard : game::ControlMode::Touch);
        // The mode picked from the platform is applied without being written, so it stays a
        // default and not a choice of the player.
        EXPECT_EQ(m.e().prefs().GetInt("BT", -1), -1) << "nothing stored";
    }
}

// The three modes from the menu: each is kept ("BT" exactly as the gamepad toggle kept it) and
// comes back at the next start; keyboard mode shows the pads only while touch is in use.
TEST(SettingsMenu, ControlModesAreKeptAndKeyboardModeShowsPadsOnTouch) {
    // Two keys carry three modes. BT 1 is gamepad, and KeyboardMode is then left unwritten, hence
    // the -1. With BT 0, KeyboardMode tells keyboard (1) from touch (0).
    struct Case {
        game::ControlMode mode;
        int bt;
        int keyboard;
        bool padsShown;
    } cases[] = {{game::ControlMode::Touch, 0, 0, true},
                 {game::ControlMode::Gamepad, 1, -1, false},
                 {game::ControlMode::Keyboard, 0, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(game::ControlModeNames()[static_cast<size_t>(c.mode)]);
        // A new folder for each case, so that a -1 below means this case wrote nothing, not that
        // an earlier one did.
        auto dir = testsupport::MakeTempFolder("sideslip-control-mode");
        {
            // The inner block ends this run before the next one opens the same folder; a store
            // still held by a running copy would be reported as in use elsewhere.
            Menus m({}, dir, engine::Platform::AndroidLike);
            m.Step(1);
            m.menu->ChooseControlMode(c.mode);
            EXPECT_EQ(m.e().prefs().GetInt("BT", -1), c.bt);
            EXPECT_EQ(m.e().prefs().GetInt("KeyboardMode", -1), c.keyboard);
            EXPECT_EQ(vehicle::Settings(m.e()).mobileController, c.padsShown);
        }
        Menus again({}, dir, engine::Platform::AndroidLike);
        again.Step(1);
        EXPECT_EQ(again.menu->controlMode, c.mode);
        // A reference to the live settings, so the checks after each later Step see the current
        // value without fetching it again.
        auto& settings = vehicle::Settings(again.e());
        EXPECT_EQ(settings.mobileController, c.padsShown);
        if (c.mode == game::ControlMode::Keyboard) {
            // The touch begins on the next frame and ends one frame later, so the two steps below
            // run both halves.
            again.in().TouchBegan(1, {640, 100}, again.next());
            again.in().TouchEnded(1, again.next() + 1);
            again.Step(2);
            EXPECT_TRUE(settings.mobileController) << "a touch brings the pads";
            again.in().TapKey(engine::Key::W, again.next());
            again.Step(2);
            EXPECT_FALSE(settings.mobileController) << "a key hides them again";
            // The key has just hidden the pads; a second touch brings them back so that the pad
            // button has something to hide.
            again.in().TouchBegan(1, {640, 100}, again.next());
            again.in().TouchEnded(1, again.next() + 1);
            again.Step(2);
            EXPECT_TRUE(settings.mobileController);
            again.in().TapPadButton(engine::PadButton::South, again.next());
            again.Step(2);
            EXPECT_FALSE(settings.mobileController) << "so does a pad button";
            EXPECT_EQ(again.e().prefs().GetInt("KeyboardMode", -1), 1) << "the mode stays";
        }
        std::filesystem::remove_all(dir);
    }
}

// Missing traffic or pedestrians (not in this city yet) are no trouble.
TEST(SettingsMenu, MissingParentsAreTolerated) {
    // A plain Game with a bare SettingsMenu: no parents are assigned, so both the stored values at
    // the start and the later handler calls meet missing objects. The handlers must still store
    // their values.
    Game g;
    g.e().prefs().SetInt("Traffic", 1);
    g.e().prefs().SetInt("Peds", 1);
    auto& menu = g.e().CreateObject("Settings").AddComponent<game::SettingsMenu>();
    g.Step(1);
    menu.SetTraffic(false);
    menu.SetPeds(true);
    EXPECT_EQ(g.e().prefs().GetInt("Traffic", -1), 0);
    EXPECT_EQ(g.e().prefs().GetInt("Peds", -1), 1);
}

// Each handler: its key, its log line and its effect.
TEST(SettingsMenu, HandlersStoreAndLog) {
    // For Traffic and Peds, passing true logs "Disabled", since true hides them; for MPH and BT it
    // switches the feature on. The log texts are matched as they stand, so a change to the menu's
    // wording needs the same change here.
    struct Case {
        std::function<void(game::SettingsMenu&, bool)> handler;
        const char* key;
        const char* onLine;
        const char* offLine;
    } cases[] = {
        {[](game::SettingsMenu& s, bool v) { s.SetTraffic(v); }, "Traffic", "Traffic Disabled",
         "Traffic Enabled"},
        {[](game::SettingsMenu& s, bool v) { s.SetPeds(v); }, "Peds", "Peds Disabled",
         "Peds Enabled"},
        {[](game::SettingsMenu& s, bool v) { s.UnitsMPH(v); }, "MPH", "MPH Enabaled",
         "MPH Disabled"},
        {[](game::SettingsMenu& s, bool v) { s.SetBT(v); }, "BT", "BT Enabaled", "BT Disabled"},
    };
    Menus m;
    m.Step(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Declared inside the loop so that each handler's lines are counted apart from those of
        // the cases before it.
        engine::LogCapture log;
        c.handler(*m.menu, true);
        EXPECT_EQ(m.e().prefs().GetInt(c.key, -1), 1);
        EXPECT_EQ(log.Count(c.onLine), 1);
        c.handler(*m.menu, false);
        EXPECT_EQ(m.e().prefs().GetInt(c.key, -1), 0);
        EXPECT_EQ(log.Count(c.offLine), 1);
    }
    // The loop left the four settings off, so each call from here on is a real change. Traffic
    // owns the first two parents and pedestrians the third.
    m.menu->SetTraffic(true);
    EXPECT_FALSE(m.parents[0]->activeSelf());
    EXPECT_FALSE(m.parents[1]->activeSelf());
    m.menu->SetPeds(true);
    EXPECT_FALSE(m.parents[2]->activeSelf());
    m.menu->SetBT(true);
    EXPECT_FALSE(vehicle::Settings(m.e()).mobileController);
    m.menu->UnitsMPH(true);
    EXPECT_TRUE(vehicle::Settings(m.e()).useMPH());
}

// Applying a layout stores nothing; the menu's choice is kept. An index outside 0 to 3 changes
// nothing either way.
TEST(SettingsMenu, LayoutOutsideZeroToThreeChangesNothing) {
    Menus m;
    m.Step(1);
    EXPECT_EQ(m.e().prefs().GetInt("MobileController", -1), -1) << "the start stores nothing";
    // SetMobileController only applies a layout, while ChooseMobileController also stores it.
    // After this call the layout is Joystick but the key is still absent.
    m.menu->SetMobileController(3);
    EXPECT_EQ(vehicle::Settings(m.e()).mobileLayout, vehicle::MobileLayout::Joystick);
    EXPECT_EQ(m.e().prefs().GetInt("MobileController", -1), -1);
    m.menu->ChooseMobileController(3);
    // -1 and 4 sit just outside the two ends of the range. Both calls must leave the layout at
    // Joystick and the stored 3 in place, neither clamped nor overwritten.
    for (int bad : {-1, 4, 99}) {
        SCOPED_TRACE(bad);
        m.menu->SetMobileController(bad);
        m.menu->ChooseMobileController(bad);
        EXPECT_EQ(vehicle::Settings(m.e()).mobileLayout, vehicle::MobileLayout::Joystick);
        EXPECT_EQ(m.e().prefs().GetInt("MobileController", -1), 3);
    }
}

// Opening the settings shows the stored quality and only the links this build has addresses
// for; a link button opens its address through the safe opener.
TEST(SettingsMenu, OpeningShowsQualityAndOnlyLinksWithAddresses) {
    Menus m([](engine::Preferences& p) { p.SetInt("HasPlayedBefore", 1); });
    m.Step(1);
    // Changed after the menu has started, so the dropdown can show 2 only if opening the panel
    // reads the level afresh.
    engine::QualitySettings::SetQualityLevel(m.e(), 2);
    // The addresses are set before the panel opens, because opening it decides which link buttons
    // are shown.
    m.menu->musicArtistUrl = "";
    m.menu->chatServerUrl = "https://chat.example.org/invite";
    m.menu->websiteUrl = "";
    m.OpenSettings();
    EXPECT_EQ(m.menu->qualityDropdown->value(), 2);
    EXPECT_FALSE(m.Shown("OpenURL"));
    EXPECT_FALSE(m.Shown("OpenWebsite"));
    ASSERT_TRUE(m.Shown("OpenDiscord"));
    m.Click(*m.e().Find("OpenDiscord")->GetComponent<engine::Button>());
    ASSERT_EQ(m.e().app().openedUrls().size(), 1u);
    EXPECT_EQ(m.e().app().openedUrls()[0], "https://chat.example.org/invite");
}

// Changed with the pointer in the panel, every setting is there again after a restart.
TEST(SettingsMenu, ChoicesMadeInThePanelLastAcrossRuns) {
    auto dir = testsupport::MakeTempFolder("sideslip-settings-kept");
    {
        Menus m([](engine::Preferences& p) { p.SetInt("HasPlayedBefore", 1); }, dir);
        m.Step(1);
        m.OpenSettings();
        for (engine::Toggle* t :
             {m.menu->trafficToggle.get(), m.menu->pedsToggle.get(), m.menu->MPHToggle.get()})
            m.Click(*t);
        m.ShowPage("DisplayTab");
        // The list has to be opened first: the click creates the items that are looked up by name
        // below.
        m.Click(*m.menu->qualityDropdown);
        engine::GameObject* list = m.menu->qualityDropdown->listObject();
        ASSERT_NE(list, nullptr);
        // An item's name holds its index and its label, so "Item 1: Low" is level 1, the value
        // expected after the restart.
        engine::GameObject* item = m.e().Find("Item 1: Low");
        ASSERT_NE(item, nullptr);
        m.Click(*item->GetComponent<engine::Toggle>());
        m.ShowPage("ControlsTab");
        m.Click(*m.menu->controlModeDropdown);
        m.Click(*m.e().Find("Item 1: Gamepad")->GetComponent<engine::Toggle>());
        // The layout is chosen after gamepad mode, and the second run expects the pads still off:
        // picking a layout stores 3 without leaving the mode.
        auto* layout = m.e().Find("MobileController")->GetComponent<engine::Dropdown>();
        m.Click(*layout);
        m.Click(*m.e().Find("Item 3: Joystick")->GetComponent<engine::Toggle>());
    }
    // Nothing is seeded this time, so what is checked below can come only from what the first run
    // stored in the folder.
    Menus again({}, dir);
    again.Step(1);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(again.e()), 1);
    for (engine::GameObject* parent : again.parents) EXPECT_FALSE(parent->activeSelf());
    EXPECT_TRUE(vehicle::Settings(again.e()).useMPH());
    EXPECT_FALSE(vehicle::Settings(again.e()).mobileController);
    EXPECT_EQ(vehicle::Settings(again.e()).mobileLayout, vehicle::MobileLayout::Joystick);
    std::filesystem::remove_all(dir);
}
