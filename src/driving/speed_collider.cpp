/*
 * Each physics step reads the drift manager's speed and derives from it whether the smash collider
 * is on and how its volume is scaled. FitSpeedCollider picks the subclass for a car, and the base
 * class does the rest, asking the subclass just for BaseScale().
 */
#include "driving/speed_collider.h"

#include "driving/drift_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/physics/collider.h"

namespace game {

void SpeedColliderBase::Awake() {
    co = GetComponentInChildren<engine::Collider>();
    smash = transform().childCount() > 0 ? &transform().GetChild(0)->gameObject() : nullptr;
    manager = engine().FindObjectOfType<DriftManager>();
    colMaxSpeed = 40;
    colMinSpeed = 20;
}

// With the bounds at 20 and 40, a speed of exactly 20 is off, 30 uses BaseScale(), and 50
// stretches x to 1.5 in a drift or z to 1.5 otherwise.
void SpeedColliderBase::FixedUpdate() {
    // Searched again because the manager may not have existed when Awake ran.
    if (!manager) manager = engine().FindObjectOfType<DriftManager>();
    if (!manager || !co || !smash) {
        if (!warned_)
            engine::LogWarning("Speed smash on " + gameObject().name +
                               " misses its drift manager, collider or volume; it stays idle");
        warned_ = true;
        return;
    }
    speed = manager->speed;
    if (!(speed > colMinSpeed)) {
        co->SetEnabled(false);
        return;
    }
    co->SetEnabled(true);
    smash->transform().SetLocalScale(BaseScale());
    if (speed > colMaxSpeed)
        smash->transform().SetLocalScale(manager->isDrifting ? engine::Vec3{1.5f, 0.9f, 1}
                                                             : engine::Vec3{1, 0.9f, 1.5f});
}

SpeedColliderBase* FitSpeedCollider(engine::GameObject& car, SmashNose nose) {
    engine::Transform* holder = car.transform().Find("SpeedSmash");
    if (!holder) return nullptr;
    engine::GameObject& o = holder->gameObject();
    // A second call keeps the first variant, even for another nose.
    if (auto* existing = o.GetComponent<SpeedColliderBase>()) return existing;
    switch (nose) {
        case SmashNose::Long:
            return &o.AddComponent<SpeedColliderFuture>();
        case SmashNose::Saloon:
            return &o.AddComponent<SpeedColliderSedan>();
        case SmashNose::Short:
            break;
    }
    return &o.AddComponent<SpeedCollider>();
}

}  // namespace game
