#include "events/event_focus.h"

namespace game::events {

// The menu controller is not in this build of the city yet: every call below is a no-op until
// it is, and then each forwards to the controller found in the scene.
bool EventFocus::available() const {
    (void)engine_;
    return false;
}

int EventFocus::count2() const {
    return 0;
}

void EventFocus::SetCount2(int) {}

void EventFocus::StartButtonActive(EventSlot) {}

void EventFocus::ResumeButtonActive(EventSlot) {}

}  // namespace game::events
