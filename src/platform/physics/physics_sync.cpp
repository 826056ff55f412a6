// Keeps the Bullet objects in step with the components and the transforms: registration,
// building and placing shapes, compound bodies and their mass, and the pose copies around a step.

#include <algorithm>
#include <cmath>

#include "platform/engine/log.h"
#include "platform/physics/physics_bullet.h"
#include "platform/physics/physics_internal.h"

namespace engine::physics_detail {

namespace {

template <class T>
void EraseValue(std::vector<T*>& list, T* value) {
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

// A kinematic body that jumps further than this in one step was placed, not moved.
constexpr float kKinematicJump = 5.0f;

btTransform Translation(const btVector3& v) {
    return btTransform(btQuaternion::getIdentity(), v);
}

// Finds the nearest body at or above the collider's object. Bodies not registered with this world
// are passed over, so a collider under one of them belongs to the next one up, or to none.
Rigidbody* FindOwner(const Collider& c, const WorldState* world) {
    for (const GameObject* o = &c.gameObject(); o; o = o->parentObject())
        for (const auto& comp : o->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->state().world == world)
                return rb;
    return nullptr;
}

}  // namespace

// --- Registration ---

void WorldState::AddBody(Rigidbody& rb) {
    BodyState& s = rb.state();
    // Registering leaves Bullet's world alone: MarkDirty queues the body, and the next Flush adds
    // it through RebuildBody once its colliders are known. A second call does nothing.
    if (s.world == this) return;
    s.world = this;
    s.index = bodies.size();
    bodies.push_back(&rb);
    GameObject& go = rb.gameObject();
    btTransform pose = ObjectPose(go) * Translation(s.com);
    s.body->setWorldTransform(pose);
    s.body->setInterpolationWorldTransform(pose);
    s.written = pose;
    s.stamp = ChainStamp(&go, nullptr);
    s.scale = Abs(go.transform().lossyScale());
    // No step length is -1, so the next UpdateDamping with a positive dt computes the factors.
    s.dampingDt = -1;
    ApplyMotionType(rb);
    MarkDirty(rb);
    topologyDirty = true;  // colliders below may belong to it now
}

void WorldState::RemoveBody(Rigidbody& rb) {
    BodyState& s = rb.state();
    if (s.world != this) return;
    // Loops over a copy because Detach erases from the original. Detach comes before the owner is
    // cleared, as it finds the body through the collider; the colliders are then queued to find
    // another owner or stand alone.
    for (auto* list : {&s.solids, &s.triggers}) {
        for (Collider* c : std::vector<Collider*>(*list)) {
            Detach(*c);
            c->state().body = nullptr;
            c->state().ownerResolved = false;
            MarkDirty(*c, false);
        }
    }
    if (s.inWorld) {
        WakeAround(*s.body);
        world.removeRigidBody(s.body.get());
        s.inWorld = false;
    }
    // Fills the gap with the last body, so no search or shifting is needed: removing index 1 of 4
    // moves index 3 to 1. The moved body must learn its new index.
    bodies[s.index] = bodies.back();
    bodies[s.index]->state().index = s.index;
    bodies.pop_back();
    // Detach above may have queued this body, so the queue is cleaned after it.
    if (s.queued) EraseValue(dirtyBodies, &rb);
    s.queued = false;
    s.world = nullptr;
    topologyDirty = true;
}

void WorldState::AddCollider(Collider& c) {
    ColliderState& s = c.state();
    if (s.world == this) return;
    s.world = this;
    s.index = colliders.size();
    colliders.push_back(&c);
    s.ownerResolved = false;
    s.placement = Placement::None;
    MarkDirty(c, true);
}

void WorldState::RemoveCollider(Collider& c, bool freeing) {
    ColliderState& s = c.state();
    if (s.world != this) return;
    DropPairsOf(c, !freeing && !tearingDown);
    Detach(c);
    colliders[s.index] = colliders.back();
    colliders[s.index]->state().index = s.index;
    colliders.pop_back();
    if (s.queued) EraseValue(dirtyColliders, &c);
    s.queued = false;
    s.world = nullptr;
    s.body = nullptr;
    s.ownerResolved = false;
    // Users go before what they point to: object, then shape, then triangle data.
    s.object.reset();
    s.shape.reset();
    s.mesh.reset();
    s.shapeDirty = true;
    if (!freeing) Drain();
}

// `queued` keeps a collider from entering the list twice. The shape flag is recorded first, so a
// rebuild asked for while already queued is not lost.
void WorldState::MarkDirty(Collider& c, bool shapeChanged) {
    ColliderState& s = c.state();
    if (shapeChanged) s.shapeDirty = true;
    if (s.world != this || s.queued) return;
    s.queued = true;
    dirtyColliders.push_back(&c);
}

void WorldState::MarkDirty(Rigidbody& rb) {
    BodyState& s = rb.state();
    s.dirty = true;
    if (s.world != this || s.queued) return;
    s.queued = true;
    dirtyBodies.push_back(&rb);
}

// Has Bullet pair the body anew, because FilterCallback's answer depends on whether it is
// kinematic. A body not yet in the world gets its filter in RebuildBody.
void WorldState::Refilter(Rigidbody& rb) {
    BodyState& s = rb.state();
    ApplyMotionType(rb);
    if (!s.inWorld) return;
    world.refreshBroadphaseProxy(s.body.get());
    WakeAround(*s.body);
}

void WorldState::RefilterAll() {
    // Every pair is found afresh; sleeping bodies would otherwise lose their contacts.
    for (Rigidbody* rb : bodies) {
        if (!rb->state().inWorld) continue;
        ApplyBodyFilter(*rb);
        if (!rb->isKinematic()) rb->state().body->activate(true);
    }
    for (Collider* c : colliders) {
        ColliderState& s = c->state();
        if (s.placement != Placement::Standalone) continue;
        btBroadphaseProxy* proxy = s.object->getBroadphaseHandle();
        // refreshBroadphaseProxy makes a new proxy from the group and mask of the old one, so they
        // are written first, and `proxy` is stale after the call.
        proxy->m_collisionFilterGroup = GroupOf(s.layer);
        proxy->m_collisionFilterMask = MaskOf(s.layer);
        world.refreshBroadphaseProxy(s.object.get());
    }
}

// --- Placement ---

void WorldState::Flush() {
    // The order matters: owners decide where colliders go, and placing colliders marks bodies
    // dirty, so bodies are rebuilt last, and once however many of their colliders changed.
    if (topologyDirty) {
        topologyDirty = false;
        for (Collider* c : colliders) ResolveOwner(*c);
    }
    // Place can queue a collider again when it finds a new owner, so lists are swapped out and
    // worked through until none is left. On the second pass the owner is already resolved.
    while (!dirtyColliders.empty()) {
        std::vector<Collider*> list;
        list.swap(dirtyColliders);
        for (Collider* c : list) {
            c->state().queued = false;
            if (c->state().world == this) Place(*c);
        }
    }
    std::vector<Rigidbody*> list;
    list.swap(dirtyBodies);
    for (Rigidbody* rb : list) {
        rb->state().queued = false;
        if (rb->state().world == this) RebuildBody(*rb);
    }
}

void WorldState::ResolveOwner(Collider& c) {
    ColliderState& s = c.state();
    Rigidbody* want = FindOwner(c, this);
    if (want != s.body) {
        Detach(c);
        s.body = want;
        MarkDirty(c, false);
    }
    s.ownerResolved = true;
}

// Takes the collider out of Bullet but keeps its shape, object and owner for the next Place. With
// placement None it does nothing, so callers need not check. The owner must not be changed before
// this call.
void WorldState::Detach(Collider& c) {
    ColliderState& s = c.state();
    if (s.placement == Placement::Compound) {
        BodyState& b = s.body->state();
        EraseValue(b.solids, &c);
        if (s.shape) b.compound->removeChildShape(s.shape.get());
        if (b.inWorld) {
            // Cached pairs hold contact algorithms made for the old children; dropping them makes
            // Bullet start afresh with the new list.
            broadphase.getOverlappingPairCache()->cleanProxyFromPairs(b.body->getBroadphaseHandle(),
                                                                      &dispatcher);
            b.body->activate(true);
        }
        MarkDirty(*s.body);
    } else if (s.placement == Placement::Standalone) {
        // Runs before the object goes, while its bounds can still be found: sleeping bodies may
        // have rested on it.
        if (!s.body) WakeAround(*s.object);
        world.removeCollisionObject(s.object.get());
        if (s.body) EraseValue(s.body->state().triggers, &c);
    }
    s.placement = Placement::None;
}

// Solids with a body become children of its compound; triggers and colliders without a body get a
// Bullet object of their own.
void WorldState::Place(Collider& c) {
    ColliderState& s = c.state();
    if (!s.ownerResolved) ResolveOwner(c);
    GameObject& go = c.gameObject();
    const Transform& t = go.transform();
    const Vec3 scale = Abs(t.lossyScale());
    const bool rebuild = s.shapeDirty || scale != s.scale;
    const Placement want = (s.body && !c.isTrigger()) ? Placement::Compound : Placement::Standalone;
    // Keeps the low five bits, so layer 33 acts as 1 and -1 as 31.
    const int layer = go.layer & 31;
    if (go.layer < 0 || go.layer >= kLayerCount) {
        LogWarning("Object " + go.name + " has layer " + std::to_string(go.layer) +
                   ", outside 0..31; its collider uses layer " + std::to_string(layer));
    }
    // Detaching comes first because BuildShape frees the old shape, and because the filter and the
    // body's lists still reflect the old values.
    if (rebuild || layer != s.layer || c.isTrigger() != s.trigger || want != s.placement) Detach(c);
    if (rebuild) {
        BuildShape(c, scale);
        s.scale = scale;
        s.shapeDirty = false;
    }
    s.layer = layer;
    s.trigger = c.isTrigger();
    btTransform worldPose(ToBullet(t.rotation()), ToBullet(t.TransformPoint(ColliderCenter(c))));
    const GameObject* bodyObject = s.body ? &s.body->gameObject() : nullptr;
    // Relative to the object's origin rather than the centre of mass, which RebuildBody may still
    // change. A body object at (0, 5, 0) and a collider centre at (1, 5, 0) give (1, 0, 0) without
    // rotation.
    s.local = bodyObject ? ObjectPose(*bodyObject).inverse() * worldPose : worldPose;
    s.stamp = ChainStamp(&go, bodyObject);
    if (!s.shape) return;  // nothing to collide with (an empty mesh)

    if (want == Placement::Compound) {
        if (s.placement != Placement::Compound) {
            // Reached just with a shape, so code walking `solids` can use the shape unchecked.
            // RebuildBody adds the child to the compound.
            s.body->state().solids.push_back(&c);
            s.placement = Placement::Compound;
            if (c.shapeType() == ColliderShape::Mesh &&
                !static_cast<const MeshCollider&>(c).convex() && !s.body->isKinematic())
                LogWarning("MeshCollider on " + go.name +
                           " is concave; on a moving body it only meets convex shapes");
        }
        MarkDirty(*s.body);
        return;
    }
    PlaceStandalone(c);
}

void WorldState::PlaceStandalone(Collider& c) {
    ColliderState& s = c.state();
    if (!s.object) {
        s.object = std::make_unique<btCollisionObject>();
        s.object->setUserPointer(&s.tag);
        s.object->setUserIndex(kOwnedTag);
    }
    btCollisionObject& obj = *s.object;
    s.tag.body = s.body;
    s.tag.collider = &c;
    s.tag.trigger = s.trigger;
    if (obj.getCollisionShape() != s.shape.get()) obj.setCollisionShape(s.shape.get());
    int flags =
        s.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (s.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    obj.setCollisionFlags(flags);
    btTransform pose = s.body ? BodyObjectPose(s.body->state()) * s.local : s.local;
    obj.setWorldTransform(pose);
    obj.setInterpolationWorldTransform(pose);
    if (s.placement != Placement::Standalone) {
        world.addCollisionObject(&obj, GroupOf(s.layer), MaskOf(s.layer));
        if (s.body) {
            // Follows its body every step, so it never rests.
            obj.forceActivationState(DISABLE_DEACTIVATION);
            s.body->state().triggers.push_back(&c);
        } else {
            // A sleeping object is left out of the per-step bounds update, so updateSingleAabb
            // below is what refreshes its bounds after a move.
            obj.forceActivationState(ISLAND_SLEEPING);
        }
        s.placement = Placement::Standalone;
    } else {
        world.updateSingleAabb(&obj);
    }
    if (!s.body) WakeAround(obj);
}

// A body has one proxy for its solids, so its group and mask are the union of theirs;
// ChildPairAllowed then sorts out the single pairs. Without solids the body's own layer is used.
void WorldState::ApplyBodyFilter(Rigidbody& rb) {
    BodyState& s = rb.state();
    int group = 0, mask = 0;
    for (Collider* c : s.solids) {
        group |= GroupOf(c->state().layer);
        mask |= MaskOf(c->state().layer);
    }
    if (group == 0) {
        group = GroupOf(rb.gameObject().layer);
        mask = MaskOf(rb.gameObject().layer);
    }
    if (!s.inWorld) {
        world.addRigidBody(s.body.get(), group, mask);
        s.inWorld = true;
        return;
    }
    btBroadphaseProxy* proxy = s.body->getBroadphaseHandle();
    proxy->m_collisionFilterGroup = group;
    proxy->m_collisionFilterMask = mask;
    world.refreshBroadphaseProxy(s.body.get());
}

void WorldState::RebuildBody(Rigidbody& rb) {
    BodyState& s = rb.state();
    s.dirty = false;
    // Taken with the old centre of mass, before ComputeMassProperties changes it. If the centre
    // goes from (0, 0, 0) to (0, 1, 0), the unrotated body moves up by 1 and the object stays
    // where it was.
    const btTransform objectPose = BodyObjectPose(s);
    while (s.compound->getNumChildShapes() > 0)
        s.compound->removeChildShapeByIndex(s.compound->getNumChildShapes() - 1);
    ComputeMassProperties(rb);
    for (Collider* c : s.solids) {
        ColliderState& cs = c->state();
        btTransform child = cs.local;
        child.setOrigin(child.getOrigin() - s.com);
        s.compound->addChildShape(child, cs.shape.get());
    }
    const btTransform pose = objectPose * Translation(s.com);
    s.body->setWorldTransform(pose);
    s.body->setInterpolationWorldTransform(pose);
    s.body->setCollisionShape(s.compound.get());
    // Hands the new inertia to Bullet, so it follows the mass computation.
    ApplyMotionType(rb);
    ApplyBodyFilter(rb);
    if (!rb.isKinematic()) s.body->activate(true);
    PlaceBodyTriggers(rb);
}

// Volume weights the centre: volumes 1 and 3 at x = 0 and 4 give 12 / 4 = 3. If no solid has
// volume, as with concave meshes, their origins count equally. An overridden centre is kept.
void WorldState::ComputeMassProperties(Rigidbody& rb) {
    BodyState& s = rb.state();
    float total = 0;
    btVector3 centroid(0, 0, 0);
    for (Collider* c : s.solids) {
        total += c->state().volume;
        centroid += c->state().local.getOrigin() * c->state().volume;
    }
    const size_t n = s.solids.size();
    if (total > 0) {
        centroid /= total;
    } else if (n > 0) {
        centroid.setZero();
        for (Collider* c : s.solids) centroid += c->state().local.getOrigin();
        centroid /= static_cast<float>(n);
    }
    if (!s.comOverride) s.com = n > 0 ? centroid : btVector3(0, 0, 0);
    if (n == 0) {
        s.inertia = btVector3(1, 1, 1);
        return;
    }
    // Uniform density: each child's share of the mass follows its volume. Parallel axes about
    // the centre of mass; the body's frame keeps the object's axes, so only the diagonal counts.
    btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (Collider* c : s.solids) {
        ColliderState& cs = c->state();
        float m = total > 0 ? rb.mass() * cs.volume / total : rb.mass() / static_cast<float>(n);
        btVector3 local(0, 0, 0);
        cs.shape->calculateLocalInertia(m, local);
        const btMatrix3x3& r = cs.local.getBasis();
        btMatrix3x3 diag(local.x(), 0, 0, 0, local.y(), 0, 0, 0, local.z());
        tensor += r * diag * r.transpose();
        // Parallel axis term, continuing the example with mass 8: shares 2 and 6 at x offsets -3
        // and 1 add 2 * 9 + 6 * 1 = 24 to the y and z diagonals and nothing to x.
        btVector3 d = cs.local.getOrigin() - s.com;
        float dd = d.dot(d);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) tensor[i][j] += m * ((i == j ? dd : 0.0f) - d[i] * d[j]);
    }
    // Bullet reads a zero component as an axis that cannot turn, so tiny values are raised.
    const float floor = 1e-6f;
    s.inertia = btVector3(std::max(tensor[0][0], floor), std::max(tensor[1][1], floor),
                          std::max(tensor[2][2], floor));
}

// Triggers are not in the compound, so Bullet does not carry them along; their poses and bounds
// are set by hand when the body's pose changes.
void WorldState::PlaceBodyTriggers(Rigidbody& rb) {
    BodyState& s = rb.state();
    if (s.triggers.empty()) return;
    const btTransform objectPose = BodyObjectPose(s);
    for (Collider* c : s.triggers) {
        btCollisionObject& obj = *c->state().object;
        btTransform pose = objectPose * c->state().local;
        obj.setWorldTransform(pose);
        obj.setInterpolationWorldTransform(pose);
        world.updateSingleAabb(&obj);
    }
}

// Wakes dynamic bodies whose bounds come within 0.1 of the object's on each axis. Without this a
// sleeping stack would hang in the air once its support is gone.
void WorldState::WakeAround(const btCollisionObject& object) {
    if (!object.getCollisionShape() || !object.getBroadphaseHandle()) return;
    btVector3 lo, hi;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
    const btVector3 pad(0.1f, 0.1f, 0.1f);
    struct Waker : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (auto* rb = btRigidBody::upcast(o); rb && !rb->isStaticOrKinematicObject())
                rb->activate(true);
            return true;
        }
    } waker;
    broadphase.aabbTest(lo - pad, hi + pad, waker);
}

