#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/graphics/mesh.h"

namespace game::city {

// The posts of the street dressing (lamps, traffic lights, trees) give way to the player's car.
// They are drawn as part of their cell's merged dressing and have no collider at all: each
// physics step this one component looks up the posts round the player's car in a grid, and one
// the car's footprint meets is knocked down: its triangles leave the cell's mesh, a loose copy of
// it is knocked over and away, and the car loses a share of its speed, never all of it. So
// nothing is solid on a pavement, and a post costs nothing until it is hit.
class StreetPosts : public engine::Component {
public:
    enum class Kind { Lamp, TrafficLight, Tree };

    struct Post {
        Kind kind = Kind::Lamp;
        engine::Vec3 base;  // its foot
        float yaw = 0;      // degrees, as the dressing drew it
        int seed = 0;       // a tree's shape
        engine::Vec3 size;  // its solid's full size, standing on the foot
        // Its triangles in the cell's merged mesh: vertices [firstVertex, firstVertex + count).
        std::shared_ptr<engine::Mesh> cellMesh;
        uint32_t firstVertex = 0, vertexCount = 0;
        bool down = false;
    };

    // How far round a post the car's footprint counts as meeting it, metres: a little, so the
    // loose post is out there a step before the car's body reaches it.
    static constexpr float kReach = 0.4f;

    // Takes the posts (the dressing calls it once, with the cell meshes filled in).
    void SetPosts(std::vector<Post> posts);
    const std::vector<Post>& posts() const { return posts_; }
    int knockedDown() const { return knocked_; }

    void FixedUpdate() override;

    // Share of the car's speed a knock costs, by kind.
    static float SpeedCost(Kind kind);
    // How much a loose post weighs, kg.
    static float Mass(Kind kind);
    // A post on its own, its foot at the origin: the loose copy's mesh.
    static std::shared_ptr<engine::Mesh> LooseMesh(Kind kind, float yaw, int seed);

private:
    void KnockDown(Post& post, engine::Vec3 carVelocity);
    static std::pair<int, int> CellOf(engine::Vec3 p);

    std::vector<Post> posts_;
    std::map<std::pair<int, int>, std::vector<size_t>> grid_;  // post indices by cell
    int knocked_ = 0;
};

}  // namespace game::city
