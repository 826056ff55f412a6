// The garage's operations on a car: bounded setters, and saving, loading and resetting the four
// performance values under the car's own keys.

#include "platform/vehicle/customization.h"

#include <gtest/gtest.h>

#include "vehicle_test_util.h"

using vehicle::Car;
namespace custom = vehicle::customization;

namespace {

// The base Track is built before these members, so the engine behind `Spawn(1)` and `e.prefs()` is
// ready when they are initialised. Model 1 is the Van, and its object name starts every preference
// key the tests below look up.
struct Garage : vehicletest::Track {
    Car& car = Spawn(1);
    engine::Preferences& prefs = e.prefs();
    // Builds the key the way the save does, from the object's name plus a suffix such as
    // "_MaximumSpeed". The default of -1 lies outside the bounds for speed and torque, so a
    // missing key can't pass for a saved value.
    float Saved(const char* suffix, float absent = -1) {
        return prefs.GetFloat(car.gameObject().name + suffix, absent);
    }
};

}  // namespace

TEST(VehicleCustomization, SettersKeepTopSpeedAndTorqueInBoundsAndTakeDampersAsGiven) {
    Garage g;
    struct Case {
        float in, speed, torque;
    };
    // One input goes to both setters to show their separate ranges: speed keeps to 10 to 400 and
    // torque to 50 to 50000. So 5 becomes 10 and 50, while 500 is cut to 400 as a speed but stays
    // 500 as a torque. The 250 case must stay last, because the NaN check below expects that speed
    // to be still in place.
    for (const Case& c : {Case{5, 10, 50}, Case{500, 400, 500}, Case{10, 10, 50},
                          Case{60000, 400, 50000}, Case{250, 250, 250}}) {
        custom::SetMaximumSpeed(g.car, c.in);
        custom::SetMaximumTorque(g.car, c.in);
        EXPECT_FLOAT_EQ(g.car.maximumSpeed(), c.speed) << c.in;
        EXPECT_FLOAT_EQ(g.car.maximumTorque(), c.torque) << c.in;
    }
    // Dampers have no bounds, so both extremes arrive unchanged, and each setter writes both
    // wheels of its own axle and leaves the other axle alone.
    custom::SetFrontSuspensionsDampers(g.car, 123456);
    custom::SetRearSuspensionsDampers(g.car, 7);
    EXPECT_FLOAT_EQ(g.car.wheel(vehicle::kFrontLeft).damper, 123456);
    EXPECT_FLOAT_EQ(g.car.wheel(vehicle::kFrontRight).damper, 123456);
    EXPECT_FLOAT_EQ(g.car.wheel(vehicle::kRearLeft).damper, 7);
    EXPECT_FLOAT_EQ(g.car.wheel(vehicle::kRearRight).damper, 7);

    // Nonsense never reaches the car.
    engine::LogCapture log;
    custom::SetMaximumSpeed(g.car, std::nanf(""));
    EXPECT_FLOAT_EQ(g.car.maximumSpeed(), 250);
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), 1);
}

TEST(VehicleCustomization, SaveWritesAllFourValuesUnderTheCarsName) {
    Garage g;
    // Four different values, so that two swapped keys would show.
    custom::SetMaximumSpeed(g.car, 155);
    custom::SetMaximumTorque(g.car, 375);
    custom::SetFrontSuspensionsDampers(g.car, 4100);
    custom::SetRearSuspensionsDampers(g.car, 3900);
    custom::Save(g.car);
    EXPECT_EQ(g.car.gameObject().name, "Van");
    EXPECT_FLOAT_EQ(g.Saved("_MaximumSpeed"), 155);
    EXPECT_FLOAT_EQ(g.Saved("_MaximumTorque"), 375);
    EXPECT_FLOAT_EQ(g.Saved("_FrontSuspensionsDamper"), 4100);
    EXPECT_FLOAT_EQ(g.Saved("_RearSuspensionsDamper"), 3900);
    // Exactly four entries: neither the setters nor the save wrote anything else.
    EXPECT_EQ(g.prefs.Size(), 4u);
}

