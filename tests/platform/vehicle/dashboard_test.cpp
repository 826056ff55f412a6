// The dashboard on a canvas of its own, the on-screen driving controls and the controller's
// camera.

#include "platform/vehicle/dashboard.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/vehicle/car_camera.h"
#include "platform/vehicle/mobile_controls.h"
#include "vehicle_test_util.h"

using vehicle::Car;
using vehicle::Dashboard;
using vehicle::DashboardMode;
using vehicle::MobileControls;

namespace {

// A canvas holding the dashboard, as a game puts it on its HUD.
Dashboard& DashboardOnACanvas(engine::Engine& e) {
    engine::GameObject& o = e.CreateObject("Canvas");
    // The canvas is added first, so it is already on the object when the Dashboard arrives.
    o.AddComponent<engine::Canvas>();
    return o.AddComponent<Dashboard>();
}

// A track with a dashboard on it. The dashboard is created from the base's engine, which exists by
// then. The screen size set here must match the one `Centre` passes to `ScreenRect`, or the
// simulated fingers would miss their buttons.
struct Cockpit : vehicletest::Track {
    Dashboard& dash = DashboardOnACanvas(e);
    Cockpit() { e.input().SetScreenSize({1920, 1080}); }
    MobileControls& touch() { return *dash.mobileControls; }
    static engine::Vec2 Centre(const engine::Button& b) {
        return b.GetComponent<engine::RectTransform>()->ScreenRect({1920, 1080}).center();
    }
};

}  // namespace

TEST(VehicleDashboard, EachModeShowsItsOwnWidgets) {
    Cockpit c;
    ASSERT_EQ(Dashboard::Find(c.e), &c.dash);
    struct Case {
        int mode;
        bool dash, custom, top, touch;
    };
    // The modes run in order and then return to 0, which checks that panels hidden on the way come
    // back. In mode 0 everything but the customization panel is up; in mode 3 nothing is.
    for (const Case& k : {Case{0, true, false, true, true}, Case{1, false, true, false, false},
                          Case{2, false, false, true, false}, Case{3, false, false, false, false},
                          Case{0, true, false, true, true}}) {
        c.dash.SetDisplayType(k.mode);
        c.e.Step(0.02f);
        EXPECT_EQ(static_cast<int>(c.dash.displayType()), k.mode);
        EXPECT_EQ(c.dash.dashboardPanel->activeInHierarchy(), k.dash) << k.mode;
        EXPECT_EQ(c.dash.customizationPanel->activeInHierarchy(), k.custom) << k.mode;
        EXPECT_EQ(c.dash.topButtons->activeInHierarchy(), k.top) << k.mode;
        EXPECT_EQ(c.touch().root()->activeInHierarchy(), k.touch) << k.mode;
        // The touch controls answer only while they are on screen.
        EXPECT_EQ(c.manager().mobileControls() != nullptr, k.touch) << k.mode;
    }
    engine::LogCapture log;
    // Valid modes are 0 to 3. A 4 is refused with one warning and the mode from the last case,
    // Full, stays.
    c.dash.SetDisplayType(4);
    EXPECT_EQ(c.dash.displayType(), DashboardMode::Full);
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), 1);
}

TEST(VehicleDashboard, ShowsTheActiveCarInTheChosenUnits) {
    Cockpit c;
    Car& car = c.Spawn(0, {0, 0.6f, 0}, true);
    c.Run(1.0f);
    // Velocity is in metres per second, so 100 km/h is set as 100 / 3.6, about 27.8. The
    // zero-length frame then refreshes the text before physics can change the speed.
    car.rigidbody().SetVelocity({0, 0, 100 / 3.6f});
    c.e.Step(0);  // a frame without a physics step
    EXPECT_EQ(c.dash.speedText->text, "100");
    EXPECT_EQ(c.dash.unitText->text, "KM/H");
    EXPECT_EQ(c.dash.gearText->text, std::string(car.gearLabel()));

    c.manager().settings.SetUseMPH(true);
    c.e.Step(0);
    // 100 km/h is 62.1 mph, shown as a whole number.
    EXPECT_EQ(c.dash.speedText->text, "62");
    EXPECT_EQ(c.dash.unitText->text, "MPH");

    c.dash.SetDisplayType(DashboardMode::Customization);
    c.e.Step(0);
    EXPECT_NE(c.dash.customizationText->text.find("Hatchback"), std::string::npos);
    // The customization text follows the unit setting as well; 93 mph is about 150 km/h.
    EXPECT_NE(c.dash.customizationText->text.find("Top speed: 93 MPH"), std::string::npos);
}

