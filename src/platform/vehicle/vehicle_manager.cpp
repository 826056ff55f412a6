/*
 * Keeps track of the player's car and turns catalogue entries into cars in the scene. Spawn looks
 * up a model, instantiates its template, sets control and engine state, and can pass the car to
 * RegisterPlayer, which restores customization and tells the listeners. Before physics, the
 * registered car reads the player's devices. Cars and controls are held through engine refs, which
 * are cleared when their scene unloads.
 */
#include "platform/vehicle/vehicle_manager.h"

#include <algorithm>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/vehicle/car.h"
#include "platform/vehicle/car_builder.h"
#include "platform/vehicle/car_models.h"
#include "platform/vehicle/customization.h"
#include "platform/vehicle/mobile_controls.h"

namespace vehicle {

bool VehicleSettings::SetMobileLayout(int index) {
    // Checked before the cast, so mobileLayout never takes a value outside the enum.
    if (index < 0 || index > 3) {
        engine::LogWarning("No on-screen control layout " + std::to_string(index) +
                           " (0 to 3); keeping the current one");
        return false;
    }
    mobileLayout = static_cast<MobileLayout>(index);
    return true;
}

VehicleManager& VehicleManager::Get(engine::Engine& engine) {
    if (VehicleManager* m = engine.Module<VehicleManager>()) return *m;
    return engine.AddModule<VehicleManager>(engine);
}

VehicleSettings& Settings(engine::Engine& engine) {
    return VehicleManager::Get(engine).settings;
}

void VehicleManager::SetActivePlayer(Car* car) {
    // Leaves registered_ alone, so the camera's car can differ from the driven one; null clears
    // it.
    active_ = car;
}

void VehicleManager::RegisterPlayer(Car& car) {
    active_ = &car;
    registered_ = &car;
    // Runs before the listeners, so they see the car with its restored values.
    if (settings.loadCustomizationAtFirst) customization::Load(car);
    // Listeners may add or remove listeners; run over a copy.
    const std::vector<Listener> snapshot = listeners_;
    // A listener added during this loop first hears the next registration, and one removed during
    // it is still called this time.
    for (const Listener& l : snapshot) {
        // The owned flag tells a listener whose owner was destroyed from one added without an
        // owner; both have a null ref.
        if (l.owned && !l.owner) continue;
        if (!registered_) break;  // a listener deregistered the car
        l.fn(car);
    }
    // Dead entries are dropped here, so they stay in the list until a car is next registered.
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [](const Listener& l) { return l.owned && !l.owner; }),
                     listeners_.end());
}

void VehicleManager::DeRegisterPlayer() {
    registered_.reset();
    active_.reset();
}

int VehicleManager::AddPlayerRegisteredListener(std::function<void(Car&)> listener,
                                                engine::Component* owner) {
    // Ids start at 1, so 0 means nothing was added, and removing id 0 does nothing.
    if (!listener) return 0;
    const int id = nextListener_++;
    listeners_.push_back(
        {id, std::move(listener), engine::Ref<engine::Component>(owner), owner != nullptr});
    return id;
}

void VehicleManager::RemovePlayerRegisteredListener(int id) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [id](const Listener& l) { return l.id == id; }),
                     listeners_.end());
}

const CarModel* VehicleManager::FindModel(int index) const {
    if (index < 0 || index >= ModelCount()) {
        engine::LogError("No car model at index " + std::to_string(index) + " (there are " +
                         std::to_string(models_.size()) + ")");
        return nullptr;
    }
    // Points into models_, so it is valid only until SetModels replaces the list.
    return &models_[static_cast<size_t>(index)];
}

Car* VehicleManager::Spawn(int index, engine::Vec3 position, engine::Quat rotation,
                           bool registerAsPlayer, bool controllable, bool engineRunning) {
    const CarModel* model = FindModel(index);
    if (!model) return nullptr;
    engine::GameObject& root = engine_.Instantiate(CarTemplate(engine_, index), position, rotation);
    // The template names the object after the model; the per-car keys use that name.
    root.name = model->objectName;
    Car* car = root.GetComponent<Car>();
    if (!car) {
        engine::LogError("Spawned car '" + model->objectName + "' has no Car component");
        return nullptr;
    }
    car->canControl = controllable;
    if (engineRunning)
        car->StartEngine();
    else
        car->StopEngine();
    // Registration comes last, so listeners meet a car whose name, control flag and engine state
    // are already set.
    if (registerAsPlayer) RegisterPlayer(*car);
    return car;
}

void VehicleManager::SetMobileControls(MobileControls* controls) {
    mobileControls_ = controls;
}

void VehicleManager::RefreshMobileControls() {
    for (MobileControls* controls : engine_.FindObjectsOfType<MobileControls>(true))
        controls->Refresh();
}

void VehicleManager::OnBeforePhysics() {
    Car* car = registered_.get();
    // A disabled or inactive car stays registered but reads no input.
    if (car && car->isActiveAndEnabled()) car->ReadPlayerDevices();
}

void VehicleManager::OnSceneUnloading() {
    // Forget only what belongs to the scene going away. A scene loaded in the background has
    // already spawned and registered its car by now (it is still dormant), and a car kept
    // across loads stays registered.
    auto leaving = [](engine::Component* c) {
        return c && !c->gameObject().dormant() && !c->gameObject().persistent();
    };
    // Each ref is tested on its own, since the active and the registered car may belong to
    // different scenes.
    if (leaving(registered_.get())) registered_.reset();
    if (leaving(active_.get())) active_.reset();
    if (leaving(mobileControls_.get())) mobileControls_.reset();
}

}  // namespace vehicle
