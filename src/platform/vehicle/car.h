#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/physics/body_control.h"
#include "platform/physics/physics_types.h"
#include "platform/vehicle/car_models.h"
#include "platform/vehicle/powertrain.h"
#include "platform/vehicle/wheel.h"

namespace engine {
class PhysicsWorld;
class Rigidbody;
}  // namespace engine

namespace vehicle {

// What a driver asks of the car: throttle, brake and handbrake 0..1, steering -1 (left) to 1.
struct DriverInput {
    float throttle = 0;
    float brake = 0;
    float steer = 0;
    float handbrake = 0;
};

// Bounds of the customization setters.
inline constexpr float kMinimumTopSpeed = 10, kMaximumTopSpeed = 400;
inline constexpr float kMinimumTorque = 50, kMaximumTorque = 50000;

// A drivable car: a Rigidbody chassis on four ray-cast wheels with its own tyre model, engine,
// automatic gearbox, brakes, handbrake and steering, plus a light drift assist. Spawn cars with
// VehicleManager::Spawn (or instantiate CarTemplate); the car needs a Rigidbody on its object.
//
// Who drives it: the car registered as the player's car reads the keyboard, the gamepad and the
// on-screen buttons; any other car follows SetExternalInput (traffic, scripts, tests).
//
// Control lock: with canControl false every input is ignored: no throttle, no brake, no
// steering, no handbrake. The car rolls freely (engine braking and rolling resistance slow it),
// and once it is down to walking pace a parking brake holds it where it is. The same holds in
// customization mode.
class Car : public engine::Component {
public:
    // A car of a model description: `modelIndex` is its place in the engine's list of models
    // (VehicleManager::models()), -1 for a model from elsewhere.
    explicit Car(const CarModel& model, int modelIndex = -1);
    ~Car() override;

    void Awake() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    // A hit on something solid and built (a static or kinematic collider, not the ground):
    // the car keeps part of its speed along the surface and bounces a little off it.
    void OnCollisionEnter(const engine::Collision& collision) override;

    // --- The model ---
    const CarModel& model() const { return model_; }
    int modelIndex() const { return modelIndex_; }

    // --- Control ---
    // False: the player's input is ignored and the car is not driven (see above).
    bool canControl = true;
    bool customizationMode() const { return customizationMode_; }
    void SetCustomizationMode(bool on) { customizationMode_ = on; }

    void StartEngine();
    // Fuel input 0 and the engine off; it can be started again.
    void StopEngine();
    // The engine dies at once: revs drop to nothing (after a crash or an explosion).
    void KillEngine();
    bool engineRunning() const;
    float fuelInput() const { return fuelInput_; }

    // Puts the car's looks back: shows the body again, stops the explosion and tyre effects and
    // puts the body back in its place; a blown-apart car gets its wheels, collider and motion
    // back and its thrown parts are cleared away.
    void Repair();
    // Blows the car apart where it stands (the world's end): the engine dies, the body stops
    // and loses its collider, the body and wheels vanish and panels and wheels fly off as loose
    // parts (under "<name>Wreckage"), and the explosion plays. Once only, until a Repair.
    void BlowApart();
    bool blownApart() const { return wrecked_; }
    // How fast the thrown parts leave, out and up (m/s).
    // Low enough that the parts land on the road round the car, not beyond its rails.
    static constexpr float kWreckThrowSpeed = 4.0f;
    static constexpr float kWreckLiftSpeed = 5.5f;

    // Input for cars not driven by the player.
    void SetExternalInput(const DriverInput& input) { externalInput_ = input; }
    const DriverInput& externalInput() const { return externalInput_; }
    // What the driver asked for in this frame (devices or external input, before the lock).
    const DriverInput& requestedInput() const {
        return drivenByPlayer() ? playerInput_ : externalInput_;
    }
    // Reads the keyboard, the gamepad and the on-screen buttons. The controller calls it for the
    // player's car before each frame's physics steps, so the input drives this frame's physics.
    void ReadPlayerDevices();
    // What drove the car in the last physics step (after the lock, reverse logic and assists).
    const DriverInput& appliedInput() const { return applied_; }
    // Whether the car takes its input from the player's devices.
    bool drivenByPlayer() const;

    // --- Body and motion ---
    engine::Rigidbody& rigidbody() const { return *body_; }
    // Speed in km/h: velocity magnitude times 3.6.
    float speed() const;
    // Signed speed along the car's nose, m/s.
    float forwardSpeed() const;
    // Angle between where the car points and where it goes, degrees, positive when the car
    // moves to the right of its nose.
    float slideAngle() const { return slideAngle_; }
    float rpm() const { return powertrain_.rpm(); }
    int gear() const { return powertrain_.gear(); }
    const char* gearLabel() const { return powertrain_.GearLabel(); }
    const Powertrain& powertrain() const { return powertrain_; }

    // The last solid hit: how hard (the speed into the surface, m/s), where the surface faced
    // and when. `count` grows by one per hit, so the camera and the sounds can tell a new one.
    struct Impact {
        float speed = 0;
        engine::Vec3 normal;
        double time = -1;
        int count = 0;
    };
    const Impact& lastImpact() const { return impact_; }
    // Hits slower than this into the surface are scrapes: no bounce, no shake, no crunch.
    static constexpr float kImpactSpeed = 2.0f;
    // Physics steps in which a wheel climbed a kerb's edge (each costs a little speed).
    int kerbStrikes() const { return kerbStrikes_; }
    // Seconds the throttle pushes the car against something without it moving before the car
    // turns itself along that surface and off it.
    static constexpr float kPinnedSeconds = 1.0f;

