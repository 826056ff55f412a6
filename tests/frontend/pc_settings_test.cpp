// The settings a PC player expects: the driving keys, the two volumes and the window's rows.
#include <gtest/gtest.h>

#include "frontend/display_settings.h"
#include "frontend/key_bindings_page.h"
#include "frontend/key_bindings_store.h"
#include "menus_fixture.h"
#include "platform/sound/audio_module.h"
#include "platform/sound/audio_source.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/event_system.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/vehicle/vehicle_manager.h"
#include "temp_folder.h"

using engine::Key;
using frontendtest::Menus;
using vehicle::DriveAction;

namespace {

// A returning player: no first-run tutorial over the menus.
void Returning(engine::Preferences& p) {
    p.SetInt("HasPlayedBefore", 1);
}

struct KeysPage : Menus {
    explicit KeysPage(std::filesystem::path dir = {}) : Menus(Returning, std::move(dir)) {
        Step(1);
        OpenSettings();
        ShowPage("KeysTab");
        page = e().FindObjectOfType<game::KeyBindingsPage>(true);
    }
    std::string Shown(const char* slot) {
        auto* button = e().Find(slot);
        return button ? button->GetComponentInChildren<engine::Text>()->text : "(none)";
    }
    void Tap(Key k) {
        in().TapKey(k, next());
        Step(2);
    }
    game::KeyBindingsPage* page = nullptr;
};

}  // namespace

// A slot waits for the next key, which then drives the car and is kept for the next start; a key
// already in use leaves its old place. Escape gives up the wait and leaves the settings open;
// "Reset to defaults" brings back the keys of a fresh start.
TEST(PcSettings, DrivingKeysAreReboundKeptAndReset) {
    const auto dir = testsupport::MakeTempFolder("sideslip-keys");
    {
        KeysPage m(dir);
        ASSERT_NE(m.page, nullptr);
        EXPECT_EQ(m.Shown("KeyThrottle"), "W");
        m.Click(*m.e().Find("KeyThrottle")->GetComponent<engine::Button>());
        EXPECT_EQ(m.Shown("KeyThrottle"), "Press a key");
        m.Tap(Key::Up);  // Up is the throttle's second key: it moves to the first slot
        EXPECT_FALSE(m.page->capturing());
        EXPECT_EQ(m.Shown("KeyThrottle"), "Up");
        EXPECT_EQ(m.Shown("KeyThrottle2"), "-");
        EXPECT_TRUE(m.Shown("deepOptions") != "(none)");

        m.Click(*m.e().Find("KeyHandbrake2")->GetComponent<engine::Button>());
        m.Tap(Key::S);  // taken from the brake
        EXPECT_EQ(m.Shown("KeyBrake"), "-");
        EXPECT_EQ(m.e().prefs().GetString("KeyHandbrake2"), "S");

        // Escape gives up the wait; the settings stay open; the next Escape closes them.
        m.Click(*m.e().Find("KeyCamera")->GetComponent<engine::Button>());
        m.Tap(Key::Escape);
        EXPECT_FALSE(m.page->capturing());
        EXPECT_EQ(m.Shown("KeyCamera"), "C");
        EXPECT_NE(m.e().Find("deepOptions"), nullptr) << "Escape went to the wait, not the panel";
        m.Tap(Key::Escape);
        EXPECT_EQ(m.e().Find("deepOptions"), nullptr);
    }
    {
        KeysPage again(dir);
        const vehicle::KeyBindings& keys = vehicle::Settings(again.e()).keys;
        EXPECT_EQ(keys.key(DriveAction::Throttle, 0), Key::Up);
        EXPECT_EQ(keys.key(DriveAction::Handbrake, 1), Key::S);
        EXPECT_EQ(keys.key(DriveAction::Brake, 0), Key::None);
        again.Click(*again.e().Find("ResetKeys")->GetComponent<engine::Button>());
        EXPECT_EQ(vehicle::Settings(again.e()).keys, vehicle::KeyBindings::Defaults());
        EXPECT_EQ(again.e().prefs().GetString("KeyThrottle"), "W");
    }
    std::filesystem::remove_all(dir);
}

// A damaged entry (a name the game does not know) keeps that slot's default; an entry stored
// empty leaves its slot empty.
TEST(PcSettings, StoredKeysWithBadNamesKeepTheirDefaults) {
    Menus m([](engine::Preferences& p) {
        p.SetString("KeyThrottle", "Banana");
        p.SetString("KeyThrottle2", "");
        p.SetString("KeyReset", "T");
    });
    engine::LogCapture log;
    m.Step(1);
    const vehicle::KeyBindings& keys = vehicle::Settings(m.e()).keys;
    EXPECT_EQ(keys.key(DriveAction::Throttle, 0), Key::W);
    EXPECT_EQ(keys.key(DriveAction::Throttle, 1), Key::None);
    EXPECT_EQ(keys.key(DriveAction::Reset, 0), Key::T);
    EXPECT_EQ(log.CountContaining("No key named 'Banana' for KeyThrottle"), 1);
}

