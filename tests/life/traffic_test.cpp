#include "life/traffic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "city/city_layout.h"
#include "life/city_life_fixture.h"
#include "life/traffic_content.h"
#include "life/traffic_network.h"
#include "platform/physics/rigidbody.h"
#include "world/city_plan.h"

namespace {

using engine::Vec3;
using game::life::TrafficController;
using game::life::TrafficNetwork;

bool OnRoad(const game::city::CityLayout& layout, Vec3 p) {
    const auto& b = layout.bounds;
    return p.x > b.minX + 2 && p.x < b.maxX - 2 && p.z > b.minZ + 2 && p.z < b.maxZ - 2 &&
           game::city::GroundHeightAt(layout, p.x, p.z) == 0.0f;
}

// Footprints of two cars as oriented rectangles overlap (separating-axis test on the XZ plane).
bool Overlap(const TrafficController::Car& a, const TrafficController::Car& b, float shrink) {
    auto corners = [shrink](const TrafficController::Car& c) {
        const Vec3 p = c.object->transform().position();
        const float r = c.yaw * engine::kDeg2Rad;
        const Vec3 f{std::sin(r), 0, std::cos(r)}, s{f.z, 0, -f.x};
        const float hx = c.halfSize.x - shrink, hz = c.halfSize.z - shrink;
        return std::array<Vec3, 4>{p + f * hz + s * hx, p + f * hz - s * hx, p - f * hz + s * hx,
                                   p - f * hz - s * hx};
    };
    const auto ca = corners(a), cb = corners(b);
    for (const auto* c : {&a, &b}) {
        const float r = c->yaw * engine::kDeg2Rad;
        for (Vec3 axis : {Vec3{std::sin(r), 0, std::cos(r)}, Vec3{std::cos(r), 0, -std::sin(r)}}) {
            float amin = 1e9f, amax = -1e9f, bmin = 1e9f, bmax = -1e9f;
            for (Vec3 p : ca) {
                amin = std::min(amin, Vec3::Dot(p, axis));
                amax = std::max(amax, Vec3::Dot(p, axis));
            }
            for (Vec3 p : cb) {
                bmin = std::min(bmin, Vec3::Dot(p, axis));
                bmax = std::max(bmax, Vec3::Dot(p, axis));
            }
            if (amax < bmin || bmax < amin) return false;
        }
    }
    return true;
}

}  // namespace

// The lane graph is the city's own streets: every lane runs on open road over its whole length,
// keeps out of the plazas, and every junction can be left without turning round.
TEST(TrafficNetwork, LanesRunOnTheRoadAwayFromThePlazasAndEveryJunctionHasAWayOn) {
    const auto layout = game::world::BuildGameCityLayout();
    const TrafficNetwork net = game::life::BuildTrafficNetwork(layout);
    ASSERT_GE(net.streetsAlongZ.size(), 4u);
    ASSERT_GE(net.streetsAlongX.size(), 4u);
    for (const auto& lane : net.lanes)
        for (int k = 0; k <= 20; ++k) {
            const Vec3 p = Vec3::Lerp(lane.start, lane.end, static_cast<float>(k) / 20.0f);
            // The car's width either side of the lane's middle is road too.
            const Vec3 side{lane.direction.z, 0, -lane.direction.x};
            for (float w : {-1.2f, 0.0f, 1.2f})
                ASSERT_TRUE(OnRoad(layout, p + side * w)) << p.x << "," << p.z;
        }
    for (size_t j = 0; j < net.junctions.size(); ++j) {
        const auto& out = net.junctions[j].outgoing;
        EXPECT_GE(out.size(), 2u) << "junction " << j;
    }
    // The plazas are the player's: no lane comes near one.
    for (const auto& spot : layout.openSpots) {
        if (spot.radius < 20) continue;
        for (const auto& lane : net.lanes)
            for (int k = 0; k <= 20; ++k) {
                const Vec3 p = Vec3::Lerp(lane.start, lane.end, static_cast<float>(k) / 20.0f);
                EXPECT_GT(std::hypot(p.x - spot.position.x, p.z - spot.position.z), spot.radius)
                    << spot.name;
            }
    }
    // Right-hand traffic: seen along its direction, each lane lies right of the street's centre.
    for (const auto& lane : net.lanes) {
        const Vec3 centre = (net.junctions[static_cast<size_t>(lane.from)].center +
                             net.junctions[static_cast<size_t>(lane.to)].center) *
                            0.5f;
        const Vec3 mid = (lane.start + lane.end) * 0.5f;
        const Vec3 right{lane.direction.z, 0, -lane.direction.x};
        EXPECT_NEAR(Vec3::Dot(mid - centre, right), TrafficNetwork::kLaneOffset, 1e-3f);
    }
}

