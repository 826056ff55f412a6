/*
 * Builds the settings panel in code and joins it to SettingsMenu and UIControlHelper. The page
 * builders create the rows, point their listeners at SettingsMenu's methods and hand it the
 * widgets it has to set itself. BuildSettingsPanel puts the pages together once, hidden, and adds
 * two listeners that swap the panel with the options menu. Opening refreshes the widgets from the
 * values in force; closing saves nothing, since the rows' own listeners have already dealt with
 * each change.
 */
#include "core/preference_keys.h"
#include "frontend/front_end.h"
#include "frontend/key_bindings_page.h"
#include "frontend/menu_widgets.h"
#include "frontend/settings_menu.h"
#include "frontend/settings_pages.h"
#include "frontend/settings_pc_pages.h"
#include "frontend/settings_rows.h"
#include "frontend/ui_control_helper.h"
#include "platform/engine/engine.h"
#include "platform/graphics/quality_settings.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace game {
namespace w = widgets;
namespace rows = settings_rows;
namespace {

// Below the notices' strip along the top edge, which stays readable over the panel.
constexpr engine::Vec2 kPanelSize{960, 900};

// Traffic, pedestrians, units and the links of this build.
void BuildGamePage(engine::Engine& e, SettingsPage& page, SettingsMenu& settings,
                   std::vector<engine::Ref<engine::GameObject>>& links) {
    // The listeners copy this Ref and test it before use, so they do not rely on the reference
    // parameter after this function has returned.
    engine::Ref<SettingsMenu> s = settings;
    auto& traffic = rows::Toggle(e, page, "trafficToggle", "Switch traffic off");
    traffic.onValueChanged.AddListener([s](bool on) {
        if (s) s->SetTraffic(on);
    });
    auto& peds = rows::Toggle(e, page, "pedsToggle", "Switch pedestrians off");
    peds.onValueChanged.AddListener([s](bool on) {
        if (s) s->SetPeds(on);
    });
    auto& mph = rows::Toggle(e, page, "MPHToggle", "Speed in miles per hour");
    mph.onValueChanged.AddListener([s](bool on) {
        if (s) s->UnitsMPH(on);
    });
    auto& ghosts = rows::Toggle(e, page, "ghostsToggle", "Hide the ghost runs");
    ghosts.onValueChanged.AddListener([s](bool on) {
        if (s) s->SetGhostsHidden(on);
    });
    // SettingsMenu::Start ticks these boxes from the stored preferences, so they must be handed
    // over before it runs.
    settings.trafficToggle = traffic;
    settings.pedsToggle = peds;
    settings.MPHToggle = mph;
    settings.ghostsToggle = ghosts;

    // The row is 110 high and the buttons 70. Lowering their centre by 15 leaves 35 units free
    // above them, to set them off from the toggles, and 5 below.
    const float y = page.NextRow(kSettingsRowHeight + 30).y - 15;
    // Widths of 270 at -290, 0 and 290 leave gaps of 20 between the three buttons.
    auto& music = w::Button(e, page.root(), "OpenURL", "Music", {-290, y}, {270, 70});
    music.onClick.AddListener([s] {
        if (s) s->OpenURL();
    });
    auto& chat = w::Button(e, page.root(), "OpenDiscord", "Chat", {0, y}, {270, 70});
    chat.onClick.AddListener([s] {
        if (s) s->OpenDiscord();
    });
    auto& site = w::Button(e, page.root(), "OpenWebsite", "Website", {290, y}, {270, 70});
    site.onClick.AddListener([s] {
        if (s) s->OpenWebsite();
    });
    // The order must match the list of addresses in the open listener below, which pairs the two
    // by position.
    links = {music.gameObject(), chat.gameObject(), site.gameObject()};
}

// The control mode and the layout of the on-screen pads. Returns the layout's choice.
engine::Dropdown& BuildControlsPage(engine::Engine& e, SettingsPage& page, SettingsMenu& settings) {
    engine::Ref<SettingsMenu> s = settings;
    auto& mode = rows::Choice(e, page, "ControlMode", "Controls", ControlModeNames());
    // The entry's position is cast straight to the enum, so ControlModeNames must list the modes
    // in the enum's order.
    mode.onValueChanged.AddListener([s](int index) {
        if (s) s->ChooseControlMode(static_cast<ControlMode>(index));
    });
    settings.controlModeDropdown = mode;
    // Four entries for the layout indices 0 to 3, the range SetMobileController accepts. Adding
    // one means widening the checks there and in ChooseMobileController.
    auto& layout = rows::Choice(e, page, "MobileController", "Touch layout",
                                {"Touch buttons", "Tilt steering", "Steering wheel", "Joystick"});
    layout.onValueChanged.AddListener([s](int index) {
        if (s) s->ChooseMobileController(index);
    });
    // SettingsMenu has no field for this dropdown, so the caller keeps it and sets it each time
    // the panel opens.
    return layout;
}

void BuildDisplayPage(engine::Engine& e, SettingsPage& page, SettingsMenu& settings) {
    engine::Ref<SettingsMenu> s = settings;
    auto& quality =
        rows::Choice(e, page, "qualityDropdown", "Graphics", engine::QualitySettings::names());
    quality.onValueChanged.AddListener([s](int level) {
        if (s) s->SetQuality(level);
    });
    settings.qualityDropdown = quality;
    // The order must match kResolutionTargets in the settings menu's code (0, 60, 30), because the
    // position alone is passed on.
    auto& resolution = rows::Choice(e, page, "resolutionDropdown", "3D resolution",
                                    {"Fixed", "Hold 60 fps", "Hold 30 fps"});
    resolution.onValueChanged.AddListener([s](int index) {
        if (s) s->SetDynamicResolution(index);
    });
    settings.resolutionDropdown = resolution;
    // Read by the minimap every frame, so a change shows at once.
    auto& north = rows::Toggle(e, page, "minimapNorthToggle", "Minimap: north up");
    // Set before the listener is added, so that showing the stored value does not write it back.
    north.SetIsOn(e.prefs().GetInt(keys::kMinimapNorthUp) == 1);
    engine::Engine* engine = &e;
    north.onValueChanged.AddListener(
        [engine](bool on) { engine->prefs().SetInt(keys::kMinimapNorthUp, on ? 1 : 0); });
}

}  // namespace

