#pragma once

#include "platform/engine/engine.h"
#include "platform/engine/ref.h"

namespace game {
class UIControlHelper;
}

namespace game::events {

// Which event a focus call is for: races 1 to 6, or the pizza mission.
enum class EventSlot { Race01, Race02, Race03, Race04, Race05, Race06, PizzaBoi };

// The events' way into the in-game menu controller: in gamepad mode it gives the start button
// and the end panel's resume button the focus, and its count2 latch remembers that the start
// button was focused once during a visit to the zone. This is the one place the events talk to
// it; while the controller is not part of the scene every call is skipped and count2 reads 0.
class EventFocus {
public:
    // `helper` is the event's own reference to the controller; it is filled in on first use
    // when the controller was built after the event.
    EventFocus(engine::Engine& engine, engine::Ref<UIControlHelper>& helper)
        : engine_(engine), helper_(helper) {}

    bool available() const;
    int count2() const;
    void SetCount2(int value);
    // The controller's own way of clearing the latch.
    void ResetCount2();
    // raceStart0NButtonactive / raceStartPBButtonactive.
    void StartButtonActive(EventSlot slot);
    // raceStart0NResumeButtonactive / raceStartPBResumeButtonactive.
    void ResumeButtonActive(EventSlot slot);

private:
    UIControlHelper* Helper() const;

    engine::Engine& engine_;
    engine::Ref<UIControlHelper>& helper_;
};

}  // namespace game::events
