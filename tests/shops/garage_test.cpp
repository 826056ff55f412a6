/*
 * Drives a car into the garage of the running city scene, buys upgrades by clicking, then compares
 * the panel, the stored preferences and the car itself. A table of cases covers prices, labels and
 * limits on the first car, each in a fresh scene; a second test buys a tier and switches cars to
 * see that ownership stays with the buyer. Both go through OpenGarage first, and Rows condenses
 * the nine tiers into a string such as "OPPPPPPPP".
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/number_format.h"
#include "platform/engine/log.h"
#include "platform/vehicle/dashboard.h"
#include "shop_scene.h"
#include "shops/dealer_car_selection.h"
#include "shops/garage_customizer.h"

namespace {

using shoptest::Scene;

const engine::Vec3 kGarage{-200, 0, -190};

// Chooses the car on show and drives it into the garage; returns once the panel is up.
bool OpenGarage(Scene& s) {
    if (!s.Click("SelectButton")) return false;
    // Starts 14 units short of the garage's centre on the x axis, facing +x; at 8 m/s the car
    // rolls in by itself in under two seconds, with no key held.
    shoptest::Place(*s.car(), {kGarage.x - 14, 0.8f, kGarage.z}, 90, 8);
    auto* dash = vehicle::Dashboard::Find(s.engine());
    // Gives up after 300 frames, so a garage that never opens fails the caller's ASSERT instead of
    // hanging.
    for (int i = 0; i < 60 * 5; ++i) {
        s.host.Step(1);

        if (dash->displayType() == vehicle::DashboardMode::Customization) {
            // One more frame after the dashboard changes mode, before the panel is looked up.
            s.host.Step(1);
            return s.Shows("Garage");
        }
    }
    return false;
}

// One letter per tier in panel order: B buy, O owned, P too poor, ? not exactly one shown.
std::string Rows(Scene& s) {
    std::string out;
    auto* g = s.Find<game::GarageCustomizer>();
    for (const auto& f : game::TierButtons()) {
        const bool b = (g->*f.buy)->activeSelf(), o = (g->*f.owned)->activeSelf(),
                   p = (g->*f.tooPoor)->activeSelf();
        // The three flags add up as integers: 0 means no button is shown and 2 or 3 that they
        // overlap, and both give '?'.
        out += b + o + p != 1 ? '?' : b ? 'B' : o ? 'O' : 'P';
    }
    return out;
}

struct Case {
    const char* what;
    int cash;
    std::function<void(vehicle::Car&)> prepare;  // before the garage opens
    const char* click;                           // a tier's Buy button, or null
    int cashAfter;
    const char* rows;
    // A null label skips its check, while "Current: " is compared as it stands.
    const char* torque;
    const char* speed;
    const char* suspension;
};

TEST(Garage, TiersLabelsAndPricesFollowCashOwnershipAndTheCar) {
    engine::SetLogEcho(false);
    auto none = [](vehicle::Car&) {};
    // In the row strings letters 0-2 are torque, 3-5 speed and 6-8 suspension. The first tier of
    // each costs 100, so 150 leaves 50 and the other tiers turn to P. Speed 395 plus 10 would be
    // 405 but is held at 400.
    const Case cases[] = {
        {"cash 100 offers the three first tiers", 100, none, nullptr, 100, "BPPBPPBPP",
         "Current: 210", "Current: 150", "Current: 3036"},
        {"buying torque tier 1 spends it all", 100, none, "plus25aTorqueBuyButton", 0, "OPPPPPPPP",
         "Current: 235", "Current: 150", "Current: 3036"},
        {"exactly 250 buys anything", 250, none, nullptr, 250, "BBBBBBBBB", nullptr, nullptr,
         nullptr},
        {"labels round and show every digit", 250,
         [](vehicle::Car& c) {
             c.SetMaximumTorque(262.6f);
             // Only the rear damper is changed, and the suspension label is expected to show it.
             c.SetRearDampers(3500);
         },
         nullptr, 250, "BBBBBBBBB", "Current: 263", nullptr, "Current: 3500"},
        {"a torque of 1000 and a damper of 0", 250,
         [](vehicle::Car& c) {
             c.SetMaximumTorque(1000);
             // A damper of 0 leaves no digit after "Current: ".
             c.SetRearDampers(0);
         },
         nullptr, 250, "BBBBBBBBB", "Current: 1000", nullptr, "Current: "},
        {"top speed stops at 400", 100, [](vehicle::Car& c) { c.SetMaximumSpeed(395); },
         "plus10SpeedBuyButton", 0, "PPPOPPPPP", nullptr, "Current: 400", nullptr},
        {"suspension tier 1 adds 250 to both axles", 150, none, "plus25aSuspensionBuyButton", 50,
         "PPPPPPOPP", nullptr, nullptr, "Current: 3286"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s(c.cash);
        c.prepare(*s.car());
        ASSERT_TRUE(OpenGarage(s));
        vehicle::Car& car = *s.car();
        // Must be read before the click, which changes the damper.
        const float frontBefore = car.frontDamper();
        if (c.click) {
            ASSERT_TRUE(s.Click(c.click));
        }
        // The default of -1 matches no expected balance, so a missing entry cannot pass for 0.
        EXPECT_EQ(s.prefs().GetInt("TotalCash", -1), c.cashAfter);
        EXPECT_EQ(s.TextOf("UpgradesCashText"),
                  c.cashAfter > 0 ? game::FormatCash(c.cashAfter) : "Cash: $0")
            << "the garage's cash follows each purchase";
        EXPECT_EQ(Rows(s), c.rows);
        auto* g = s.Find<game::GarageCustomizer>();
        if (c.torque) {
            EXPECT_EQ(g->CurrentTorqueLabel->text, c.torque);
        }
        if (c.speed) {
            EXPECT_EQ(g->CurrentSpeedLabel->text, c.speed);
        }
        if (c.suspension) {
            EXPECT_EQ(g->CurrentSuspensionLabel->text, c.suspension);
        }
        if (c.click) {
            // Every upgrade saves the car's four performance values under its own name.
            EXPECT_FLOAT_EQ(s.prefs().GetFloat("YaMumsCar_MaximumTorque", 0), car.maximumTorque());
            EXPECT_FLOAT_EQ(s.prefs().GetFloat("YaMumsCar_MaximumSpeed", 0), car.maximumSpeed());
            EXPECT_FLOAT_EQ(s.prefs().GetFloat("YaMumsCar_FrontSuspensionsDamper", 0),
                            car.frontDamper());
            EXPECT_FLOAT_EQ(s.prefs().GetFloat("YaMumsCar_RearSuspensionsDamper", 0),
                            car.rearDamper());
            // The label shows the rear axle, so the front one is checked on the car.
            if (std::string(c.click).find("Suspension") != std::string::npos) {
                EXPECT_FLOAT_EQ(car.frontDamper(), frontBefore + 250);
            }
        }
    }
    engine::SetLogEcho(true);
}

// A tier bought for one car stays for sale on every other, and the dealer marks the upgraded
// car; the close button gives the car back with the full dashboard.
TEST(Garage, PurchasesBelongToOneCarAndTheDealerMarksIt) {
    engine::SetLogEcho(false);
    // After the 100 for the tier, 300 is left, enough for any tier; the other car's row therefore
    // shows B rather than P.
    Scene s(400);
    s.prefs().SetInt("OwnsTheSussBus", 1);
    ASSERT_TRUE(OpenGarage(s));
    ASSERT_TRUE(s.Click("plus25aTorqueBuyButton"));
    EXPECT_EQ(s.prefs().GetFloat("YaMumsCar_plus25aTorqueOwned", 0), 1.0f);
    EXPECT_FALSE(s.car()->canControl) << "the garage holds the car while its panel is open";
    ASSERT_TRUE(s.Click("garageButton"));
    EXPECT_TRUE(s.car()->canControl);
    EXPECT_FALSE(s.Shows("Garage"));
    EXPECT_EQ(vehicle::Dashboard::Find(s.engine())->displayType(), vehicle::DashboardMode::Full);

    auto& vm = vehicle::VehicleManager::Get(s.engine());
    auto* dealer = s.Find<game::DealerCarSelection>();
    ASSERT_NE(dealer, nullptr);
    dealer->NextVehicle();  // The Suss Bus
    EXPECT_FALSE(dealer->Upgraded->activeSelf());
    vm.RegisterPlayer(*s.car());  // chosen, so the garage follows it
    // The panel is closed by now, but Rows reads each button's own activeSelf, so it still works.
    EXPECT_EQ(Rows(s)[0], 'B') << "the same tier is still for sale on another car";
    EXPECT_EQ(s.prefs().GetFloat("TheSussBus_plus25aTorqueOwned", 0), 0.0f);
    dealer->PreviousVehicle();
    EXPECT_TRUE(dealer->Upgraded->activeSelf()) << "the upgraded car carries the marker";
    engine::SetLogEcho(true);
}

}  // namespace
