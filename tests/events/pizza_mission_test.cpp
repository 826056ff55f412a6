#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "city/city_layout.h"
#include "city_events_fixture.h"
#include "core/number_format.h"
#include "events/drift_race.h"
#include "events/event_math.h"
#include "events/pizza_boi_tigger.h"
#include "events/pizza_spots.h"
#include "world/city_plan.h"

namespace {

using eventtest::CityEvents;

class PizzaMission : public CityEvents {
protected:
    void Start(int carIndex = 2) {
        Load(carIndex);
        mission = e().FindObjectOfType<game::PizzaBoiTigger>();
        ASSERT_NE(mission, nullptr);
        ASSERT_EQ(mission->racePBpause.get(), car);
    }

    void WaitForGo() {
        for (int i = 0; i < 60 * 5 && !mission->timerIsRunning; ++i) host->Step(1);
        ASSERT_TRUE(mission->timerIsRunning);
    }

    void WaitForEndPanel() {
        for (int i = 0; i < 60 * 200 && !mission->RaceEndMenu->activeSelf(); ++i) host->Step(1);
        ASSERT_TRUE(mission->RaceEndMenu->activeSelf());
    }

    // Puts the car at rest at a place and gives the triggers a few physics steps.
    void PutCarAt(engine::Vec3 p) {
        car->rigidbody().SetVelocity({0, 0, 0});
        car->rigidbody().SetAngularVelocity({0, 0, 0});
        car->transform().SetPositionAndRotation({p.x, 0.8f, p.z}, engine::Quat::Identity());
        host->Step(6);
    }

    std::vector<engine::GameObject*> ActivePoints() const {
        std::vector<engine::GameObject*> out;
        for (const auto& p : mission->deliveryLocations)
            if (p->activeSelf()) out.push_back(p.get());
        return out;
    }

    engine::GameObject* Current() const {
        return mission->deliveryLocations[size_t(mission->currentDeliveryLocationIndex)].get();
    }

