#include "city/street_posts.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "city/street_furniture_meshes.h"
#include "platform/engine/engine.h"
#include "platform/graphics/material.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/car.h"
#include "platform/vehicle/vehicle_manager.h"

namespace game::city {

namespace {

constexpr float kCellSize = 8.0f;  // metres: the grid the posts are looked up in
constexpr float kTipRate = 3.0f;   // rad/s a loose post starts toppling with
constexpr float kLift = 2.5f;      // m/s up, so its foot clears the ground as it goes
// Times the car's velocity a loose post is flung with: a little faster, so it gets clear of it.
constexpr float kCarry = 1.15f;

// What each kind is called once knocked down, what a knock costs the car and what it weighs.
struct Figures {
    const char* name;
    float speedCost;  // share of the car's speed
    float mass;       // kg
};
constexpr Figures kFigures[] = {
    {"LampPost", 0.12f, 60},     // Kind::Lamp
    {"TrafficLight", 0.1f, 45},  // Kind::TrafficLight
    {"TreeTrunk", 0.2f, 120},    // Kind::Tree
};

const Figures& FiguresOf(StreetPosts::Kind kind) {
    return kFigures[static_cast<size_t>(kind)];
}

}  // namespace

float StreetPosts::SpeedCost(Kind kind) {
    return FiguresOf(kind).speedCost;
}

float StreetPosts::Mass(Kind kind) {
    return FiguresOf(kind).mass;
}

std::shared_ptr<engine::Mesh> StreetPosts::LooseMesh(Kind kind, float yaw, int seed) {
    auto mesh = std::make_shared<engine::Mesh>();
    switch (kind) {
        case Kind::Lamp:
            AddStreetLamp(*mesh, {}, yaw);
            break;
        case Kind::TrafficLight:
            AddTrafficLight(*mesh, {}, yaw);
            break;
        case Kind::Tree:
            AddTree(*mesh, {}, seed);
            break;
    }
    mesh->MarkChanged();
    return mesh;
}

std::pair<int, int> StreetPosts::CellOf(engine::Vec3 p) {
    return {static_cast<int>(std::floor(p.x / kCellSize)),
            static_cast<int>(std::floor(p.z / kCellSize))};
}

void StreetPosts::SetPosts(std::vector<Post> posts) {
    posts_ = std::move(posts);
    grid_.clear();
    for (size_t i = 0; i < posts_.size(); ++i) grid_[CellOf(posts_[i].base)].push_back(i);
}

void StreetPosts::FixedUpdate() {
    vehicle::Car* car = vehicle::VehicleManager::Get(engine()).registeredPlayer();
    if (!car || posts_.empty()) return;
    const engine::Transform& t = car->transform();
    const engine::Vec3 at = t.position();
    const engine::Vec3 half = car->model().colliderSize * 0.5f;
    const auto [cx, cz] = CellOf(at);
    const engine::Quat toCar = t.rotation().Inverse();
    for (int dx = -1; dx <= 1; ++dx)
        for (int dz = -1; dz <= 1; ++dz) {
            auto cell = grid_.find({cx + dx, cz + dz});
            if (cell == grid_.end()) continue;
            for (size_t i : cell->second) {
                Post& post = posts_[i];
                if (post.down) continue;
                // The post's foot in the car's frame against the car's footprint.
                const engine::Vec3 local = toCar * (post.base - at) - car->model().colliderCenter;
                const float reach = std::max(post.size.x, post.size.z) * 0.5f + kReach;
                if (std::fabs(local.x) > half.x + reach || std::fabs(local.z) > half.z + reach)
                    continue;
                if (post.base.y > at.y + half.y) continue;  // flown over
                engine::Rigidbody& body = car->rigidbody();
                const engine::Vec3 v = body.velocity();
                // The car pays for it, a share of its speed and never all of it.
                body.SetVelocity(v * (1.0f - SpeedCost(post.kind)));
                KnockDown(post, v);
            }
        }
}

void StreetPosts::KnockDown(Post& post, engine::Vec3 carVelocity) {
    post.down = true;
    ++knocked_;
    // Out of the cell's merged mesh: its vertices fold onto one point, so its triangles vanish.
    if (post.cellMesh && post.vertexCount > 0 &&
        post.firstVertex + post.vertexCount <= post.cellMesh->positions.size()) {
        auto& p = post.cellMesh->positions;
        const auto first = p.begin() + post.firstVertex;
        std::fill(first, first + post.vertexCount, *first);
        post.cellMesh->MarkChanged();
    }
    engine::Engine& e = engine();
    engine::GameObject& loose =
        e.CreateObject(std::string(FiguresOf(post.kind).name) + "Knocked", &gameObject());
    loose.transform().SetPosition(post.base);
    auto paint = std::make_shared<engine::Material>(engine::ShaderKind::LitOpaque, "Dressing");
    paint->SetColor(engine::Color::White());  // the mesh's own colours
    auto& renderer =
        loose.AddComponent<engine::MeshRenderer>(LooseMesh(post.kind, post.yaw, post.seed), paint);
    renderer.staticBatching = false;
    auto& box = loose.AddComponent<engine::BoxCollider>();
    box.SetSize(post.size);
    box.SetCenter({0, post.size.y * 0.5f, 0});
    auto& rb = loose.AddComponent<engine::Rigidbody>();
    rb.SetMass(Mass(post.kind));
    rb.SetAngularDrag(0.8f);
    const engine::Vec3 flat{carVelocity.x, 0, carVelocity.z};
    rb.SetVelocity(flat * kCarry + engine::Vec3{0, kLift, 0});
    // Toppling away from the car: about the horizontal axis across its path.
    const engine::Vec3 axis = engine::Vec3::Cross(engine::Vec3::Up(), flat.Normalized());
    rb.SetAngularVelocity(axis * kTipRate);
}

}  // namespace game::city
