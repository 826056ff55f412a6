/*
 * Keeps the game's cars as one table and turns it into the models the vehicle controller spawns.
 * Each row pairs the dealer's facts with a function that adjusts a default CarModel.
 * CarTableModels runs those functions once, in row order, and GiveCatalogueCars hands the result
 * to an engine's VehicleManager. A car's index is therefore the same in the rows, in the model
 * list and in VehicleManager::Spawn. Both tables are built on first use and stay unchanged for the
 * rest of the program.
 */
#include "shops/car_table.h"

#include "platform/vehicle/vehicle_manager.h"

namespace game {
namespace {

using vehicle::BodyPiece;
using vehicle::CarModel;
using vehicle::Drivetrain;
using vehicle::TuneSuspension;
using vehicle::Tyre;
using Paint = BodyPiece::Paint;

// One row per car, in catalogue order.
const std::vector<CarRow>& Rows() {
    // Row order is part of the data: moving a row changes which car a stored index selects, and
    // kNoSmokeCar (5) has to stay on The Elroy. Names, turbo texts and prices also stand in
    // kCatalogue in shops/car_catalogue.cpp, in the same order, so a change to one belongs in
    // both.
    static const std::vector<CarRow> rows = {
        {"Ya Mum's Car", "YaMumsCar", "No", "Stolen", "OwnsYaMumsCar", 0, true, SmashNose::Short,
         [](CarModel& m) {
             // A tuning function writes only what differs from CarModel's defaults. This row
             // leaves out colliderCenter, track and wheelRadius, for instance, so a changed
             // default reaches this car too.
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
             // In every row each of the front tyre's three leading numbers is larger than the
             // rear's, here 1.15, 0.9 and 0.17 against 1.1, 0.82 and 0.16. Keep that relation in
             // mind when tuning one axle alone.
             m.frontTyre = Tyre(1.15f, 0.9f, 0.17f);
             m.rearTyre = Tyre(1.1f, 0.82f, 0.16f);
             m.counterSteer = 0.7f;
             m.bodyColor = {0.78f, 0.72f, 0.58f, 1};
             m.accentColor = {0.35f, 0.3f, 0.25f, 1};
             m.engineSoundPitch = 0.85f;
             // TuneSuspension is handed the whole model and sees only what has been assigned so
             // far. Every row calls it after the mass and the wheel settings, with just bodyStyle
             // left to follow.
             TuneSuspension(m, 0.54f, 3300);
             // Family hatchback: short bonnet, long roof, steep hatch.
             m.bodyStyle = {0.44f, 0.52f, 0.50f, 0.42f, 0.18f, -0.80f, -0.93f, 0.88f, false};
         }},
        {"The Suss Bus", "TheSussBus", "Yes", "$500", "OwnsTheSussBus", 500, true, SmashNose::Long,
         [](CarModel& m) {
             m.mass = 1900;
             m.colliderSize = {1.95f, 1.6f, 4.8f};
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
             // The only row that sets antiRoll; the other cars keep the default.
             m.antiRoll = 16000;
             m.frontTyre = Tyre(1.1f, 0.88f, 0.17f);
             m.rearTyre = Tyre(1.05f, 0.8f, 0.16f);
             m.bodyColor = {0.45f, 0.25f, 0.6f, 1};
             m.accentColor = {0.95f, 0.95f, 0.95f, 1};
             // The body reaches from -0.32 to -0.32 + 2.05 = 1.73. A piece 0.12 high centred at
             // 1.8 starts at 1.74, so it lies just above the roof; a change to bodyBottom or the
             // body's height needs a new height here as well.
             m.extras = {{{0, 1.8f, -0.6f}, {1.5f, 0.12f, 2.2f}, Paint::Dark}};
             m.engineSoundPitch = 0.75f;
             TuneSuspension(m, 0.52f, 4200);
             // Van: almost no bonnet, a tall box to the back.
             m.bodyStyle = {0.42f, 0.48f, 0.48f, 0.80f, 0.62f, -0.97f, -0.99f, 0.93f, false};
         }},
        {"Pizza Boi", "PizzaBoi", "Yes", "$750", "OwnsYourFirstCar", 750, true, SmashNose::Short,
         // The key name is older than the car's name; the pizza mission wants this car.
         [](CarModel& m) {
             m.mass = 1100;
             m.colliderSize = {1.68f, 0.95f, 3.8f};
             m.bodySize = {1.7f, 1.42f, 3.85f};
             m.wheelBaseFront = 1.18f;
             m.wheelBaseRear = 1.18f;
             m.track = 0.74f;
             m.wheelRadius = 0.31f;
             m.maximumTorque = 250;
             m.maximumSpeed = 170;
             // Neither peakRpm nor highSpeedSteerAngle is set in this row, so both come from the
             // defaults.
             m.engine.maximumRpm = 7000;
             m.steerAngle = 38;
             m.frontTyre = Tyre(1.2f, 0.92f, 0.17f);
             m.rearTyre = Tyre(1.12f, 0.8f, 0.15f);
             m.bodyColor = {0.85f, 0.12f, 0.1f, 1};
             m.accentColor = {1.0f, 0.85f, 0.2f, 1};
             // The roof sign.
             m.extras = {{{0, 1.35f, -0.3f}, {0.9f, 0.35f, 0.5f}, Paint::Accent}};
             m.engineSoundPitch = 1.1f;
             TuneSuspension(m, 0.55f, 2600);
             // Delivery car: a small upright box with a sign on the roof.
             m.bodyStyle = {0.46f, 0.54f, 0.52f, 0.52f, 0.30f, -0.78f, -0.92f, 0.9f, false};
         }},
        {"Experiment 18-A", "Experiment18A", "Yes", "$1000", "OwnsExperiment18A", 1000, true,
         SmashNose::Long,
         [](CarModel& m) {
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
             // The other rows leave the drivetrain at its default.
             m.drivetrain = Drivetrain::AllWheelDrive;
             m.engine.maximumRpm = 7600;
             m.engine.peakRpm = 5200;
             m.steerAngle = 36;
             m.highSpeedSteerAngle = 10;
             m.frontTyre = Tyre(1.3f, 1.0f, 0.16f);
             m.rearTyre = Tyre(1.25f, 0.9f, 0.15f);
             m.bodyColor = {0.55f, 0.9f, 0.15f, 1};
             m.accentColor = {0.1f, 0.1f, 0.12f, 1};
             // A wing on two posts. The posts, 0.35 high around 0.75, end at 0.925, and the wing's
             // underside is at 0.95 - 0.04 = 0.91, so they meet with a slight overlap. Moving the
             // wing means moving the posts with it.
             m.extras = {{{0, 0.95f, -2.0f}, {1.8f, 0.08f, 0.35f}, Paint::Accent},
                         {{0.7f, 0.75f, -2.0f}, {0.06f, 0.35f, 0.3f}, Paint::Accent},
                         {{-0.7f, 0.75f, -2.0f}, {0.06f, 0.35f, 0.3f}, Paint::Accent}};
             m.engineSoundPitch = 1.2f;
             TuneSuspension(m, 0.5f, 3000);
             // Experimental wedge: a knife nose rising to a flat deck, a tiny canopy.
             m.bodyStyle = {0.16f, 0.52f, 0.55f, 0.22f, -0.12f, -0.42f, -0.62f, 0.78f, false};
         }},
        {"Driftbergen", "Driftbergen", "Yes", "$1250", "OwnsDriftbergen", 1250, true,
         SmashNose::Saloon,
         [](CarModel& m) {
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
             // Only this car and The Elroy pass a fourth number for the rear tyre, and only these
             // two set driftPush. The front tyre keeps the helper's default for that number.
             m.rearTyre = Tyre(1.2f, 0.82f, 0.14f, 2.0f);
             m.counterSteer = 0.85f;
             m.driftPush = 0.4f;
             m.bodyColor = {0.15f, 0.35f, 0.85f, 1};
             m.accentColor = {0.95f, 0.95f, 0.95f, 1};
             m.extras = {{{0, 0.9f, -1.95f}, {1.6f, 0.07f, 0.3f}, Paint::Dark}};
             m.engineSoundPitch = 1.15f;
             TuneSuspension(m, 0.52f, 3100);
             // Sports coupé: long bonnet, low fastback.
             m.bodyStyle = {0.36f, 0.50f, 0.46f, 0.18f, -0.10f, -0.48f, -0.86f, 0.84f, false};
         }},
        {"The Elroy", "TheElroy", "No", "$2000", "OwnsTheEloy", 2000, false, SmashNose::Saloon,
         [](CarModel& m) {
             // The lowest mass goes with the highest torque: 480 / 950 is about 0.51 per kilogram,
             // against 440 / 1200, about 0.37, for Driftbergen. A small change to either number
             // shows more here than in the heavier cars.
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
             // No other row sets downforce.
             m.downforce = 0.7f;
             m.bodyColor = {1.0f, 0.5f, 0.05f, 1};
             m.accentColor = {0.08f, 0.08f, 0.08f, 1};
             m.extras = {{{0, 0.85f, -2.0f}, {1.85f, 0.07f, 0.4f}, Paint::Dark},
                         {{0, 0.6f, 1.2f}, {0.5f, 0.05f, 1.2f}, Paint::Accent}};
             m.engineSoundPitch = 1.3f;
             TuneSuspension(m, 0.48f, 2500);
             // Long old saloon: three boxes, chrome bumpers.
             m.bodyStyle = {0.50f, 0.58f, 0.56f, 0.30f, 0.08f, -0.40f, -0.56f, 0.86f, true};
         }},
    };
    return rows;
}

}  // namespace

const std::vector<CarRow>& CarTable() {
    return Rows();
}

// With six rows, 0 to 5 give a row, while -1 and 6 give null. The pointer leads into the static
// table, so it stays valid and the caller must not free it.
const CarRow* CarRowAt(int index) {
    const std::vector<CarRow>& rows = Rows();
    if (index < 0 || index >= static_cast<int>(rows.size())) return nullptr;
    return &rows[static_cast<size_t>(index)];
}

const std::vector<vehicle::CarModel>& CarTableModels() {
    // The lambda runs on the first call only; later calls return the same list without tuning
    // again.
    static const std::vector<CarModel> models = [] {
        std::vector<CarModel> all;
        for (const CarRow& row : Rows()) {
            // A fresh model for each row keeps one car's settings from leaking into the next,
            // which matters because rows leave fields unset.
            CarModel m;
            m.objectName = std::string(row.objectName);
            m.displayName = std::string(row.name);
            // Tuning comes after the names, so a tuning function could replace them; none of the
            // present ones does.
            row.tune(m);
            all.push_back(std::move(m));
        }
        return all;
    }();
    return models;
}

// Needed before the first spawn, as an engine without models spawns no cars. SetModels takes its
// list by value, so the engine gets its own copy and the shared table stays as it is; a second
// call replaces the engine's list.
void GiveCatalogueCars(engine::Engine& engine) {
    vehicle::VehicleManager::Get(engine).SetModels(CarTableModels());
}

}  // namespace game