// A minute of the real city: the cars stay on the road, never sink into each other or the
// player's car, and none stays locked at a junction.
TEST(Traffic, AMinuteInTheCityStaysOnTheRoadAndKeepsMoving) {
    CityLifeFixture city;
    auto* traffic = city.e().FindObjectOfType<TrafficController>();
    ASSERT_NE(traffic, nullptr);
    ASSERT_GE(traffic->cars.size(), 28u);
    for (const auto& c : traffic->cars) EXPECT_NE(c.object->tag, "Player");

    std::vector<float> travelled(traffic->cars.size(), 0);
    std::vector<Vec3> last;
    for (const auto& c : traffic->cars) last.push_back(c.object->transform().position());
    std::vector<int> lanesEntered(traffic->cars.size(), 0);
    std::vector<int> lastLane;
    for (const auto& c : traffic->cars) lastLane.push_back(c.lane);

    for (int tick = 0; tick < 120; ++tick) {
        city.host->RunFor(0.5);
        for (size_t i = 0; i < traffic->cars.size(); ++i) {
            const auto& c = traffic->cars[i];
            const Vec3 p = c.object->transform().position();
            ASSERT_TRUE(OnRoad(city.layout, p)) << c.object->name << " at " << p.x << "," << p.z;
            travelled[i] += Vec3::Distance(p, last[i]);
            last[i] = p;
            if (c.lane != lastLane[i]) ++lanesEntered[i];
            lastLane[i] = c.lane;
            for (size_t j = i + 1; j < traffic->cars.size(); ++j)
                ASSERT_FALSE(Overlap(c, traffic->cars[j], 0.15f))
                    << c.object->name << " inside " << traffic->cars[j].object->name;
        }
        auto* car = city.player();
        ASSERT_NE(car, nullptr);
        for (const auto& c : traffic->cars)
            ASSERT_GT(Vec3::Distance(c.object->transform().position(), car->transform().position()),
                      2.0f);
    }
    for (size_t i = 0; i < traffic->cars.size(); ++i) {
        EXPECT_GT(travelled[i], 150.0f) << traffic->cars[i].object->name;
        EXPECT_GE(lanesEntered[i], 2) << traffic->cars[i].object->name << " passed no junctions";
    }
}

// The player's car standing across a lane holds up the traffic car behind it: it stops short,
// waits as long as the way stays blocked, and never shoves the player's car aside.
TEST(Traffic, ACarWaitsBehindThePlayersCarStoppedAcrossItsLane) {
    CityLifeFixture city;
    auto* traffic = city.e().FindObjectOfType<TrafficController>();
    ASSERT_NE(traffic, nullptr);
    auto* car = city.player();
    ASSERT_NE(car, nullptr);
    const auto& follower = traffic->cars[5];
    const auto& lane = traffic->network->lanes[static_cast<size_t>(follower.lane)];
    const Vec3 at = follower.object->transform().position();
    Vec3 block = at + lane.direction * 14.0f;
    block.y = 0.8f;
    const float across = std::atan2(lane.direction.x, lane.direction.z) / engine::kDeg2Rad + 90;
    car->transform().SetPositionAndRotation(block, engine::Quat::Euler(0, across, 0));
    city.host->input().HoldKey(engine::Key::Space, city.host->nextFrame(), 60 * 12);
    city.host->RunFor(2.0);
    const Vec3 playerAt = car->transform().position();
    for (int second = 0; second < 10; ++second) {
        city.host->RunFor(1.0);
        const Vec3 p = follower.object->transform().position();
        const float ahead = Vec3::Dot(car->transform().position() - p, lane.direction);
        EXPECT_GT(ahead, follower.halfSize.z + 0.9f) << "after " << second << " s";
        EXPECT_LT(ahead, 9.0f) << "it came up behind the car";
    }
    EXPECT_LT(follower.body->velocity().Length(), 0.3f);
    EXPECT_LT(Vec3::Distance(Vec3{playerAt.x, 0, playerAt.z},
                             Vec3{car->transform().position().x, 0, car->transform().position().z}),
              0.3f);
}

