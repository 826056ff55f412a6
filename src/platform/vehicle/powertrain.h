#pragma once

#include <vector>

namespace vehicle {

// Which wheels the engine drives.
enum class Drivetrain { FrontWheelDrive = 0, RearWheelDrive = 1, AllWheelDrive = 2 };

struct EngineSetup {
    float maximumTorque = 300;  // N m at the peak of the curve
    float idleRpm = 900;
    float peakRpm = 4500;
    float maximumRpm = 7000;
    float engineBraking = 0.12f;  // share of peak torque that holds the car back off throttle
    float inertia = 0.06f;        // kg m^2 of the crank and flywheel
};

struct GearboxSetup {
    std::vector<float> ratios{3.4f, 2.25f, 1.65f, 1.3f, 1.05f, 0.86f};
    float reverseRatio = 3.2f;
    float upshiftAt = 0.86f;    // share of maximum rpm (from road speed) that shifts up
    float downshiftAt = 0.42f;  // share of maximum rpm that shifts down
    float shiftTime = 0.22f;    // seconds without drive while a gear changes
    float efficiency = 0.85f;
};

// Engine, automatic gearbox and final drive of one car. The final drive follows the top speed,
// so the top gear just runs out of revs at the top speed whatever the customization sets.
class Powertrain {
public:
    EngineSetup engine;
    GearboxSetup gearbox;

    // Recomputes the final drive for a top speed (km/h) and the driven wheels' radius (m).
    void Configure(float topSpeedKmh, float wheelRadius);

    // One physics step. `throttle` 0..1; `roadSpeed` the car's forward speed in m/s;
    // `drivenWheelSpeed` the mean angular speed of the driven wheels in rad/s (signed, forward
    // positive). Returns the drive torque for all driven wheels together (signed: positive
    // pushes forward), including engine braking.
    float Step(float dt, float throttle, float roadSpeed, float drivenWheelSpeed);

    // Reverse is chosen by the car controller (brake held at a stop); everything else shifts on
    // its own.
    void SelectReverse(bool reverse);
    bool inReverse() const { return gear_ < 0; }

    void SetRunning(bool running);
    bool running() const { return running_; }
    // Drops the revs at once (engine killed).
    void Kill();

    // -1 reverse, 0 neutral, 1.. forward gears.
    int gear() const { return gear_; }
    float rpm() const { return rpm_; }
    float finalDrive() const { return finalDrive_; }
    // The engine's inertia as the driven wheels feel it through the current gear (kg m^2, all
    // driven wheels together); nothing while a gear changes.
    float DrivelineInertia() const;
    // Normalised torque curve: 1 at the peak rpm.
    float TorqueCurve(float rpm) const;
    // "R", "N" or the gear number.
    const char* GearLabel() const;

private:
    float RatioOf(int gear) const;
    int gear_ = 1;
    float rpm_ = 0;
    float shiftTimer_ = 0;
    float finalDrive_ = 4.0f;
    float wheelRadius_ = 0.33f;
    bool running_ = false;
};

}  // namespace vehicle
