#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "navigation/street_graph.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace Zembla {
class MapIcon;
class MapLine;
}  // namespace Zembla

namespace game::navigation {

// The way to the place the player picked on the map, from the player's car along the streets:
// drawn on both map views (its MapLine) and shown on the road ahead (RoadArrows read it). When
// the car strays more than `off_route_metres` from it for half a second, the way is planned
// again from where the car is; within `arrival_metres` of the place the route is done and goes.
class RouteGuide : public engine::Component {
public:
    float off_route_metres = 20;
    float arrival_metres = 8;
    std::shared_ptr<const StreetGraph> graph;
    engine::Ref<Zembla::MapLine> line;

    void Update() override;

    // Plans the way from the player's car to the icon's place. False (and no route) without a
    // car, a place or a way there.
    bool SetTarget(Zembla::MapIcon& icon);
    void Clear();
    bool active() const { return !points_.empty(); }
    Zembla::MapIcon* target() const;
    const std::string& targetTitle() const { return title_; }
    // The way still ahead: the car's point on the route, then the turns to the place.
    std::vector<engine::Vec3> Ahead() const;
    // Counts every planning (a re-plan too), so followers can tell the way changed.
    uint64_t plans() const { return plans_; }
    double lastPlanMilliseconds() const { return plan_ms_; }

private:
    bool Plan(engine::Vec3 from);
    // Moves `next_` past the turns the car has gone by and returns the car's distance from the
    // rest of the way.
    float Follow(engine::Vec3 car);
    void Show();

    engine::Ref<Zembla::MapIcon> target_;
    std::string title_;
    engine::Vec3 destination_;
    std::vector<engine::Vec3> points_;
    size_t next_ = 1;  // the turn point the car drives toward
    engine::Vec3 on_route_;
    engine::Vec3 shown_from_;
    float off_timer_ = 0;
    uint64_t plans_ = 0;
    double plan_ms_ = 0;
};

}  // namespace game::navigation
