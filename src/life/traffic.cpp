/*
 * Moves the traffic cars with one pass per physics step. FixedUpdate takes a snapshot of
 * everything that can be in the way, then lets Drive handle the active cars in list order: reserve
 * the junction, advance along the waypoints, steer, and set the body's velocity. A reservation is
 * kept twice, in reservedBy_ and in the car's holding, and both must change together. The network
 * has to be set before AddCar, which reads its lanes.
 */
#include "life/traffic.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace game::life {
namespace {

constexpr float kRadToDeg = 180.0f / engine::kPi;
constexpr float kReachPoint = 2.5f;  // a waypoint counts as passed this close
constexpr float kAskJunction =
    14.0f;                         // distance to the stop line where a car asks for the junction
constexpr float kExitRoom = 7.5f;  // free length needed behind the junction
constexpr float kMinTurnRadius = 4.0f;
// Must stay above kAskJunction plus the way from the stop line to the junction's centre, or a car
// would drop a reservation it has just made.
constexpr float kGiveUpJunction = 30.0f;
constexpr int kPlayerLookupSteps = 50;

engine::Vec3 Flat(engine::Vec3 v) {
    return {v.x, 0, v.z};
}
engine::Vec3 ForwardOf(float yawDeg) {
    const float r = yawDeg / kRadToDeg;
    return {std::sin(r), 0, std::cos(r)};
}
// Expects a flat vector and keeps its length: +Z gives +X.
engine::Vec3 RightOf(engine::Vec3 f) {
    return {f.z, 0, -f.x};
}
float YawOf(engine::Vec3 d) {
    return std::atan2(d.x, d.z) * kRadToDeg;
}
// Keeps steering on the short way round: from yaw 170 to a target at -170 the raw difference is
// -340, which becomes 20.
float Wrap180(float a) {
    while (a > 180) a -= 360;
    while (a < -180) a += 360;
    return a;
}

// A xorshift step that updates the car's own state, so equal seeds give equal routes. Zero would
// stay zero for good, which is why AddCar turns a seed of 0 into 1.
uint32_t NextRandom(uint32_t& s) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
}

}  // namespace

// The car keeps the height it already has and is turned along the lane. Adding can move the cars
// in memory while obstacles_ points at them, so it must not happen in the middle of a step.
void TrafficController::AddCar(engine::GameObject& object, engine::Vec3 halfSize, int lane,
                               float along, uint32_t seed) {
    const auto& l = network->lanes[static_cast<size_t>(lane)];
    Car car;
    car.object = &object;
    car.body = object.GetComponent<engine::Rigidbody>();
    car.halfSize = halfSize;
    car.lane = lane;
    car.yaw = YawOf(l.direction);
    car.seed = seed ? seed : 1;
    engine::Vec3 p = l.start + l.direction * along;
    p.y = object.transform().position().y;
    object.transform().SetPositionAndRotation(p, engine::Quat::Euler(0, car.yaw, 0));
    cars.push_back(std::move(car));
    PlanNextJunction(cars.back());
}

// Draws at random among the lanes leaving the junction ahead, except those leading back to where
// this lane began. The list of ways out must not be empty; BuildTrafficNetwork ensures that by
// laying each street in both directions. Setting next to 0 marks the car as approaching the stop
// line.
void TrafficController::PlanNextJunction(Car& car) {
    const auto& lanes = network->lanes;
    const auto& lane = lanes[static_cast<size_t>(car.lane)];
    const auto& out = network->junctions[static_cast<size_t>(lane.to)].outgoing;
    std::vector<int> choices;
    for (int o : out)
        if (lanes[static_cast<size_t>(o)].to != lane.from) choices.push_back(o);
    if (choices.empty()) choices = out;  // a dead end: turn round
    car.nextLane = choices[NextRandom(car.seed) % choices.size()];
    car.path = JunctionPath(*network, car.lane, car.nextLane);
    car.next = 0;
}

