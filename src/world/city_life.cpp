#include "world/city_life.h"

#include "core/preference_keys.h"
#include "platform/engine/log.h"
#include "world/street_life.h"
#include "world/traffic.h"
#include "world/traffic_content.h"

namespace game::world {

void StreetLifeSwitches::Start() {
    auto& prefs = engine().prefs();
    if (prefs.GetInt(keys::kTrafficOff, 0) == 1) {
        engine::LogInfo("Traffic Disabled");
        if (trafficOBJ) trafficOBJ->SetActive(false);
        if (trafficwaypointsOBJ) trafficwaypointsOBJ->SetActive(false);
    }
    if (prefs.GetInt(keys::kPedestriansOff, 0) == 1) {
        engine::LogInfo("Peds Disabled");
        if (pedsOBJ) pedsOBJ->SetActive(false);
    }
}

void BuildCityLife(engine::Engine& e, const CityLayout& layout) {
    // Built objects are handed on directly: during a background load they are not found by
    // name yet.
    const TrafficObjects traffic = BuildTraffic(e, layout);
    engine::GameObject& peds = BuildPedestrians(e, layout);
    BuildStreetProps(e, layout);
    auto& switches = e.CreateObject("StreetLifeSwitches").AddComponent<StreetLifeSwitches>();
    switches.trafficOBJ = &traffic.controller->gameObject();
    switches.trafficwaypointsOBJ = traffic.waypoints;
    switches.pedsOBJ = &peds;
}

}  // namespace game::world
