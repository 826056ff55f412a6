/*
 * Carries the player's settings between the stored preferences, the menu's widgets and what they
 * act on: scene objects, the quality settings and the vehicle manager. Start applies the stored
 * values; from then on the widgets' listeners call the setters, which store a new value, apply it,
 * or both. controlMode holds the mode in force for the settings panel to show. Traffic and
 * pedestrians are stored as "off" flags, so 1 means hidden.
 */
#include "frontend/settings_menu.h"

#include <iterator>

#include "core/preference_keys.h"
#include "frontend/key_bindings_store.h"
#include "frontend/set_shown.h"
#include "frontend/sound_settings.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/graphics/quality_settings.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/toggle.h"
#include "platform/vehicle/vehicle_manager.h"

#ifndef SIDESLIP_MUSIC_ARTIST_URL
#define SIDESLIP_MUSIC_ARTIST_URL ""
#endif
#ifndef SIDESLIP_CHAT_SERVER_URL
#define SIDESLIP_CHAT_SERVER_URL ""
#endif
#ifndef SIDESLIP_WEBSITE_URL
#define SIDESLIP_WEBSITE_URL ""
#endif

namespace game {
namespace {

constexpr int kFirstRunQuality = 5;
// The game and the engine each name this preference key; the build stops if the two ever differ.
static_assert(keys::kDynamicResolution == engine::QualitySettings::kDynamicResolutionKey);
// The 3D resolution dropdown's entries, as the frame rates they hold.
constexpr int kResolutionTargets[] = {0, 60, 30};

}  // namespace

std::string SettingsMenu::BuiltMusicArtistUrl() {
    return SIDESLIP_MUSIC_ARTIST_URL;
}
std::string SettingsMenu::BuiltChatServerUrl() {
    return SIDESLIP_CHAT_SERVER_URL;
}
std::string SettingsMenu::BuiltWebsiteUrl() {
    return SIDESLIP_WEBSITE_URL;
}

SettingsMenu::SettingsMenu()
    : musicArtistUrl(BuiltMusicArtistUrl()),
      chatServerUrl(BuiltChatServerUrl()),
      websiteUrl(BuiltWebsiteUrl()) {}

// Traffic and pedestrians belong to other parts of the city; when nobody handed their parents
// over, take them by name, and live without them when the city has none.
void SettingsMenu::FindSceneParents() {
    if (!trafficOBJ) trafficOBJ = engine().Find("trafficOBJ");
    if (!trafficwaypointsOBJ) trafficwaypointsOBJ = engine().Find("trafficwaypointsOBJ");
    if (!pedsOBJ) pedsOBJ = engine().Find("pedsOBJ");
}

void SettingsMenu::Start() {
    FindSceneParents();
    auto& prefs = engine().prefs();
    // Both must read 0, which a missing key also does. A player who chose level 0 and has played
    // before keeps it, because the second test fails.
    if (prefs.GetInt(keys::kGraphicsQuality, 0) == 0 &&
        prefs.GetInt(keys::kHasPlayedBefore, 0) == 0)
        engine::QualitySettings::SetQualityLevel(engine(), kFirstRunQuality);
    // The field follows the checkbox, not the cars: true means traffic is off.
    traffic = prefs.GetInt(keys::kTrafficOff, 0) == 1;
    if (traffic) {
        if (trafficToggle) trafficToggle->SetIsOn(true);
        SetShown(trafficOBJ, false);
        SetShown(trafficwaypointsOBJ, false);
    }
    peds = prefs.GetInt(keys::kPedestriansOff, 0) == 1;
    if (peds) {
        if (pedsToggle) pedsToggle->SetIsOn(true);
        SetShown(pedsOBJ, false);
    }
    MPH = prefs.GetInt(keys::kMph, 0) == 1;
    if (MPH && MPHToggle) MPHToggle->SetIsOn(true);
    if (ghostsToggle) ghostsToggle->SetIsOnWithoutNotify(prefs.GetInt(keys::kGhostsHidden, 0) == 1);
    BT = prefs.GetInt(keys::kGamepadMode, 0) == 1;
    controlMode = StoredControlMode(engine());
    // Set silently, so that showing the stored mode does not run ChooseControlMode and store it
    // again.
    if (controlModeDropdown)
        controlModeDropdown->SetValueWithoutNotify(static_cast<int>(controlMode));
    // As the gamepad toggle did when it was checked from code.
    if (BT) SetBT(true);
    ApplyKeyboardMode(controlMode == ControlMode::Keyboard);
    MobileControl = prefs.GetInt(keys::kMobileController, 0);
    SetMobileController(MobileControl);
    ApplyStoredVolumes(engine());
    ApplyStoredKeyBindings(engine());
}

void SettingsMenu::SetQuality(int qualityIndex) {
    engine::QualitySettings::SetQualityLevel(engine(), qualityIndex);
    // Until the player picks a 3D resolution, the level decides it.
    CurrentDynamicResolution();
}

void SettingsMenu::SetDynamicResolution(int index) {
    // The index picks a frame rate from the table: 0 gives 0, 1 gives 60, 2 gives 30.
    if (index < 0 || index >= static_cast<int>(std::size(kResolutionTargets))) return;
    engine::QualitySettings::SetDynamicResolutionTarget(engine(), kResolutionTargets[index]);
}

// Works back from the frame rate in force to its place in the table: 30 is found at index 2. A
// rate outside the table leaves the dropdown alone. The silent setter keeps this away from
// SetDynamicResolution, which would turn the level's default into the player's choice.
void SettingsMenu::CurrentDynamicResolution() {
    if (!resolutionDropdown) return;
    const int target = engine::QualitySettings::DynamicResolutionTarget(engine());
    for (int i = 0; i < static_cast<int>(std::size(kResolutionTargets)); ++i)
        if (kResolutionTargets[i] == target) resolutionDropdown->SetValueWithoutNotify(i);
}

void SettingsMenu::CurrentQuality() {
    if (qualityDropdown)
        qualityDropdown->SetValue(engine().prefs().GetInt(keys::kGraphicsQuality, 0));
}

// The argument is the state of a "switch off" box, so it is stored as it comes and inverted for
// the objects: true stores 1 and hides both parents.
void SettingsMenu::SetTraffic(bool isTraffic) {
    engine::LogInfo(isTraffic ? "Traffic Disabled" : "Traffic Enabled");
    engine().prefs().SetInt(keys::kTrafficOff, isTraffic ? 1 : 0);
    SetShown(trafficOBJ, !isTraffic);
    SetShown(trafficwaypointsOBJ, !isTraffic);
}

void SettingsMenu::SetGhostsHidden(bool hidden) {
    engine().prefs().SetInt(keys::kGhostsHidden, hidden ? 1 : 0);
}

void SettingsMenu::SetPeds(bool isPeds) {
    engine::LogInfo(isPeds ? "Peds Disabled" : "Peds Enabled");
    engine().prefs().SetInt(keys::kPedestriansOff, isPeds ? 1 : 0);
    SetShown(pedsOBJ, !isPeds);
}

void SettingsMenu::UnitsMPH(bool isMPH) {
    engine::LogInfo(isMPH ? "MPH Enabaled" : "MPH Disabled");
    engine().prefs().SetInt(keys::kMph, isMPH ? 1 : 0);
    vehicle::Settings(engine()).SetUseMPH(isMPH);
}

// Gamepad mode and the on-screen pads exclude each other: true turns the pads off, false turns
// them on. A caller that wants neither, such as keyboard mode, must hide the pads afterwards.
void SettingsMenu::SetBT(bool isBT) {
    engine::LogInfo(isBT ? "BT Enabaled" : "BT Disabled");
    engine().prefs().SetInt(keys::kGamepadMode, isBT ? 1 : 0);
    auto& vm = vehicle::VehicleManager::Get(engine());
    vm.settings.mobileController = !isBT;
    vm.RefreshMobileControls();
}

// Stores the mode in two flags. Keyboard gives KeyboardMode 1 and gamepad 0; touch gives 0 and 0;
// gamepad sets its own flag to 1 and leaves KeyboardMode as it was.
void SettingsMenu::ChooseControlMode(ControlMode mode) {
    controlMode = mode;
    if (mode != ControlMode::Gamepad)
        engine().prefs().SetInt(keys::kKeyboardMode, mode == ControlMode::Keyboard ? 1 : 0);
    // The order matters: SetBT(false) turns the pads on and ApplyKeyboardMode(true) then hides
    // them. Swapped, keyboard mode would start with the pads showing.
    SetBT(mode == ControlMode::Gamepad);
    ApplyKeyboardMode(mode == ControlMode::Keyboard);
}

// Keyboard mode starts with the pads hidden; a touch brings them (PadsOnTouch).
void SettingsMenu::ApplyKeyboardMode(bool on) {
    // Written for both values, so that leaving keyboard mode clears the flag.
    if (padsOnTouch) padsOnTouch->keyboardMode = on;
    if (!on) return;
    auto& vm = vehicle::VehicleManager::Get(engine());
    vm.settings.mobileController = false;
    vm.RefreshMobileControls();
}

void SettingsMenu::SetMobileController(int index) {
    if (index < 0 || index > 3) return;
    auto& vm = vehicle::VehicleManager::Get(engine());
    vm.settings.SetMobileLayout(index);
    vm.RefreshMobileControls();
}

void SettingsMenu::ChooseMobileController(int index) {
    // Checked here too: SetMobileController does not report that it refused an index, and a bad
    // one must not be stored.
    if (index < 0 || index > 3) return;
    SetMobileController(index);
    // Kept, so the layout chosen in the menu is the one the next run starts with.
    engine().prefs().SetInt(keys::kMobileController, index);
}

void SettingsMenu::Open(const std::string& url) {
    if (url.empty()) {
        engine::LogWarning("This build has no address for that link");
        return;
    }
    engine().app().OpenURL(url);
}

void SettingsMenu::OpenURL() {
    Open(musicArtistUrl);
}
void SettingsMenu::OpenDiscord() {
    Open(chatServerUrl);
}
void SettingsMenu::OpenWebsite() {
    Open(websiteUrl);
}

}  // namespace game
