/*
 * Each late update turns the parent car's powertrain state and applied input into two flags, and
 * Apply writes the lamp materials from them only when a flag has changed.
 */
#include "platform/vehicle/car_lamps.h"

#include "platform/engine/game_object.h"
#include "platform/graphics/material.h"
#include "platform/vehicle/car.h"

namespace vehicle {

void CarLamps::LateUpdate() {
    const Car* car = GetComponentInParent<Car>();
    if (!car) return;
    // In reverse the pedals swap, so the applied brake is the one that slows the car either way.
    const bool reversing = car->powertrain().inReverse();
    const bool braking = car->appliedInput().brake > 0.05f;
    Apply(braking, reversing);
}

void CarLamps::Apply(bool braking, bool reversing) {
    // applied_ makes the first call go through even when both flags are false and so equal the
    // stored defaults; without it a car at rest would keep the materials' original values.
    if (applied_ && braking == braking_ && reversing == reversing_) return;
    applied_ = true;
    braking_ = braking;
    reversing_ = reversing;
    if (head) head->SetFloat("_Emission", 0.85f);
    if (tail) {
        tail->SetFloat("_Emission", braking ? 1.0f : 0.25f);
        tail->SetColor(braking ? engine::Color{1.0f, 0.35f, 0.3f, 1}
                               : engine::Color{0.75f, 0.4f, 0.4f, 1});
    }
    if (reverse) {
        reverse->SetFloat("_Emission", reversing ? 1.0f : 0.0f);
        reverse->SetColor(reversing ? engine::Color::White() : engine::Color{0.6f, 0.6f, 0.62f, 1});
    }
}

}  // namespace vehicle
