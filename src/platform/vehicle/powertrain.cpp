#include "platform/vehicle/powertrain.h"

#include <algorithm>
#include <cmath>

namespace vehicle {

namespace {
constexpr float kRadPerSecToRpm = 60.0f / (2.0f * 3.14159265f);
// Share of the maximum rpm the road speed must give before spun-up wheels shift up.
constexpr float kSpinUpshiftFrom = 0.8f;
// Driven wheels this much faster than the road spin (a pulling car's few per cent do not).
constexpr float kSpinning = 1.2f;
const char* const kGearLabels[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};
}  // namespace

void Powertrain::Configure(float topSpeedKmh, float wheelRadius) {
    const float topSpeed = std::max(topSpeedKmh, 1.0f) / 3.6f;
    const float topRatio = gearbox.ratios.empty() ? 1.0f : gearbox.ratios.back();
    const float engineTop = engine.maximumRpm / kRadPerSecToRpm;
    // A little headroom so the car reaches the limit before the rev limiter.
    wheelRadius_ = std::max(wheelRadius, 0.05f);
    // Puts maximum rpm in top gear 4% above the top speed. With the default engine and gears, 180
    // km/h (50 m/s) and a 0.33 m radius give about 5.41, so 50 m/s in top gear is about 6731 of
    // 7000 rpm.
    finalDrive_ = engineTop * wheelRadius_ / (topSpeed * 1.04f * topRatio);
    if (gear_ > static_cast<int>(gearbox.ratios.size())) gear_ = 1;
}

float Powertrain::RatioOf(int gear) const {
    if (gear < 0) return gearbox.reverseRatio;
    if (gear == 0 || gearbox.ratios.empty()) return 0.0f;
    return gearbox.ratios[static_cast<size_t>(std::min<int>(gear, gearbox.ratios.size()) - 1)];
}

float Powertrain::DrivelineInertia() const {
    if (!running_ || shiftTimer_ > 0) return 0.0f;
    const float ratio = RatioOf(gear_) * finalDrive_;
    // Inertia felt through gearing grows with the square of the ratio: 0.06 through 3.4 * 4 = 13.6
    // becomes about 11.1 kg m^2.
    return engine.inertia * ratio * ratio;
}

float Powertrain::TorqueCurve(float rpm) const {
    const float idle = engine.idleRpm, peak = engine.peakRpm, top = engine.maximumRpm;
    if (rpm <= peak) {
        const float t = std::clamp((rpm - idle) / std::max(peak - idle, 1.0f), 0.0f, 1.0f);
        // Climbs from 0.62 at idle to 1 at the peak, flattening on the way: t = 0.5 gives 0.905.
        return 0.62f + 0.38f * (2.0f * t - t * t);
    }
    const float t = std::clamp((rpm - peak) / std::max(top - peak, 1.0f), 0.0f, 1.0f);
    return 1.0f - 0.3f * t * t;
}

void Powertrain::SelectReverse(bool reverse) {
    // Acts only on a change of direction, so repeated calls do not restart the shift timer.
    if (reverse && gear_ >= 0) {
        gear_ = -1;
        shiftTimer_ = gearbox.shiftTime;
    } else if (!reverse && gear_ < 0) {
        gear_ = 1;
        shiftTimer_ = gearbox.shiftTime;
    }
}

void Powertrain::SetRunning(bool running) {
    running_ = running;
    if (running && rpm_ < engine.idleRpm) rpm_ = engine.idleRpm;
}

void Powertrain::Kill() {
    running_ = false;
    rpm_ = 0;
}

const char* Powertrain::GearLabel() const {
    if (gear_ < 0) return "R";
    if (gear_ == 0) return "N";
    return kGearLabels[std::min(gear_, 9) - 1];
}

float Powertrain::Step(float dt, float throttle, float roadSpeed, float drivenWheelSpeed) {
    throttle = std::clamp(throttle, 0.0f, 1.0f);
    const int gears = static_cast<int>(gearbox.ratios.size());
    if (gear_ > gears) gear_ = gears;
    if (gear_ == 0 && gears > 0) gear_ = 1;
    if (shiftTimer_ > 0) shiftTimer_ = std::max(0.0f, shiftTimer_ - dt);

    // Shifts follow road speed, so a spinning rear wheel in a slide keeps its gear. Nor does a
    // slide whose speed falls shift down while the driven wheels spin faster than the road: the
    // lower gear would put the engine on the limiter, where it gives no drive and the slide
    // dies.
    if (gear_ > 0 && shiftTimer_ <= 0) {
        const float road = std::fabs(roadSpeed) / wheelRadius_ * kRadPerSecToRpm;
        const float turning = std::max(road, std::fabs(drivenWheelSpeed) * kRadPerSecToRpm);
        const float top = engine.maximumRpm;
        const float speedRpm = road * RatioOf(gear_) * finalDrive_;
        // A slide near the top of a gear with the wheels spun up to the limiter shifts up, or
        // it could never leave that gear; lower in a gear (a donut on the spot) it stays.
        const bool spunUp = speedRpm > kSpinUpshiftFrom * top && turning > road * kSpinning &&
                            turning * RatioOf(gear_) * finalDrive_ > gearbox.upshiftAt * top;
        if ((speedRpm > gearbox.upshiftAt * top || spunUp) && gear_ < gears) {
            ++gear_;
            shiftTimer_ = gearbox.shiftTime;
        } else if (gear_ > 1 && speedRpm < gearbox.downshiftAt * top &&
                   turning * RatioOf(gear_ - 1) * finalDrive_ < gearbox.upshiftAt * top * 0.92f) {
            --gear_;
            shiftTimer_ = gearbox.shiftTime;
        }
    }

    const float ratio = RatioOf(gear_) * finalDrive_;
    const float direction = gear_ < 0 ? -1.0f : 1.0f;
    const float wheelRpm = std::fabs(drivenWheelSpeed) * ratio * kRadPerSecToRpm;

    if (!running_) {
        rpm_ = std::max(0.0f, rpm_ - 4000.0f * dt);
        return 0.0f;
    }

    // Below the clutch's bite the engine revs on the throttle alone; above it the revs are the
    // wheels' revs, so the limiter answers a spinning wheel at once.
    const float launchRpm = engine.idleRpm + throttle * (engine.peakRpm - engine.idleRpm) * 0.8f;
    if (wheelRpm >= launchRpm && shiftTimer_ <= 0) {
        rpm_ = std::min(wheelRpm, engine.maximumRpm * 1.05f);
    } else {
        const float target = std::clamp(launchRpm, engine.idleRpm, engine.maximumRpm);
        const float rate = target > rpm_ ? 9000.0f : 5000.0f;
        rpm_ += std::clamp(target - rpm_, -rate * dt, rate * dt);
    }

    if (shiftTimer_ > 0) return 0.0f;
    float torque = 0.0f;
    if (wheelRpm < engine.maximumRpm && rpm_ < engine.maximumRpm)
        torque = engine.maximumTorque * TorqueCurve(rpm_) * throttle * ratio * gearbox.efficiency;
    // Off throttle the engine holds the wheels back in proportion to the revs.
    if (throttle < 0.05f && wheelRpm > engine.idleRpm) {
        const float drag = engine.maximumTorque * engine.engineBraking * ratio *
                           std::min(1.0f, wheelRpm / engine.maximumRpm);
        const float sign = drivenWheelSpeed >= 0 ? 1.0f : -1.0f;
        return -sign * drag;
    }
    return torque * direction;
}

}  // namespace vehicle
