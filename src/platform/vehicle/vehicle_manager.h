#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/engine/engine_module.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/vehicle/car_models.h"
#include "platform/vehicle/vehicle_settings.h"

namespace engine {
class Component;
class Engine;
}  // namespace engine

namespace vehicle {

class Car;
class MobileControls;

// The controller's per-engine state: its settings, the active-vehicle registry and spawning of
// the catalogue's car models. Reach it with VehicleManager::Get(engine); it survives scene loads.
//
// The active player car is the one the camera, the dashboard and the garage work on. The
// registered player car is the one the player drives: it reads the keyboard, the gamepad and the
// on-screen buttons. Registering makes a car both.
class VehicleManager : public engine::EngineModule {
public:
    explicit VehicleManager(engine::Engine& engine) : engine_(engine) {}

    // The engine's manager, installed on first use.
    static VehicleManager& Get(engine::Engine& engine);

    VehicleSettings settings;

    // --- Registry ---
    Car* activePlayer() const { return active_.get(); }
    Car* registeredPlayer() const { return registered_.get(); }
    // Makes `car` (or nobody) the active player car without registering it.
    void SetActivePlayer(Car* car);
    // Makes `car` the player's car: active, driven by the player's devices. When
    // settings.loadCustomizationAtFirst is on, its saved performance values are restored first;
    // then every player-registered listener is told.
    void RegisterPlayer(Car& car);
    // Nobody is the player's car any more, and no car is active.
    void DeRegisterPlayer();

    // Listeners run, in the order added, each time a car is registered as the player's car.
    // With an owner, the listener is dropped once the owner is destroyed.
    int AddPlayerRegisteredListener(std::function<void(Car&)> listener,
                                    engine::Component* owner = nullptr);
    void RemovePlayerRegisteredListener(int id);

    // --- Models ---
    // The ordered list of car models the game drives: a car's model index is its place here.
    // The game gives it at start-up; an engine without one spawns no cars.
    void SetModels(std::vector<CarModel> models) { models_ = std::move(models); }
    const std::vector<CarModel>& models() const { return models_; }
    int ModelCount() const { return static_cast<int>(models_.size()); }
    // The model at an index, or null (with an error line) when the index is outside the list.
    const CarModel* FindModel(int index) const;

    // --- Spawning ---
    // Spawns catalogue model `index` at a position and rotation. Returns null (with an error line)
    // for an index outside the catalogue.
    Car* Spawn(int index, engine::Vec3 position, engine::Quat rotation, bool registerAsPlayer,
               bool controllable, bool engineRunning);

    // --- Reset ---
    // Where the dashboard's RESET puts the player's car (at rest, upright): the game's answer
    // for where the car stands, such as the road nearby. Unset, or answering nothing, the car is
    // set upright where it stands.
    struct Place {
        engine::Vec3 position;  // on the ground under the car's middle
        float heading = 0;      // degrees about +Y, 0 facing +Z
    };
    std::function<std::optional<Place>(const Car&)> resetPlace;

    // --- On-screen controls ---
    // The live on-screen driving buttons, if any (they announce themselves).
    MobileControls* mobileControls() const { return mobileControls_.get(); }
    void SetMobileControls(MobileControls* controls);
    // Runs Refresh on every set of on-screen controls in the scene, shown or hidden, so they
    // follow settings.mobileController and the layout at once.
    void RefreshMobileControls();

    // The player's car reads the keyboard, the gamepad and the on-screen buttons here, so its
    // input reaches the physics steps of the same frame.
    void OnBeforePhysics() override;
    void OnSceneUnloading() override;

private:
    struct Listener {
        int id;
        std::function<void(Car&)> fn;
        engine::Ref<engine::Component> owner;
        bool owned;
    };
    engine::Engine& engine_;
    engine::Ref<Car> active_;
    engine::Ref<Car> registered_;
    engine::Ref<MobileControls> mobileControls_;
    std::vector<Listener> listeners_;
    int nextListener_ = 1;
    std::vector<CarModel> models_;
};

// Shorthand for VehicleManager::Get(engine).settings.
VehicleSettings& Settings(engine::Engine& engine);

}  // namespace vehicle