// --- Around a step ---

void WorldState::SyncFromTransforms() {
    // Moves the bodies whose object, or a parent of it, changed since the last sync; an equal
    // stamp means there is nothing to do.
    for (Rigidbody* rb : bodies) {
        BodyState& s = rb->state();
        GameObject& go = rb->gameObject();
        uint64_t stamp = ChainStamp(&go, nullptr);
        if (stamp == s.stamp) continue;
        s.stamp = stamp;
        Vec3 scale = Abs(go.transform().lossyScale());
        if (scale != s.scale) {
            s.scale = scale;
            for (auto* list : {&s.solids, &s.triggers})
                for (Collider* c : *list) MarkDirty(*c, true);
        }
        const btTransform pose = ObjectPose(go) * Translation(s.com);
        // A kinematic body moved 2 units keeps its old interpolation pose and so gets a velocity;
        // one moved 6 exceeds kKinematicJump and is set down without any.
        const float jump = (pose.getOrigin() - s.body->getWorldTransform().getOrigin()).length();
        s.body->setWorldTransform(pose);
        // Kinematic bodies keep their previous pose so Bullet sees the move and pushes.
        if (!rb->isKinematic() || jump > kKinematicJump)
            s.body->setInterpolationWorldTransform(pose);
        if (!rb->isKinematic()) s.body->activate(true);
        if (s.inWorld) world.updateSingleAabb(s.body.get());
        PlaceBodyTriggers(*rb);
    }
    for (Collider* c : colliders) {
        ColliderState& s = c->state();
        if (!s.ownerResolved || s.queued) continue;
        GameObject& go = c->gameObject();
        const GameObject* bodyObject = s.body ? &s.body->gameObject() : nullptr;
        // This stamp stops below the body, so a moving body alone does not cause its colliders to
        // be placed again.
        if (ChainStamp(&go, bodyObject) != s.stamp) {
            ResolveOwner(*c);  // it may have moved to another parent
            MarkDirty(*c, false);
        } else if ((go.layer & 31) != s.layer) {
            MarkDirty(*c, false);
        }
    }
    // Runs before the velocities are recorded, because rebuilding a body may cut its velocity on
    // frozen axes.
    Flush();
    for (Rigidbody* rb : bodies) {
        UpdateDamping(*rb, lastDt);
        rb->state().preStepVelocity = rb->state().body->getLinearVelocity();
    }
}

