/*
 * Builds the fixed list of cars that the vehicle tests use when they are given no other. Build
 * fills one CarModel after another, sets only what differs from the defaults of that type, tunes
 * the suspension and appends a copy. TestCarModels keeps the finished list for the whole run and
 * hands out a reference to it. A car is known to the tests by its position in the list, so the
 * order of the blocks is part of the data.
 */
#include "test_car_models.h"

namespace vehicletest {
namespace {

using vehicle::CarModel;
using vehicle::Drivetrain;
using vehicle::TuneSuspension;
using vehicle::Tyre;

// Each block has a fresh model in its own scope, so a value set for one car cannot leak into the
// next. A new car belongs at the end, because inserting one earlier shifts the indices that tests
// spawn by.
std::vector<CarModel> Build() {
    std::vector<CarModel> models;
    {
        CarModel m;
        m.objectName = "Hatchback";
        m.displayName = "Hatchback";
        m.mass = 1500;
        m.colliderSize = {1.8f, 0.95f, 4.5f};
        m.bodySize = {1.82f, 1.45f, 4.55f};
        m.wheelBaseFront = 1.4f;
        m.wheelBaseRear = 1.4f;
        m.maximumTorque = 210;
        m.maximumSpeed = 150;
        m.engine.maximumRpm = 6200;
        m.engine.peakRpm = 3800;
        m.steerAngle = 34;
        m.highSpeedSteerAngle = 10;
        m.frontTyre = Tyre(1.15f, 0.9f, 0.17f);
        // In all six cars the first three numbers of the rear tyre are lower than those of the
        // front tyre.
        m.rearTyre = Tyre(1.1f, 0.82f, 0.16f);
        m.counterSteer = 0.7f;
        // The tuning works on the model itself, and push_back stores a copy, so a change made to m
        // after that line would not reach the list.
        TuneSuspension(m, 0.54f, 3300);
        models.push_back(m);
    }
    {
        CarModel m;
        m.objectName = "Van";
        m.displayName = "Van";
        m.mass = 1900;
        m.colliderSize = {1.95f, 1.6f, 4.8f};
        // Height and centre belong together: a box 1.6 high centred at 0.55 reaches from -0.25 to
        // 1.35. Changing the height alone would also move the underside.
        m.colliderCenter = {0, 0.55f, 0};
        m.bodySize = {1.98f, 2.05f, 4.85f};
        m.bodyBottom = -0.32f;
        m.wheelBaseFront = 1.55f;
        m.wheelBaseRear = 1.5f;
        m.track = 0.84f;
        m.wheelRadius = 0.36f;
        m.maximumTorque = 330;
        m.maximumSpeed = 145;
        m.engine.maximumRpm = 5800;
        m.engine.peakRpm = 3400;
        m.steerAngle = 33;
        m.highSpeedSteerAngle = 9;
        m.antiRoll = 16000;
        m.frontTyre = Tyre(1.1f, 0.88f, 0.17f);
        m.rearTyre = Tyre(1.05f, 0.8f, 0.16f);
        TuneSuspension(m, 0.52f, 4200);
        models.push_back(m);
    }
    {
        CarModel m;
        // The object name also starts the keys of the car's saved values. The registry test writes
        // a top speed under this name for model 2, so renaming or moving the car breaks it.
        m.objectName = "Courier";
        m.displayName = "Courier";
        m.mass = 1100;
        m.colliderSize = {1.68f, 0.95f, 3.8f};
        m.bodySize = {1.7f, 1.42f, 3.85f};
        m.wheelBaseFront = 1.18f;
        m.wheelBaseRear = 1.18f;
        m.track = 0.74f;
        m.wheelRadius = 0.31f;
        m.maximumTorque = 250;
        m.maximumSpeed = 170;
        m.engine.maximumRpm = 7000;
        m.steerAngle = 38;
        m.frontTyre = Tyre(1.2f, 0.92f, 0.17f);
        m.rearTyre = Tyre(1.12f, 0.8f, 0.15f);
        TuneSuspension(m, 0.55f, 2600);
        models.push_back(m);
    }
    {
        CarModel m;
        // The registry test expects a car spawned as model 3 to carry this name.
        m.objectName = "Wedge";
        m.displayName = "Wedge";
        m.mass = 1250;
        m.colliderSize = {1.9f, 0.8f, 4.4f};
        m.colliderCenter = {0, 0.18f, 0};
        m.bodySize = {1.92f, 1.15f, 4.45f};
        m.bodyBottom = -0.26f;
        m.wheelBaseFront = 1.42f;
        m.wheelBaseRear = 1.38f;
        m.track = 0.82f;
        m.maximumTorque = 380;
        m.maximumSpeed = 210;
        // This is the only car that names a drivetrain; the other five keep the default.
        m.drivetrain = Drivetrain::AllWheelDrive;
        m.engine.maximumRpm = 7600;
        m.engine.peakRpm = 5200;
        m.steerAngle = 36;
        m.highSpeedSteerAngle = 10;
        m.frontTyre = Tyre(1.3f, 1.0f, 0.16f);
        m.rearTyre = Tyre(1.25f, 0.9f, 0.15f);
        TuneSuspension(m, 0.5f, 3000);
        models.push_back(m);
    }
    {
        CarModel m;
        m.objectName = "Coupe";
        m.displayName = "Coupe";
        m.mass = 1200;
        m.colliderSize = {1.8f, 0.85f, 4.3f};
        m.colliderCenter = {0, 0.2f, 0};
        m.bodySize = {1.82f, 1.25f, 4.35f};
        m.wheelBaseFront = 1.38f;
        m.wheelBaseRear = 1.35f;
        m.track = 0.8f;
        m.maximumTorque = 440;
        m.maximumSpeed = 230;
        m.engine.maximumRpm = 7800;
        m.engine.peakRpm = 5400;
        m.steerAngle = 42;
        m.highSpeedSteerAngle = 14;
        m.frontTyre = Tyre(1.3f, 1.0f, 0.17f);
        // Only this car and the next pass a fourth number for the rear tyre, and only these two
        // set driftPush.
        m.rearTyre = Tyre(1.2f, 0.82f, 0.14f, 2.0f);
        m.counterSteer = 0.85f;
        m.driftPush = 0.4f;
        TuneSuspension(m, 0.52f, 3100);
        models.push_back(m);
    }
    {
        CarModel m;
        m.objectName = "Saloon";
        m.displayName = "Saloon";
        m.mass = 950;
        m.colliderSize = {1.85f, 0.7f, 4.3f};
        m.colliderCenter = {0, 0.12f, 0};
        m.bodySize = {1.88f, 1.05f, 4.35f};
        m.bodyBottom = -0.22f;
        m.wheelBaseFront = 1.45f;
        m.wheelBaseRear = 1.4f;
        m.track = 0.82f;
        m.wheelRadius = 0.32f;
        m.maximumTorque = 480;
        m.maximumSpeed = 260;
        m.engine.maximumRpm = 8500;
        m.engine.peakRpm = 6200;
        m.steerAngle = 45;
        m.highSpeedSteerAngle = 15;
        m.frontTyre = Tyre(1.35f, 1.05f, 0.17f);
        m.rearTyre = Tyre(1.28f, 0.85f, 0.14f, 2.0f);
        m.counterSteer = 0.9f;
        m.driftPush = 0.45f;
        m.downforce = 0.7f;
        TuneSuspension(m, 0.48f, 2500);
        models.push_back(m);
    }
    return models;
}

}  // namespace

// The list is built on the first call and never again, and the reference stays valid until the
// program ends. Callers share one constant list, so a test that wants other values has to change a
// copy.
const std::vector<vehicle::CarModel>& TestCarModels() {
    static const std::vector<CarModel> models = Build();
    return models;
}

}  // namespace vehicletest
