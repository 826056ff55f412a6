#pragma once

// The city's drift races, one row each. A new race is one more row here, plus its two buttons
// and their focus calls on the menu controller (frontend/ui_control_helper.*:
// raceStart<tag>Button, raceStart<tag>ResumeButton, raceStart<tag>Buttonactive() and
// raceStart<tag>ResumeButtonactive()).
//
//   ROW(number, two-digit tag, component, the component's field for the player's car,
//       car position on start (x, y, z), car position on retry, heading in degrees)
//
// The heading turns the car about the vertical axis on start and on retry. The tag names the
// rest: "HighScore<tag>-" keys the best scores, the objects are "Race<tag>Trigger",
// "raceStart<tag>Button", "Race<tag>RaceEndMenu" and so on (events/event_table.cpp). The
// component's class and the dealer's field of the same name as the car field come from here too
// (events/drift_race.h, events/event_car_receivers.h). Race 1 alone retries one unit off its
// start line.
// clang-format off
#define SIDESLIP_DRIFT_RACES(ROW)                                                                 \
    ROW(1, 01, Race01Trigger, race01pause, (-265, 0.7781f, -26), (-264, 0.7781f, -26), 0)         \
    ROW(2, 02, Race02Trigger, race02pause, (-404, 0.7781f, -26), (-404, 0.7781f, -26), 0)         \
    ROW(3, 03, Race03Trigger, race03pause, (-334, 0.7781f, -104), (-334, 0.7781f, -104), 180)     \
    ROW(4, 04, Race04Trigger, race04pause, (-582, 0.7781f, 5), (-582, 0.7781f, 5), 90)            \
    ROW(5, 05, Race05Trigger, race05pause, (-590.97f, 0.7781f, -67.54f),                          \
        (-590.97f, 0.7781f, -67.54f), 90)                                                         \
    ROW(6, 06, Race06Trigger, race06pause, (-639.02f, 0.7781f, -165.99f),                         \
        (-639.02f, 0.7781f, -165.99f), 0)
// clang-format on
