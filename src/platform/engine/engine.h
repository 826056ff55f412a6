#pragma once

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/application.h"
#include "platform/engine/engine_module.h"
#include "platform/engine/game_object.h"
#include "platform/engine/preferences.h"
#include "platform/engine/random.h"
#include "platform/engine/routine.h"
#include "platform/engine/scenes.h"
#include "platform/engine/time.h"

namespace engine {

class Input;
class InputSource;

// A template object tree that Instantiate copies: a name and the code that fills a fresh root
// object with components and children.
struct Template {
    std::string name;
    std::function<void(GameObject& root)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

struct EngineOptions {
    std::filesystem::path dataDir;  // empty: Application::DefaultDataPath()
    bool inMemoryPreferences = false;
    Platform platform = Platform::Desktop;
    uint32_t seed = 5489u;
};

// The running game: owns the scene objects, the clock, the routines, the input, the preferences
// store and the plugged-in modules, and runs one frame at a time.
class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // --- Objects ---
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // Takes effect at the end of the frame; handles read as empty from then on.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    void DontDestroyOnLoad(GameObject& object);
    // Copies a template at a position and rotation, optionally under a parent. The copy is named
    // after the template followed by "(Clone)". Every component in it is awake on return.
    GameObject& Instantiate(const Template& original, Vec3 position, Quat rotation,
                            Transform* parent = nullptr);
    GameObject& Instantiate(const Template& original, Transform* parent = nullptr);

    // Whether lookups see this object. Normally the live scene's objects; while a background
    // load builds the next scene, its build code sees the scene it is making (the dormant
    // objects and those kept across loads), so that a build step can find what an earlier step
    // of the same scene made, and never the scene that is about to go.
    bool IsFindable(const GameObject& o) const;

    // The first component of type T on an active object (or any object with includeInactive).
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& o : objects_) {
            if (!IsFindable(*o) || (!includeInactive && !o->activeInHierarchy())) continue;
            if (T* t = o->template GetComponent<T>()) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const auto& o : objects_) {
            if (!IsFindable(*o) || (!includeInactive && !o->activeInHierarchy())) continue;
            for (T* t : o->template GetComponents<T>()) out.push_back(t);
        }
        return out;
    }
    // The first active object with this name.
    GameObject* Find(std::string_view name) const;
    // Every object with this name, active or not, in creation order.
    std::vector<GameObject*> FindAll(std::string_view name) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    std::vector<GameObject*> RootObjects() const;
    size_t ObjectCount() const { return objects_.size(); }

    // --- Frames ---
    // Runs one frame of the given real length in seconds.
    void Step(float frameSeconds);
    void StepFrames(int frames, float frameSeconds);
    // Steps frames of the given length until `seconds` of game time have passed.
    void RunFor(double seconds, float frameSeconds = 1.0f / 60.0f);

    const Time& time() const { return time_; }
    Time& mutableTime() { return time_; }
    RoutineScheduler& routines() { return routines_; }
    // The frame's input and where it comes from. The input module defines these and installs
    // itself on first use, so the core needs nothing of it: include platform/input/input.h.
    Input& input();
    void SetInputSource(InputSource* source);
    Preferences& prefs() { return *prefs_; }
    // Closes the store file, runs `whileClosed` (which may replace the folder's files) and opens
    // it again; the store object stays the same, so references to it stay good. A memory-only
    // store stays as it is (and `whileClosed` still runs).
    void ReopenPreferences(const std::function<void()>& whileClosed = {});
    Random& random() { return random_; }
    Application& app() { return app_; }
    Scenes& scenes() { return scenes_; }

    // Sends OnApplicationPause to every live component.
    void SetApplicationPaused(bool paused);
    bool applicationPaused() const { return appPaused_; }

    // --- Modules ---
    template <class M>
    M* Module() const {
        auto it = moduleByType_.find(std::type_index(typeid(M)));
        return it == moduleByType_.end() ? nullptr : static_cast<M*>(it->second);
    }
    template <class M, class... Args>
    M& AddModule(Args&&... args) {
        auto module = std::make_unique<M>(std::forward<Args>(args)...);
        M& ref = *module;
        EngineModule*& slot = moduleByType_[std::type_index(typeid(M))];
        // Replacing a module: the new one takes the old one's place in the frame.
        auto old = std::find_if(modules_.begin(), modules_.end(),
                                [&](const auto& m) { return m.get() == slot; });
        if (slot && old != modules_.end())
            *old = std::move(module);
        else
            modules_.push_back(std::move(module));
        slot = &ref;
        return ref;
    }

    // --- Used by GameObject and Component ---
    void OnComponentAttached(Component& component);
    void OnHierarchyActivityChanged(GameObject& object, bool nowActive);
    void UpdateLiveState(Component& component);
    // Awake calls wait until the outermost scope ends (scene building, Instantiate), so code that
    // builds objects can fill in their fields first.
    class AwakeBatch {
    public:
        explicit AwakeBatch(Engine& e) : engine_(e) { ++engine_.awakeSuspended_; }
        ~AwakeBatch() {
            if (--engine_.awakeSuspended_ == 0) engine_.FlushAwake();
        }
        AwakeBatch(const AwakeBatch&) = delete;
        AwakeBatch& operator=(const AwakeBatch&) = delete;

    private:
        Engine& engine_;
    };

private:
    friend class Scenes;
    void AwakeComponent(Component& c);
    void FlushAwake();
    void RunStarts();
    void RunFixedSteps();
    void EndOfFrame();
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void CollectDestroyed();
    void UnloadSceneObjects();
    void WakeDormantObjects();
    template <class Fn>
    void ForEachLive(std::vector<Component*>& list, Fn&& fn);
    void Enlist(std::vector<Component*>& list, Component& component);
    void EnlistJoiners();
    // By index: a module may install another one from its callback.
    template <class Fn>
    void ForEachModule(Fn&& fn) {
        for (size_t i = 0; i < modules_.size(); ++i) fn(*modules_[i]);
    }

    Time time_;
    double fixedAccumulator_ = 0;
    RoutineScheduler routines_;
    std::unique_ptr<Preferences> prefs_;
    bool memoryOnlyPreferences_ = false;
    Random random_;
    Application app_;
    Scenes scenes_;
    bool appPaused_ = false;

    std::vector<std::unique_ptr<GameObject>> objects_;
    unsigned long long nextCreationIndex_ = 1;
    std::vector<Component*> updateList_, lateUpdateList_, fixedUpdateList_, startQueue_;
    std::vector<Component*> pendingAwake_;
    // Components added while a per-frame list runs join it when the loop is over.
    std::vector<std::pair<std::vector<Component*>*, Component*>> joiners_;
    const std::vector<Component*>* running_ = nullptr;
    int awakeSuspended_ = 0;
    bool buildingDormant_ = false;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    bool collecting_ = false;
    bool anyDestroyed_ = false;

    std::vector<std::unique_ptr<EngineModule>> modules_;  // in installation order
    std::unordered_map<std::type_index, EngineModule*> moduleByType_;
};

}  // namespace engine
