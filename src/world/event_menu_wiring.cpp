/*
 * Connects finished events to the menu controller and the rating reminder. For each event, the
 * slot selects which pair of controller fields to fill and the name of the exit button to look for
 * on the end panel. The events must already have their start button and end panel, so this runs
 * after they are wired. A missing controller only skips the focus fields; the rating listeners are
 * still added.
 */
#include "world/event_menu_wiring.h"

#include <string>

#include "frontend/tutorial.h"
#include "frontend/ui_control_helper.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/ui/button.h"

namespace game::world {
namespace {

// Pointers to members let one loop fill a different pair of controller fields for each slot.
struct SlotFields {
    UIControlHelper::ObjectRef UIControlHelper::*start;
    UIControlHelper::ObjectRef UIControlHelper::*resume;
    const char* resumeName;
};

SlotFields FieldsOf(events::EventSlot slot) {
    using H = UIControlHelper;
    switch (slot) {
        case events::EventSlot::Race01:
            return {&H::raceStart01Button, &H::raceStart01ResumeButton, "raceStart01ResumeButton"};
        case events::EventSlot::Race02:
            return {&H::raceStart02Button, &H::raceStart02ResumeButton, "raceStart02ResumeButton"};
        case events::EventSlot::Race03:
            return {&H::raceStart03Button, &H::raceStart03ResumeButton, "raceStart03ResumeButton"};
        case events::EventSlot::Race04:
            return {&H::raceStart04Button, &H::raceStart04ResumeButton, "raceStart04ResumeButton"};
        case events::EventSlot::Race05:
            return {&H::raceStart05Button, &H::raceStart05ResumeButton, "raceStart05ResumeButton"};
        case events::EventSlot::Race06:
            return {&H::raceStart06Button, &H::raceStart06ResumeButton, "raceStart06ResumeButton"};
        // Leaves the switch for the return below, which also serves as the result for a value
        // outside the enum, so the function returns a valid entry on every path.
        case events::EventSlot::PizzaBoi:
            break;
    }
    return {&H::raceStartPBButton, &H::raceStartPBResumeButton, "raceStartPBResumeButton"};
}

// The end panel's two buttons, as the scene binds them: every finished run, left by retry or
// by exit, counts towards the reminder to rate the game. (The menu controller's focus latch is
// reset by the front end's own binding of these buttons.)
void CountRunForRating(engine::Engine& e, engine::GameObject* holder) {
    auto* button = holder ? holder->GetComponent<engine::Button>() : nullptr;
    if (!button) return;
    // The listener outlives this call, so it keeps a pointer by value. The rating object is
    // searched for at each click, which lets it be created after the wiring; if there is none, the
    // click is not counted.
    engine::Engine* engine = &e;
    button->onClick.AddListener([engine] {
        if (auto* rating = engine->FindObjectOfType<RatingCheck>(true)) rating->CheckRating();
    });
}

// Null when the event has no end panel or the panel has no such child; the callers accept both.
engine::GameObject* PanelChild(const TimedEvent& event, const char* name) {
    engine::Transform* t = event.RaceEndMenu ? event.RaceEndMenu->transform().Find(name) : nullptr;
    return t ? &t->gameObject() : nullptr;
}

}  // namespace

void WireEventsToMenu(engine::Engine& e, const std::vector<TimedEvent*>& events) {
    auto* helper = e.FindObjectOfType<UIControlHelper>(true);
    for (TimedEvent* event : events) {
        if (!event) continue;
        const SlotFields f = FieldsOf(event->slot());
        engine::GameObject* resume = PanelChild(*event, f.resumeName);
        CountRunForRating(e, PanelChild(*event, "RetryGame"));
        CountRunForRating(e, resume);
        // Comes after the rating listeners on purpose, as those do not need the controller.
        if (!helper) continue;
        helper->*f.start = event->raceStartButton;
        if (resume) {
            helper->*f.resume = resume;
        } else {
            engine::LogWarning(std::string("No ") + f.resumeName +
                               " on the end panel; the gamepad cannot focus it");
        }
    }
}

}  // namespace game::world
