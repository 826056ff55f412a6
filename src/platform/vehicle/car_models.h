#pragma once

#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/vehicle/powertrain.h"
#include "platform/vehicle/tyre.h"

namespace vehicle {

// A box of the car's body, in the car's local frame (metres), painted with one of the car's
// colours.
struct BodyPiece {
    enum class Paint { Body, Accent, Glass, Dark };
    engine::Vec3 center;
    engine::Vec3 size;
    Paint paint = Paint::Body;
};

// Everything that makes one car model: its names, its body, its wheels, its engine and its
// handling. The car's local frame has its origin at the centre of mass, +Z forward, +Y up.
// Where a body's silhouette lines sit, as shares of the body: heights of the height, lengths of
// the half length from the tail (-1) to the nose (+1). The defaults are a plain saloon.
struct BodyStyle {
    float noseTop = 0.45f;    // top of the nose at the front face
    float belt = 0.52f;       // belt line where the glass starts
    float tailTop = 0.5f;     // top of the tail at the rear face
    float bonnetEnd = 0.4f;   // where the windscreen meets the bonnet
    float roofFront = 0.15f;  // front and back edges of the roof
    float roofBack = -0.5f;
    float deckStart = -0.75f;   // where the rear window or hatch meets the body
    float cabinNarrow = 0.86f;  // glass house width as a share of the body's width
    bool chrome = false;        // bright bumpers
};

struct CarModel {
    std::string objectName;   // name of the spawned car's scene object; prefixes its saved keys
    std::string displayName;  // what the game shows the player

    // Chassis.
    float mass = 1300;  // kg
    engine::Vec3 colliderSize{1.8f, 0.9f, 4.2f};
    engine::Vec3 colliderCenter{0, 0.25f, 0};  // relative to the centre of mass
    engine::Vec3 bodySize{1.8f, 1.35f, 4.2f};  // the visible body's outer size
    float bodyBottom = -0.3f;                  // local y of the underside of the body
    std::vector<BodyPiece> extras;             // spoilers, signs, roof boxes...

    // Wheels: front axle at +wheelBaseFront, rear at -wheelBaseRear, half track `track`, mounts
    // at local height `mountHeight`.
    float wheelBaseFront = 1.35f;
    float wheelBaseRear = 1.35f;
    float track = 0.78f;
    float mountHeight = -0.05f;
    float wheelRadius = 0.33f;
    float wheelWidth = 0.24f;
    float wheelMass = 18;
    float suspensionDistance = 0.22f;               // travel
    float frontSpring = 36000, rearSpring = 34000;  // N/m
    float frontDamper = 3000, rearDamper = 2800;    // N s/m
    float antiRoll = 9000;                          // N/m per axle

    // Engine and driving.
    float maximumTorque = 300;  // N m
    float maximumSpeed = 180;   // km/h
    Drivetrain drivetrain = Drivetrain::RearWheelDrive;
    EngineSetup engine;
    GearboxSetup gearbox;
    float brakeTorque = 2600;        // N m per wheel at full brake
    float handbrakeTorque = 4000;    // N m per rear wheel
    float steerAngle = 36;           // degrees at a standstill
    float highSpeedSteerAngle = 11;  // degrees at `steerFadeSpeed`
    float steerFadeSpeed = 130;      // km/h

    // Handling.
    TyreSetup frontTyre;
    TyreSetup rearTyre;
    float handbrakeGrip = 0.7f;  // sideways grip of the rear while the handbrake is pulled
    // Share of the handbrake's hold on the driven wheels that full throttle takes away.
    float handbrakeThrottleRelease = 0.92f;
    float counterSteer = 0.75f;  // share of the slide angle the steering catches on its own
    float yawDamping = 0.35f;    // how strongly spins are calmed when nobody steers
    float driftPush = 0.3f;      // share of lost speed given back along the nose in a slide
    float downforce = 0.35f;     // N per (m/s)^2
    float drag = 0.42f;          // N per (m/s)^2

    // Looks.
    engine::Color bodyColor = engine::Color::White();
    engine::Color accentColor = engine::Color::Black();
    BodyStyle bodyStyle;
    engine::Color smokeColor{0.85f, 0.85f, 0.85f, 0.6f};
    float engineSoundPitch = 1.0f;
};

// Springs that sag the suspension by about half its travel under the car's own weight, with
// `frontShare` of it on the front axle, and dampers at a comfortable share of critical (the rear
// a little softer than `damping`). Set the mass and the travel first.
inline void TuneSuspension(CarModel& m, float frontShare, float damping) {
    const float corner = m.mass * 9.81f * 0.5f;
    const float sag = m.suspensionDistance * 0.5f;
    m.frontSpring = corner * frontShare / sag;
    m.rearSpring = corner * (1.0f - frontShare) / sag;
    m.frontDamper = damping;
    m.rearDamper = damping * 0.92f;
}

// A tyre whose grip peaks at `peakAngle` radians of slip and falls towards `slideGrip` in a slide.
inline TyreSetup Tyre(float peakGrip, float slideGrip, float peakAngle, float falloff = 1.6f) {
    TyreSetup t;
    t.peakSlipAngle = peakAngle;
    t.peakSlipRatio = 0.12f;
    t.curve.peakGrip = peakGrip;
    t.curve.slideGrip = slideGrip;
    t.curve.falloff = falloff;
    return t;
}

}  // namespace vehicle
