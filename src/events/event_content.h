#pragma once

#include <vector>

#include "city/city_layout.h"
#include "events/timed_event.h"
#include "map/map_content.h"
#include "platform/engine/engine.h"

// The timed events: the six drift races and the pizza mission, one run machine (TimedEvent) and
// one row each in the event table. The city builds them all with BuildEventContent; a new race
// is a row in events/race_list.h plus its buttons on the menu controller.
namespace game::events {

// The drift races and the pizza mission in the city: their zones and beacons, the courses, the
// drop-off points, the arrow, and the widgets on "EventCanvas". Needs "VexaCanvas" with the
// dashboard and the drift manager to be built first. Returns the events in table order, which
// take the player's car from whoever hands it over.
std::vector<TimedEvent*> BuildEventContent(engine::Engine& engine, const city::CityLayout& layout);

// The open ground an event's start needs, as a key spot of the city.
city::OpenSpot KeySpotOf(const EventRow& row);
// The events' icons on the map, in table order.
std::vector<MapPlace> EventMapPlaces();

}  // namespace game::events
