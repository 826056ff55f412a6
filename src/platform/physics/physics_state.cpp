// The Bullet world and records behind the components, and the small helpers they share.

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include "platform/physics/physics_bullet.h"
#include "platform/physics/physics_internal.h"

namespace engine::physics_detail {

namespace {

constexpr float kSleepLinear = 0.15f;   // m/s
constexpr float kSleepAngular = 0.15f;  // rad/s

// Children of bodies carry their own layers: pairs of children honour the collision matrix.
bool ChildPairAllowed(const btCollisionShape* a, const btCollisionShape* b) {
    Collider* ca = ColliderOfShape(a);
    Collider* cb = ColliderOfShape(b);
    // A shape without a collider, or a collider outside a world, does not block the pair. The
    // world comes from the collider because Bullet's callback is a plain function without context.
    if (!ca || !cb) return true;
    WorldState* w = ca->state().world;
    if (!w) return true;
    return w->LayersCollide(ca->state().layer, cb->state().layer);
}

}  // namespace

// Creates the Bullet body with an empty compound and a provisional mass of 1; RebuildBody and
// ApplyMotionType fill in the children, mass and inertia. Bullet keeps the address of `tag`, so
// this state must not move while the body exists.
BodyState::BodyState(Rigidbody& o) : owner(&o) {
    compound = std::make_unique<btCompoundShape>(false, 0);
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, compound.get(), inertia);
    body = std::make_unique<btRigidBody>(info);
    tag.body = owner;
    body->setUserPointer(&tag);
    body->setUserIndex(kOwnedTag);
    body->setSleepingThresholds(kSleepLinear, kSleepAngular);
}

BodyState::~BodyState() = default;

ColliderState::~ColliderState() = default;

WorldState::WorldState(PhysicsWorld& m)
    : module(&m), dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
    world.setGravity(btVector3(0, -9.81f, 0));
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Static geometry is placed by hand when it moves; only moving things need new bounds.
    world.setForceUpdateAllAabbs(false);
    for (uint32_t& m : layerMasks) m = kAllLayers;
    // These two are global in Bullet, so worlds share them; ChildPairAllowed keeps no state of its
    // own.
    gCompoundChildShapePairCallback = &ChildPairAllowed;
    gCompoundCompoundChildShapePairCallback = &ChildPairAllowed;
}

// Colliders go before bodies because detaching one still reaches into its body. Each call shortens
// its list, so the loops end.
WorldState::~WorldState() {
    tearingDown = true;
    events.clear();
    // Components normally leave before the module does; let go of any that did not.
    while (!colliders.empty()) RemoveCollider(*colliders.back(), true);
    while (!bodies.empty()) RemoveBody(*bodies.back());
}

// Bullet asks this when it forms a pair, so a change to a layer or to the kinematic state reaches
// existing pairs once the proxy is refreshed, as Refilter does.
bool FilterCallback::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
    const ObjectTag* t0 = TagOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const ObjectTag* t1 = TagOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    if (!t0 || !t1) return true;  // someone else's object: plain group and mask
    if (t0->body && t0->body == t1->body) return false;  // parts of one body
    if (!t0->body && !t1->body) return false;            // static meets static
    if (t0->trigger || t1->trigger) return true;         // triggers see kinematic bodies too
    // Two solids: something has to be moved by physics.
    bool dynamic0 = t0->body && !t0->collider && !t0->body->isKinematic();
    bool dynamic1 = t1->body && !t1->collider && !t1->body->isKinematic();
    // Two kinematic bodies, or a kinematic body and static geometry, end here with false.
    return dynamic0 || dynamic1;
}

const ObjectTag* TagOf(const btCollisionObject* object) {
    if (!object || object->getUserIndex() != kOwnedTag) return nullptr;
    return static_cast<const ObjectTag*>(object->getUserPointer());
}

// The tag of a standalone object names its collider; a body's tag does not, so the compound child
// is looked up. An index out of range, such as -1, falls back to child 0.
Collider* ResolveCollider(const btCollisionObject* object, int childIndex) {
    const ObjectTag* tag = TagOf(object);
    if (!tag) return nullptr;
    if (tag->collider) return tag->collider;
    const btCollisionShape* shape = object->getCollisionShape();
    if (!shape || !shape->isCompound()) return nullptr;
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    int n = compound->getNumChildShapes();
    if (n == 0) return nullptr;
    if (childIndex < 0 || childIndex >= n) childIndex = 0;
    return ColliderOfShape(compound->getChildShape(childIndex));
}

