/*
 * Casts one ray through the physics world and reports the nearest solid surface it meets.
 * CastWheelRay hands a BroadphaseRay to Bullet's broadphase, which calls process for the objects
 * whose bounds the ray may touch. There the unwanted objects are filtered out, and TestShape walks
 * compound shapes down to their parts, testing boxes with RayBox and other shapes through Bullet.
 * The nearest hit so far is kept in Best as a fraction of the ray, 0 at its start and 1 at its
 * end, and is turned into a point and a distance when the search is over.
 */
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/body_control.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_bullet.h"

namespace engine {

namespace {

// Bullet's convex ray tests (GJK and sub-simplex) lose hits or centimetres on very large
// boxes, and a city's ground is one. Boxes are therefore tested exactly here; every other shape
// goes to Bullet, whose mesh and small-shape tests are fine.
struct Best {
    // Hits must be strictly below this, so one exactly at the far end of the ray does not count.
    float fraction = 1.0f;
    btVector3 normal{0, 1, 0};
    const btCollisionObject* object = nullptr;
    // Index within the compound that directly holds the shape hit, or -1 when the object's shape
    // is not a compound.
    int child = -1;
};

// Ray from a to b (fraction 0..1) against a box in its own frame. Returns the entering fraction
// and normal, or false when it misses or starts inside.
bool RayBox(const btVector3& a, const btVector3& b, const btVector3& half, float& fraction,
            btVector3& normal) {
    const btVector3 d = b - a;
    // enter is the latest entry and leave the earliest exit over the axes done so far. From
    // (0,2,0) to (0,-2,0) against half extents of 1, the y axis gives 0.25 and 0.75, so the ray
    // enters at 0.25 with normal +y.
    float enter = 0.0f, leave = 1.0f;
    int axis = -1;
    float sign = 1.0f;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this pair of faces: dividing would blow up, and the axis matters just for a
        // ray that runs outside them.
        if (std::fabs(d[i]) < 1e-9f) {
            if (a[i] < -half[i] || a[i] > half[i]) return false;
            continue;
        }
        float t0 = (-half[i] - a[i]) / d[i];
        float t1 = (half[i] - a[i]) / d[i];
        float s = -1.0f;  // entering through the negative face
        // A ray going down the axis reaches the positive face first, so the times and the sign of
        // the normal swap.
        if (t0 > t1) {
            std::swap(t0, t1);
            s = 1.0f;
        }
        if (t0 > enter) {
            enter = t0;
            axis = i;
            sign = s;
        }
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    if (axis < 0) return false;  // starts inside
    fraction = enter;
    normal = btVector3(0, 0, 0);
    normal[axis] = sign;
    return true;
}

class NarrowRay : public btCollisionWorld::RayResultCallback {
public:
    NarrowRay() { m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest; }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // Returning the old fraction leaves the ray unclipped, so a hit at the very start is
        // passed over and farther ones still count.
        if (r.m_hitFraction <= 1e-6f) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        normal = normalInWorld
                     ? r.m_hitNormalLocal
                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
    btVector3 normal{0, 1, 0};
};

// pose is the world pose of this shape, multiplied up through nested compounds. Moving both ray
// ends into a shape's frame keeps fractions unchanged, so hits found in different frames compare
// directly.
void TestShape(const btCollisionObject* object, const btCollisionShape* shape,
               const btTransform& pose, int child, const btVector3& from, const btVector3& to,
               Best& best) {
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
        const auto* box = static_cast<const btBoxShape*>(shape);
        const btTransform inverse = pose.inverse();
        float fraction;
        btVector3 normal;
        if (RayBox(inverse * from, inverse * to, box->getHalfExtentsWithMargin(), fraction,
                   normal) &&
            fraction > 1e-6f && fraction < best.fraction) {
            best = {fraction, pose.getBasis() * normal, object, child};
        }
        return;
    }
    if (shape->isCompound()) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        for (int i = 0; i < compound->getNumChildShapes(); ++i)
            TestShape(object, compound->getChildShape(i), pose * compound->getChildTransform(i), i,
                      from, to, best);
        return;
    }
    btTransform rayFrom, rayTo;
    rayFrom.setIdentity();
    rayFrom.setOrigin(from);
    rayTo.setIdentity();
    rayTo.setOrigin(to);
    // A new callback for each shape starts at fraction 1, hence the comparison with best
    // afterwards.
    NarrowRay narrow;
    btCollisionWorld::rayTestSingle(rayFrom, rayTo, const_cast<btCollisionObject*>(object), shape,
                                    pose, narrow);
    if (narrow.hasHit() && narrow.m_closestHitFraction < best.fraction)
        best = {narrow.m_closestHitFraction, narrow.normal, object, child};
}

