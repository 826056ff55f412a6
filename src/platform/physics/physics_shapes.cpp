// Bullet shapes for the collider components, built at the object's world scale.

#include <algorithm>
#include <cmath>

#include "platform/engine/log.h"
#include "platform/physics/physics_bullet.h"
#include "platform/physics/physics_internal.h"

namespace engine::physics_detail {

namespace {

// Floor for half extents and radii, so that a zero size or scale still gives a shape with some
// volume.
constexpr float kMinExtent = 1e-4f;
constexpr float kDefaultMargin = 0.04f;

float MaxOf(Vec3 v) {
    return std::max(v.x, std::max(v.y, v.z));
}
float Axis(Vec3 v, int axis) {
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

// The half extents are size times scale, halved, then floored. The margin is a fifth of the
// smallest one, capped at 0.04: a half extent of 0.1 gives 0.02, and from 0.2 up it stays at 0.04.
std::unique_ptr<btCollisionShape> BoxShape(const BoxCollider& box, Vec3 scale, float& volume) {
    Vec3 half = Vec3::Scale(box.size(), scale) * 0.5f;
    half = {std::max(half.x, kMinExtent), std::max(half.y, kMinExtent),
            std::max(half.z, kMinExtent)};
    auto shape = std::make_unique<btBoxShape>(ToBullet(half));
    // Bullet keeps the margin inside the box; small boxes need a smaller one.
    float smallest = std::min(half.x, std::min(half.y, half.z));
    shape->setMargin(std::min(kDefaultMargin, smallest * 0.2f));
    volume = 8.0f * half.x * half.y * half.z;
    return shape;
}

// A sphere cannot be stretched, so the largest scale axis decides: radius 0.5 at scale (1, 2, 3)
// becomes 1.5.
std::unique_ptr<btCollisionShape> SphereShape(const SphereCollider& sphere, Vec3 scale,
                                              float& volume) {
    float r = std::max(sphere.radius() * MaxOf(scale), kMinExtent);
    volume = 4.0f / 3.0f * kPi * r * r * r;
    return std::make_unique<btSphereShape>(r);
}

// The height includes both caps, while Bullet wants just the cylinder between them. Radius 0.5 and
// height 2 at unit scale give a cylinder of 1; a height below twice the radius gives 0, which is a
// sphere. The radius follows the larger of the two scales across the axis.
std::unique_ptr<btCollisionShape> CapsuleShape(const CapsuleCollider& capsule, Vec3 scale,
                                               float& volume) {
    int axis = capsule.direction();
    float radial = 0;
    for (int k = 0; k < 3; ++k)
        if (k != axis) radial = std::max(radial, Axis(scale, k));
    float r = std::max(capsule.radius() * radial, kMinExtent);
    float h = capsule.height() * Axis(scale, axis);
    float cylinder = std::max(h - 2.0f * r, 0.0f);
    volume = kPi * r * r * cylinder + 4.0f / 3.0f * kPi * r * r * r;
    switch (axis) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(r, cylinder);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(r, cylinder);
        default:
            return std::make_unique<btCapsuleShape>(r, cylinder);
    }
}

// Makes a hull for a convex mesh, or a triangle tree for a concave one. Returns null with volume 0
// when there is nothing to collide with. Vertices are scaled here, so a scale change needs a new
// build.
std::unique_ptr<btCollisionShape> MeshShape(const MeshCollider& meshCollider, Vec3 scale,
                                            ColliderState& s, float& volume) {
    const auto& vertices = meshCollider.vertices();
    const auto& indices = meshCollider.indices();
    volume = 0;
    if (indices.empty()) return nullptr;
    auto scaled = [&](uint32_t i) { return ToBullet(Vec3::Scale(vertices[i], scale)); };
    if (meshCollider.convex()) {
        auto hull = std::make_unique<btConvexHullShape>();
        btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
        for (uint32_t i : indices) {
            btVector3 p = scaled(i);
            // Passing false puts off the bounds update, which recalcLocalAabb does once after the
            // loop.
            hull->addPoint(p, false);
            lo.setMin(p);
            hi.setMax(p);
        }
        hull->recalcLocalAabb();
        hull->optimizeConvexHull();
        btVector3 extent = hi - lo;
        // The bounding box stands in for the hull's volume, which weighs this child against others
        // in ComputeMassProperties.
        volume = std::max(extent.x(), kMinExtent) * std::max(extent.y(), kMinExtent) *
                 std::max(extent.z(), kMinExtent);
        return hull;
    }
    auto mesh = std::make_unique<btTriangleMesh>(true, false);
    int triangles = 0;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        btVector3 a = scaled(indices[i]), b = scaled(indices[i + 1]), c = scaled(indices[i + 2]);
        // The cross product's length is twice the area, so triangles whose doubled area is below
        // 1e-8 are dropped.
        if ((b - a).cross(c - a).length2() < 1e-16f) continue;  // degenerate
        mesh->addTriangle(a, b, c, false);
        ++triangles;
    }
    if (triangles == 0) {
        LogWarning("MeshCollider on " + meshCollider.gameObject().name +
                   " has no usable triangles and takes no part");
        return nullptr;
    }
    auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    // The tree shape keeps a pointer to the triangle data, so the data moves into the collider's
    // state to live as long as the shape. The volume stays 0 for concave meshes.
    s.mesh = std::move(mesh);
    return shape;
}

}  // namespace

Vec3 Abs(Vec3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

bool IsFinite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The old shape is freed before the old mesh, as a concave shape points into the triangle data. An
// empty mesh leaves a null shape and volume 0, which Place checks for.
void BuildShape(Collider& c, Vec3 scale) {
    ColliderState& s = c.state();
    // Whatever referred to the old shape has been detached by the caller.
    s.shape.reset();
    s.mesh.reset();
    float volume = 0;
    std::unique_ptr<btCollisionShape> shape;
    switch (c.shapeType()) {
        case ColliderShape::Box:
            shape = BoxShape(static_cast<const BoxCollider&>(c), scale, volume);
            break;
        case ColliderShape::Sphere:
            shape = SphereShape(static_cast<const SphereCollider&>(c), scale, volume);
            break;
        case ColliderShape::Capsule:
            shape = CapsuleShape(static_cast<const CapsuleCollider&>(c), scale, volume);
            break;
        case ColliderShape::Mesh:
            shape = MeshShape(static_cast<const MeshCollider&>(c), scale, s, volume);
            break;
    }
    if (shape) {
        // ColliderOfShape reads this pointer back only when the index matches kOwnedTag, so both
        // are set together.
        shape->setUserPointer(&c);
        shape->setUserIndex(kOwnedTag);
    }
    s.shape = std::move(shape);
    s.volume = volume;
}

Collider* ColliderOfShape(const btCollisionShape* shape) {
    if (!shape || shape->getUserIndex() != kOwnedTag) return nullptr;
    return static_cast<Collider*>(shape->getUserPointer());
}

// Gives the centre in the object's local space, which Place then transforms. Meshes have no offset
// of their own.
Vec3 ColliderCenter(const Collider& c) {
    switch (c.shapeType()) {
        case ColliderShape::Box:
            return static_cast<const BoxCollider&>(c).center();
        case ColliderShape::Sphere:
            return static_cast<const SphereCollider&>(c).center();
        case ColliderShape::Capsule:
            return static_cast<const CapsuleCollider&>(c).center();
        case ColliderShape::Mesh:
            return Vec3::Zero();
    }
    return Vec3::Zero();
}

}  // namespace engine::physics_detail
