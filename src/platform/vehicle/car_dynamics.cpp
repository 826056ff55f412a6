// The car's physics step: wheel rays, suspension, tyres, drivetrain and the drift assist. It runs
// in FixedUpdate, just before the physics step, as impulses on the body, so the step integrates
// them together with gravity and the contacts. A hook inside the physics step then holds the
// body to the top speed after the solver has had its say.

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/physics/body_control.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/car.h"

namespace vehicle {

namespace {

constexpr float kGravity = 9.81f;
constexpr int kWheelSubsteps = 3;
constexpr float kRollingResistance = 0.015f;
constexpr float kParkingSpeed = 0.8f;    // m/s under which a locked car is held still
constexpr float kHandbrakeBite = 0.25f;  // seconds a pulled handbrake locks before giving way
// Degrees short of the front's direction of travel where a full counter-steer stops the wheels.
constexpr float kCounterSteerShort = 5.0f;
constexpr float kReachReturnRate = 15.0f;  // degrees per second
// Below this slide angle (degrees) a full counter-steer on the throttle catches less: the wheels
// stop a further kShallowShortPerDegree short of the front's travel for each degree shallower,
// and the assist's own angle is held to that too, fully up to here and not at all kShallowFade
// degrees deeper. Full is from kFullCounterSteer of the wheel and kDrivingThrottle up.
constexpr float kShallowSlide = 20.0f;
constexpr float kShallowShortPerDegree = 0.5f;
constexpr float kShallowFade = 10.0f;
constexpr float kFullCounterSteer = 0.9f;
constexpr float kDrivingThrottle = 0.5f;

// 0 at `from`, rising to 1 at `to`.
float Ramp(float v, float from, float to) {
    return std::clamp((v - from) / (to - from), 0.0f, 1.0f);
}

// Kerbs: the ground under a wheel rising more than kKerbRise in a step, and steeper than
// kKerbSlope, is an edge; each wheel climbing one as tall as kKerbTallest (or taller) costs
// kKerbSpeedLoss of the car's speed.
constexpr float kKerbRise = 0.02f;
constexpr float kKerbSlope = 0.3f;
constexpr float kKerbTallest = 0.15f;
constexpr float kKerbSpeedLoss = 0.015f;

float SignOf(float v) {
    return v < 0 ? -1.0f : 1.0f;
}

// The drive torque shares of each wheel for a drivetrain.
float DriveShare(Drivetrain d, const Wheel& w) {
    switch (d) {
        case Drivetrain::FrontWheelDrive:
            return w.front ? 0.5f : 0.0f;
        case Drivetrain::RearWheelDrive:
            return w.front ? 0.0f : 0.5f;
        case Drivetrain::AllWheelDrive:
            return w.front ? 0.2f : 0.3f;  // rear-biased, so it still slides
    }
    return 0.0f;
}

}  // namespace

void Car::FixedUpdate() {
    StepDynamics(engine().time().fixedDeltaTime);
}

void Car::EnforceTopSpeed() {
    if (!body_) return;
    const engine::Vec3 velocity = engine::ReadBodyMotion(*body_).linearVelocity;
    const float top = maximumSpeed_ / 3.6f;
    const float speed = velocity.Length();
    if (speed > top) engine::SetBodyLinearVelocity(*body_, velocity * (top / speed));
}

DriverInput Car::EffectiveInput(float forwardSpeed) {
    DriverInput in;
    const bool locked = !canControl || customizationMode_;
    if (!locked) in = requestedInput();
    in.throttle = std::clamp(in.throttle, 0.0f, 1.0f);
    in.brake = std::clamp(in.brake, 0.0f, 1.0f);
    in.steer = std::clamp(in.steer, -1.0f, 1.0f);
    in.handbrake = std::clamp(in.handbrake, 0.0f, 1.0f);
    if (locked) {
        if (body_ && engine::ReadBodyMotion(*body_).linearVelocity.Length() < kParkingSpeed)
            in.brake = 1.0f;
        return in;
    }

    // Brake held at a stop selects reverse; throttle at a stop selects drive. In reverse the
    // pedals swap, like every arcade racer.
    if (!powertrain_.inReverse() && in.brake > 0.1f && in.throttle < 0.1f && forwardSpeed < 1.0f)
        powertrain_.SelectReverse(true);
    else if (powertrain_.inReverse() && in.throttle > 0.1f && forwardSpeed > -1.0f)
        powertrain_.SelectReverse(false);
    if (powertrain_.inReverse()) std::swap(in.throttle, in.brake);
    return in;
}

void Car::UpdateSteering(float dt, const DriverInput& in, float forwardSpeed, float lateralSpeed,
                         float yawRate) {
    // Keyboards give all or nothing; the wheel follows at a finite rate and centres faster.
    const float target = in.steer;
    const float rate =
        (std::fabs(target) < std::fabs(steerState_) || target * steerState_ < 0) ? 7.0f : 4.5f;
    steerState_ += std::clamp(target - steerState_, -rate * dt, rate * dt);

    const float kmh = std::fabs(forwardSpeed) * 3.6f;
    const float fade = std::clamp(kmh / std::max(model_.steerFadeSpeed, 1.0f), 0.0f, 1.0f);
    const float lock = model_.steerAngle + (highSpeedSteerAngle_ - model_.steerAngle) * fade;

    slideAngle_ = 0;
    if (std::sqrt(forwardSpeed * forwardSpeed + lateralSpeed * lateralSpeed) > 3.0f)
        slideAngle_ = std::atan2(lateralSpeed, forwardSpeed) * engine::kRad2Deg;
    float input = steerState_;
    float assist = 0;
    float reach = lock;  // how far the wheel may turn from the assist's angle
    if (std::fabs(slideAngle_) < 90.0f && forwardSpeed > 0) {
        // Deep in a slide, steering further into the turn only spins the car: the wheel gives
        // that direction less and less say.
        if (input * slideAngle_ < 0) {
            const float depth = std::clamp((std::fabs(slideAngle_) - 20.0f) / 30.0f, 0.0f, 1.0f);
            input *= 1.0f - 0.75f * depth;
        }
        // Counter-steer: the front wheels lean into the slide by themselves, so a keyboard player
        // can hold a drift.
        // Off the throttle with the wheel let go, the wheels follow the slide all the way, so a
        // driver who lets go of everything gets the car back straight; otherwise they leave the
        // front some bite to hold the angle.
        const float letGo = std::fabs(in.steer) < 0.05f ? 1.0f - in.throttle : 0.0f;
        const float share = counterSteer_ + (1.0f - counterSteer_) * letGo;
        assist = share * slideAngle_;
        // Counter-steer (steering the way the rear slides out) turns the wheels at most to
        // just short of where the front of the car travels: a held counter-steer key then holds
        // the drift, where full opposite lock would snap the car round the other way. The
        // travel of each axle counts the spin, so a car thrown round by a handbrake kick is
        // caught as gently as one already sliding.
        // A kick that has only just swung the rear out is shallow, and there the assist alone
        // turns the wheels past where the front travels: the front pulls the car straight in a
        // moment and the held key then flicks it the other way, on the heavy, the four-wheel-
        // drive and the quick-steering cars most. So a full counter-steer with the throttle down
        // (a held key) stops the wheels further short in a shallow slide, the assist's angle
        // included, and the slide builds to a drift's angle before the key holds it there. A
        // lift or a part of the wheel catches a slide as before.
        const float front =
            std::atan2(lateralSpeed + yawRate * model_.wheelBaseFront, forwardSpeed);
        const float rear = std::atan2(lateralSpeed - yawRate * model_.wheelBaseRear, forwardSpeed);
        if (input * rear > 0) {
            const float share =
                std::clamp((std::fabs(rear) * engine::kRad2Deg - 4.0f) / 6.0f, 0.0f, 1.0f);
            const float depth = std::fabs(slideAngle_);
            const float held = Ramp(std::fabs(input), kFullCounterSteer, 1.0f) *
                               Ramp(in.throttle, kDrivingThrottle, 1.0f);
            const float shortOf = kCounterSteerShort + held * kShallowShortPerDegree *
                                                           std::max(0.0f, kShallowSlide - depth);
            const float furthest = std::max(0.0f, std::fabs(front) * engine::kRad2Deg - shortOf);
            const float catchUp = std::max(0.0f, furthest - std::fabs(assist));
            reach = lock + (std::min(lock, catchUp) - lock) * share;
            const float shallow = 1.0f - Ramp(depth, kShallowSlide, kShallowSlide + kShallowFade);
            const float past = std::max(0.0f, std::fabs(assist) - furthest);
            assist -= SignOf(assist) * past * share * shallow * held;
        }
    }
    // The reach comes back slowly once a slide is over, so a counter-steer still held as the car
    // straightens turns it gently instead of flicking it into a slide the other way.
    counterReach_ = std::min(reach, counterReach_ + kReachReturnRate * dt);
    float angle = input * counterReach_ + assist;
    angle = std::clamp(angle, -model_.steerAngle, model_.steerAngle);
    for (Wheel& w : wheels_)
        if (w.steered) w.steerAngle = angle;
}

void Car::StepDynamics(float dt) {
    if (!body_ || !world_ || dt <= 0) return;
    engine::Rigidbody& body = *body_;
    engine::KeepBodyAwake(body);
    engine::BodyMotion motion = engine::ReadBodyMotion(body);
    if (motion.inverseMass <= 0 || !motion.inWorld) return;
    const float mass = 1.0f / motion.inverseMass;

    // Code that moved the car (a race start, the dealer's parking spot) is honoured before the
    // wheels look for the ground, not one step later.
    const engine::Vec3 placed = transform().position();
    if (engine::Vec3::Distance(placed, motion.position) > 0.01f ||
        engine::Quat::Angle(transform().rotation(), motion.rotation) > 0.5f) {
        world_->SyncTransforms();
        motion = engine::ReadBodyMotion(body);
    }
    using engine::Vec3;
    const Vec3 right = motion.rotation * Vec3(1, 0, 0);
    const Vec3 up = motion.rotation * Vec3(0, 1, 0);
    const Vec3 forward = motion.rotation * Vec3(0, 0, 1);
    const Vec3 com = motion.centerOfMass;
    Vec3 velocity = motion.linearVelocity;
    const Vec3 angular = motion.angularVelocity;
    const float forwardSpeed = Vec3::Dot(velocity, forward);
    const float lateralSpeed = Vec3::Dot(velocity, right);

    DriverInput in = EffectiveInput(forwardSpeed);
    UpdateSteering(dt, in, forwardSpeed, lateralSpeed, engine::Vec3::Dot(angular, up));

    // Drive torque from the engine; the rev limiter and the top speed both cut it.
    const float topSpeed = maximumSpeed_ / 3.6f;
    float throttle = powertrain_.running() ? in.throttle * fuelInput_ : 0.0f;
    if (velocity.Length() >= topSpeed * 0.995f) throttle = 0.0f;
    float drivenSpeed = 0, drivenCount = 0;
    for (const Wheel& w : wheels_)
        if (DriveShare(drivetrain_, w) > 0) {
            drivenSpeed += w.angularVelocity;
            drivenCount += 1;
        }
    drivenSpeed = drivenCount > 0 ? drivenSpeed / drivenCount : 0;
    // Gears follow the car's whole speed, so a slide does not drop it into first.
    const float roadSpeed = std::copysign(velocity.Length(), forwardSpeed);
    const float driveTorque = powertrain_.Step(dt, throttle, roadSpeed, drivenSpeed);

    const float cornerMass = mass * 0.25f;
    std::array<float, kWheelCount> load{};
    std::array<Vec3, kWheelCount> contact{};
    std::array<bool, kWheelCount> grounded{};
    // What each wheel stands on when that moves by itself (another car, a pushed prop).
    std::array<engine::Rigidbody*, kWheelCount> ground{};

    float kerbStrike = 0;  // metres of kerb edge the wheels met in this step
    // Suspension first, so the anti-roll bars can compare both sides of an axle.
    for (int i = 0; i < kWheelCount; ++i) {
        Wheel& w = wheels_[static_cast<size_t>(i)];
        const Vec3 mount = motion.position + motion.rotation * w.mount;
        const float reach = w.suspensionDistance + w.radius;
        const engine::WheelRayHit ray = engine::CastWheelRay(
            *world_, mount, mount - up * reach, gameObject().layer, wheelRaycastMask, &body);
        const float previous = w.compression;
        const bool wasGrounded = w.hit.grounded;
        const float previousGround = w.hit.point.y;
        w.hit.grounded = ray.hit;
        if (!ray.hit) {
            w.compression = 0;
            w.hit.collider.reset();
            w.hit.gameObject.reset();
            w.hit.force = 0;
            w.hit.forwardSlip = 0;
            w.hit.sidewaysSlip = 0;
            continue;
        }
        // The ground under the wheel rising steeper than any ramp is a kerb's edge being
        // climbed. Measured on the ground itself, so the body's own bounce counts for nothing.
        const float rise = wasGrounded ? ray.point.y - previousGround : 0.0f;
        const float run = std::sqrt(velocity.x * velocity.x + velocity.z * velocity.z) * dt;
        if (rise > kKerbRise && rise > run * kKerbSlope && run > 3.0f * dt)
            kerbStrike += std::min(rise, kKerbTallest);
        const float travel = reach - ray.distance;
        w.compression = std::clamp(travel, 0.0f, w.suspensionDistance);
        const float bump = std::max(0.0f, travel - w.suspensionDistance);
        const float compressionSpeed = (w.compression - previous) / dt;
        float damping = w.damper * compressionSpeed;
        // A damper can stop the corner's motion within a step but never fling it back.
        const float dampLimit = cornerMass * std::fabs(compressionSpeed) / dt;
        damping = std::clamp(damping, -dampLimit, dampLimit);
        load[static_cast<size_t>(i)] = w.spring * w.compression + damping + w.spring * 8.0f * bump;
        contact[static_cast<size_t>(i)] = ray.point;
        grounded[static_cast<size_t>(i)] = true;
        ground[static_cast<size_t>(i)] = ray.movingBody;
        w.hit.point = ray.point;
        w.hit.normal = ray.normal;
        w.hit.collider = ray.collider;
        w.hit.gameObject = ray.collider ? &ray.collider->gameObject() : nullptr;
    }
    for (int axle = 0; axle < 2; ++axle) {
        const size_t l = static_cast<size_t>(axle * 2), r = l + 1;
        if (!grounded[l] || !grounded[r]) continue;
        // Firmer dampers than the model's (the garage's suspension kits) firm up the anti-roll
        // bar with them, so an upgraded car leans less in a turn as well as settling sooner.
        const float modelDamper = axle == 0 ? model_.frontDamper : model_.rearDamper;
        const float firm = modelDamper > 0 ? std::max(0.5f, wheels_[l].damper / modelDamper) : 1.0f;
        const float roll =
            (wheels_[l].compression - wheels_[r].compression) * model_.antiRoll * firm * firm;
        load[l] += roll;
        load[r] -= roll;
    }

    if (kerbStrike > 0) {
        // Each wheel that climbs a kerb costs the car a little of its speed; the spring's sharp
        // compression gives the bump.
        ++kerbStrikes_;
        const float loss = std::min(0.5f, kKerbSpeedLoss * kerbStrike / kKerbTallest);
        engine::ApplyBodyCentralImpulse(body, -Vec3{velocity.x, 0, velocity.z} * (mass * loss));
    }

    const float maxLoad = mass * kGravity * 2.0f;
    const bool handbrake = in.handbrake > 0.5f;
    // Straight-line traction assist: with the wheel near the centre the drive is held to what
    // the tyres can put down, so a keyboard's all-or-nothing throttle still gets the car going
    // briskly, and a slide with the wheel let go gathers itself. Steer (into the turn or
    // against it) or pull the handbrake and the wheels are free to spin the rear out: that spin
    // is what holds a slide on the throttle.
    const bool launch = std::fabs(in.steer) < 0.05f && !handbrake;
    // A pulled handbrake locks the rear at first, which throws the car into the turn; held on
    // with the throttle it then gives way on the driven wheels: the rear stays loose and the
    // engine spins it, so a held handbrake turn keeps sliding instead of dragging the car to a
    // stop on locked wheels. Off the throttle it keeps them locked as usual.
    handbrakeSeconds_ = in.handbrake > 0.05f ? handbrakeSeconds_ + dt : 0.0f;
    const float giveWay =
        std::clamp((handbrakeSeconds_ - kHandbrakeBite) / kHandbrakeBite, 0.0f, 1.0f);
    const float handbrakeHold = 1.0f - model_.handbrakeThrottleRelease * in.throttle * giveWay;
    const float drivenInertia =
        drivenCount > 0 ? powertrain_.DrivelineInertia() / drivenCount : 0.0f;
    float rearLateral = 0;
    for (int i = 0; i < kWheelCount; ++i) {
        Wheel& w = wheels_[static_cast<size_t>(i)];
        const size_t k = static_cast<size_t>(i);
        const float share = DriveShare(drivetrain_, w);
        float wheelDrive = driveTorque * share;
        const float inertia = w.inertia + (share > 0 ? drivenInertia : 0.0f);
        float wheelBrake = in.brake * brakeTorque_ * (w.front ? 1.0f : 0.7f);
        if (w.handbraked && in.handbrake > 0.05f)
            wheelBrake = std::max(wheelBrake, in.handbrake * model_.handbrakeTorque *
                                                  (share > 0 ? handbrakeHold : 1.0f));

        if (!grounded[k]) {
            // In the air the wheel only answers to the engine and the brakes.
            w.angularVelocity += dt * wheelDrive / inertia;
            const float stop = dt * wheelBrake / inertia + 0.2f * dt;
            w.angularVelocity = std::fabs(w.angularVelocity) <= stop
                                    ? 0.0f
                                    : w.angularVelocity - SignOf(w.angularVelocity) * stop;
            w.lateralForce = w.longitudinalForce = 0;
            continue;
        }

        const float fz = std::clamp(load[k], 0.0f, maxLoad);
        w.hit.force = fz;
        const Vec3 normal = w.hit.normal;
        const float steer = w.steerAngle * engine::kDeg2Rad;
        Vec3 heading = forward * std::cos(steer) + right * std::sin(steer);
        heading = (heading - normal * Vec3::Dot(heading, normal));
        if (heading.SqrLength() < 1e-6f) continue;
        heading = heading / heading.Length();
        const Vec3 side = Vec3::Cross(normal, heading);
        Vec3 patchVelocity = velocity + Vec3::Cross(angular, contact[k] - com);
        if (ground[k]) patchVelocity -= engine::BodyVelocityAtPoint(*ground[k], contact[k]);
        const float vLong = Vec3::Dot(patchVelocity, heading);
        const float vLat = Vec3::Dot(patchVelocity, side);

        // Traction control trims the drive when the wheel spins up; ABS eases the brake when it
        // locks.
        if (tcs && w.hit.forwardSlip > 0.2f) wheelDrive *= 0.3f;
        if (launch && share > 0) {
            // A wheel already spinning gets less than it can hold, so it comes back to grip.
            const bool spinning = std::fabs(w.hit.forwardSlip) > w.tyre.peakSlipRatio * 1.5f;
            const float grip =
                (spinning ? w.tyre.curve.slideGrip * 0.3f : w.tyre.curve.peakGrip * 1.05f) * fz *
                w.radius;
            wheelDrive = std::clamp(wheelDrive, -grip, grip);
        }
        if (abs && w.hit.forwardSlip < -0.2f) wheelBrake *= 0.3f;

        TyreInput tyreIn;
        tyreIn.normalLoad = fz;
        tyreIn.forwardSpeed = vLong;
        tyreIn.sidewaysSpeed = vLat;
        if (w.handbraked && handbrake) tyreIn.lateralGripScale = model_.handbrakeGrip;
        const float roll = kRollingResistance * fz * w.radius;

        // The wheel spin is stiff against the ground; a few substeps with an implicit ground term
        // keep it steady at any load.
        const float h = dt / kWheelSubsteps;
        float fx = 0, fy = 0;
        TyreForce force;
        for (int s = 0; s < kWheelSubsteps; ++s) {
            tyreIn.surfaceSpeed = w.angularVelocity * w.radius;
            force = ComputeTyreForce(w.tyre, tyreIn);
            fx += force.longitudinal;
            fy += force.lateral;
            const float stiffness = inertia + h * force.derivative * w.radius * w.radius;
            float omega =
                w.angularVelocity + h * (wheelDrive - force.longitudinal * w.radius) / stiffness;
            const float stop = h * (wheelBrake + roll) / stiffness;
            omega = std::fabs(omega) <= stop ? 0.0f : omega - SignOf(omega) * stop;
            w.angularVelocity = omega;
        }
        fx /= kWheelSubsteps;
        fy /= kWheelSubsteps;
        w.longitudinalForce = fx;
        w.lateralForce = fy;
        if (!w.front) rearLateral += std::fabs(fy);

        w.hit.forwardSlip = force.slipRatio;
        const float groundSpeed = std::sqrt(vLong * vLong + vLat * vLat);
        w.hit.sidewaysSlip =
            groundSpeed < 1.0f ? 0.0f : std::clamp(vLat / std::max(groundSpeed, 2.0f), -1.0f, 1.0f);

        // Tyre forces act a little above the patch, which keeps body roll arcade-tame.
        const Vec3 patch = contact[k];
        const float height = Vec3::Dot(com - patch, up);
        const Vec3 apply = patch + up * (height * 0.55f);
        const Vec3 tyreImpulse = (heading * fx + side * fy) * dt;
        const Vec3 springImpulse = up * (fz * dt);
        engine::ApplyBodyImpulse(body, tyreImpulse, apply - com);
        engine::ApplyBodyImpulse(body, springImpulse, patch - com);
        // What the wheel pushes on pushes back.
        if (ground[k]) {
            engine::WakeBody(*ground[k]);
            engine::ApplyBodyImpulse(*ground[k], -(tyreImpulse + springImpulse),
                                     patch - engine::ReadBodyMotion(*ground[k]).centerOfMass);
        }
    }

    // Aerodynamics: drag against the motion, downforce into the ground.
    velocity = engine::ReadBodyMotion(body).linearVelocity;
    const float v2 = velocity.SqrLength();
    if (v2 > 1e-4f) {
        const Vec3 dragForce = -(velocity / std::sqrt(v2)) * (model_.drag * v2);
        engine::ApplyBodyCentralImpulse(body, (dragForce - up * (model_.downforce * v2)) * dt);
    }

    const bool onGround = std::any_of(grounded.begin(), grounded.end(), [](bool g) { return g; });
    if (onGround) {
        Vec3 spin = engine::ReadBodyMotion(body).angularVelocity;
        const float yawRate = Vec3::Dot(spin, up);
        // Yaw damping: with the wheel centred the car settles out of a spin on its own.
        float damping =
            std::fabs(steerState_) < 0.15f ? model_.yawDamping : model_.yawDamping * 0.3f;
        if (esp) damping += 1.5f;
        // A slide that keeps opening past 25 degrees is caught more and more firmly, so it holds
        // as a drift instead of turning into a spin.
        if (yawRate * slideAngle_ < 0 && std::fabs(slideAngle_) < 120.0f)
            damping += 3.0f * std::clamp((std::fabs(slideAngle_) - 25.0f) / 30.0f, 0.0f, 1.0f);
        spin -= up * (yawRate * std::min(1.0f, damping * dt));
        engine::SetBodyAngularVelocity(body, spin);

        // Throttle in a slide keeps the car's momentum going along its nose.
        const float slide = std::fabs(slideAngle_);
        if (slide > 6.0f && slide < 85.0f && in.throttle > 0.1f && forwardSpeed > 3.0f) {
            const float push =
                model_.driftPush * in.throttle * rearLateral * std::sin(slide * engine::kDeg2Rad);
            engine::ApplyBodyCentralImpulse(body, forward * (push * dt));
        }
    }

    if (canControl && !customizationMode_) FreeIfPinned(dt, in);

    // The top speed is a hard limit, here and again after the step.
    EnforceTopSpeed();

    applied_ = in;
    for (Wheel& w : wheels_) {
        w.spinAngle = std::fmod(w.spinAngle + w.angularVelocity * dt * engine::kRad2Deg, 360.0f);
    }
}

}  // namespace vehicle