TEST(VehicleMobileControls, FollowTheFlagAndTheLayout) {
    Cockpit c;
    c.e.Step(0.02f);
    MobileControls& m = c.touch();
    EXPECT_TRUE(m.root()->activeInHierarchy());
    EXPECT_TRUE(m.left->gameObject().activeInHierarchy());
    EXPECT_FALSE(m.steeringPad->activeInHierarchy());

    c.manager().settings.mobileController = false;
    // The explicit refresh hides the controls at once, with no frame in between.
    c.manager().RefreshMobileControls();
    EXPECT_FALSE(m.shown());
    EXPECT_FALSE(m.root()->activeInHierarchy());

    c.manager().settings.mobileController = true;
    // Layout 3 is the joystick: the steering pad takes the place of the left button, while the gas
    // button stays.
    EXPECT_TRUE(c.manager().settings.SetMobileLayout(3));
    c.e.Step(0.02f);  // picked up without an explicit refresh
    EXPECT_TRUE(m.root()->activeInHierarchy());
    EXPECT_TRUE(m.steeringPad->activeInHierarchy());
    EXPECT_FALSE(m.left->gameObject().activeInHierarchy());
    EXPECT_TRUE(m.gas->gameObject().activeInHierarchy());

    engine::LogCapture log;
    // A layout out of range returns false, warns once and leaves the joystick layout in place.
    EXPECT_FALSE(c.manager().settings.SetMobileLayout(4));
    EXPECT_EQ(c.manager().settings.mobileLayout, vehicle::MobileLayout::Joystick);
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), 1);
}

TEST(VehicleMobileControls, TwoFingersDriveAndSteerThePlayersCar) {
    Cockpit c;
    Car& car = c.Spawn(0, {0, 0.6f, 0}, true);
    c.Run(1.0f);
    MobileControls& m = c.touch();
    engine::Touch gas, right;
    // Each finger needs its own id to count as a separate touch. Both are Stationary, which means
    // held down rather than just landing.
    gas.id = 1;
    gas.position = Cockpit::Centre(*m.gas);
    gas.phase = engine::Touch::Phase::Stationary;
    right.id = 2;
    right.position = Cockpit::Centre(*m.right);
    right.phase = engine::Touch::Phase::Stationary;
    // Set once and not repeated: the fingers stay down through the three-second run below.
    c.e.input().SetTouches({gas, right});
    c.e.Step(0.02f);
    const vehicle::DriverInput in = m.Read();
    EXPECT_EQ(in.throttle, 1.0f);
    EXPECT_EQ(in.steer, 1.0f);
    EXPECT_EQ(in.brake, 0.0f);
    // Steering right raises the yaw, so the turn is measured as the gain from this heading.
    const float yaw = vehicletest::Yaw(car);
    c.Run(3.0f);
    EXPECT_GT(car.speed(), 15.0f);
    EXPECT_GT(vehicletest::Yaw(car) - yaw, 20.0f);

    // In gamepad mode the same fingers do nothing.
    c.manager().settings.mobileController = false;
    c.e.Step(0.02f);
    EXPECT_EQ(car.requestedInput().throttle, 0.0f);
}

TEST(VehicleCamera, ChasesTheCarAndOrbitsItWhenAsked) {
    vehicletest::Track t;
    // The camera is made before there is a car and has to pick up the one spawned next.
    vehicle::CarCamera& cam = vehicle::CreateCarCamera(t.e);
    Car& car = t.Spawn(0, {0, 0.6f, 0}, true);
    t.Run(1.0f);
    // Both positions are copies and serve as the baseline for the rest of the test. That works
    // because the car gets no input and stays where it is.
    const engine::Vec3 carPos = car.transform().position();
    const engine::Vec3 behind = cam.transform().position();
    EXPECT_LT(behind.z, carPos.z - 4.0f);  // behind the nose (+Z)
    EXPECT_GT(behind.y, carPos.y + 1.0f);
    // Only the sign counts here: a positive product means the car lies in front of the camera, not
    // behind it.
    EXPECT_GT(engine::Vec3::Dot(cam.transform().forward(), carPos - behind), 0);

    auto* orbit = cam.GetComponent<vehicle::CarSelectionOrbit>();
    ASSERT_NE(orbit, nullptr);
    EXPECT_FALSE(orbit->enabled());
    orbit->SetEnabled(true);
    // A moment for the orbit to take over before the first position is sampled.
    t.Run(0.1f);
    const engine::Vec3 a = cam.transform().position();
    t.Run(2.0f);
    const engine::Vec3 b = cam.transform().position();
    EXPECT_TRUE(cam.orbiting());
    // Circling: it moves but keeps its distance from the standing car.
    EXPECT_GT(engine::Vec3::Distance(a, b), 1.0f);
    // Both distances are measured from the same standing car, so the orbit's radius may drift by
    // no more than 0.2 m in two seconds.
    EXPECT_NEAR(engine::Vec3::Distance(a, carPos), engine::Vec3::Distance(b, carPos), 0.2f);

    orbit->SetEnabled(false);
    t.Run(3.0f);
    // With the orbit off, the camera has three seconds to swing back to its chase place behind the
    // car.
    EXPECT_NEAR(cam.transform().position().z, behind.z, 0.5f);
}
