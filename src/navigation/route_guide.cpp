/*
 * Plans a way to the icon the player picked and keeps it in step with the car. SetTarget fills
 * points_ through Plan, then each Update has Follow move next_ and on_route_ along it. Ahead joins
 * those into the remaining way, which Show hands to the map line. A non-empty points_ is what
 * makes a route active, so Clear ends one by emptying it.
 */
#include "navigation/route_guide.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <optional>

#include "map/map_icon.h"
#include "map/map_line.h"
#include "navigation/route_planner.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace game::navigation {
namespace {

engine::Vec3 Flat(engine::Vec3 p) {
    return {p.x, 0, p.z};
}

// The point of segment a-b nearest to p.
engine::Vec3 OnSegment(engine::Vec3 p, engine::Vec3 a, engine::Vec3 b) {
    // Clamping t keeps the result between a and b; a zero-length segment gives a instead of
    // dividing by zero.
    const engine::Vec3 ab = b - a;
    const float len2 = engine::Vec3::Dot(ab, ab);
    const float t = len2 > 0 ? std::clamp(engine::Vec3::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return a + ab * t;
}

std::optional<engine::Vec3> PlayerPosition() {
    if (Zembla::MapIcon* player = Zembla::MapIcon::GetPlayer()) return Flat(player->GetWorldPos());
    return std::nullopt;
}

}  // namespace

Zembla::MapIcon* RouteGuide::target() const {
    return target_.get();
}

bool RouteGuide::SetTarget(Zembla::MapIcon& icon) {
    target_ = &icon;
    title_ = icon.title.empty() ? icon.id : icon.title;
    destination_ = Flat(icon.GetWorldPos());
    const std::optional<engine::Vec3> car = PlayerPosition();
    // Plan leaves earlier points in place when it fails, so Clear is needed to drop the way to a
    // previous target.
    if (!car || !Plan(*car)) {
        Clear();
        return false;
    }
    engine::LogInfo("Route set to " + title_);
    return true;
}

void RouteGuide::Clear() {
    target_.reset();
    points_.clear();
    next_ = 1;
    off_timer_ = 0;
    Show();
}

bool RouteGuide::Plan(engine::Vec3 from) {
    if (!graph) return false;
    const auto start = std::chrono::steady_clock::now();
    std::optional<PlannedRoute> route = PlanRoute(*graph, from, destination_);
    plan_ms_ =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (!route || route->points.size() < 2) return false;
    points_ = std::move(route->points);
    next_ = 1;
    on_route_ = points_.front();
    off_timer_ = 0;
    ++plans_;
    Show();
    return true;
}

float RouteGuide::Follow(engine::Vec3 car) {
    float best = std::numeric_limits<float>::max();
    size_t bestSegment = next_;
    // Segment i runs from point i - 1 to point i; the car never goes back to an earlier one.
    for (size_t i = next_; i < points_.size(); ++i) {
        const engine::Vec3 q = OnSegment(car, points_[i - 1], points_[i]);
        const float d = engine::Vec3::Distance(q, car);
        // A later segment must be more than half a metre nearer to win, so the choice doesn't
        // flicker where two meet at a turn. With distances 3.0 and 2.7 the earlier one stays; with
        // 3.0 and 2.4 the later one is taken.
        if (d < best - 0.5f) {
            best = d;
            bestSegment = i;
            on_route_ = q;
        }
    }
    next_ = bestSegment;
    return best;
}

std::vector<engine::Vec3> RouteGuide::Ahead() const {
    if (points_.empty()) return {};
    std::vector<engine::Vec3> way{on_route_};
    way.insert(way.end(), points_.begin() + static_cast<std::ptrdiff_t>(next_), points_.end());
    return way;
}

void RouteGuide::Show() {
    shown_from_ = on_route_;
    if (Zembla::MapLine* l = line.get()) l->SetPoints(Ahead());
}

void RouteGuide::Update() {
    if (!active()) return;
    const std::optional<engine::Vec3> car = PlayerPosition();
    if (!car) return;
    // A moving icon carries the destination along; without an icon the last known place still
    // counts.
    if (Zembla::MapIcon* icon = target_.get()) destination_ = Flat(icon->GetWorldPos());
    if (engine::Vec3::Distance(*car, destination_) <= arrival_metres) {
        engine::LogInfo("Route: arrived at " + title_);
        Clear();
        return;
    }
    const size_t before = next_;
    const float off = Follow(*car);
    if (off > off_route_metres) {
        off_timer_ += engine().time().deltaTime;
        // A failed plan keeps the old points, and a successful one resets the timer.
        if (off_timer_ > 0.5f && Plan(*car)) engine::LogInfo("Route planned again to " + title_);
        return;
    }
    off_timer_ = 0;
    // The drawn way follows the car in steps, so the map views repaint a few times a second at
    // most.
    if (next_ != before || engine::Vec3::Distance(on_route_, shown_from_) > 4) Show();
}

}  // namespace game::navigation
