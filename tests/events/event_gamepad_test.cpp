#include <gtest/gtest.h>

#include <string>

#include "city_events_fixture.h"
#include "events/drift_race.h"
#include "events/pizza_boi_tigger.h"
#include "frontend/ui_control_helper.h"
#include "platform/ui/event_system.h"

namespace {

using engine::PadButton;
using eventtest::CityEvents;

// Gamepad mode ("BT" 1) with a pad in hand: the events hand the focus to the menu controller.
class EventGamepad : public CityEvents {
protected:
    std::string Selected() {
        auto* es = engine::EventSystem::Of(e());
        engine::GameObject* s = es ? es->currentSelectedGameObject() : nullptr;
        return s ? s->name : std::string("(none)");
    }
    void ClearSelection() { engine::EventSystem::Of(e())->SetSelectedGameObject(nullptr); }
    void Pad(PadButton b) {
        host->input().TapPadButton(b, host->nextFrame());
        host->Step(3);
    }
    // Rolls up to the zone on the right trigger until the start button shows, then brakes.
    bool RollInto(game::TimedEvent& event) {
        const engine::Vec3 at = event.transform().position();
        PutCar({at.x, 0.8f, at.z - 16});
        host->input().SetTriggersNow(0, 0.6f);
        bool reached = false;
        for (int i = 0; i < 60 * 8 && !(reached = event.raceStartButton->activeSelf()); ++i)
            host->Step(1);
        host->input().SetTriggersNow(1, 0);
        host->RunFor(1.5);
        host->input().SetTriggersNow(0, 0);
        host->Step(2);
        return reached;
    }
    void PutCar(engine::Vec3 p) {
        car->rigidbody().SetVelocity({0, 0, 0});
        car->rigidbody().SetAngularVelocity({0, 0, 0});
        car->transform().SetPositionAndRotation(p, engine::Quat::Identity());
        host->Step(4);
    }
    void WaitForEndPanel(game::TimedEvent& event) {
        for (int i = 0; i < 60 * 200 && !event.RaceEndMenu->activeSelf(); ++i) host->Step(1);
    }
};

// The whole visit of a race and of the pizza shop played on the pad: the start button takes
// the focus once per visit, South starts the run, the end panel's exit button takes the focus
// at the end, the d-pad moves to Retry, and South leaves the results again.
TEST_F(EventGamepad, StartAndEndPanelsAreReachedWithThePad) {
    struct Case {
        const char* what;
        int carIndex;
        const char* startButton;
        const char* resumeButton;
    };
    const Case cases[] = {
        {"race 1", 0, "raceStart01Button", "raceStart01ResumeButton"},
        {"pizza mission", 2, "raceStartPBButton", "raceStartPBResumeButton"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(c.carIndex, true);
        if (HasFatalFailure()) return;
        ASSERT_FALSE(vehicle::Settings(e()).mobileController) << "gamepad mode";
        auto* helper = e().FindObjectOfType<game::UIControlHelper>();
        ASSERT_NE(helper, nullptr);
        game::TimedEvent* event =
            c.carIndex == 2
                ? static_cast<game::TimedEvent*>(e().FindObjectOfType<game::PizzaBoiTigger>())
                : e().FindObjectOfType<game::Race01Trigger>();
        ASSERT_NE(event, nullptr);

        // Once per visit: a selection the player moved away stays away while the car stays.
        ASSERT_TRUE(RollInto(*event));
        EXPECT_EQ(Selected(), c.startButton);
        EXPECT_EQ(helper->count2, 1);
        ClearSelection();
        host->Step(30);
        EXPECT_EQ(Selected(), "(none)") << "the focus is given once per visit";
        const engine::Vec3 at = event->transform().position();
        PutCar({at.x, 0.8f, at.z - 40});
        EXPECT_FALSE(event->raceStartButton->activeSelf());
        EXPECT_EQ(helper->count2, 0) << "leaving the zone ends the visit";
        ASSERT_TRUE(RollInto(*event));
        EXPECT_EQ(Selected(), c.startButton) << "a new visit focuses again";

        Pad(PadButton::South);
        EXPECT_FALSE(event->raceStartButton->activeSelf()) << "South pressed the start button";
        EXPECT_TRUE(event->countdownDisplay->gameObject().activeSelf());

        WaitForEndPanel(*event);
        ASSERT_TRUE(event->RaceEndMenu->activeSelf());
        EXPECT_EQ(Selected(), c.resumeButton);
        EXPECT_EQ(helper->count, 1);
        EXPECT_EQ(helper->count2, 0);

        // Retry lies left of the exit button.
        Pad(PadButton::DpadLeft);
        EXPECT_EQ(Selected(), "RetryGame");
        Pad(PadButton::South);
        EXPECT_FALSE(event->RaceEndMenu->activeSelf());
        EXPECT_TRUE(event->countdownDisplay->gameObject().activeSelf()) << "a new countdown";
        EXPECT_EQ(helper->count, 0) << "leaving the panel lets the next one take the focus";
        EXPECT_EQ(e().prefs().GetInt("RatingReminder"), 1) << "a finished run counts";

        WaitForEndPanel(*event);
        ASSERT_TRUE(event->RaceEndMenu->activeSelf());
        EXPECT_EQ(Selected(), c.resumeButton) << "the second end panel takes the focus too";
        Pad(PadButton::South);
        EXPECT_FALSE(event->RaceEndMenu->activeSelf());
        EXPECT_TRUE(car->canControl) << "free driving again";
        EXPECT_EQ(helper->count, 0);
        EXPECT_EQ(e().prefs().GetInt("RatingReminder"), 2);
        TearDown();
    }
}

}  // namespace
