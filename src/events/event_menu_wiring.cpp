#include "events/event_menu_wiring.h"

#include <string>

#include "events/event_table.h"
#include "frontend/tutorial.h"
#include "frontend/ui_control_helper.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/ui/button.h"

namespace game::events {
namespace {

engine::Button* ButtonOn(engine::GameObject* holder) {
    return holder ? holder->GetComponent<engine::Button>() : nullptr;
}

// Leaving an event's results (its exit or its retry) resets the menu controller's focus latch,
// so the next panel to open, the next results too, gets the focus again.
void ResetLatchOnLeaving(engine::GameObject* holder, UIControlHelper* helper) {
    engine::Button* button = ButtonOn(holder);
    if (!button || !helper) return;
    engine::Ref<UIControlHelper> h = helper;
    button->onClick.AddListener([h] {
        if (h) h->ResetCount();
    });
}

// Every finished run, left by retry or by exit, counts towards the reminder to rate the game.
void CountRunForRating(engine::Engine& e, engine::GameObject* holder) {
    engine::Button* button = ButtonOn(holder);
    if (!button) return;
    engine::Engine* engine = &e;
    button->onClick.AddListener([engine] {
        if (auto* rating = engine->FindObjectOfType<RatingCheck>(true)) rating->CheckRating();
    });
}

engine::GameObject* PanelChild(const TimedEvent& event, const char* name) {
    engine::Transform* t = event.RaceEndMenu ? event.RaceEndMenu->transform().Find(name) : nullptr;
    return t ? &t->gameObject() : nullptr;
}

}  // namespace

void WireEventsToMenu(engine::Engine& e, const std::vector<TimedEvent*>& events) {
    auto* helper = e.FindObjectOfType<UIControlHelper>(true);
    for (TimedEvent* event : events) {
        if (!event) continue;
        const EventRow& row = event->row();
        engine::GameObject* resume = PanelChild(*event, row.resumeButton);
        engine::GameObject* retry = PanelChild(*event, "RetryGame");
        ResetLatchOnLeaving(resume, helper);
        ResetLatchOnLeaving(retry, helper);
        CountRunForRating(e, retry);
        CountRunForRating(e, resume);
        if (!helper) continue;
        helper->*row.startField = event->raceStartButton;
        if (resume) {
            helper->*row.resumeField = resume;
        } else {
            engine::LogWarning(std::string("No ") + row.resumeButton +
                               " on the end panel; the gamepad cannot focus it");
        }
    }
}

}  // namespace game::events
