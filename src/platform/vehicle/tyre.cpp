#include "platform/vehicle/tyre.h"

#include <algorithm>
#include <cmath>

namespace vehicle {

float FrictionCurve::Evaluate(float s) const {
    s = std::max(s, 0.0f);
    const float peak = std::max(peakSlip, 1e-4f);
    const float u = s / peak;
    if (u <= 1.0f) return peakGrip * (2.0f * u - u * u);
    return slideGrip + (peakGrip - slideGrip) * std::exp(-falloff * (u - 1.0f));
}

TyreForce ComputeTyreForce(const TyreSetup& tyre, const TyreInput& in) {
    TyreForce out;
    const float reference = std::max(std::fabs(in.forwardSpeed), kLowSpeedReference);
    const float slipSpeed = in.surfaceSpeed - in.forwardSpeed;
    const float slipRatio = slipSpeed / reference;
    const float slipAngle = in.sidewaysSpeed / reference;
    out.slipRatio = std::clamp(slipRatio, -1.0f, 1.0f);
    out.slipAngle = slipAngle;

    const float peakRatio = std::max(tyre.peakSlipRatio, 1e-4f);
    const float peakAngle = std::max(tyre.peakSlipAngle, 1e-4f);
    const float sx = slipRatio / peakRatio;
    const float sy = slipAngle / peakAngle;
    const float rho = std::sqrt(sx * sx + sy * sy);
    const float load = std::max(in.normalLoad, 0.0f) * std::max(in.gripScale, 0.0f);

    // Grip per unit of normalised slip; near zero slip the curve is linear with slope 2 * peak.
    float gripPerSlip;
    if (rho < 1e-4f) {
        gripPerSlip = 2.0f * tyre.curve.peakGrip / std::max(tyre.curve.peakSlip, 1e-4f);
    } else {
        gripPerSlip = tyre.curve.Evaluate(rho) / rho;
    }
    out.longitudinal = load * gripPerSlip * sx;
    out.lateral = -load * gripPerSlip * sy * std::max(in.lateralGripScale, 0.0f);
    // The secant slope of Fx against the tread speed: what the wheel integrator needs to treat
    // the ground's pull on the wheel implicitly.
    out.derivative = load * gripPerSlip / (peakRatio * reference);
    return out;
}

}  // namespace vehicle
