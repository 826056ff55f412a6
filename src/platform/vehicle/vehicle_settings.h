#pragma once

#include "platform/vehicle/key_bindings.h"

namespace vehicle {

enum class SpeedUnit { KilometersPerHour = 0, MilesPerHour = 1 };

// Layouts of the on-screen driving controls.
enum class MobileLayout { TouchButtons = 0, Tilt = 1, SteeringWheel = 2, Joystick = 3 };

// The controller's settings. One object per engine (VehicleManager::Get(engine).settings, or
// vehicle::Settings(engine)); it survives scene loads, like the rest of the controller's state.
struct VehicleSettings {
    // Units of the dashboard's speed readout.
    SpeedUnit units = SpeedUnit::KilometersPerHour;
    // The on-screen driving buttons are in use (touch mode). Off is the gamepad/keyboard mode.
    bool mobileController = true;
    // Layout of the on-screen controls; change it with SetMobileLayout.
    MobileLayout mobileLayout = MobileLayout::TouchButtons;
    // Global switches: no tyre smoke (and no other tyre particle effects), no skidmarks.
    bool dontUseAnyParticleEffects = false;
    bool dontUseSkidmarks = false;
    // Registering a car as the player's car restores its saved performance values first.
    bool loadCustomizationAtFirst = true;
    // The driving keys (the player may rebind them).
    KeyBindings keys = KeyBindings::Defaults();

    // Sets the layout for 0..3; any other index is refused with a warning and changes nothing.
    // Returns whether it was applied.
    bool SetMobileLayout(int index);
    bool useMPH() const { return units == SpeedUnit::MilesPerHour; }
    void SetUseMPH(bool mph) {
        units = mph ? SpeedUnit::MilesPerHour : SpeedUnit::KilometersPerHour;
    }
    // A speed in km/h in the chosen units.
    float FromKmh(float kmh) const { return useMPH() ? kmh * 0.621371f : kmh; }
    const char* UnitLabel() const { return useMPH() ? "MPH" : "KM/H"; }
};

}  // namespace vehicle