TEST(VehicleCustomization, LoadAppliesWhatIsStoredAndKeepsTheRestAsItIs) {
    Garage g;
    // Taken before the load, because these two must come through it unchanged.
    const float torque = g.car.maximumTorque(), rear = g.car.rearDamper();
    g.prefs.SetFloat("Van_MaximumSpeed", 999);  // stored out of bounds
    g.prefs.SetFloat("Van_FrontSuspensionsDamper", 5000);
    g.prefs.SetString("Van_MaximumTorque", "lots");          // wrongly typed: reads as the default
    g.prefs.SetFloat("Hatchback_RearSuspensionsDamper", 1);  // another car's key
    custom::Load(g.car);
    // Bounds apply on loading too: the stored 999 becomes 400.
    EXPECT_FLOAT_EQ(g.car.maximumSpeed(), 400);
    EXPECT_FLOAT_EQ(g.car.frontDamper(), 5000);
    EXPECT_FLOAT_EQ(g.car.wheel(vehicle::kFrontRight).damper, 5000);
    EXPECT_FLOAT_EQ(g.car.maximumTorque(), torque);
    EXPECT_FLOAT_EQ(g.car.rearDamper(), rear);
    // Loading writes nothing.
    EXPECT_EQ(g.prefs.GetString("Van_MaximumTorque"), "lots");
}

TEST(VehicleCustomization, ResetPutsBackTheModelsValuesAndSavesThem) {
    Garage g;
    const vehicle::CarModel& model = vehicletest::TestCarModels()[1];
    // Changed and saved first, so that the reset has both the car's values and the stored ones to
    // overwrite.
    custom::SetMaximumSpeed(g.car, 300);
    custom::SetMaximumTorque(g.car, 9000);
    custom::SetFrontSuspensionsDampers(g.car, 1);
    custom::SetRearSuspensionsDampers(g.car, 2);
    custom::Save(g.car);
    custom::Reset(g.car);
    EXPECT_FLOAT_EQ(g.car.maximumSpeed(), model.maximumSpeed);
    EXPECT_FLOAT_EQ(g.car.maximumTorque(), model.maximumTorque);
    EXPECT_FLOAT_EQ(g.car.frontDamper(), model.frontDamper);
    EXPECT_FLOAT_EQ(g.car.rearDamper(), model.rearDamper);
    EXPECT_FLOAT_EQ(g.Saved("_MaximumSpeed"), model.maximumSpeed);
    EXPECT_FLOAT_EQ(g.Saved("_MaximumTorque"), model.maximumTorque);
    EXPECT_FLOAT_EQ(g.Saved("_FrontSuspensionsDamper"), model.frontDamper);
    EXPECT_FLOAT_EQ(g.Saved("_RearSuspensionsDamper"), model.rearDamper);

    // With a reference model the values of that model are copied instead.
    custom::Reset(g.car, 0);
    // The values come from model 0, but they are still stored under the Van's own name, which is
    // the key `Saved` reads.
    EXPECT_FLOAT_EQ(g.car.maximumSpeed(), vehicletest::TestCarModels()[0].maximumSpeed);
    EXPECT_FLOAT_EQ(g.Saved("_MaximumTorque"), vehicletest::TestCarModels()[0].maximumTorque);
}

TEST(VehicleCustomization, TheSavedTopSpeedHoldsOnTheRoad) {
    // A lowered top speed is a limiter: the car still pulls away but never passes it.
    Garage g;
    g.car.SetMaximumSpeed(40);
    g.car.SetExternalInput({1, 0, 0, 0});
    float top = 0;
    // The peak is tracked during the run, since a short overshoot would not show in the final
    // speed.
    g.Run(6.0f, [&] { top = std::max(top, g.car.speed()); });
    EXPECT_LE(top, 40.0f + 1e-3f);
    // Coming close to 40 shows that the limit is what holds the car, not a lack of pull.
    EXPECT_GT(top, 38.0f);
}