void TrafficController::CollectObstacles() {
    // The tag search runs only every kPlayerLookupSteps steps, so a new player object can go
    // unnoticed that long. The counter starts far above the limit, which makes the first step
    // search at once.
    if (++stepsSincePlayerLookup_ >= kPlayerLookupSteps) {
        stepsSincePlayerLookup_ = 0;
        players_.clear();
        for (engine::GameObject* o : engine().FindGameObjectsWithTag("Player"))
            if (o->GetComponent<engine::Rigidbody>()) players_.emplace_back(o);
    }
    obstacles_.clear();
    for (const Car& c : cars) {
        if (!c.object || !c.object->activeInHierarchy()) continue;
        const engine::Vec3 f = ForwardOf(c.yaw);
        obstacles_.push_back(
            {Flat(c.object->transform().position()), f, RightOf(f), c.halfSize, &c});
    }
    for (const auto& p : players_) {
        if (!p || !p->activeInHierarchy()) continue;
        engine::Vec3 half{0.95f, 0.7f, 2.3f};
        if (auto* box = p->GetComponent<engine::BoxCollider>()) half = box->size() * 0.5f;
        const engine::Vec3 f = Flat(p->transform().forward()).Normalized();
        obstacles_.push_back({Flat(p->transform().position()), f, RightOf(f), half, nullptr});
    }
}

// Returns the free length from this car's front to the nearest obstacle in its path, at most
// lookAhead. It goes negative when the two overlap, so Drive clamps it.
float TrafficController::ClearDistance(const Car& car, engine::Vec3 forward) const {
    const engine::Vec3 pos = Flat(car.object->transform().position());
    const engine::Vec3 right = RightOf(forward);
    float best = lookAhead;
    for (const Obstacle& o : obstacles_) {
        if (o.car == &car) continue;
        // Other traffic only counts when it goes our way; crossing traffic is kept apart by the
        // junction reservation, and oncoming traffic keeps to its own lane.
        if (o.car && engine::Vec3::Dot(o.forward, forward) < 0.5f) continue;
        const engine::Vec3 rel = o.position - pos;
        const float along = engine::Vec3::Dot(rel, forward);
        if (along <= 0) continue;
        const float across = engine::Vec3::Dot(rel, right);
        // Projects the obstacle's box onto our own axes. A player's car of half size 0.95 by 2.3
        // standing crosswise counts 0.95 along and 2.3 across; with its centre 10 m ahead and our
        // half length 2.1, 6.95 m are free.
        const float extAlong = std::fabs(engine::Vec3::Dot(o.forward, forward)) * o.halfSize.z +
                               std::fabs(engine::Vec3::Dot(o.right, forward)) * o.halfSize.x;
        const float extAcross = std::fabs(engine::Vec3::Dot(o.forward, right)) * o.halfSize.z +
                                std::fabs(engine::Vec3::Dot(o.right, right)) * o.halfSize.x;
        if (std::fabs(across) > car.halfSize.x + extAcross + 0.3f) continue;
        best = std::min(best, along - car.halfSize.z - extAlong);
    }
    return best;
}

// Counts obstacles whatever way they face, measured to their centres. Without this check a car
// could enter and then have to stop inside the junction, blocking it for the others.
bool TrafficController::ExitIsClear(const Car& car) const {
    const engine::Vec3 entry = Flat(network->lanes[static_cast<size_t>(car.nextLane)].start);
    for (const Obstacle& o : obstacles_) {
        if (o.car == &car) continue;
        if (engine::Vec3::Distance(o.position, entry) < kExitRoom) return false;
    }
    return true;
}

