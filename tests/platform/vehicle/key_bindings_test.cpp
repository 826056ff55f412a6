#include "platform/vehicle/key_bindings.h"

#include <gtest/gtest.h>

#include "platform/vehicle/driver_input.h"

namespace {

using engine::Key;
using vehicle::DriveAction;
using vehicle::KeyBindings;

// Rebound keys drive the car through the same input path as the defaults: the new key works,
// the key it replaced does nothing, and a key taken by another action leaves its old place.
TEST(KeyBindings, ReboundKeysDriveAndAKeyBelongsToOneActionOnly) {
    KeyBindings keys = KeyBindings::Defaults();
    EXPECT_EQ(keys.key(DriveAction::Throttle, 0), Key::W);
    EXPECT_EQ(keys.key(DriveAction::Throttle, 1), Key::Up);
    EXPECT_EQ(keys.key(DriveAction::Handbrake, 1), Key::None);

    keys.Bind(DriveAction::Throttle, 0, Key::I);
    keys.Bind(DriveAction::Handbrake, 1, Key::S);  // taken from the brake
    EXPECT_EQ(keys.key(DriveAction::Brake, 0), Key::None);
    EXPECT_EQ(keys.key(DriveAction::Brake, 1), Key::Down) << "the other slot stays";

    engine::Input input;
    input.SetKey(Key::W, true);
    EXPECT_EQ(vehicle::ReadDeviceInput(input, keys).throttle, 0.0f) << "W no longer drives";
    input.SetKey(Key::I, true);
    input.SetKey(Key::S, true);
    const vehicle::DriverInput in = vehicle::ReadDeviceInput(input, keys);
    EXPECT_EQ(in.throttle, 1.0f);
    EXPECT_EQ(in.handbrake, 1.0f);
    EXPECT_EQ(in.brake, 0.0f);

    keys.Bind(DriveAction::Camera, 0, Key::None);
    EXPECT_EQ(keys.key(DriveAction::Camera, 0), Key::None);
    keys.Bind(DriveAction::Reset, 5, Key::T);  // no such slot: nothing changes
    EXPECT_EQ(keys.key(DriveAction::Reset, 0), Key::R);
    EXPECT_NE(keys, KeyBindings::Defaults());
}

}  // namespace