void WorldState::SyncToTransforms() {
    for (Rigidbody* rb : bodies) {
        BodyState& s = rb->state();
        if (!s.inWorld || rb->isKinematic()) continue;
        const btTransform& now = s.body->getWorldTransform();
        if (now == s.written) continue;
        s.written = now;
        const btTransform pose = BodyObjectPose(s);
        GameObject& go = rb->gameObject();
        go.transform().SetPositionAndRotation(FromBullet(pose.getOrigin()),
                                              FromBullet(pose.getRotation()));
        // Without a new stamp the next SyncFromTransforms would take this write for an outside
        // move and wake the body.
        s.stamp = ChainStamp(&go, nullptr);
        PlaceBodyTriggers(*rb);
    }
}

void WorldState::UpdateDamping(Rigidbody& rb, float dt) {
    BodyState& s = rb.state();
    // A new drag at the same dt takes effect only after dampingDt is reset, as AddBody does.
    if (s.dampingDt == dt || dt <= 0) return;
    s.dampingDt = dt;
    // Drag takes drag * dt of the velocity each step; Bullet wants a per-second factor.
    auto perSecond = [dt](float drag) {
        float keep = std::max(0.0f, 1.0f - dt * drag);
        // Bullet multiplies velocity by (1 - damping)^dt, so this factor yields `keep` for one
        // step. Drag 1 at dt 0.02 keeps 0.98, and 1 - 0.98^50 is about 0.636. From drag 50 up
        // nothing is kept and the factor is 1.
        return keep <= 0 ? 1.0f : 1.0f - std::pow(keep, 1.0f / dt);
    };
    s.body->setDamping(perSecond(rb.drag()), perSecond(rb.angularDrag()));
}

}  // namespace engine::physics_detail
