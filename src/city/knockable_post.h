#pragma once

#include <cstdint>
#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/graphics/mesh.h"

namespace game::city {

// A post of the street dressing (a lamp, a traffic light, a tree) that gives way to the player's
// car: drawn as part of its cell's merged dressing, it stands in a trigger instead of a solid
// box, so the car is never stopped dead by one. When the car ("Player") drives into it, its
// triangles leave the cell's mesh and a loose copy of it is knocked over and away, and the car
// loses a share of its speed (never all of it).
class KnockablePost : public engine::Component {
public:
    enum class Kind { Lamp, TrafficLight, Tree };
    // How far round the post its trigger reaches, metres.
    static constexpr float kReach = 0.7f;

    Kind kind = Kind::Lamp;
    float yaw = 0;  // degrees, as the dressing drew it
    int seed = 0;   // a tree's shape
    engine::Vec3 size{0.25f, 6, 0.25f};
    // Its triangles in the cell's merged mesh: vertices [firstVertex, firstVertex + vertexCount).
    std::shared_ptr<engine::Mesh> cellMesh;
    uint32_t firstVertex = 0, vertexCount = 0;

    void OnTriggerEnter(engine::Collider& other) override;

    // Share of the car's speed a knock costs, by kind.
    static float SpeedCost(Kind kind);
    // How much the loose post weighs, kg.
    static float Mass(Kind kind);
    // The post on its own, its foot at the origin: the loose copy's mesh.
    static std::shared_ptr<engine::Mesh> LooseMesh(Kind kind, float yaw, int seed);

private:
    void KnockOver(engine::Vec3 carVelocity);
};

}  // namespace game::city
