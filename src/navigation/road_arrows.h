#pragma once

#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace engine {
class GameObject;
class Mesh;
}  // namespace engine

namespace game::navigation {

class RouteGuide;

// Arrows painted on the road ahead of the car along the route (in the 3D view), pointing the way
// at each turn: `count` of them every `spacing` metres from `first` metres ahead. They go when
// there is no route.
class RoadArrows : public engine::Component {
public:
    engine::Ref<RouteGuide> route;
    int count = 8;
    float spacing = 8;
    float first = 7;

    void Start() override;
    void LateUpdate() override;

    // A flat arrowhead on the ground, pointing along +Z, `width` metres across.
    static std::shared_ptr<engine::Mesh> ArrowMesh(float width);

private:
    std::vector<engine::Ref<engine::GameObject>> arrows_;
};

}  // namespace game::navigation
