#pragma once

#include <string>
#include <string_view>

namespace vehicle {

class Car;

// The garage's operations on a car's performance values. The saved values live in the
// preferences store under the car object's name followed by one of these suffixes, as floats.
namespace customization {

inline constexpr std::string_view kMaximumSpeedKey = "_MaximumSpeed";
inline constexpr std::string_view kMaximumTorqueKey = "_MaximumTorque";
inline constexpr std::string_view kFrontDamperKey = "_FrontSuspensionsDamper";
inline constexpr std::string_view kRearDamperKey = "_RearSuspensionsDamper";

// The car object's name followed by the suffix.
std::string Key(const Car& car, std::string_view suffix);

// Top speed in km/h, kept to 10..400.
void SetMaximumSpeed(Car& car, float kmh);
// Peak engine torque in N m, kept to 50..50000.
void SetMaximumTorque(Car& car, float newtonMetres);
// Both front (or both rear) dampers, taken as given.
void SetFrontSuspensionsDampers(Car& car, float damper);
void SetRearSuspensionsDampers(Car& car, float damper);

// Writes all four values: top speed, torque, front-left and rear-left damper.
void Save(Car& car);
// Reads each of the four with the car's current value as the default and applies it.
void Load(Car& car);
// Copies the performance and handling values of a reference model onto the car and saves
// them. `referenceModel` -1 uses the car's own model (its built-in values).
void Reset(Car& car, int referenceModel = -1);
// Switches the car's customization mode (while on, the car holds still and ignores input).
void SetCustomizationMode(Car& car, bool on);

}  // namespace customization
}  // namespace vehicle