// The constructor fills the base class fields that Bullet's tree walk reads. With a unit
// direction, m_lambda_max is the ray's length in world units.
class BroadphaseRay : public btBroadphaseRayCallback {
public:
    BroadphaseRay(const btVector3& from, const btVector3& to, int group, int mask,
                  const btCollisionObject* ignore)
        : from_(from), to_(to), group_(group), mask_(mask), ignore_(ignore) {
        btVector3 dir = to - from;
        const float length = dir.length();
        dir = length > 0 ? dir / length : btVector3(0, -1, 0);
        for (int i = 0; i < 3; ++i) {
            // A ray straight down has zero x and z; the huge value stands for the infinite inverse
            // there.
            m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0;
        }
        m_lambda_max = length;
    }

    bool process(const btBroadphaseProxy* proxy) override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == ignore_ || !object->hasContactResponse()) return true;
        // Both sides must accept each other: the object's group in the ray's mask and the ray's
        // group in the object's mask.
        if (!(proxy->m_collisionFilterGroup & mask_) || !(group_ & proxy->m_collisionFilterMask))
            return true;
        // Works on a copy, so that turning down a trigger leaves the best solid hit as it was.
        Best candidate = best;
        TestShape(object, object->getCollisionShape(), object->getWorldTransform(), -1, from_, to_,
                  candidate);
        // The copy starts with the earlier best, so the object check tells whether this object
        // supplied the hit.
        if (candidate.object == object && candidate.fraction < best.fraction) {
            // Triggers never hold a wheel up.
            Collider* c = ColliderFromBullet(object, candidate.child);
            // A hit without a collider counts as solid and leaves collider null.
            if (!c || !c->isTrigger()) {
                best = candidate;
                collider = c;
            }
        }
        return true;
    }

    Best best;
    Collider* collider = nullptr;

private:
    btVector3 from_, to_;
    int group_, mask_;
    const btCollisionObject* ignore_;
};

}  // namespace

WheelRayHit CastWheelRay(PhysicsWorld& world, Vec3 from, Vec3 to, int layer, uint32_t mask,
                         const Rigidbody* ignore) {
    const btVector3 a = ToBullet(from), b = ToBullet(to);
    // The cast just serves to get the body's address, which process compares.
    const btCollisionObject* ignored =
        ignore ? &BulletBody(const_cast<Rigidbody&>(*ignore)) : nullptr;
    BroadphaseRay ray(a, b, BulletLayerGroup(layer), static_cast<int>(mask), ignored);
    BulletWorld(world).getBroadphase()->rayTest(a, b, ray);
    WheelRayHit out;
    if (!ray.best.object) return out;
    out.hit = true;
    out.point = FromBullet(a.lerp(b, ray.best.fraction));
    out.normal = FromBullet(ray.best.normal.normalized());
    out.distance = (b - a).length() * ray.best.fraction;
    out.collider = ray.collider;
    const btRigidBody* other = btRigidBody::upcast(ray.best.object);
    // Bodies with zero inverse mass, which forces cannot move, are not reported as movingBody.
    if (other && other->getInvMass() > 0) out.movingBody = RigidbodyFromBullet(other);
    return out;
}

}  // namespace engine