void TrafficController::Drive(Car& car, float dt) {
    engine::Transform& t = car.object->transform();
    const engine::Vec3 pos = Flat(t.position());
    const int junction = network->lanes[static_cast<size_t>(car.lane)].to;

    // A car shoved far from the junction it holds gives it up and asks again when back.
    if (car.holding >= 0 &&
        engine::Vec3::Distance(pos,
                               Flat(network->junctions[static_cast<size_t>(car.holding)].center)) >
            kGiveUpJunction) {
        reservedBy_[static_cast<size_t>(car.holding)] = -1;
        car.holding = -1;
        car.next = 0;
    }

    // Stop line: ask for the junction, and hold short of it until it is ours.
    const bool approaching = car.next == 0;
    // Starts at cruise speed; the checks below can only lower it, so the strictest one wins.
    float limit = cruiseSpeed;
    if (approaching && car.holding != junction) {
        const auto& lane = network->lanes[static_cast<size_t>(car.lane)];
        const float toLine = engine::Vec3::Dot(Flat(car.path[0]) - pos, lane.direction);
        if (toLine < kAskJunction && reservedBy_[static_cast<size_t>(junction)] < 0 &&
            ExitIsClear(car)) {
            reservedBy_[static_cast<size_t>(junction)] = static_cast<int>(&car - cars.data());
            car.holding = junction;
        } else {
            limit = std::min(limit, std::max(0.0f, toLine - car.halfSize.z) * 1.2f);
        }
    }

    // Waypoints passed.
    while (car.next < car.path.size() &&
           engine::Vec3::Distance(pos, Flat(car.path[car.next])) < kReachPoint &&
           (car.next > 0 || car.holding == junction))
        ++car.next;
    // The junction stays held until the start of the next lane is reached. Planning right away
    // also makes path[next] valid again for the steering below.
    if (car.next >= car.path.size()) {
        if (car.holding >= 0) reservedBy_[static_cast<size_t>(car.holding)] = -1;
        car.holding = -1;
        car.lane = car.nextLane;
        PlanNextJunction(car);
    }

    // Only a path with a corner has three points; a straight one has two and is taken without
    // slowing.
    const bool turning = car.path.size() == 3 &&
                         (car.next > 0 || engine::Vec3::Distance(pos, Flat(car.path[0])) < 12.0f);
    if (turning) limit = std::min(limit, turnSpeed);

    // Steer towards the next waypoint, no tighter than the car could turn.
    engine::Vec3 velocity = car.body ? car.body->velocity() : engine::Vec3{};
    const engine::Vec3 flatVelocity = Flat(velocity);
    const float speedNow = flatVelocity.Length();
    const engine::Vec3 toTarget = Flat(car.path[car.next]) - pos;
    if (toTarget.Length() > 0.05f) {
        const float error = Wrap180(YawOf(toTarget) - car.yaw);
        // Speed over radius gives the turn rate, so at 5 m/s it is about 72 degrees per second.
        // The extra 10 let a car at a standstill still come round.
        const float maxRate = speedNow / kMinTurnRadius * kRadToDeg + 10.0f;
        car.yaw = Wrap180(car.yaw + std::clamp(error * 3.0f, -maxRate, maxRate) * dt);
        if (std::fabs(error) > 45.0f) limit = std::min(limit, turnSpeed * 0.6f);
    }
    const engine::Vec3 forward = ForwardOf(car.yaw);
    // With 6.5 m free and a gap of 2.5 this allows 6 m/s. At the default settings an empty road
    // gives 20.25, above cruise speed, so it does not hold the car back.
    limit = std::min(limit, std::max(0.0f, ClearDistance(car, forward) - gap) * 1.5f);
    car.speed = limit;

    if (!car.body) return;
    const engine::Vec3 want = forward * limit;
    // Caps the change of the whole velocity vector, so a sideways shove fades over several steps
    // instead of vanishing at once. Braking may be twice as strong as speeding up.
    const float rate = (limit < speedNow ? 2.0f * acceleration : acceleration) * dt;
    engine::Vec3 change = want - flatVelocity;
    const float len = change.Length();
    if (len > rate) change = change * (rate / len);
    car.body->SetVelocity(flatVelocity + change);
    // The heading comes from car.yaw alone, so any spin from a collision is cleared before the
    // rotation is set.
    car.body->SetAngularVelocity({});
    t.SetRotation(engine::Quat::Euler(0, car.yaw, 0));
}

void TrafficController::FixedUpdate() {
    if (!network || network->junctions.empty()) return;
    if (reservedBy_.size() != network->junctions.size())
        reservedBy_.assign(network->junctions.size(), -1);
    CollectObstacles();
    const float dt = engine().time().fixedDeltaTime;
    for (Car& car : cars) {
        if (!car.object || !car.object->activeInHierarchy()) {
            // A car switched off gives its junction back, or the others would wait for it as long
            // as it stays off.
            if (car.holding >= 0) reservedBy_[static_cast<size_t>(car.holding)] = -1;
            car.holding = -1;
            continue;
        }
        Drive(car, dt);
    }
}

int TrafficController::ReservedJunctions() const {
    return static_cast<int>(
        std::count_if(reservedBy_.begin(), reservedBy_.end(), [](int r) { return r >= 0; }));
}

}  // namespace game::life
