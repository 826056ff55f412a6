#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
namespace physics_detail {
struct ColliderState;
}

enum class ColliderShape { Box, Sphere, Capsule, Mesh };

// A collision shape on a scene object. It takes part while the component is enabled and its
// object active; it uses its object's layer. On an object with a Rigidbody (on itself or on a
// parent) it is part of that body, otherwise it is static. The object's scale applies to it.
// A trigger reports what enters, stays in and leaves it and never pushes anything.
class Collider : public Component {
public:
    ~Collider() override;

    ColliderShape shapeType() const { return shapeType_; }
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    // The body this collider is part of, or null when it is static.
    Rigidbody* attachedRigidbody() const;
    // Creation order, stable for the collider's life; orders events deterministically.
    uint64_t serial() const { return serial_; }

    physics_detail::ColliderState& state() const { return *state_; }

protected:
    explicit Collider(ColliderShape shape);
    // Call after any change that alters the shape.
    void ShapeChanged();
    void OnBecameLive() override;
    void OnBecameDormant() override;

private:
    friend class PhysicsWorld;
    std::unique_ptr<physics_detail::ColliderState> state_;
    ColliderShape shapeType_;
    bool isTrigger_ = false;
    uint64_t serial_ = 0;
};

class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(ColliderShape::Box) {}
    Vec3 center() const { return center_; }
    void SetCenter(Vec3 c);
    // Full edge lengths before the object's scale.
    Vec3 size() const { return size_; }
    void SetSize(Vec3 s);

private:
    Vec3 center_;
    Vec3 size_ = Vec3::One();
};

class SphereCollider : public Collider {
public:
    SphereCollider() : Collider(ColliderShape::Sphere) {}
    Vec3 center() const { return center_; }
    void SetCenter(Vec3 c);
    // Scaled by the largest of the object's scale axes.
    float radius() const { return radius_; }
    void SetRadius(float r);

private:
    Vec3 center_;
    float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
public:
    enum Axis { kAxisX = 0, kAxisY = 1, kAxisZ = 2 };
    CapsuleCollider() : Collider(ColliderShape::Capsule) {}
    Vec3 center() const { return center_; }
    void SetCenter(Vec3 c);
    float radius() const { return radius_; }
    void SetRadius(float r);
    // Overall length along the axis, the caps included.
    float height() const { return height_; }
    void SetHeight(float h);
    int direction() const { return direction_; }
    void SetDirection(int axis);

private:
    Vec3 center_;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = kAxisY;
};

// A triangle mesh for static geometry (or kinematic bodies). With convex set, the convex hull of
// the vertices is used instead, which also works on dynamic bodies.
class MeshCollider : public Collider {
public:
    MeshCollider() : Collider(ColliderShape::Mesh) {}
    // Three indices per triangle into `vertices` (object-local positions).
    void SetMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices);
    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    bool convex() const { return convex_; }
    void SetConvex(bool convex);

private:
    std::vector<Vec3> vertices_;
    std::vector<uint32_t> indices_;
    bool convex_ = false;
};

}  // namespace engine
