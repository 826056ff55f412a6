/*
 * Forwards the events' focus requests and count2 accesses to a UIControlHelper that is looked up
 * on demand. The methods go through Helper(), so without a controller they do nothing or return a
 * neutral value. Two switches translate an event slot into the controller's method for that event.
 */
#include "events/event_focus.h"

#include "frontend/ui_control_helper.h"

namespace game::events {

UIControlHelper* EventFocus::Helper() const {
    // The result lands in the reference the caller passed in, so later EventFocus objects over the
    // same reference skip the search. A failed search is tried again on the next call.
    if (!helper_) helper_ = engine_.FindObjectOfType<UIControlHelper>(true);
    return helper_.get();
}

bool EventFocus::available() const {
    return Helper() != nullptr;
}

int EventFocus::count2() const {
    UIControlHelper* helper = Helper();
    // A missing controller reads the same as an unset latch, so code that acts on 0 checks
    // available() first, as DriftRace::OnTriggerStay does.
    return helper ? helper->count2 : 0;
}

void EventFocus::SetCount2(int value) {
    if (UIControlHelper* helper = Helper()) helper->count2 = value;
}

void EventFocus::ResetCount2() {
    if (UIControlHelper* helper = Helper()) helper->ResetCount2();
}

void EventFocus::StartButtonActive(EventSlot slot) {
    UIControlHelper* helper = Helper();
    if (!helper) return;
    // There is no default case: a slot added to EventSlot gets no focus until it has a case here
    // and in ResumeButtonActive.
    switch (slot) {
        case EventSlot::Race01:
            return helper->raceStart01Buttonactive();
        case EventSlot::Race02:
            return helper->raceStart02Buttonactive();
        case EventSlot::Race03:
            return helper->raceStart03Buttonactive();
        case EventSlot::Race04:
            return helper->raceStart04Buttonactive();
        case EventSlot::Race05:
            return helper->raceStart05Buttonactive();
        case EventSlot::Race06:
            return helper->raceStart06Buttonactive();
        case EventSlot::PizzaBoi:
            return helper->raceStartPBButtonactive();
    }
}

void EventFocus::ResumeButtonActive(EventSlot slot) {
    UIControlHelper* helper = Helper();
    if (!helper) return;
    switch (slot) {
        case EventSlot::Race01:
            return helper->raceStart01ResumeButtonactive();
        case EventSlot::Race02:
            return helper->raceStart02ResumeButtonactive();
        case EventSlot::Race03:
            return helper->raceStart03ResumeButtonactive();
        case EventSlot::Race04:
            return helper->raceStart04ResumeButtonactive();
        case EventSlot::Race05:
            return helper->raceStart05ResumeButtonactive();
        case EventSlot::Race06:
            return helper->raceStart06ResumeButtonactive();
        case EventSlot::PizzaBoi:
            return helper->raceStartPBResumeButtonactive();
    }
}

}  // namespace game::events