// Two cars reaching one junction at the same moment from crossing streets: one goes first, the
// other follows, and neither is left waiting.
TEST(Traffic, TwoCarsMeetingAtAJunctionBothGetThrough) {
    CityLifeFixture city(/*trafficOff=*/1);
    auto* traffic = city.e().FindObjectOfType<TrafficController>(true);
    ASSERT_NE(traffic, nullptr);
    traffic->gameObject().SetActive(true);
    for (auto& c : traffic->cars) c.object->SetActive(false);
    const auto& net = *traffic->network;
    // A junction in the middle of the city and two lanes running into it at right angles.
    const size_t middle = net.junctions.size() / 2;
    int a = -1, b = -1;
    for (size_t i = 0; i < net.lanes.size(); ++i) {
        if (net.lanes[i].to != static_cast<int>(middle)) continue;
        if (a < 0)
            a = static_cast<int>(i);
        else if (std::fabs(Vec3::Dot(net.lanes[i].direction,
                                     net.lanes[static_cast<size_t>(a)].direction)) < 0.1f)
            b = static_cast<int>(i);
    }
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    const size_t first = traffic->cars.size();
    for (int lane : {a, b}) {
        const auto& l = net.lanes[static_cast<size_t>(lane)];
        game::life::AddTrafficCar(*traffic, lane, Vec3::Distance(l.start, l.end) - 12.0f,
                                  static_cast<int>(first) + lane);
    }
    city.host->RunFor(15.0);
    for (size_t i = first; i < traffic->cars.size(); ++i)
        EXPECT_NE(traffic->cars[i].lane, (i == first ? a : b))
            << "car " << i << " never got through";
}

// The player can shove a traffic car: it gives way like a body, then steers back to its lane and
// drives on.
TEST(Traffic, AShovedCarGivesWayAndFindsItsLaneAgain) {
    CityLifeFixture city;
    auto* traffic = city.e().FindObjectOfType<TrafficController>();
    ASSERT_NE(traffic, nullptr);
    auto* car = city.player();
    ASSERT_NE(car, nullptr);
    const auto& victim = traffic->cars[9];
    const auto& lane = traffic->network->lanes[static_cast<size_t>(victim.lane)];
    const Vec3 left{-lane.direction.z, 0, lane.direction.x};
    const Vec3 at = victim.object->transform().position();
    // The player's car comes in from the left at 40 km/h, square to the lane.
    Vec3 from = at + left * 6.0f + lane.direction * 1.0f;
    from.y = 0.8f;
    const float yaw = std::atan2(-left.x, -left.z) / engine::kDeg2Rad;
    car->transform().SetPositionAndRotation(from, engine::Quat::Euler(0, yaw, 0));
    car->GetComponent<engine::Rigidbody>()->SetVelocity(-left * 11.0f);
    const float laneLine = Vec3::Dot(at - lane.start, -left);
    float pushed = 0;
    for (int i = 0; i < 60; ++i) {
        city.host->Step(1);
        pushed =
            std::max(pushed, Vec3::Dot(victim.object->transform().position() - lane.start, -left) -
                                 laneLine);
    }
    EXPECT_GT(pushed, 0.5f) << "the hit moved the traffic car sideways";
    city.host->input().HoldKey(engine::Key::Space, city.host->nextFrame(), 60 * 12);
    car->transform().SetPositionAndRotation(from + left * 30.0f, engine::Quat::Euler(0, yaw, 0));
    city.host->RunFor(12.0);
    const Vec3 p = victim.object->transform().position();
    EXPECT_TRUE(OnRoad(city.layout, p));
    EXPECT_GT(victim.body->velocity().Length(), 2.0f) << "driving again";
    // Back on a lane: within a metre of the lane line it is on now.
    const auto& now = traffic->network->lanes[static_cast<size_t>(victim.lane)];
    const Vec3 side{now.direction.z, 0, -now.direction.x};
    if (victim.next == 0) {
        EXPECT_LT(std::fabs(Vec3::Dot(p - now.start, side)), 1.0f);
    }
}
