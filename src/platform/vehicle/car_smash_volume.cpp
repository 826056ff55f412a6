#include "platform/vehicle/car_smash_volume.h"

#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/vehicle/car_models.h"

namespace vehicle {

engine::GameObject& AddSmashVolume(engine::GameObject& root, const CarModel& model) {
    engine::Engine& e = root.engine();
    engine::GameObject& holder = e.CreateObject("SpeedSmash", &root);
    holder.transform().SetAsFirstSibling();
    // Half a body length of reach at the base scale, starting at the middle of the car.
    const float reach = model.colliderSize.z * 0.5f + 0.8f;
    engine::GameObject& volume = e.CreateObject("SmashVolume", &holder);
    volume.tag = "pedcoll";
    volume.transform().SetLocalPosition(
        {model.colliderCenter.x, model.colliderCenter.y, model.colliderCenter.z});
    auto& box = volume.AddComponent<engine::BoxCollider>();
    box.SetIsTrigger(true);
    box.SetSize({model.colliderSize.x + 0.2f, model.colliderSize.y, reach});
    box.SetCenter({0, 0, reach * 0.5f});
    return holder;
}

}  // namespace vehicle
