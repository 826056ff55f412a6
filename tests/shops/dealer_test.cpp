/*
 * Plays the car dealer's showroom through its own buttons, keys, pad and touch, and checks what
 * the player would see and what is stored. Most tests open a Scene, click through the cars and
 * then compare the panel's texts, the preferences and the vehicle manager. The steps stay
 * separate: browsing changes only the car on show, buying writes ownership and cash, and selecting
 * registers the car and stores its index. The last test sets up a host by hand, because its
 * settings must be in place before the city starts.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/update_cash.h"
#include "driving/end_of_the_world.h"
#include "events/timed_event.h"
#include "platform/engine/log.h"
#include "platform/sound/audio_source.h"
#include "platform/vehicle/car_camera.h"
#include "platform/vehicle/dashboard.h"
#include "shop_scene.h"
#include "shops/cash_short_notice.h"
#include "shops/dealer_car_selection.h"
#include "shops/shop_triggers.h"

namespace {

using shoptest::Scene;

// Silences the log echo for the length of a test. The destructor also runs when a failed ASSERT
// leaves the test early, so one failure does not mute the tests after it.
struct QuietLog {
    QuietLog() { engine::SetLogEcho(false); }
    ~QuietLog() { engine::SetLogEcho(true); }
};

TEST(Dealer, AFreshStoreShowsTheStartingCarReadyToChoose) {
    QuietLog quiet;
    Scene s;
    // The fallback is 0, so reading 1 shows that opening a fresh store wrote the ownership of the
    // starting car.
    EXPECT_EQ(s.prefs().GetInt("OwnsYaMumsCar", 0), 1);
    ASSERT_NE(s.car(), nullptr);
    EXPECT_EQ(s.car()->modelIndex(), 0);
    EXPECT_EQ(s.TextOf("CarName"), "Ya Mum's Car");
    EXPECT_EQ(s.TextOf("Price"), "Stolen");
    EXPECT_EQ(s.TextOf("HasTurbo"), "No");
    EXPECT_EQ(s.TextOf("MaxSpeed"), "150 km/h") << "nothing saved: the car's own top speed";
    EXPECT_TRUE(s.Shows("SelectButton"));
    EXPECT_FALSE(s.Shows("BuyButton"));
    EXPECT_FALSE(s.Shows("Cash"));
    EXPECT_FALSE(s.Shows("Upgraded"));
    ASSERT_NE(s.Find<game::DealerCarSelection>(), nullptr);
    // All six cars exist from the start; browsing picks among them.
    EXPECT_EQ(s.Find<game::DealerCarSelection>()->_spawnedVehicles.size(), 6u);
    auto* dash = vehicle::Dashboard::Find(s.engine());
    ASSERT_NE(dash, nullptr);
    EXPECT_EQ(dash->displayType(), vehicle::DashboardMode::Off) << "the showroom is open";
}

// "Pizza Boi" bought with exactly its price, and refused one dollar short of it.
TEST(Dealer, BuyingTakesTheExactPriceAndARefusalChangesNothing) {
    QuietLog quiet;
    struct Case {
        int cash;
        bool buys;
    };
    for (const Case c : {Case{750, true}, Case{749, false}}) {
        SCOPED_TRACE(c.cash);
        Scene s(c.cash);
        // Two steps forward from car 0 lead to car 2, the one priced at $750.
        ASSERT_TRUE(s.Click("NextVehicle"));
        ASSERT_TRUE(s.Click("NextVehicle"));
        ASSERT_EQ(s.TextOf("CarName"), "Pizza Boi");
        EXPECT_EQ(s.TextOf("Price"), "$750");
        EXPECT_EQ(s.TextOf("DealerCashText"), c.cash == 750 ? "Cash: $750" : "Cash: $749");
        ASSERT_TRUE(s.Shows("BuyButton"));
        EXPECT_TRUE(s.Shows("Cash"));
        auto* denied = s.Find<game::DealerCarSelection>()->denied.get();
        ASSERT_NE(denied, nullptr);
        ASSERT_TRUE(s.Click("BuyButton"));
        EXPECT_EQ(s.prefs().GetInt("OwnsYourFirstCar", 0), c.buys ? 1 : 0);
        // The fallback of -1 keeps a missing entry apart from a balance of zero. 750 less the
        // price leaves 0, while the refused buyer keeps the full 749.
        EXPECT_EQ(s.prefs().GetInt("TotalCash", -1), c.buys ? 0 : 749);
        EXPECT_EQ(s.Shows("BuyButton"), !c.buys);
        EXPECT_EQ(s.Shows("Cash"), !c.buys);
        EXPECT_EQ(s.Shows("SelectButton"), c.buys);
        EXPECT_EQ(denied->isPlaying(), !c.buys) << "the refusal sound";
        // Short of the price, Buy is dimmed and a press says by how much, for a moment.
        EXPECT_EQ(s.Shows("NotEnoughCash"), !c.buys);
        if (!c.buys) {
            EXPECT_FALSE(s.Find<game::CashShortNotice>()->inReach());
            EXPECT_EQ(s.Find<game::CashShortNotice>()->line->text, "Not enough cash: $1 short");
            // The notice is shown for kSeconds, and the extra tenth of a second carries the run
            // safely past its end.
            s.host.RunFor(game::CashShortNotice::kSeconds + 0.1);
            EXPECT_FALSE(s.Shows("NotEnoughCash"));
        }
        if (c.buys) {
            EXPECT_EQ(s.Find<game::UpdateCash>()->DealerCashText->text, "Cash: $0")
                << "refreshed, though hidden with the cash panel";
        }
        // Nothing has been stored under this key yet, so the fallback comes back even after a
        // successful purchase.
        EXPECT_EQ(s.prefs().GetInt("SelectedVexaVehicle", -1), -1) << "buying is not choosing";
    }
}

// The arrows wrap at both ends, and only "The Elroy" switches tyre smoke and skidmarks off.
TEST(Dealer, ArrowsWrapBothWaysAndTheElroyLeavesNoSmoke) {
    QuietLog quiet;
    Scene s;
    // These settings belong to the engine and not to a car, so moving on from The Elroy has to
    // switch both back, which the second click checks.
    auto& settings = vehicle::Settings(s.engine());
    // One step back from car 0 wraps to 5, and one step forward from there wraps to 0 again.
    ASSERT_TRUE(s.Click("PreviousVehicle"));
    EXPECT_EQ(s.car()->modelIndex(), 5);
    EXPECT_EQ(s.TextOf("CarName"), "The Elroy");
    EXPECT_EQ(s.TextOf("Price"), "$2000");
    EXPECT_TRUE(settings.dontUseAnyParticleEffects);
    EXPECT_TRUE(settings.dontUseSkidmarks);
    ASSERT_TRUE(s.Click("NextVehicle"));
    EXPECT_EQ(s.car()->modelIndex(), 0);
    EXPECT_FALSE(settings.dontUseAnyParticleEffects);
    EXPECT_FALSE(settings.dontUseSkidmarks);
}

// After browsing, every receiver of the hand-over holds the car on show, the only car that is
// active and tagged "Player".
TEST(Dealer, BrowsingHandsTheShownCarToEveryReceiver) {
    QuietLog quiet;
    Scene s;
    // Three steps from car 0 put car 3 on show, so a receiver still holding the starting car would
    // be noticed.
    for (int step = 0; step < 3; ++step) ASSERT_TRUE(s.Click("NextVehicle"));
    vehicle::Car* shown = s.car();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->modelIndex(), 3);
    EXPECT_EQ(s.Find<game::GarageTrigger>()->pause.get(), shown);
    EXPECT_EQ(s.Find<game::DealerTrigger>()->player1.get(), shown);
    EXPECT_EQ(s.Find<game::EndOfTheWorld>()->player.get(), shown);
    const auto events = s.engine().FindObjectsOfType<game::TimedEvent>(true);
    EXPECT_EQ(events.size(), 7u) << "six races and the pizza run";
    for (const game::TimedEvent* event : events)
        EXPECT_EQ(event->PlayerCar(), shown) << event->name();
    const auto tagged = s.engine().FindGameObjectsWithTag("Player");
    ASSERT_EQ(tagged.size(), 1u);
    EXPECT_EQ(tagged[0], &shown->gameObject());
    int active = 0;
    // An entry is tested before it is used, and each active car adds 1 to the sum.
    for (const auto& car : s.Find<game::DealerCarSelection>()->_spawnedVehicles)
        active += car && car->gameObject().activeSelf();
    EXPECT_EQ(active, 1);
    EXPECT_EQ(vehicle::VehicleManager::Get(s.engine()).registeredPlayer(), nullptr)
        << "browsing chooses nothing";
}

// Select makes the shown car the player's: registered, engine on, controllable, stored; the
// panel gives way to the dashboard.
TEST(Dealer, SelectHandsTheCarToThePlayerAndClosesThePanel) {
    QuietLog quiet;
    Scene s(0, 1);
    // The ownership is written when the scene is already open on car 1. Stepping back and forward
    // returns to the same car, so the panel shows it anew with the purchase known and offers
    // Select.
    s.prefs().SetInt("OwnsTheSussBus", 1);
    ASSERT_TRUE(s.Click("PreviousVehicle"));
    ASSERT_TRUE(s.Click("NextVehicle"));
    ASSERT_TRUE(s.Click("SelectButton"));
    vehicle::Car* car = vehicle::VehicleManager::Get(s.engine()).registeredPlayer();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->modelIndex(), 1);
    EXPECT_TRUE(car->engineRunning());
    EXPECT_TRUE(car->canControl);
    EXPECT_EQ(s.prefs().GetInt("SelectedVexaVehicle", -1), 1);
    EXPECT_FALSE(s.Shows("selector"));
    EXPECT_FALSE(s.Shows("carname"));
    EXPECT_FALSE(s.Shows("cardeets"));
    EXPECT_EQ(vehicle::Dashboard::Find(s.engine())->displayType(), vehicle::DashboardMode::Full);
}

// DeSelectVehicle hands the car back to the showroom: nobody's car, at the spot, stopped and
// locked, with the showroom camera circling again.
TEST(Dealer, DeSelectPutsTheCarBackInTheShowroom) {
    QuietLog quiet;
    Scene s;
    ASSERT_TRUE(s.Click("SelectButton"));
    vehicle::Car& car = *s.car();
    // The car is moved 40 units away from the showroom spot along both x and z, so the position
    // checks below can pass only if it was really brought back.
    shoptest::Place(car, {-480, 0.8f, -60}, 90, 12);
    s.host.RunFor(0.5);
    auto* dealer = s.Find<game::DealerCarSelection>();
    dealer->DeSelectVehicle();
    // Two frames pass before the results are read.
    s.host.Step(2);
    auto& vm = vehicle::VehicleManager::Get(s.engine());
    EXPECT_EQ(vm.registeredPlayer(), nullptr);
    EXPECT_NEAR(car.transform().position().x, -520, 0.1f);
    EXPECT_NEAR(car.transform().position().z, -20, 0.1f);
    EXPECT_FALSE(car.engineRunning());
    EXPECT_FALSE(car.canControl);
    auto* orbit = dealer->VexaCamera->GetComponent<vehicle::CarSelectionOrbit>();
    ASSERT_NE(orbit, nullptr);
    EXPECT_TRUE(orbit->enabled());
}

// A dealer with a next scene opens it once a car is chosen; an unknown name is reported and
// the game stays where it is.
TEST(Dealer, ChoosingOpensTheNextSceneWhenThereIsOne) {
    struct Case {
        const char* nextScene;
        int sceneAfter;
    };
    // The scenes are told apart by index: 0 is the title, and 1 is the scene the dealer stands in,
    // where the game remains if no other scene opens.
    for (const Case c : {Case{"Title", 0}, Case{"Nowhere", 1}, Case{"", 1}}) {
        SCOPED_TRACE(c.nextScene);
        engine::LogCapture log;
        QuietLog quiet;
        Scene s;
        // The name is set on the running dealer, just before the click, so it has to be read at
        // the moment of choosing.
        s.Find<game::DealerCarSelection>()->nextScene = c.nextScene;
        ASSERT_TRUE(s.Click("SelectButton"));
        s.host.Step(2);
        EXPECT_EQ(s.engine().scenes().activeIndex(), c.sceneAfter);
        // The comparison counts as 1 or 0, so exactly one report is expected for the unknown name
        // and none for the other cases.
        EXPECT_EQ(log.CountContaining("No scene named"), std::string(c.nextScene) == "Nowhere");
    }
}

// The showroom works with keys and with a gamepad, in touch mode (the first press enters the
// panel) and in gamepad mode (the visible action has the focus), and with a finger.
TEST(Dealer, KeysPadAndTouchBrowseAndChoose) {
    QuietLog quiet;
    using engine::Key;
    using engine::PadButton;
    // Each case carries its own way to move one car on and choose it, so the checks after it are
    // the same for all three.
    struct Case {
        const char* how;
        bool gamepadMode;
        std::function<void(engine::HeadlessHost&)> nextThenChoose;
    };
    auto key = [](engine::HeadlessHost& h, Key k) {
        // The tap is queued for the frame about to run, and two frames are stepped so that it has
        // been handled before the next one is queued.
        h.input().TapKey(k, h.nextFrame());
        h.Step(2);
    };
    auto pad = [](engine::HeadlessHost& h, PadButton b) {
        h.input().TapPadButton(b, h.nextFrame());
        h.Step(2);
    };
    const Case cases[] = {
        {"keys in touch mode", false,
         [&](engine::HeadlessHost& h) {
             // Down lands on Select, Right moves to the next arrow and Enter shows car 1. The
             // focus stays on the arrow, so Left has to go back to Select before the last Enter.
             key(h, Key::Down);  // enters the panel on Select
             key(h, Key::Right);
             key(h, Key::Enter);
             key(h, Key::Left);
             key(h, Key::Enter);
         }},
        {"gamepad in gamepad mode", true,
         [&](engine::HeadlessHost& h) {
             h.input().SetGamepadPresent(true, h.nextFrame());
             // The focus starts on Select, so one move right reaches the arrow. No move back is
             // needed, unlike with the keys.
             pad(h, PadButton::DpadRight);
             pad(h, PadButton::South);  // the dealer gives Select the focus again
             pad(h, PadButton::South);
         }},
        {"a finger", false,
         [&](engine::HeadlessHost& h) {
             for (const char* name : {"NextVehicle", "SelectButton"}) {
                 // The position is looked up for each button in its turn, after the frames of the
                 // previous touch have run.
                 const engine::Vec2 at = shoptest::ScreenCentre(*h.engine().Find(name));
                 h.input().TouchBegan(1, at, h.nextFrame());
                 // The finger lifts one frame after it lands, so three steps cover both events and
                 // one more frame.
                 h.input().TouchEnded(1, h.nextFrame() + 1);
                 h.Step(3);
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        testsupport::GameHost gameHost;
        engine::HeadlessHost& host = gameHost.host();
        // Touch mode and gamepad mode are opposites of one setting, which is chosen here before
        // the city starts.
        vehicle::Settings(host.engine()).mobileController = !c.gamepadMode;
        // Car 1 has to be owned already, since an unowned car offers Buy in place of Select.
        host.engine().prefs().SetInt("OwnsTheSussBus", 1);
        shoptest::StartCity(gameHost);
        c.nextThenChoose(host);
        vehicle::Car* car = vehicle::VehicleManager::Get(host.engine()).registeredPlayer();
        ASSERT_NE(car, nullptr);
        EXPECT_EQ(car->modelIndex(), 1);
        EXPECT_TRUE(car->canControl);
        EXPECT_EQ(host.engine().Find("selector"), nullptr) << "the panel has closed";
    }
}

}  // namespace