// Hashes the address and transform version of each object from `from` up to but not including
// `stopAt`, so a move or a new parent in that stretch changes the result. Leaving `stopAt` out
// lets a collider's stamp survive its body's movement. A null `stopAt` covers the chain up to the
// root.
uint64_t ChainStamp(const GameObject* from, const GameObject* stopAt) {
    uint64_t h = 0xcbf29ce484222325ull;
    auto mix = [&h](uint64_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    const GameObject* o = from;
    for (; o && o != stopAt; o = o->parentObject()) {
        mix(reinterpret_cast<uintptr_t>(o));
        mix(o->transform().version());
    }
    // Tells a walk that reached `stopAt` from one that ran off the root, as happens once a
    // collider has left its body.
    mix(o == stopAt ? 1 : 2);
    return h;
}

btTransform ObjectPose(const GameObject& object) {
    const Transform& t = object.transform();
    return btTransform(ToBullet(t.rotation()), ToBullet(t.position()));
}

// Bullet places a body by its centre of mass; this steps back to the object's origin. With com (0,
// 0.5, 0) and no rotation, a body at y = 1.5 belongs to an object at y = 1.
btTransform BodyObjectPose(const BodyState& b) {
    return b.body->getWorldTransform() * btTransform(btQuaternion::getIdentity(), -b.com);
}

void ApplyMotionType(Rigidbody& rb) {
    BodyState& s = rb.state();
    btRigidBody& b = *s.body;
    const int flags = b.getCollisionFlags();
    const bool wasKinematic = flags & btCollisionObject::CF_KINEMATIC_OBJECT;
    if (rb.isKinematic()) {
        // A mass of 0 makes Bullet mark the body static, so the flags are rewritten afterwards
        // from the copy taken before.
        b.setMassProps(0, btVector3(0, 0, 0));
        b.setCollisionFlags((flags & ~btCollisionObject::CF_STATIC_OBJECT) |
                            btCollisionObject::CF_KINEMATIC_OBJECT);
        b.setLinearVelocity(btVector3(0, 0, 0));
        b.setAngularVelocity(btVector3(0, 0, 0));
        b.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        b.setMassProps(rb.mass(), s.inertia);
        b.setCollisionFlags(flags & ~(btCollisionObject::CF_STATIC_OBJECT |
                                      btCollisionObject::CF_KINEMATIC_OBJECT));
        // activate cannot leave DISABLE_DEACTIVATION, so the kinematic state has to be forced off
        // first.
        if (wasKinematic) b.forceActivationState(ACTIVE_TAG);
        b.activate(true);
    }
    b.updateInertiaTensor();

    const bool gravityOn = rb.useGravity() && !rb.isKinematic();
    const btVector3 g = s.world ? s.world->world.getGravity() : btVector3(0, -9.81f, 0);
    // Without this flag, adding the body to the world would overwrite the gravity set here.
    b.setFlags(gravityOn ? (b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY)
                         : (b.getFlags() | BT_DISABLE_WORLD_GRAVITY));
    // Bullet stores gravity as a force, so this has to follow setMassProps.
    b.setGravity(gravityOn ? g : btVector3(0, 0, 0));

    const uint32_t c = rb.constraints();
    // Factor 0 blocks an axis and 1 leaves it free: with kFreezePositionY set, velocity (2, 3, 4)
    // ends as (2, 0, 4).
    auto axis = [c](uint32_t bit) { return (c & bit) ? 0.0f : 1.0f; };
    b.setLinearFactor(
        btVector3(axis(kFreezePositionX), axis(kFreezePositionY), axis(kFreezePositionZ)));
    b.setAngularFactor(
        btVector3(axis(kFreezeRotationX), axis(kFreezeRotationY), axis(kFreezeRotationZ)));
    // Bullet only filters what the solver adds; speed the body already has must go too.
    b.setLinearVelocity(b.getLinearVelocity() * b.getLinearFactor());
    b.setAngularVelocity(b.getAngularVelocity() * b.getAngularFactor());
}

}  // namespace engine::physics_detail
