#pragma once

namespace vehicle {

// The grip a tyre gives as its slip grows: it rises to a peak at `peakSlip`, then falls off
// towards a lower sliding level. Grip is a friction coefficient (force over normal load).
struct FrictionCurve {
    float peakSlip = 1.0f;   // normalised slip at which grip peaks (1 = the tyre's own peak)
    float peakGrip = 1.0f;   // friction coefficient at the peak
    float slideGrip = 0.7f;  // friction coefficient once the tyre slides freely
    float falloff = 1.5f;    // how fast grip drops from peak to sliding past the peak

    // Grip at normalised slip s >= 0.
    float Evaluate(float s) const;
};

// A tyre: how far it slips before it peaks, in both directions, and the curve.
struct TyreSetup {
    float peakSlipRatio = 0.12f;  // longitudinal slip ratio of peak grip
    float peakSlipAngle = 0.16f;  // tangent of the lateral slip angle of peak grip
    FrictionCurve curve;
};

// What one contact patch sees in one step, in the wheel's ground frame.
struct TyreInput {
    float normalLoad = 0;     // N, >= 0
    float forwardSpeed = 0;   // m/s along the wheel's rolling direction
    float sidewaysSpeed = 0;  // m/s along the wheel's right axis
    float surfaceSpeed = 0;   // m/s of the tread: wheel angular velocity times radius
    float gripScale = 1;      // surface and handbrake factors
    float lateralGripScale = 1;
};

struct TyreForce {
    float longitudinal = 0;  // N, along the rolling direction
    float lateral = 0;       // N, along the right axis
    float slipRatio = 0;     // signed longitudinal slip, clamped to -1..1
    float slipAngle = 0;     // signed tangent of the slip angle
    float derivative = 0;    // dFx / d(surfaceSpeed) around this point, N per m/s, >= 0
};

// Below this speed slips are measured against it instead, so a car at rest neither divides by
// zero nor jitters.
inline constexpr float kLowSpeedReference = 3.0f;

// Combined-slip tyre forces: both slips are normalised by their peaks and share one friction
// budget, so a spinning or locked wheel loses sideways grip and a sliding wheel loses traction.
TyreForce ComputeTyreForce(const TyreSetup& tyre, const TyreInput& in);

}  // namespace vehicle