    game::PizzaBoiTigger* mission = nullptr;
};

// In any car but the Pizza Boi the shop shows the notice and no start button; leaving hides it.
TEST_F(PizzaMission, OnlyThePizzaBoiCanStart) {
    for (int index : {0, 2}) {
        SCOPED_TRACE(index);
        Start(index);
        if (HasFatalFailure()) return;
        const bool right = index == 2;
        eventtest::PhaseLog& phases = eventtest::WatchPhases(*mission);
        ASSERT_TRUE(DriveUpTo(mission->transform().position(), [&] {
            return mission->wrongCar->activeSelf() || mission->raceStartButton->activeSelf();
        }));
        EXPECT_EQ(mission->wrongCar->activeSelf(), !right);
        EXPECT_EQ(mission->raceStartButton->activeSelf(), right);
        PutCarAt({-351.52f, 0, 80});
        EXPECT_FALSE(mission->wrongCar->activeSelf());
        EXPECT_FALSE(mission->raceStartButton->activeSelf());
        EXPECT_EQ(phases.Sequence(), right ? "Idle InZone Idle" : "Idle")
            << "only a car that may start stands in the zone";
    }
}

// A run through the real triggers: stacks, drop-offs, the arrow, the shop, the level number.
TEST_F(PizzaMission, StacksDropOffsArrowAndRestock) {
    Start();
    ASSERT_TRUE(DriveUpTo(mission->transform().position(),
                          [&] { return mission->raceStartButton->activeSelf(); }));
    Click(*mission->raceStartButton);
    const int first = mission->startingPizzaCount;
    EXPECT_EQ(mission->currentPizzaCount, first);
    EXPECT_EQ(mission->pizzaCountTxt1->text, "Pizza Picked Up!");
    EXPECT_EQ(mission->pizzaCountTxt2->text, "You have " + std::to_string(first) + " to deliver.");
    EXPECT_EQ(ActivePoints(), std::vector<engine::GameObject*>{Current()});
    EXPECT_FALSE(mission->pizzaShop->activeSelf());
    for (auto& zone : mission->allOtherTriggers) EXPECT_FALSE(zone->activeSelf());
    WaitForGo();
    EXPECT_EQ(mission->pizzaLevelTxt->text, "1");
    EXPECT_TRUE(mission->pizzaLevelTxtUI->activeSelf());

    // The arrow floats at the car and reads the distance to the current point.
    host->Step(1);
    ASSERT_TRUE(mission->arrow->activeSelf());
    const float d = (Current()->transform().position() - car->transform().position()).Length();
    EXPECT_LT((mission->arrow->transform().position() - car->transform().position()).Length(),
              0.5f);
    EXPECT_EQ(mission->distanceToShopTXT->text, game::events::DistanceText(d));
    const engine::Vec3 toward =
        (Current()->transform().position() - mission->arrow->transform().position()).Normalized();
    EXPECT_GT(engine::Vec3::Dot(mission->arrow->transform().forward(), toward), 0.99f);

    for (int left = first - 1; left >= 0; --left) {
        engine::GameObject* point = Current();
        const float before = mission->secondsLeft();
        PutCarAt(point->transform().position());
        EXPECT_EQ(mission->currentPizzaCount, left);
        EXPECT_FALSE(point->activeSelf());
        EXPECT_GT(mission->secondsLeft(), before + mission->timePerDelivery - 0.5f);
        if (left > 0) {
            EXPECT_EQ(mission->pizzaCountTxt1->text, "Pizza Delivered!");
            EXPECT_EQ(ActivePoints(), std::vector<engine::GameObject*>{Current()});
        }
    }
    EXPECT_EQ(mission->pizzaCountTxt1->text, "All Pizza Delivered!");
    EXPECT_EQ(mission->pizzaCountTxt2->text, "Get more from the shop.");
    EXPECT_TRUE(ActivePoints().empty());
    EXPECT_TRUE(mission->pizzaShop->activeSelf());
    EXPECT_EQ(mission->target(), mission->pizzaShop.get()) << "the arrow leads home";

    PutCarAt(mission->transform().position());
    EXPECT_EQ(mission->currentPizzaCount, first + 1) << "one pizza more per level";
    EXPECT_EQ(mission->pizzaLevelTxt->text, "2");
    EXPECT_EQ(mission->pizzaDeliveredCount, first);
    EXPECT_FALSE(mission->pizzaShop->activeSelf());
}

// Deliveries straight through the list: time per delivery, also with nothing carried, and the
// reshuffle with the index back at 0 after the last point.
TEST_F(PizzaMission, DeliveriesAddTimeAndTheListReshuffles) {
    Start();
    mission->startingPizzaCount = 30;
    mission->StartRace();
    WaitForGo();
    const int n = static_cast<int>(mission->deliveryLocations.size());
    ASSERT_GE(n, 8);
    std::vector<engine::GameObject*> order;
    for (auto& p : mission->deliveryLocations) order.push_back(p.get());
    for (int i = 0; i < n - 1; ++i) mission->DeliverPizza();
    EXPECT_EQ(mission->currentDeliveryLocationIndex, n - 1);
    for (int i = 0; i < n; ++i) EXPECT_EQ(mission->deliveryLocations[size_t(i)].get(), order[i]);
    mission->DeliverPizza();
    EXPECT_EQ(mission->currentDeliveryLocationIndex, 0) << "back to the start of the list";
    std::vector<engine::GameObject*> reshuffled;
    for (auto& p : mission->deliveryLocations) reshuffled.push_back(p.get());
    EXPECT_NE(reshuffled, order) << "the list was shuffled again";
    EXPECT_TRUE(std::is_permutation(reshuffled.begin(), reshuffled.end(), order.begin()));
    EXPECT_EQ(ActivePoints(), std::vector<engine::GameObject*>{Current()});

    // Nothing carried: the time still comes, nothing else changes.
    mission->currentPizzaCount = 0;
    const int delivered = mission->pizzaDeliveredCount;
    const float before = mission->secondsLeft();
    mission->DeliverPizza();
    EXPECT_FLOAT_EQ(mission->secondsLeft(), before + mission->timePerDelivery);
    EXPECT_EQ(mission->pizzaDeliveredCount, delivered);
    EXPECT_EQ(mission->currentPizzaCount, 0);
}

// Below a minute the clock shows seconds; deliveries that lift it above 59 s bring the minutes
// back.
TEST_F(PizzaMission, DeliveriesLiftTheClockBackToMinutes) {
    Start();
    mission->startingPizzaCount = 10;
    mission->timePerDelivery = 10;
    mission->StartRace();
    WaitForGo();
    host->Step(1);
    EXPECT_EQ(mission->timeText->text, "1:30");
    while (mission->secondsLeft() > 52) host->Step(1);
    EXPECT_EQ(mission->timeText->text, "52");
    mission->DeliverPizza();
    host->Step(1);
    EXPECT_EQ(mission->timeText->text, "1:02");
}

// Two messages less than 4 s apart: the first one's timer hides the second one early.
TEST_F(PizzaMission, AnEarlierMessageHidesALaterOne) {
    Start();
    mission->PizzaBoiTextAndCount(1);
    host->RunFor(2);
    mission->PizzaBoiTextAndCount(3);
    EXPECT_TRUE(mission->pizzaCountTxtUI->activeSelf());
    host->RunFor(2.1);
    EXPECT_FALSE(mission->pizzaCountTxtUI->activeSelf());
    EXPECT_EQ(mission->pizzaCountTxt1->text, "All Pizza Delivered!");
    mission->PizzaBoiTextAndCount(7);  // not a message: the lines stay, the box shows
    EXPECT_EQ(mission->pizzaCountTxt1->text, "All Pizza Delivered!");
    EXPECT_TRUE(mission->pizzaCountTxtUI->activeSelf());
}

TEST_F(PizzaMission, PayoutIsRaisedByTheDeliveriesAndTheTableKeepsTheRawScore) {
    struct Case {
        int score, delivered;
        const char* scoreLine;
        const char* cashLine;
        int paid;
    };
    const Case cases[] = {
        {12345, 7, "12,345 + 7% (7 Pizzas)", "$88 X 2 = $176", 176},
        {12345, 0, "12,345 + 0% (0 Pizzas)", "$82 X 2 = $164", 164},
        {50, 1, "50 + 1% (1 Pizzas)", "$0 X 2 = $0", 0},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scoreLine);
        eventtest::PhaseLog& phases = eventtest::WatchPhases(*mission);
        e().prefs().SetInt("TotalCash", 0);
        for (int i = 0; i < 6; ++i) e().prefs().SetInt("HighScorePB-" + std::to_string(i), 0);
        mission->startingPizzaCount = std::max(1, c.delivered);
        mission->StartRace();
        WaitForGo();
        for (int i = 0; i < c.delivered; ++i) mission->DeliverPizza();
        drift->totalDriftScore = static_cast<float>(c.score) + 0.5f;
        WaitForEndPanel();
        if (HasFatalFailure()) return;
        EXPECT_EQ(mission->ScoreText->text, c.scoreLine);
        host->RunFor(2.1);
        EXPECT_EQ(mission->CashText->text, c.cashLine);
        EXPECT_EQ(e().prefs().GetInt("TotalCash"), c.paid);
        EXPECT_EQ(e().prefs().GetInt("HighScorePB-0"), c.score) << "the raw score";
        EXPECT_EQ(mission->pizzaDeliveredCount, 0) << "counters reset once the results are in";
        mission->EndRace();
        host->Step(1);
        EXPECT_EQ(phases.Sequence(), "Idle Countdown Running Ending Results Idle");
        EXPECT_TRUE(ActivePoints().empty());
        EXPECT_TRUE(mission->pizzaShop->activeSelf());
        for (auto& zone : mission->allOtherTriggers) EXPECT_TRUE(zone->activeSelf());
    }
}

