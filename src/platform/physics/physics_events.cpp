// Trigger and collision events: touching collider pairs are read from Bullet's contact
// manifolds after each step, compared with the previous step, and delivered once the step is
// over, so handlers may disable or destroy anything.

#include <algorithm>

#include "platform/physics/physics_bullet.h"
#include "platform/physics/physics_internal.h"

namespace engine::physics_detail {

namespace {

// Further points of a pair are left out of its contact list; the pair still counts as touching.
constexpr size_t kMaxContactsPerPair = 8;

// What one step found for one pair. The collider with the lower serial is a, and contacts stays
// empty for trigger pairs.
struct Touch {
    Collider* a = nullptr;
    Collider* b = nullptr;
    std::vector<ContactPoint> contacts;  // seen from a
};

GameObject* BodyObjectOf(const Collider& c) {
    Rigidbody* rb = c.attachedRigidbody();
    // Null when the body sits on the collider's own object, which would otherwise receive the same
    // event twice.
    if (!rb || &rb->gameObject() == &c.gameObject()) return nullptr;
    return &rb->gameObject();
}

PendingEvent MakeEvent(EventType type, const PairKey& key, Collider& self, Collider& other) {
    PendingEvent e;
    e.type = type;
    e.key = key;
    e.self = &self;
    e.other = &other;
    // The receiving objects are fixed when the event is queued, so a later change of the
    // collider's body does not redirect it.
    e.selfObject = &self.gameObject();
    e.selfBodyObject = BodyObjectOf(self);
    return e;
}

Vec3 VelocityOf(const Collider& c) {
    Rigidbody* rb = c.attachedRigidbody();
    // Static colliders count as standing still.
    return rb ? FromBullet(rb->state().preStepVelocity) : Vec3::Zero();
}

Collision MakeCollision(Collider& self, Collider& other, const std::vector<ContactPoint>& fromA,
                        bool selfIsA) {
    Collision col;
    col.collider = &other;
    col.gameObject = &other.gameObject();
    col.rigidbody = other.attachedRigidbody();
    // Other minus self: a body moving at (0, -5, 0) onto a static floor sees (0, 5, 0), and the
    // floor sees (0, -5, 0).
    col.relativeVelocity = VelocityOf(other) - VelocityOf(self);
    col.contacts.reserve(fromA.size());
    // Each point is copied, because the same list serves both sides and turning it round in place
    // would spoil it for the other call.
    for (ContactPoint p : fromA) {
        if (!selfIsA) {
            p.normal = -p.normal;
            std::swap(p.thisCollider, p.otherCollider);
        }
        col.contacts.push_back(p);
    }
    return col;
}

template <class Fn>
void ForEachReceiver(GameObject* object, Fn&& fn) {
    if (!object || object->IsDestroyed()) return;
    const auto& comps = object->components();
    // Handlers may add components; those see events from the next one on.
    const size_t count = comps.size();
    // The size is checked again on every pass because a handler may also remove components.
    // Indexing survives a reallocation of the list, which iterators would not.
    for (size_t i = 0; i < count && i < comps.size(); ++i) {
        Component* c = comps[i].get();
        // Tested just before each call, since an earlier handler may have disabled this component.
        if (c->isActiveAndEnabled()) fn(*c);
    }
}

}  // namespace

// Gathers the touching pairs of this step into a map, then compares it with the pairs of the
// previous step to decide which events to queue. Handlers are not called here; Drain does that.
// The map is ordered by serial, so the event order does not depend on the order of Bullet's
// manifolds.
void WorldState::CollectContacts() {
    std::map<PairKey, Touch> now;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        // Bullet can keep a manifold for objects that are merely near each other, with no points
        // in it.
        if (points == 0) continue;
        const ObjectTag* t0 = TagOf(m->getBody0());
        const ObjectTag* t1 = TagOf(m->getBody1());
        if (!t0 || !t1) continue;
        const bool trigger = t0->trigger || t1->trigger;
        // At a distance of 0.004 a solid pair counts as touching and a trigger pair does not; at
        // -0.001 both do.
        const float threshold = trigger ? 0.0f : kContactOffset;
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            if (pt.getDistance() >= threshold) continue;
            Collider* c0 = ResolveCollider(m->getBody0(), pt.m_index0);
            Collider* c1 = ResolveCollider(m->getBody1(), pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            // Ordering by serial gives a pair one key whichever way round Bullet lists it: serials
            // 7 and 3 become the key (3, 7), with a being serial 3.
            const bool flip = c0->serial() > c1->serial();
            Collider* a = flip ? c1 : c0;
            Collider* b = flip ? c0 : c1;
            // Points of the same pair, even from different manifolds, land in one record. The
            // trigger flag is part of the key, so a pair that turns from trigger to solid ends as
            // one pair and begins as another.
            Touch& touch = now[PairKey{a->serial(), b->serial(), trigger}];
            touch.a = a;
            touch.b = b;
            // Comes after the record is filled in, so the pair is registered even when the point
            // is not stored.
            if (trigger || touch.contacts.size() >= kMaxContactsPerPair) continue;
            ContactPoint cp;
            cp.point = FromBullet((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            // Bullet's normal points from body 1 toward body 0.
            Vec3 n = FromBullet(pt.m_normalWorldOnB);
            // Either way the stored normal points from b toward a.
            cp.normal = flip ? -n : n;
            cp.separation = pt.getDistance();
            cp.thisCollider = a;
            cp.otherCollider = b;
            touch.contacts.push_back(cp);
        }
    }

    // Kept apart so that this step's exits are queued before its enters and collisions, and its
    // stays last.
    std::vector<PendingEvent> exits, enters, stays;
    for (const auto& [key, rec] : pairs) {
        // Solid pairs end silently, as there is no event for the end of a collision.
        if (now.count(key) || !key.trigger) continue;
        exits.push_back(MakeEvent(EventType::Exit, key, *rec.a, *rec.b));
        exits.push_back(MakeEvent(EventType::Exit, key, *rec.b, *rec.a));
    }
    std::map<PairKey, PairRecord> next;
    for (auto& [key, touch] : now) {
        next[key] = PairRecord{touch.a, touch.b};
        const bool existed = pairs.count(key) > 0;
        if (key.trigger) {
            auto& list = existed ? stays : enters;
            EventType type = existed ? EventType::Stay : EventType::Enter;
            list.push_back(MakeEvent(type, key, *touch.a, *touch.b));
            list.push_back(MakeEvent(type, key, *touch.b, *touch.a));
        } else if (!existed) {
            // A solid pair reports only the step in which it begins to touch; while it goes on
            // touching, nothing is queued. Each side gets its own event, with the contacts seen
            // from that side.
            PendingEvent ea = MakeEvent(EventType::Collision, key, *touch.a, *touch.b);
            ea.collision = MakeCollision(*touch.a, *touch.b, touch.contacts, true);
            PendingEvent eb = MakeEvent(EventType::Collision, key, *touch.b, *touch.a);
            eb.collision = MakeCollision(*touch.b, *touch.a, touch.contacts, false);
            enters.push_back(std::move(ea));
            enters.push_back(std::move(eb));
        }
    }
    // Must follow both loops, which still need the previous step's pairs.
    pairs.swap(next);
    for (auto* list : {&exits, &enters, &stays})
        for (auto& e : *list) events.push_back(std::move(e));
}

// Forgets the collider's pairs at once instead of at the next step, because the records hold raw
// pointers. With deliverExits, both sides of each trigger pair get an exit; without it, events
// already queued that name the collider are removed too.
void WorldState::DropPairsOf(Collider& c, bool deliverExits) {
    for (auto it = pairs.begin(); it != pairs.end();) {
        if (it->second.a != &c && it->second.b != &c) {
            ++it;
            continue;
        }
        if (deliverExits && it->first.trigger) {
            events.push_back(MakeEvent(EventType::Exit, it->first, *it->second.a, *it->second.b));
            events.push_back(MakeEvent(EventType::Exit, it->first, *it->second.b, *it->second.a));
        }
        // The exits above read the record, so it is erased only after they are made.
        it = pairs.erase(it);
    }
    if (!deliverExits) {
        // Nothing may point at a collider that is being freed.
        events.erase(std::remove_if(events.begin(), events.end(),
                                    [&c](const PendingEvent& e) {
                                        return e.self.get() == &c || e.other.get() == &c;
                                    }),
                     events.end());
    }
}

void WorldState::Drain() {
    // A handler may end up back in here. The nested call returns at once, and whatever it queued
    // is picked up by the outer loop, which keeps events in order.
    if (dispatching || tearingDown) return;
    dispatching = true;
    while (!events.empty()) {
        // Moved out and popped before delivery, because handlers can add to or remove from the
        // queue while this event is in use.
        PendingEvent e = std::move(events.front());
        events.pop_front();
        Collider* self = e.self.get();
        Collider* other = e.other.get();
        if (!self || !other) continue;
        // A stay after one side has left (earlier in this same delivery) would contradict the exit.
        if (e.type == EventType::Stay && !pairs.count(e.key)) continue;
        auto deliver = [&](Component& comp) {
            switch (e.type) {
                case EventType::Enter:
                    comp.OnTriggerEnter(*other);
                    break;
                case EventType::Stay:
                    comp.OnTriggerStay(*other);
                    break;
                case EventType::Exit:
                    comp.OnTriggerExit(*other);
                    break;
                case EventType::Collision:
                    comp.OnCollisionEnter(e.collision);
                    break;
            }
        };
        ForEachReceiver(e.selfObject.get(), deliver);
        // The body's object comes second, and is null when the collider is static or shares its
        // object with the body.
        ForEachReceiver(e.selfBodyObject.get(), deliver);
    }
    dispatching = false;
}

}  // namespace engine::physics_detail
