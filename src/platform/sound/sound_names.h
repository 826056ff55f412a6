/*
 * Gives makers and lookups one shared spelling for a sound. The bank compares these strings by
 * content, case included, and the effect makers put them on their clips.
 */
#pragma once

// Names of the clips in the SoundBank (and the names the clips carry).
namespace engine::sound_names {

inline constexpr const char* kEngineLow = "Engine Low";
inline constexpr const char* kEngineHigh = "Engine High";
inline constexpr const char* kTyreSqueal = "Tyre Squeal";
inline constexpr const char* kCountdownBeep = "Countdown Beep";
inline constexpr const char* kCountdownGo = "Countdown Go";
inline constexpr const char* kDenied = "Denied";
inline constexpr const char* kExplosion = "Explosion";
inline constexpr const char* kCrunch = "Crunch";

// Absent from the bank's effect table, so these names are looked up among the music tracks.
inline constexpr const char* kNeonApex = "Neon Apex";
inline constexpr const char* kHandbrakeSunset = "Handbrake Sunset";
inline constexpr const char* kTyreSmokeLullaby = "Tyre Smoke Lullaby";
inline constexpr const char* kLateApexFunk = "Late Apex Funk";

}  // namespace engine::sound_names
