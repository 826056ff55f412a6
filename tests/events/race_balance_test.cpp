// What race 1 pays for two ways of driving its minute, on the real city with the real scoring:
// a wheelspin donut on the spot, and one long slide round the plaza held by the drift
// controller. The long, fast, unbroken slide is the way to a high score: it pays at least twice
// the donut.

#include <gtest/gtest.h>

#include "driving/drift_pilot.h"
#include "events/city_events_fixture.h"
#include "events/drift_race.h"

namespace {

using engine::Key;

class RaceBalance : public eventtest::CityEvents {
protected:
    void SetUp() override {
        Load();
        race = e().FindObjectOfType<game::Race01Trigger>();
        ASSERT_NE(race, nullptr);
    }

    // One run of race 1 from its start button, driven by `driver` from "GO!" to the time-out;
    // returns the payout once the end panel has written it.
    int Run(engine::InputSource& driver) {
        if (!DriveUpTo(race->transform().position(),
                       [&] { return race->raceStartButton->activeSelf(); }))
            return -1;
        Click(*race->raceStartButton);
        for (int i = 0; i < 60 * 10 && race->phase() != game::RunPhase::Running; ++i) host->Step(1);
        e().SetInputSource(&driver);
        while (race->phase() == game::RunPhase::Running) host->Step(1);
        e().SetInputSource(&host->input());
        for (int i = 0; i < 60 * 20 && !race->RaceEndMenu->activeSelf(); ++i) host->Step(1);
        host->RunFor(2.5);  // the payout line
        return race->CashTemp;
    }

    game::Race01Trigger* race = nullptr;
};

// W, D and the handbrake for half a second, then W and D held: the donut of a player who found
// the cheap way.
class Donut : public engine::InputSource {
public:
    void Poll(engine::Input& input, unsigned long long) override {
        ++frames_;
        input.SetKey(Key::W, true);
        input.SetKey(Key::D, true);
        input.SetKey(Key::Space, frames_ <= 30);
    }

private:
    int frames_ = 0;
};

}  // namespace

TEST_F(RaceBalance, OneLongSlideRoundThePlazaPaysAtLeastTwiceTheDonut) {
    Donut donut;
    const int donutPay = Run(donut);
    ASSERT_GT(donutPay, 0);
    host->input().SetKeyNow(Key::W, false);
    host->input().SetKeyNow(Key::D, false);
    host->input().SetKeyNow(Key::Space, false);
    engine::GameObject* retry = Child(*race->RaceEndMenu, "RetryGame");
    ASSERT_NE(retry, nullptr);
    Click(*retry);
    // The retry starts a countdown at once; drive the circle from there.
    for (int i = 0; i < 60 * 10 && race->phase() != game::RunPhase::Running; ++i) host->Step(1);
    engine::Vec3 plaza = race->row().start;
    plaza.y = 0;
    game::DriftPilot pilot(e(), {plaza, 18, true});
    e().SetInputSource(&pilot);
    while (race->phase() == game::RunPhase::Running) host->Step(1);
    e().SetInputSource(&host->input());
    for (int i = 0; i < 60 * 20 && !race->RaceEndMenu->activeSelf(); ++i) host->Step(1);
    host->RunFor(2.5);
    const int circlePay = race->CashTemp;
    EXPECT_GE(circlePay, 2 * donutPay) << "donut $" << donutPay << ", circle $" << circlePay;
    EXPECT_LE(pilot.kicks(), 1) << "one slide, kicked in once at most";
}
