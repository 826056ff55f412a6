/*
 * Holds the collider components' settings and reports every change to the physics world. Setters
 * check their input, store it and call ShapeChanged, which flags the shape as stale and, while the
 * collider is live, queues it in the world through MarkDirty. No Bullet shape is built here; that
 * is left to the world when it handles its dirty list. The shared ColliderState links the two
 * sides: its world pointer is null for a collider that is not registered, and setters then only
 * record the value.
 */
#include "platform/physics/collider.h"

#include <cmath>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/physics/physics_internal.h"

namespace engine {

using physics_detail::ColliderState;
using physics_detail::IsFinite;

namespace {

// Serials start at 1 and are not reused, so the 0 a PairKey defaults to matches no collider.
uint64_t g_nextSerial = 1;

// A usable length from what the caller gave: non-finite keeps the old value, negative flips.
bool CleanLength(const Collider& c, const char* what, float& value) {
    // The finite test has to come first, because NaN < 0 is false and NaN would pass as a good
    // length.
    if (!std::isfinite(value)) {
        LogWarning(std::string("Collider on ") + c.gameObject().name + ": ignoring a non-finite " +
                   what);
        return false;
    }
    if (value < 0) {
        LogWarning(std::string("Collider on ") + c.gameObject().name + ": negative " + what +
                   " taken as positive");
        value = -value;
    }
    return true;
}

}  // namespace

// ColliderState only stores the address it is given, so handing it a collider still under
// construction is fine.
Collider::Collider(ColliderShape shape)
    : state_(std::make_unique<ColliderState>(*this)), shapeType_(shape), serial_(g_nextSerial++) {}

Collider::~Collider() {
    // The derived part is already gone here, so freeing is passed as true: no exit events may be
    // queued for this collider.
    if (state_->world) state_->world->RemoveCollider(*this, true);
}

void Collider::OnBecameLive() {
    PhysicsWorld* world = engine().Module<PhysicsWorld>();
    if (!world) {
        LogWarning("Collider on " + gameObject().name +
                   " has no effect: the physics module is not installed");
        return;
    }
    world->state().AddCollider(*this);
}

void Collider::OnBecameDormant() {
    // The collider stays alive here, so freeing keeps its default of false and the trigger pairs
    // it was in still get their exits.
    if (state_->world) state_->world->RemoveCollider(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    // False means the shape itself can stay; only the way the collider is placed has to be worked
    // out again.
    if (state_->world) state_->world->MarkDirty(*this, false);
}

// Gives null for a collider that is not live, even below a Rigidbody. Once placement has resolved
// the owner, the cached answer is used, and null then means static. Before that, the search starts
// at the collider's own object and climbs, so the nearest body registered in the same world wins.
Rigidbody* Collider::attachedRigidbody() const {
    if (!state_->world) return nullptr;
    if (state_->ownerResolved) return state_->body;
    // Not placed yet (added this frame): look it up the way placement will.
    for (const GameObject* o = &gameObject(); o; o = o->parentObject())
        for (const auto& comp : o->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get());
                rb && rb->state().world == state_->world)
                return rb;
    return nullptr;
}

void Collider::ShapeChanged() {
    // Set even without a world, so that a change made while dormant is not lost.
    state_->shapeDirty = true;
    if (state_->world) state_->world->MarkDirty(*this, true);
}

void BoxCollider::SetCenter(Vec3 c) {
    if (!IsFinite(c)) {
        LogWarning("BoxCollider on " + gameObject().name + ": ignoring a non-finite center");
        return;
    }
    center_ = c;
    ShapeChanged();
}

void BoxCollider::SetSize(Vec3 s) {
    if (!IsFinite(s)) {
        LogWarning("BoxCollider on " + gameObject().name + ": ignoring a non-finite size");
        return;
    }
    if (s.x < 0 || s.y < 0 || s.z < 0)
        LogWarning("BoxCollider on " + gameObject().name + ": negative size taken as positive");
    // Works per component: (-2, 1, 3) is stored as (2, 1, 3).
    size_ = physics_detail::Abs(s);
    ShapeChanged();
}

void SphereCollider::SetCenter(Vec3 c) {
    if (!IsFinite(c)) {
        LogWarning("SphereCollider on " + gameObject().name + ": ignoring a non-finite center");
        return;
    }
    center_ = c;
    ShapeChanged();
}

void SphereCollider::SetRadius(float r) {
    // CleanLength edits the local copy, so -0.5 is stored as 0.5, while a refused value leaves
    // radius_ as it was.
    if (!CleanLength(*this, "radius", r)) return;
    radius_ = r;
    ShapeChanged();
}

void CapsuleCollider::SetCenter(Vec3 c) {
    if (!IsFinite(c)) {
        LogWarning("CapsuleCollider on " + gameObject().name + ": ignoring a non-finite center");
        return;
    }
    center_ = c;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float r) {
    if (!CleanLength(*this, "radius", r)) return;
    radius_ = r;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    if (!CleanLength(*this, "height", h)) return;
    height_ = h;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < kAxisX || axis > kAxisZ) {
        LogWarning("CapsuleCollider on " + gameObject().name + ": direction " +
                   std::to_string(axis) + " is not an axis (0, 1 or 2), using 1 (Y)");
        // A bad axis is replaced instead of refused, so direction 3 overwrites an earlier X or Z
        // with Y.
        axis = kAxisY;
    }
    direction_ = axis;
    ShapeChanged();
}

void MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices) {
    if (indices.size() % 3 != 0) {
        LogError("MeshCollider on " + gameObject().name + ": " + std::to_string(indices.size()) +
                 " indices is not a whole number of triangles; dropping the last one");
        // With 8 indices the remainder is 2, so 6 are kept and the loop below can read three at a
        // time.
        indices.resize(indices.size() - indices.size() % 3);
    }
    // Triangles that point outside the vertex list or at broken vertices are dropped.
    std::vector<uint32_t> kept;
    kept.reserve(indices.size());
    size_t dropped = 0;
    for (size_t i = 0; i < indices.size(); i += 3) {
        bool ok = true;
        for (size_t k = 0; k < 3; ++k) {
            uint32_t v = indices[i + k];
            // The range test must stay on the left, as it guards the vertex read. With 4 vertices,
            // the triangle 0, 1, 4 is dropped.
            if (v >= vertices.size() || !IsFinite(vertices[v])) ok = false;
        }
        if (!ok) {
            ++dropped;
            continue;
        }
        kept.insert(kept.end(), indices.begin() + static_cast<ptrdiff_t>(i),
                    indices.begin() + static_cast<ptrdiff_t>(i + 3));
    }
    if (dropped > 0)
        LogError("MeshCollider on " + gameObject().name + ": dropped " + std::to_string(dropped) +
                 " triangles with bad vertex indices or positions");
    // The vertex list is kept whole, since removing entries would shift the numbers that the kept
    // indices refer to.
    vertices_ = std::move(vertices);
    indices_ = std::move(kept);
    ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
    if (convex == convex_) return;
    convex_ = convex;
    ShapeChanged();
}

}  // namespace engine
