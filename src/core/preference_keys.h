#pragma once

#include <string>
#include <string_view>

// Every key the game keeps in the preferences store, in one place, so that all components agree
// on names, types and defaults. Keys are case-sensitive and used exactly as written here.
namespace game::keys {

// int, whole dollars.
inline constexpr std::string_view kTotalCash = "TotalCash";
// int, index into the vehicle controller's car list.
inline constexpr std::string_view kSelectedVehicle = "SelectedVexaVehicle";

// int, 1 = that car is owned: each car's row in shops/car_table.cpp names its key
// ("OwnsYaMumsCar", "OwnsTheSussBus", ...).

// float suffixes after a car's object name; 1.0 = that upgrade tier was bought.
inline constexpr std::string_view kPlus25aTorqueOwned = "_plus25aTorqueOwned";
inline constexpr std::string_view kPlus25bTorqueOwned = "_plus25bTorqueOwned";
inline constexpr std::string_view kPlus50TorqueOwned = "_plus50TorqueOwned";
inline constexpr std::string_view kPlus10SpeedOwned = "_plus10SpeedOwned";
inline constexpr std::string_view kPlus15SpeedOwned = "_plus15SpeedOwned";
inline constexpr std::string_view kPlus25SpeedOwned = "_plus25SpeedOwned";
inline constexpr std::string_view kPlus25aSuspensionOwned = "_plus25aSuspensionOwned";
inline constexpr std::string_view kPlus25bSuspensionOwned = "_plus25bSuspensionOwned";
inline constexpr std::string_view kPlus50SuspensionOwned = "_plus50SuspensionOwned";

// float suffixes after a car's object name: the saved performance values.
inline constexpr std::string_view kMaximumSpeed = "_MaximumSpeed";
inline constexpr std::string_view kMaximumTorque = "_MaximumTorque";
inline constexpr std::string_view kFrontSuspensionsDamper = "_FrontSuspensionsDamper";
inline constexpr std::string_view kRearSuspensionsDamper = "_RearSuspensionsDamper";

// int high scores: each event's row in events/event_table.cpp gives its key prefix
// ("HighScore01-" … "HighScore06-", "HighScorePB-"), followed by the position 0 to 5. 0 or less
// is an empty slot.
inline constexpr int kHighScoreSlots = 6;

// int settings; 0 is the default "on" / kilometres / touch state.
inline constexpr std::string_view kTrafficOff = "Traffic";
inline constexpr std::string_view kPedestriansOff = "Peds";
inline constexpr std::string_view kMph = "MPH";
inline constexpr std::string_view kGamepadMode = "BT";
inline constexpr std::string_view kMobileController = "MobileController";
inline constexpr std::string_view kGraphicsQuality = "KorvoGraphicsQuality";
// 1 = the minimap keeps north up; 0 (the default) turns it with the car.
inline constexpr std::string_view kMinimapNorthUp = "MinimapNorthUp";
// int, while "BT" is 0: 1 = keyboard mode (no on-screen pads until a touch arrives), 0 = touch
// mode. Absent, the platform decides: the keyboard on a desktop, touch where touch is the
// platform.
inline constexpr std::string_view kKeyboardMode = "KeyboardMode";
// int, the frame rate the dynamic 3D resolution holds (60 or 30), 0 for a fixed size; absent
// until the player chooses (then it holds 60 below High).
inline constexpr std::string_view kDynamicResolution = "KorvoDynamicResolution";
// int, 1 = the timed events' ghost runs are hidden; 0 = shown.
inline constexpr std::string_view kGhostsHidden = "GhostsHidden";

// The PC's settings. int: "Fullscreen" 1 full screen; "VSync" (absent 1) on; "FrameRateCap"
// frames a second, 0 none; the window's last size. float 0..1 (absent 1): the two volumes.
// string: the driving keys, one per action and slot ("KeyThrottle", "KeyThrottle2", ...; see
// frontend/key_bindings_store.h).
inline constexpr std::string_view kFullscreen = "Fullscreen";
inline constexpr std::string_view kVsync = "VSync";
inline constexpr std::string_view kFrameRateCap = "FrameRateCap";
inline constexpr std::string_view kWindowWidth = "WindowWidth";
inline constexpr std::string_view kWindowHeight = "WindowHeight";
inline constexpr std::string_view kMusicVolume = "MusicVolume";
inline constexpr std::string_view kEffectsVolume = "EffectsVolume";

// int first-run, music and rating counters.
inline constexpr std::string_view kHasPlayedBefore = "HasPlayedBefore";
inline constexpr std::string_view kMusicDisabled = "MusicDisabled";
inline constexpr std::string_view kRatingReminder = "RatingReminder";
inline constexpr std::string_view kFirstRatingReminder = "FirstRatingReminder";
inline constexpr std::string_view kFirstRatingReminderDone = "FirstRatingReminderDone";

// int, the running drift total rounded down, written every 3 seconds.
inline constexpr std::string_view kTotalScores = "TotalScores";

// string, the map save most recently written.
inline constexpr std::string_view kLastSaveMap = "last_save_map";

// A high-score key: prefix + position as a decimal digit.
inline std::string HighScoreKey(std::string_view prefix, int position) {
    return std::string(prefix) + std::to_string(position);
}

// A per-car key: the car's object name immediately followed by the suffix.
inline std::string CarKey(std::string_view carObjectName, std::string_view suffix) {
    return std::string(carObjectName) + std::string(suffix);
}

}  // namespace game::keys
