#pragma once

#include <string_view>

#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/physics/collider.h"
#include "platform/vehicle/tyre.h"

namespace vehicle {

enum WheelIndex { kFrontLeft = 0, kFrontRight = 1, kRearLeft = 2, kRearRight = 3, kWheelCount = 4 };

// A wheel's ground contact in the last physics step.
struct WheelHit {
    bool grounded = false;
    engine::Vec3 point;
    engine::Vec3 normal{0, 1, 0};
    // Tread speed minus ground speed over the ground speed, -1..1 (positive: spinning, -1:
    // locked while the car moves).
    float forwardSlip = 0;
    // Sideways slip speed of the contact patch over the wheel's ground speed, -1..1, positive
    // when the patch slides to the wheel's right. About 0 on a straight run; a clear slide reads
    // well above 0.25 in magnitude. Below walking pace it reads 0.
    float sidewaysSlip = 0;
    float force = 0;  // suspension load in newtons
    // What the wheel stands on (empty when airborne or once that collider is destroyed).
    engine::Ref<engine::Collider> collider;
    engine::Ref<engine::GameObject> gameObject;

    // Whether the surface under the wheel carries this tag.
    bool SurfaceHasTag(std::string_view tag) const {
        return grounded && gameObject && gameObject->tag == tag;
    }
};

// One ray-cast wheel: its set-up (car-local, metres, newtons) and its state.
struct Wheel {
    // Set-up.
    engine::Vec3 mount;  // top of the suspension in the car's frame
    float radius = 0.33f;
    float width = 0.24f;
    float inertia = 1.0f;              // kg m^2
    float suspensionDistance = 0.22f;  // travel
    float spring = 35000;              // N/m
    float damper = 3000;               // N s/m
    bool steered = false;
    bool driven = false;
    bool handbraked = false;
    bool front = false;
    TyreSetup tyre;

    // State.
    float compression = 0;        // metres of travel used, 0..suspensionDistance
    float angularVelocity = 0;    // rad/s, positive rolls forward
    float spinAngle = 0;          // degrees, for the visual wheel
    float steerAngle = 0;         // degrees, positive turns right
    float lateralForce = 0;       // N, last step
    float longitudinalForce = 0;  // N, last step
    WheelHit hit;
    engine::Ref<engine::GameObject> visual;  // the drawn wheel, placed by the car each frame

    bool grounded() const { return hit.grounded; }
};

}  // namespace vehicle
