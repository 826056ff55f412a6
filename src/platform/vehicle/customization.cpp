/*
 * Moves a car's four tunable values between the car and the preferences store, and passes the
 * garage's changes on to the car. Save and Load build their keys from the car object's name, so
 * they meet the same entries only while that name stays the same. The setters store nothing
 * themselves; a change reaches the store through Save, which Reset calls on its own.
 */
#include "platform/vehicle/customization.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/vehicle/car.h"
#include "platform/vehicle/vehicle_manager.h"

namespace vehicle::customization {

namespace {

// A stored value that is not a number would poison the car; the current value stays instead.
float ReadFloat(Car& car, std::string_view suffix, float current) {
    const std::string key = Key(car, suffix);
    const float v = car.engine().prefs().GetFloat(key, current);
    // Infinities are refused here as well as NaN.
    if (std::isfinite(v)) return v;
    engine::LogWarning("Saved value under '" + key + "' is not a number; keeping " +
                       std::to_string(current));
    return current;
}

}  // namespace

std::string Key(const Car& car, std::string_view suffix) {
    // An object named "Taxi" gives "Taxi_MaximumSpeed"; two cars with the same name share their
    // saved values.
    std::string key = car.gameObject().name;
    key += suffix;
    return key;
}

void SetMaximumSpeed(Car& car, float kmh) {
    car.SetMaximumSpeed(kmh);
}
void SetMaximumTorque(Car& car, float newtonMetres) {
    car.SetMaximumTorque(newtonMetres);
}
void SetFrontSuspensionsDampers(Car& car, float damper) {
    car.SetFrontDampers(damper);
}
void SetRearSuspensionsDampers(Car& car, float damper) {
    car.SetRearDampers(damper);
}

void Save(Car& car) {
    engine::Preferences& prefs = car.engine().prefs();
    prefs.SetFloat(Key(car, kMaximumSpeedKey), car.maximumSpeed());
    prefs.SetFloat(Key(car, kMaximumTorqueKey), car.maximumTorque());
    prefs.SetFloat(Key(car, kFrontDamperKey), car.frontDamper());
    prefs.SetFloat(Key(car, kRearDamperKey), car.rearDamper());
}

void Load(Car& car) {
    car.SetMaximumSpeed(ReadFloat(car, kMaximumSpeedKey, car.maximumSpeed()));
    car.SetMaximumTorque(ReadFloat(car, kMaximumTorqueKey, car.maximumTorque()));
    car.SetFrontDampers(ReadFloat(car, kFrontDamperKey, car.frontDamper()));
    car.SetRearDampers(ReadFloat(car, kRearDamperKey, car.rearDamper()));
}

void Reset(Car& car, int referenceModel) {
    const CarModel* reference = &car.model();
    if (referenceModel >= 0) {
        reference = VehicleManager::Get(car.engine()).FindModel(referenceModel);
        // An unknown index falls back to the car's own model, so the reset still takes place.
        if (!reference) {
            engine::LogWarning("Resetting '" + car.gameObject().name + "' to its own model");
            reference = &car.model();
        }
    }
    // Saving straight after keeps a later Load from bringing the old values back.
    car.ApplyModelValues(*reference);
    Save(car);
}

void SetCustomizationMode(Car& car, bool on) {
    car.SetCustomizationMode(on);
}

}  // namespace vehicle::customization
