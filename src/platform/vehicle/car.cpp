/*
 * Sets a car up from its model description and keeps its body, wheels, engine switch and tuning
 * values in step. Construction fills the four wheels and then passes the model's numbers through
 * the same setters that customization uses, so both obey the same bounds. Awake then finds the
 * physics body and world, and the top speed hook stays attached to that world only while the car
 * is live. The wheel array is the shared state: the setters write it axle by axle, and each
 * LateUpdate turns it into the poses of the visible wheels.
 */
#include "platform/vehicle/car.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/car_effects.h"
#include "platform/vehicle/driver_input.h"
#include "platform/vehicle/vehicle_manager.h"

namespace vehicle {

namespace {

// Non-finite values are refused; the caller keeps what it had.
bool Finite(float v, const char* what) {
    // This has to come before any clamp: std::clamp hands a NaN straight back, because every
    // comparison with it is false.
    if (std::isfinite(v)) return true;
    engine::LogWarning(std::string("Ignoring a non-finite ") + what);
    return false;
}

float NonNegative(float v, const char* what) {
    if (v >= 0) return v;
    engine::LogWarning(std::string("A negative ") + what + " makes no sense; using 0");
    return 0;
}

}  // namespace

// The wheels come first because the setters behind ApplyModelValues read them: SetDrivetrain needs
// each wheel's front flag, and SetMaximumSpeed needs a rear wheel's radius.
Car::Car(const CarModel& model, int modelIndex) : model_(model), modelIndex_(modelIndex) {
    SetUpWheels();
    ApplyModelValues(model_);
}

Car::~Car() {
    topSpeedHook_.Detach();
}

void Car::SetUpWheels() {
    const CarModel& m = model_;
    // A solid disc's inertia, half the mass times the radius squared, but at least 0.5. A 20 kg
    // wheel of radius 0.3 gives 0.9; a 10 kg one would give 0.45 and is raised to 0.5.
    const float inertia = std::max(0.5f, 0.5f * m.wheelMass * m.wheelRadius * m.wheelRadius);
    for (int i = 0; i < kWheelCount; ++i) {
        Wheel& w = wheels_[static_cast<size_t>(i)];
        const bool front = i == kFrontLeft || i == kFrontRight;
        const bool left = i == kFrontLeft || i == kRearLeft;
        w.front = front;
        // Left is negative x and front is positive z. The track value is used as the offset from
        // the centre line, so the wheels of an axle stand twice that far apart.
        w.mount = {left ? -m.track : m.track, m.mountHeight,
                   front ? m.wheelBaseFront : -m.wheelBaseRear};
        w.radius = m.wheelRadius;
        w.width = m.wheelWidth;
        w.inertia = inertia;
        w.steered = front;
        w.handbraked = !front;
        w.tyre = front ? m.frontTyre : m.rearTyre;
        // Start half-way down the travel: a spawned car settles instead of dropping.
        w.compression = m.suspensionDistance * 0.5f;
    }
}

void Car::ApplyModelValues(const CarModel& reference) {
    SetMaximumTorque(reference.maximumTorque);
    SetFrontSprings(reference.frontSpring);
    SetRearSprings(reference.rearSpring);
    SetFrontDampers(reference.frontDamper);
    SetRearDampers(reference.rearDamper);
    SetFrontSuspensionDistances(reference.suspensionDistance);
    SetRearSuspensionDistances(reference.suspensionDistance);
    SetDrivetrain(reference.drivetrain);
    SetBrakeTorque(reference.brakeTorque);
    SetCounterSteer(reference.counterSteer);
    SetHighSpeedSteerAngle(reference.highSpeedSteerAngle);
    powertrain_.gearbox = reference.gearbox;
    // Copying the engine description below would overwrite the torque that SetMaximumTorque has
    // already bounded, so it is saved here and put back afterwards.
    const float torque = powertrain_.engine.maximumTorque;
    powertrain_.engine = model_.engine;
    powertrain_.engine.maximumTorque = torque;
    // Comes last because it configures the powertrain, which must already hold the new gearbox and
    // engine.
    SetMaximumSpeed(reference.maximumSpeed);
}

void Car::Awake() {
    body_ = GetComponent<engine::Rigidbody>();
    if (!body_) {
        engine::LogWarning("Car '" + gameObject().name + "' had no Rigidbody; adding one");
        body_ = &gameObject().AddComponent<engine::Rigidbody>();
    }
    body_->SetMass(model_.mass);
    body_->SetCenterOfMass(engine::Vec3::Zero());
    body_->SetAngularDrag(0.05f);
    world_ = &engine::InstallPhysics(engine());
    // Remembers the pose of the body's visual so that Repair can put it back there.
    if (engine::Transform* chassis = transform().Find("Chassis")) {
        bodyRestPosition_ = chassis->localPosition();
        bodyRestRotation_ = chassis->localRotation();
    }
}

void Car::OnBecameLive() {
    // The world is null until Awake has installed the physics.
    if (world_) topSpeedHook_.Attach(*world_);
}

void Car::OnBecameDormant() {
    // The hook's callback captures this car, so it is detached here and again in the destructor.
    topSpeedHook_.Detach();
}

bool Car::drivenByPlayer() const {
    const VehicleManager* manager = engine().Module<VehicleManager>();
    return manager && manager->registeredPlayer() == this;
}

void Car::ReadPlayerDevices() {
    playerInput_ = ReadPlayerInput(engine());
}

void Car::LateUpdate() {
    UpdateVisuals();
}

void Car::UpdateVisuals() {
    for (const Wheel& w : wheels_) {
        engine::GameObject* visual = w.visual.get();
        if (!visual) continue;
        engine::Vec3 p = w.mount;
        // The wheel hangs below its mount by the travel not yet used: with 0.2 of travel and 0.05
        // compressed it sits 0.15 lower, and fully compressed it sits at the mount.
        p.y -= w.suspensionDistance - w.compression;
        visual->transform().SetLocalPosition(p);
        visual->transform().SetLocalRotation(engine::Quat::Euler(w.spinAngle, w.steerAngle, 0));
    }
    if (CarEffects* effects = GetComponent<CarEffects>()) effects->Refresh(*this);
}

// --- Engine ---

void Car::StartEngine() {
    fuelInput_ = 1;
    powertrain_.SetRunning(true);
}

void Car::StopEngine() {
    fuelInput_ = 0;
    powertrain_.SetRunning(false);
}

void Car::KillEngine() {
    fuelInput_ = 0;
    powertrain_.Kill();
}

bool Car::engineRunning() const {
    return powertrain_.running();
}

// Only a blown-apart car needs its parts and physics restored, but the body's pose and the effects
// are reset every time. The engine is left as it is, so a dead one still needs StartEngine.
void Car::Repair() {
    if (wrecked_) {
        wrecked_ = false;
        if (wreckage_) engine().Destroy(wreckage_.get());
        for (engine::Collider* c : gameObject().GetComponents<engine::Collider>())
            c->SetEnabled(true);
        for (Wheel& w : wheels_)
            if (w.visual) w.visual->SetActive(true);
        if (body_) body_->SetIsKinematic(false);
    }
    if (engine::Transform* chassis = transform().Find("Chassis")) {
        chassis->gameObject().SetActive(true);
        chassis->SetLocalPosition(bodyRestPosition_);
        chassis->SetLocalRotation(bodyRestRotation_);
    }
    if (CarEffects* effects = GetComponent<CarEffects>()) effects->Reset();
}

// --- Motion ---

float Car::speed() const {
    if (!body_) return 0;
    // Counts sideways and vertical motion too; 10 m/s reads as 36 km/h.
    return body_->velocity().Length() * 3.6f;
}

float Car::forwardSpeed() const {
    if (!body_) return 0;
    // Negative while the car rolls backwards.
    return engine::Vec3::Dot(body_->velocity(), transform().forward());
}

float Car::RearSidewaysSlip() const {
    // The signs are kept, so opposite slips cancel: 0.4 and -0.4 average to 0.
    return (wheels_[kRearLeft].hit.sidewaysSlip + wheels_[kRearRight].hit.sidewaysSlip) * 0.5f;
}

bool Car::AnyWheelGrounded() const {
    return std::any_of(wheels_.begin(), wheels_.end(), [](const Wheel& w) { return w.grounded(); });
}

// --- Customization ---

void Car::SetMaximumSpeed(float kmh) {
    if (!Finite(kmh, "top speed")) return;
    // With a model speed of 180, asking for 120 limits the car to 120 but configures the gears for
    // 180; asking for 250 uses 250 for both.
    maximumSpeed_ = std::clamp(kmh, kMinimumTopSpeed, kMaximumTopSpeed);
    // Gearing follows the model, and grows taller for a top speed past the model's; a lower top
    // speed is a limiter and keeps the gears.
    powertrain_.Configure(std::max(maximumSpeed_, model_.maximumSpeed), wheels_[kRearLeft].radius);
}

void Car::SetMaximumTorque(float newtonMetres) {
    if (!Finite(newtonMetres, "engine torque")) return;
    powertrain_.engine.maximumTorque = std::clamp(newtonMetres, kMinimumTorque, kMaximumTorque);
}

void Car::SetFrontDampers(float damper) {
    if (!Finite(damper, "damper")) return;
    damper = NonNegative(damper, "damper");
    wheels_[kFrontLeft].damper = wheels_[kFrontRight].damper = damper;
}

void Car::SetRearDampers(float damper) {
    if (!Finite(damper, "damper")) return;
    damper = NonNegative(damper, "damper");
    wheels_[kRearLeft].damper = wheels_[kRearRight].damper = damper;
}

void Car::SetFrontSprings(float spring) {
    if (!Finite(spring, "spring")) return;
    spring = NonNegative(spring, "spring");
    wheels_[kFrontLeft].spring = wheels_[kFrontRight].spring = spring;
}

void Car::SetRearSprings(float spring) {
    if (!Finite(spring, "spring")) return;
    spring = NonNegative(spring, "spring");
    wheels_[kRearLeft].spring = wheels_[kRearRight].spring = spring;
}

void Car::SetFrontSuspensionDistances(float metres) {
    if (!Finite(metres, "suspension distance")) return;
    metres = std::clamp(metres, 0.02f, 1.0f);
    for (int i : {kFrontLeft, kFrontRight}) {
        Wheel& w = wheels_[static_cast<size_t>(i)];
        w.suspensionDistance = metres;
        // Compression may not exceed the travel, or the wheel would be drawn above its mount.
        // Shortening the travel to 0.1 cuts a compression of 0.15 to 0.1.
        w.compression = std::min(w.compression, metres);
    }
}

void Car::SetRearSuspensionDistances(float metres) {
    if (!Finite(metres, "suspension distance")) return;
    metres = std::clamp(metres, 0.02f, 1.0f);
    for (int i : {kRearLeft, kRearRight}) {
        Wheel& w = wheels_[static_cast<size_t>(i)];
        w.suspensionDistance = metres;
        w.compression = std::min(w.compression, metres);
    }
}

void Car::SetDrivetrain(Drivetrain d) {
    drivetrain_ = d;
    // Without all-wheel drive, a wheel is driven when "front-wheel drive" and "front wheel" are
    // both true or both false; under rear-wheel drive a rear wheel matches as false and false.
    for (Wheel& w : wheels_)
        w.driven = d == Drivetrain::AllWheelDrive || (d == Drivetrain::FrontWheelDrive) == w.front;
}

void Car::SetBrakeTorque(float newtonMetres) {
    if (!Finite(newtonMetres, "brake torque")) return;
    brakeTorque_ = std::clamp(newtonMetres, 0.0f, 100000.0f);
}

void Car::SetCounterSteer(float share) {
    if (!Finite(share, "counter-steer share")) return;
    counterSteer_ = std::clamp(share, 0.0f, 1.0f);
}

void Car::SetHighSpeedSteerAngle(float degrees) {
    if (!Finite(degrees, "steering angle")) return;
    // Never more than the model's full steering angle: with 35, a request for 50 gives 35. The
    // clamp needs that angle to be at least 1.
    highSpeedSteerAngle_ = std::clamp(degrees, 1.0f, model_.steerAngle);
}

}  // namespace vehicle
