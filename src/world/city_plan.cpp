/*
 * Joins what the events and the shops say about their places into two lists: the spots the city
 * layout is built around and the icons of the map.
 */
#include "world/city_plan.h"

#include "events/event_content.h"
#include "events/event_table.h"
#include "shops/shop_content.h"

namespace game::world {

const std::vector<city::OpenSpot>& KeySpots() {
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::vector<city::OpenSpot> spots = [] {
        std::vector<city::OpenSpot> all;
        // The pizza row is held back to follow the showroom, wherever the table has it.
        for (const events::EventRow& row : events::EventTable())
            if (row.slot != events::EventSlot::PizzaBoi) all.push_back(events::KeySpotOf(row));
        all.push_back(ShowroomKeySpot());
        all.push_back(events::KeySpotOf(events::EventRowOf(events::EventSlot::PizzaBoi)));
        all.push_back(GarageKeySpot());
        return all;
    }();
    return spots;
}

city::CityLayout BuildGameCityLayout() {
    return city::BuildCityLayout(KeySpots());
}

std::vector<MapPlace> MapPlaces() {
    std::vector<MapPlace> places = events::EventMapPlaces();
    for (const MapPlace& shop : ShopMapPlaces()) places.push_back(shop);
    return places;
}

}  // namespace game::world