    // --- Performance and handling values (customization) ---
    float maximumSpeed() const { return maximumSpeed_; }
    // Top speed in km/h, kept to 10..400; the car never goes faster.
    void SetMaximumSpeed(float kmh);
    float maximumTorque() const { return powertrain_.engine.maximumTorque; }
    // Peak engine torque in N m, kept to 50..50000.
    void SetMaximumTorque(float newtonMetres);
    // Dampers of the front-left and rear-left wheels; the setters set both wheels of the axle
    // and take the value as given.
    float frontDamper() const { return wheels_[kFrontLeft].damper; }
    float rearDamper() const { return wheels_[kRearLeft].damper; }
    void SetFrontDampers(float damper);
    void SetRearDampers(float damper);
    float frontSpring() const { return wheels_[kFrontLeft].spring; }
    float rearSpring() const { return wheels_[kRearLeft].spring; }
    void SetFrontSprings(float spring);
    void SetRearSprings(float spring);
    float frontSuspensionDistance() const { return wheels_[kFrontLeft].suspensionDistance; }
    float rearSuspensionDistance() const { return wheels_[kRearLeft].suspensionDistance; }
    void SetFrontSuspensionDistances(float metres);
    void SetRearSuspensionDistances(float metres);
    Drivetrain drivetrain() const { return drivetrain_; }
    void SetDrivetrain(Drivetrain d);
    float brakeTorque() const { return brakeTorque_; }
    void SetBrakeTorque(float newtonMetres);
    float counterSteer() const { return counterSteer_; }
    void SetCounterSteer(float share);  // 0..1
    float highSpeedSteerAngle() const { return highSpeedSteerAngle_; }
    void SetHighSpeedSteerAngle(float degrees);
    // Driving aids, all off by default: anti-lock brakes, traction control, yaw stability.
    bool abs = false;
    bool tcs = false;
    bool esp = false;
    // Copies the performance and handling values of a model onto this car.
    void ApplyModelValues(const CarModel& reference);

    // --- Wheels ---
    Wheel& wheel(int index) { return wheels_[static_cast<size_t>(index & 3)]; }
    const Wheel& wheel(int index) const { return wheels_[static_cast<size_t>(index & 3)]; }
    const std::array<Wheel, kWheelCount>& wheels() const { return wheels_; }
    // Average sideways slip of the two rear wheels' ground contacts (signed, see WheelHit).
    float RearSidewaysSlip() const;
    bool AnyWheelGrounded() const;
    // Layers the wheels stand on. The rays use the car's own layer as their group.
    uint32_t wheelRaycastMask = engine::kDefaultRaycastLayers;

    // One physics step of the wheels, tyres and drivetrain (FixedUpdate runs it).
    void StepDynamics(float dt);
    // Scales the body's velocity down to the top speed when it is faster.
    void EnforceTopSpeed();

protected:
    void OnBecameLive() override;
    void OnBecameDormant() override;

private:
    void SetUpWheels();
    DriverInput EffectiveInput(float forwardSpeed);
    // `yawRate` in rad/s, positive turning the nose to the right.
    void UpdateSteering(float dt, const DriverInput& in, float forwardSpeed, float lateralSpeed,
                        float yawRate);
    void UpdateVisuals();
    // Turns the car off a surface it has been held against with the throttle on (car_unpin.cpp).
    void FreeIfPinned(float dt, const DriverInput& in);
    // Metres free of anything solid past the body's end from `from` along `direction`, up to a
    // few.
    float Room(engine::Vec3 from, engine::Vec3 direction) const;

    CarModel model_;
    int modelIndex_ = -1;
    std::array<Wheel, kWheelCount> wheels_;
    Powertrain powertrain_;
    engine::Rigidbody* body_ = nullptr;
    engine::PhysicsWorld* world_ = nullptr;
    // Holds the car to its top speed inside each physics step, after the solver.
    engine::AfterStepHook topSpeedHook_{[this] { EnforceTopSpeed(); }};

    float maximumSpeed_ = 180;
    Drivetrain drivetrain_ = Drivetrain::RearWheelDrive;
    float brakeTorque_ = 2600;
    float counterSteer_ = 0.5f;
    float highSpeedSteerAngle_ = 11;
    bool customizationMode_ = false;
    float fuelInput_ = 0;

    DriverInput externalInput_;
    DriverInput playerInput_;
    DriverInput applied_;
    float steerState_ = 0;     // smoothed steering input, -1..1
    float counterReach_ = 90;  // degrees the wheel may turn from the counter-steer assist's angle
    float slideAngle_ = 0;
    float handbrakeSeconds_ = 0;  // how long the handbrake has been held
    Impact impact_;
    int kerbStrikes_ = 0;
    bool wrecked_ = false;
    engine::Ref<engine::GameObject> wreckage_;
    float pinnedSeconds_ = 0;  // how long the throttle has pushed without the car getting on
    engine::Vec3 stallFrom_;   // where that began
    struct Nudge {
        float seconds = 0;  // left of the help
        engine::Vec3 velocity;
        float yawRate = 0;  // rad/s, positive turns the nose right
    } nudge_;
    engine::Vec3 bodyRestPosition_;
    engine::Quat bodyRestRotation_;
};

}  // namespace vehicle
