#pragma once

#include <vector>

#include "events/race_list.h"
#include "frontend/menu_focus.h"
#include "frontend/ui_control_helper.h"
#include "map/map_content.h"
#include "platform/engine/math.h"

namespace game::events {

// Which event a row is: the races in the order of events/race_list.h, then the pizza mission.
enum class EventSlot {
#define SIDESLIP_EVENT_SLOT(n, nn, ...) Race##nn,
    SIDESLIP_DRIFT_RACES(SIDESLIP_EVENT_SLOT)
#undef SIDESLIP_EVENT_SLOT
        PizzaBoi
};

// Everything about one timed event that more than one place reads: the run, the city's
// building of it, the menus and the map take it from here.
struct EventRow {
    EventSlot slot;
    const char* keyPrefix;  // "HighScore01-": its table of best scores
    engine::Vec3 start;     // where the car stands on start
    engine::Vec3 retry;     // ... and on retry
    float heading;          // degrees about the vertical axis, on both

    // The open ground the city keeps around the start, as a key spot.
    const char* spotName;  // "Race01", "PizzaShop"
    float spotRadius;

    // Scene objects and widgets, by the names the menus, the scenarios and the tests use.
    const char* zone;          // the object holding the event's component
    const char* beacon;        // the marker seen from afar
    const char* beaconLabel;   // its text
    const char* startButton;   // "raceStart01Button"
    const char* startLabel;    // "START RACE 1"
    const char* panelOwner;    // "Race01": the end panel is "Race01RaceEndMenu"
    const char* panelTitle;    // "RACE 1"
    const char* resumeButton;  // the end panel's exit, "raceStart01ResumeButton"

    // Its icon on the map, at the key spot.
    MapPlace mapPlace;

    // The menu controller's members for the start button and the end panel's exit button, and
    // its focus operations for them.
    UIControlHelper::ObjectRef UIControlHelper::*startField;
    UIControlHelper::ObjectRef UIControlHelper::*resumeField;
    MenuFocus::FocusCall focusStart;
    MenuFocus::FocusCall focusResume;
};

// The races in order, then the pizza mission.
const std::vector<EventRow>& EventTable();
const EventRow& EventRowOf(EventSlot slot);

}  // namespace game::events
