#pragma once

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/ref.h"
#include "world/city_layout.h"

namespace game::world {

// Applies the stored "Traffic" and "Peds" switches on the city's first frame: 1 hides the traffic
// with its waypoints, or the pedestrians. (The settings menu does the same when it is in the
// scene; doing it twice changes nothing.)
class StreetLifeSwitches : public engine::Component {
public:
    engine::Ref<engine::GameObject> trafficOBJ;
    engine::Ref<engine::GameObject> trafficwaypointsOBJ;
    engine::Ref<engine::GameObject> pedsOBJ;

    void Start() override;
};

// Everything that lives in the streets: traffic, pedestrians, smashable props and the switches
// above.
void BuildCityLife(engine::Engine& engine, const CityLayout& layout);

}  // namespace game::world