// A retry never leaves the point of the last run active next to the new one, and a quick retry
// keeps its first stack and counts while the last run is still being paid.
TEST_F(PizzaMission, RetryLeavesOnePointAndKeepsTheNewRunsCounters) {
    Start();
    eventtest::PhaseLog& phases = eventtest::WatchPhases(*mission);
    e().prefs().SetInt("TotalCash", 0);
    mission->StartRace();
    WaitForGo();
    mission->DeliverPizza();  // one delivered, a point of the first stack is active
    drift->totalDriftScore = 3000;
    WaitForEndPanel();
    ASSERT_EQ(ActivePoints().size(), 1u) << "the point stays active through the results";
    mission->RetryGame();
    EXPECT_EQ(ActivePoints(), std::vector<engine::GameObject*>{Current()});
    EXPECT_EQ(mission->currentPizzaCount, mission->startingPizzaCount);
    host->RunFor(3);  // the last run's results complete meanwhile
    EXPECT_EQ(e().prefs().GetInt("TotalCash"),
              2 * (game::events::CalculateNewHighscore(3000, 1) / 150));
    EXPECT_EQ(mission->currentPizzaCount, mission->startingPizzaCount) << "the new stack stays";
    WaitForGo();
    mission->DeliverPizza();
    EXPECT_EQ(mission->pizzaDeliveredCount, 1) << "counts start afresh with the new run";
    EXPECT_EQ(ActivePoints(), std::vector<engine::GameObject*>{Current()});
    EXPECT_EQ(phases.Sequence(), "Idle Countdown Running Ending Results Countdown Running")
        << "the last run's late payout leaves the new run's phase alone";
}

// Every drop-off point lies on a street, clear of kerbs, a short drive from the shop.
TEST(PizzaDropOffs, OnStreetsWithinReachOfTheShop) {
    const auto layout = game::world::BuildGameCityLayout();
    const auto& spots = game::events::PizzaDropOffSpots();
    ASSERT_GE(spots.size(), 8u);
    const engine::Vec3 shop = game::PizzaBoiTigger::kStartPosition;
    for (const auto& s : spots) {
        SCOPED_TRACE(std::to_string(s.x) + ", " + std::to_string(s.z));
        for (float dx : {-5.0f, 0.0f, 5.0f})
            for (float dz : {-5.0f, 0.0f, 5.0f})
                EXPECT_EQ(game::city::GroundHeightAt(layout, s.x + dx, s.z + dz), 0.0f);
        // Along the streets (no diagonals through blocks) it is at most a 25-second drive at 40
        // km/h.
        EXPECT_LT(std::fabs(s.x - shop.x) + std::fabs(s.z - shop.z), 280.0f);
    }
}

}  // namespace
