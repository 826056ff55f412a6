/*
 * Holds the single table that describes the events. The race list is expanded through a macro into
 * one row per race, and the pizza mission is written out by hand as the last row. EventTable gives
 * out the whole table and EventRowOf looks up one row, both as references into the same static
 * vector. Rows are filled by position, so a field added to or moved in EventRow has to be changed
 * in the macro and in the pizza row alike.
 */
#include "events/event_table.h"

#include "events/pizza_boi_tigger.h"

namespace game::events {
namespace {

using H = UIControlHelper;

const engine::Color kRaceColour{0.86f, 0.2f, 0.24f, 1};
// Radius of the open ground kept around a start, copied into each row's spotRadius.
constexpr float kRaceSpotRadius = 30;
constexpr float kPizzaSpotRadius = 20;

// A race's row from its line in race_list.h; the tag names all the rest.
#define SIDESLIP_RACE_ROW(n, nn, Class, field, start, retry, heading)                    \
    EventRow{EventSlot::Race##nn,                                                        \
             "HighScore" #nn "-",                                                        \
             engine::Vec3 start,                                                         \
             engine::Vec3 retry,                                                         \
             heading,                                                                    \
             "Race" #nn,                                                                 \
             kRaceSpotRadius,                                                            \
             #Class,                                                                     \
             "Race" #nn "Icon",                                                          \
             "RACE " #n,                                                                 \
             "raceStart" #nn "Button",                                                   \
             "START RACE " #n,                                                           \
             "Race" #nn,                                                                 \
             "RACE " #n,                                                                 \
             "raceStart" #nn "ResumeButton",                                             \
             MapPlace{"Race" #nn, "Race " #n, "Drift race: one minute, best score wins", \
                      NumberSymbol(n), kRaceColour, Zembla::MapIconType::Important,      \
                      engine::Vec3 start},                                               \
             &H::raceStart##nn##Button,                                                  \
             &H::raceStart##nn##ResumeButton,                                            \
             &H::raceStart##nn##Buttonactive,                                            \
             &H::raceStart##nn##ResumeButtonactive},

// The table is built on the first call and is const from then on, so references and pointers to
// its rows stay valid as long as the program runs. In the macro, nn is pasted into names: with 01
// it yields EventSlot::Race01, the key "HighScore01-" and the member raceStart01Button. A tag
// without matching UIControlHelper members fails to compile, but nothing checks the strings
// against the objects they name.
const std::vector<EventRow>& Rows() {
    static const std::vector<EventRow> rows = {
        SIDESLIP_DRIFT_RACES(SIDESLIP_RACE_ROW)  //
        EventRow{EventSlot::PizzaBoi,
                 "HighScorePB-",
                 PizzaBoiTigger::kStartPosition,
                 PizzaBoiTigger::kStartPosition,
                 PizzaBoiTigger::kStartHeading,
                 "PizzaShop",
                 kPizzaSpotRadius,
                 "PizzaBoiTigger",
                 "PizzaShopMarker",
                 "PIZZA",
                 "raceStartPBButton",
                 "DELIVER PIZZA",
                 "PizzaBoi",
                 "PIZZA DELIVERY",
                 "raceStartPBResumeButton",
                 MapPlace{"PizzaShop", "Pizza Shop", "Deliveries against the clock",
                          MapSymbol::Pizza, engine::Color{0.95f, 0.55f, 0.1f, 1},
                          Zembla::MapIconType::Important, PizzaBoiTigger::kStartPosition},
                 &H::raceStartPBButton,
                 &H::raceStartPBResumeButton,
                 &H::raceStartPBButtonactive,
                 &H::raceStartPBResumeButtonactive},
    };
    return rows;
}

#undef SIDESLIP_RACE_ROW

}  // namespace

const std::vector<EventRow>& EventTable() {
    return Rows();
}

const EventRow& EventRowOf(EventSlot slot) {
    // Compares slots instead of using the slot as an index, so the lookup does not depend on row
    // order.
    for (const EventRow& row : Rows())
        if (row.slot == slot) return row;
    // Reached only by a value with no row, which then gets the pizza mission's. The enum and the
    // races' rows expand from the same list, so a race added there gets both and is found above.
    return Rows().back();
}

}  // namespace game::events
