#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "life/traffic_network.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace engine {
class GameObject;
class Rigidbody;
}  // namespace engine

namespace game::life {

// Drives every traffic car of the city in one physics step: each follows its lane on the
// right-hand side, picks a way through each junction, keeps its distance to what is ahead on its
// way (other traffic going the same way, the player's car whatever way it stands) and waits at
// the stop line until the junction and the room behind it are free. The cars are real bodies:
// the player can shove them, and they steer back onto their lane afterwards. Lives on
// "trafficOBJ", so switching that object off stops them all.
class TrafficController : public engine::Component {
public:
    struct Car {
        engine::Ref<engine::GameObject> object;
        engine::Ref<engine::Rigidbody> body;
        engine::Vec3 halfSize{0.9f, 0.6f, 2.1f};
        float yaw = 0;  // degrees about +Y, 0 = +Z
        int lane = 0;
        int nextLane = -1;
        std::vector<engine::Vec3> path;  // the rest of this lane, then the way through the junction
        size_t next = 0;
        int holding = -1;  // junction this car has reserved
        float speed = 0;   // the speed it aims for this step
        uint32_t seed = 1;
    };

    std::shared_ptr<const TrafficNetwork> network;
    std::vector<Car> cars;
    float cruiseSpeed = 9.0f;  // metres per second
    float turnSpeed = 5.0f;
    float acceleration = 5.0f;  // how fast speed and direction come back after a shove
    float lookAhead = 16.0f;
    float gap = 2.5f;  // bumper to bumper when stopped

    // Adds a car standing on `lane` at `along` metres from its start.
    void AddCar(engine::GameObject& object, engine::Vec3 halfSize, int lane, float along,
                uint32_t seed);

    void FixedUpdate() override;

    // Number of junctions reserved right now (each by one car).
    int ReservedJunctions() const;

private:
    struct Obstacle {
        engine::Vec3 position, forward, right;
        engine::Vec3 halfSize;
        const Car* car;  // null for the player's car
    };
    void PlanNextJunction(Car& car);
    void CollectObstacles();
    float ClearDistance(const Car& car, engine::Vec3 forward) const;
    bool ExitIsClear(const Car& car) const;
    void Drive(Car& car, float dt);

    std::vector<int> reservedBy_;  // per junction, -1 when free
    std::vector<Obstacle> obstacles_;
    std::vector<engine::Ref<engine::GameObject>> players_;
    int stepsSincePlayerLookup_ = 1 << 20;
};

}  // namespace game::life