void BuildSettingsPanel(engine::Engine& e, engine::GameObject& canvas, UIControlHelper& helper) {
    // The menu gets an object of its own, not one under the panel, so hiding the panel does not
    // deactivate it or PadsOnTouch.
    auto& settingsObject = e.CreateObject("SettingsMenu");
    auto& settings = settingsObject.AddComponent<SettingsMenu>();
    settings.padsOnTouch = settingsObject.AddComponent<PadsOnTouch>();
    engine::Ref<SettingsMenu> s = settings;
    engine::Ref<UIControlHelper> h = helper;

    // Everything the player sees of the panel hangs under this full-screen shade, so switching
    // this one object shows or hides it all.
    auto& shade = w::Screen(e, canvas, "deepOptions", {0, 0, 0, 0.55f});
    auto& panel =
        w::Panel(e, shade, "SettingsPanel", {0.5f, 0.5f}, {0, 0}, kPanelSize, w::kPanelColor);
    w::Label(e, panel, "Heading", {0, 398}, {800, 70}, 52, "SETTINGS").color = w::kTitleColor;
    auto& pages = panel.AddComponent<SettingsPages>();
    std::vector<engine::Ref<engine::GameObject>> links;
    // The order of the AddPage calls is the order of the tabs; this page is index 0, the one
    // ShowPage(0) brings up below.
    BuildGamePage(e, pages.AddPage("Game", "Game"), settings, links);
    engine::Ref<engine::Dropdown> layoutRef =
        BuildControlsPage(e, pages.AddPage("Controls", "Controls"), settings);
    SettingsPage& display = pages.AddPage("Display", "Display");
    BuildDisplayPage(e, display, settings);
    PcSettingsRows pc;
    // On other platforms the window refs in pc stay null, and ShowCurrent passes over them. The
    // rows go below those BuildDisplayPage has placed, as both draw on the same page's NextRow.
    if (e.app().platform == engine::Platform::Desktop) AddWindowRows(e, display, pc);
    BuildSoundPage(e, pages.AddPage("Sound", "Sound"), pc);
    BuildKeysPage(e, pages.AddPage("Keys", "Keys"), pc);
    // A key being rebound takes Escape, Start and East for itself.
    engine::Ref<KeyBindingsPage> keysRef = pc.keys;
    helper.BackTaken = [keysRef] { return keysRef && keysRef->takesBack(); };
    pages.ShowPage(0);
    auto& close = w::Button(e, panel, "closeDeepOptions", "Back", {0, -392}, {420, 80});
    shade.SetActive(false);

    helper.deepOptions = shade;
    helper.closeDeepOptions = close.gameObject();

    engine::Ref<engine::GameObject> shadeRef = shade;
    engine::Engine* engine = &e;
    // Captures copies of pc, links and the refs as they are now, so all of them must be filled in
    // before this point.
    auto open = [=] {
        if (!s || !h) return;
        if (h->OptionsMenus) h->OptionsMenus->SetActive(false);
        if (shadeRef) shadeRef->SetActive(true);
        s->CurrentQuality();
        s->CurrentDynamicResolution();
        pc.ShowCurrent(*engine);
        if (layoutRef)
            layoutRef->SetValueWithoutNotify(engine->prefs().GetInt(keys::kMobileController, 0));
        // The mode comes from the menu's field, which Start and ChooseControlMode keep current.
        // The silent setter avoids choosing it again.
        if (s->controlModeDropdown)
            s->controlModeDropdown->SetValueWithoutNotify(static_cast<int>(s->controlMode));
        // A link this build has no address for has no button.
        const std::string* urls[] = {&s->musicArtistUrl, &s->chatServerUrl, &s->websiteUrl};
        // urls has three entries for the three links; a link added to the Game page needs its
        // address added there too, or this loop reads past the end.
        for (size_t i = 0; i < links.size(); ++i)
            if (links[i]) links[i]->SetActive(!urls[i]->empty());
        h->ResetCount();
        w::OfferFirstSelection(*engine, h->closeDeepOptions.get());
        if (h->gamepadMode()) h->Deepoptionsactive();
    };
    // The helper may have no button for opening the panel, in which case the listener is not
    // attached.
    if (auto* button =
            helper.DeepOptions ? helper.DeepOptions->GetComponent<engine::Button>() : nullptr)
        button->onClick.AddListener(open);
    // Undoes the opening: the options menu comes back, and the button that led here is offered as
    // the selection, so a player on keys or pad returns to the same place.
    close.onClick.AddListener([=] {
        if (!h) return;
        if (shadeRef) shadeRef->SetActive(false);
        if (h->OptionsMenus) h->OptionsMenus->SetActive(true);
        w::OfferFirstSelection(*engine, h->DeepOptions.get());
        h->ExitDeepOptions();
    });
}

}  // namespace game