// The two volumes scale their own sources only, are kept, and a damaged stored volume plays at
// full volume. The music switch is apart: a volume never starts a stopped track.
TEST(PcSettings, MusicAndEffectsVolumesScaleTheirOwnSourcesAndAreKept) {
    const auto dir = testsupport::MakeTempFolder("sideslip-volumes");
    {
        Menus m(Returning, dir);
        m.Step(1);
        m.OpenSettings();
        m.ShowPage("SoundTab");
        auto* music = m.e().Find("MusicVolume")->GetComponent<engine::Slider>();
        ASSERT_NE(music, nullptr);
        EXPECT_EQ(music->value(), 100);
        // The keys step it: select it and press left twice.
        engine::EventSystem::Of(m.e())->SetSelectedGameObject(&music->gameObject());
        m.in().TapKey(Key::Left, m.next());
        m.in().TapKey(Key::Left, m.next() + 40);
        m.Step(45);
        EXPECT_LT(music->value(), 100);
        EXPECT_NEAR(m.e().prefs().GetFloat("MusicVolume", -1), music->value() / 100, 1e-4);
        m.e().Find("EffectsVolume")->GetComponent<engine::Slider>()->SetValue(25);
        auto* audio = m.e().Module<engine::AudioModule>();
        ASSERT_NE(audio, nullptr);
        EXPECT_FLOAT_EQ(audio->effectsVolume, 0.25f);
        EXPECT_FLOAT_EQ(audio->musicVolume, music->value() / 100);
        auto* track = m.e().Find("Music")->GetComponent<engine::AudioSource>();
        EXPECT_EQ(track->group, engine::AudioGroup::Music);
    }
    {
        Menus again([](engine::Preferences& p) { p.SetFloat("MusicVolume", 7.5f); }, dir);
        again.Step(1);
        auto* audio = again.e().Module<engine::AudioModule>();
        EXPECT_FLOAT_EQ(audio->effectsVolume, 0.25f) << "kept";
        EXPECT_FLOAT_EQ(audio->musicVolume, 1.0f) << "out of range: full volume";
    }
    std::filesystem::remove_all(dir);
}

// The window's rows store what they set and put it in the display request the windowed game
// follows; stored values come back at the next start, a damaged cap is no cap.
TEST(PcSettings, WindowRowsAreStoredAndComeBack) {
    const auto dir = testsupport::MakeTempFolder("sideslip-window");
    {
        Menus m(Returning, dir);
        m.Step(1);
        EXPECT_TRUE(m.e().app().display.vsync) << "on by default";
        m.OpenSettings();
        m.ShowPage("DisplayTab");
        m.Click(*m.e().Find("FullscreenToggle")->GetComponent<engine::Toggle>());
        m.Click(*m.e().Find("VsyncToggle")->GetComponent<engine::Toggle>());
        m.Click(*m.e().Find("FrameRateCap")->GetComponent<engine::Dropdown>());
        m.Click(*m.e().Find("Item 2: 60 fps")->GetComponent<engine::Toggle>());
        const engine::DisplayRequest& d = m.e().app().display;
        EXPECT_TRUE(d.fullscreen);
        EXPECT_FALSE(d.vsync);
        EXPECT_EQ(d.frameCap, 60);
        game::RememberWindowSize(m.e(), 1024, 600);
        game::RememberWindowSize(m.e(), 20, 600);  // not a window size
    }
    Menus again({}, dir);
    game::ApplyStoredDisplay(again.e());
    const engine::DisplayRequest& d = again.e().app().display;
    EXPECT_TRUE(d.fullscreen);
    EXPECT_FALSE(d.vsync);
    EXPECT_EQ(d.frameCap, 60);
    EXPECT_EQ(game::StoredWindowSize(again.e()), std::make_pair(1024, 600));
    again.e().prefs().SetInt("FrameRateCap", 3);
    game::ApplyStoredDisplay(again.e());
    EXPECT_EQ(again.e().app().display.frameCap, 0) << "a crawl is no cap";
    std::filesystem::remove_all(dir);
}

// The arrow keys walk the Display page row by row, up from Back to the first row and down
// again: the choices, whose centres sit right of the switches', are not jumped over.
TEST(PcSettings, ArrowKeysWalkEveryRowOfTheDisplayPage) {
    KeysPage m;
    m.ShowPage("DisplayTab");
    auto* es = engine::EventSystem::Of(m.e());
    auto selected = [es] {
        engine::GameObject* o = es->currentSelectedGameObject();
        return o ? o->name : std::string("(none)");
    };
    m.Tap(Key::Down);  // the first key after the mouse lands on Back
    ASSERT_EQ(selected(), "closeDeepOptions");
    const std::vector<std::string> rows = {
        "qualityDropdown", "resolutionDropdown", "minimapNorthToggle", "FullscreenToggle",
        "VsyncToggle",     "FrameRateCap",       "closeDeepOptions"};
    for (size_t i = rows.size() - 1; i-- > 0;) {
        m.Tap(Key::Up);
        EXPECT_EQ(selected(), rows[i]);
    }
    for (size_t i = 1; i < rows.size(); ++i) {
        m.Tap(Key::Down);
        EXPECT_EQ(selected(), rows[i]);
    }
}
