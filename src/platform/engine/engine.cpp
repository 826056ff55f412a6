/*
 * Keeps the scene objects and drives their components and the installed modules through a frame.
 * An attached component is filed by its entry points into ordered per-frame lists, is awakened at
 * once or when the surrounding batch ends, and from then on live_ decides whether those lists call
 * it. Step advances the clock, then runs Start, fixed steps, Update, routines and LateUpdate with
 * module hooks between them, and collects destroyed objects last. Destroy only marks and queues,
 * so raw pointers in the lists stay valid until CollectDestroyed removes them and frees the
 * memory.
 */
#include "platform/engine/engine.h"

#include <algorithm>

#include "platform/engine/folder_swap.h"
#include "platform/engine/log.h"

namespace engine {

Engine::Engine(EngineOptions options) : random_(options.seed) {
    app_.platform = options.platform;
    app_.persistentDataPath =
        options.dataDir.empty() ? Application::DefaultDataPath() : options.dataDir;
    // Without a data folder there is nowhere to keep the store (DefaultDataPath said why).
    memoryOnlyPreferences_ = options.inMemoryPreferences || app_.persistentDataPath.empty();
    // Allocated once here; ReopenPreferences only assigns into this object, which is why
    // references from prefs() survive a reopen. A memory-only run keeps this default-constructed
    // store.
    prefs_ = std::make_unique<Preferences>();
    ReopenPreferences();
}

void Engine::ReopenPreferences(const std::function<void()>& whileClosed) {
    if (memoryOnlyPreferences_) {
        if (whileClosed) whileClosed();
        return;
    }
    // Closed first: the file stays locked while a store has it open.
    *prefs_ = Preferences();
    // Runs before the swap check below, so a swap that the callback itself leaves half done is
    // also picked up.
    if (whileClosed) whileClosed();
    // A replacement of the data folder's files that a kill cut short is finished before the
    // store reads its file.
    std::string report;
    FinishFolderSwap(app_.persistentDataPath, report);
    *prefs_ = Preferences(app_.persistentDataPath / "preferences.sqlite");
}

Engine::~Engine() {
    // Tear the scene down the way a destroy would, so components see OnDestroy and handles go
    // empty, then drop the modules.
    for (const auto& o : objects_)
        if (!o->parentObject()) Destroy(o.get());
    // Runs while the modules still exist, because OnDestroy and OnBecameDormant may call into
    // them. Queuing the roots is enough: DestroyNow walks down to the children.
    CollectDestroyed();
    objects_.clear();
    // Modules go in the reverse order of installation.
    while (!modules_.empty()) modules_.pop_back();
}

GameObject& Engine::CreateObject(std::string name, GameObject* parent) {
    auto object = std::unique_ptr<GameObject>(new GameObject(*this));
    GameObject& ref = *object;
    ref.name = std::move(name);
    ref.creationIndex_ = nextCreationIndex_++;
    // An object is dormant when it is made during a background build or under a dormant parent.
    // Its components then wait in pendingAwake_ until WakeDormantObjects.
    ref.dormant_ = buildingDormant_ || (parent && parent->dormant());
    objects_.push_back(std::move(object));
    if (parent) {
        ref.parent_ = parent;
        parent->children_.push_back(&ref);
        // A child takes over the parent's current state, so one created under an inactive parent
        // starts inactive in the hierarchy, and one under a persistent parent also outlives a
        // scene load.
        ref.activeInHierarchy_ = parent->activeInHierarchy_;
        ref.persistent_ = parent->persistent_;
    }
    return ref;
}

// Marks and queues only. The object's components keep their live_ flag and can still be called
// this frame, until CollectDestroyed runs. Null and repeated calls do nothing.
void Engine::Destroy(GameObject* object) {
    if (!object || object->destroyPending_) return;
    object->destroyPending_ = true;
    destroyQueue_.push_back(object);
    anyDestroyed_ = true;
}

void Engine::Destroy(Component* component) {
    if (!component || component->destroyPending_) return;
    component->destroyPending_ = true;
    componentDestroyQueue_.push_back(component);
    anyDestroyed_ = true;
}

// Marks the whole tree from its root, even when called on a child, because UnloadSceneObjects
// looks at the roots alone and destroying a root takes its children along.
void Engine::DontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object;
    while (root->parent_) root = root->parent_;
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->persistent_ = true;
        for (GameObject* c : o->children_) stack.push_back(c);
    }
}

GameObject& Engine::Instantiate(const Template& original, Vec3 position, Quat rotation,
                                Transform* parent) {
    // Holds back Awake until the build code has filled in the fields. The batch ends as this
    // function returns; inside an outer batch the Awake calls wait for that one instead.
    AwakeBatch batch(*this);
    GameObject& root =
        CreateObject(original.name + "(Clone)", parent ? &parent->gameObject() : nullptr);
    // Placed before the build code runs, so that code already sees the root at its final position.
    root.transform().SetPositionAndRotation(position, rotation);
    if (original.build) original.build(root);
    return root;
}

GameObject& Engine::Instantiate(const Template& original, Transform* parent) {
    AwakeBatch batch(*this);
    GameObject& root =
        CreateObject(original.name + "(Clone)", parent ? &parent->gameObject() : nullptr);
    if (original.build) original.build(root);
    return root;
}

// Outside a background build this is simply "not dormant". During one, dormant objects are visible
// and so are live ones whose root is persistent; the rest of the live scene is hidden.
bool Engine::IsFindable(const GameObject& o) const {
    if (o.IsDestroyed()) return false;
    if (!buildingDormant_) return !o.dormant();
    if (o.dormant()) return true;
    const GameObject* root = &o;
    while (root->parentObject()) root = root->parentObject();
    return root->persistent();
}

GameObject* Engine::Find(std::string_view name) const {
    for (const auto& o : objects_)
        if (IsFindable(*o) && o->activeInHierarchy() && o->name == name) return o.get();
    return nullptr;
}

std::vector<GameObject*> Engine::FindAll(std::string_view name) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (IsFindable(*o) && o->name == name) out.push_back(o.get());
    return out;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (IsFindable(*o) && o->activeInHierarchy() && o->tag == tag) out.push_back(o.get());
    return out;
}

// Has no IsFindable check, unlike the lookups by name and tag, so dormant roots are included.
std::vector<GameObject*> Engine::RootObjects() const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (!o->parentObject()) out.push_back(o.get());
    return out;
}

// --- Lifecycle ---

void Engine::Enlist(std::vector<Component*>& list, Component& c) {
    // An insertion in the middle of a list that is being walked by index would shift later
    // entries, making one run twice. The component waits in joiners_ instead.
    if (running_) {
        joiners_.emplace_back(&list, &c);
        return;
    }
    // After every component of the same or a lower order: equal orders keep the order added.
    const int order = c.updateOrder_;
    // Searches from the back for the last entry whose order is not higher, and base() gives the
    // place just after it. With orders -10, 0, 0, 5, a new 0 goes in before the 5; with no match
    // it goes to the front.
    auto at = std::find_if(list.rbegin(), list.rend(), [order](const Component* other) {
                  return other && other->updateOrder_ <= order;
              }).base();
    list.insert(at, &c);
}

// Called once running_ is null again, so Enlist inserts directly instead of queuing the component
// a second time.
void Engine::EnlistJoiners() {
    auto joiners = std::move(joiners_);
    joiners_.clear();
    for (auto& [list, c] : joiners)
        if (!c->destroyPending_) Enlist(*list, *c);
}

void Engine::OnComponentAttached(Component& c) {
    // Must come before the Enlist calls, which sort by this value.
    c.updateOrder_ = c.UpdateOrder();
    if (c.entryPoints_ & kEntryUpdate) Enlist(updateList_, c);
    if (c.entryPoints_ & kEntryLateUpdate) Enlist(lateUpdateList_, c);
    if (c.entryPoints_ & kEntryFixedUpdate) Enlist(fixedUpdateList_, c);
    if (awakeSuspended_ > 0 || c.gameObject().dormant()) {
        pendingAwake_.push_back(&c);
        return;
    }
    // On an inactive object Awake is left to OnHierarchyActivityChanged, which calls it at the
    // first activation.
    if (c.gameObject().activeInHierarchy()) AwakeComponent(c);
}

// A disabled component still gets Awake when its object is active; enabled_ counts only in
// UpdateLiveState. awoken_ is set before the call so that an activity change inside Awake cannot
// start it again.
void Engine::AwakeComponent(Component& c) {
    if (c.awoken_ || c.destroyPending_) return;
    c.awoken_ = true;
    c.Awake();
    UpdateLiveState(c);
}

void Engine::FlushAwake() {
    // Awake may create more objects; they join the end of the list.
    std::vector<Component*> keep;
    // Goes by index and reads the size again each round, since an append from Awake can move the
    // vector's storage.
    for (size_t i = 0; i < pendingAwake_.size(); ++i) {
        Component* c = pendingAwake_[i];
        if (c->destroyPending_) continue;
        if (c->gameObject().dormant()) {
            keep.push_back(c);
            continue;
        }
        // Components on inactive objects leave the list without Awake and get it when the object
        // is activated.
        if (c->gameObject().activeInHierarchy()) AwakeComponent(*c);
    }
    pendingAwake_ = std::move(keep);
}

void Engine::WakeDormantObjects() {
    // The flush comes when this scope ends, after the loop has cleared all the flags, so the first
    // Awake can already find the whole new scene.
    AwakeBatch batch(*this);
    for (const auto& o : objects_) o->dormant_ = false;
}

// The one place that turns a component live, and it acts on changes only, so the two hooks come in
// pairs. live_ is stored before the hook runs, so a nested call compares against the new state.
void Engine::UpdateLiveState(Component& c) {
    bool live = c.awoken_ && c.enabled_ && !c.destroyPending_ && c.gameObject().activeInHierarchy();
    if (live == c.live_) return;
    c.live_ = live;
    if (live) {
        // startQueued_ keeps a component that is switched off and on before the next RunStarts
        // from being queued twice.
        if (!c.started_ && (c.entryPoints_ & kEntryStart) && !c.startQueued_) {
            c.startQueued_ = true;
            startQueue_.push_back(&c);
        }
        c.OnBecameLive();
    } else {
        c.OnBecameDormant();
    }
}

void Engine::OnHierarchyActivityChanged(GameObject& object, bool nowActive) {
    // By index: a hook may add components to this object.
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component* c = object.components_[i].get();
        if (nowActive) {
            // When Awake is held back, control falls through to UpdateLiveState, which changes
            // nothing for a component that is not awake; the later flush does the work.
            if (!c->awoken_ && awakeSuspended_ == 0 && !object.dormant()) {
                AwakeComponent(*c);
                continue;
            }
        } else {
            c->StopAllRoutines();
        }
        UpdateLiveState(*c);
    }
}

void Engine::SetApplicationPaused(bool paused) {
    // Set before the callbacks, so a component asking applicationPaused() from within one gets the
    // new value.
    appPaused_ = paused;
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject* o = objects_[i].get();
        for (size_t k = 0; k < o->components_.size(); ++k) {
            Component* c = o->components_[k].get();
            if (c->live_) c->OnApplicationPause(paused);
        }
    }
}

// --- Frames ---

template <class Fn>
void Engine::ForEachLive(std::vector<Component*>& list, Fn&& fn) {
    // Components added during the loop run from the next frame on.
    const auto* outer = running_;
    // Tells Enlist that a list is being walked. The previous value is put back afterwards, so with
    // nested loops the joiners enter only when the outermost one is done.
    running_ = &list;
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        // live_ is read at the moment of the call, so a component disabled by an earlier one in
        // this loop is skipped.
        if (c && c->live_) fn(*c);
    }
    running_ = outer;
    if (!running_) EnlistJoiners();
}

void Engine::RunStarts() {
    if (startQueue_.empty()) return;
    std::vector<Component*> queue;
    // Taken out whole, so components that go live during a Start call wait for the next RunStarts
    // instead of growing the vector being walked.
    queue.swap(startQueue_);
    for (Component* c : queue) {
        c->startQueued_ = false;
        if (c->started_ || c->destroyPending_) continue;
        if (!c->live_) continue;  // queued again when it becomes live
        // Set before Start, so switching the component off and on inside Start does not queue it
        // again.
        c->started_ = true;
        c->Start();
    }
}

void Engine::RunFixedSteps() {
    // Time left over carries into the next frame. With a step of 0.02 and a frame of 0.05, two
    // steps run and 0.01 stays. At the step cap, a remainder longer than one step is dropped.
    fixedAccumulator_ += time_.deltaTime;
    int steps = 0;
    const double step = time_.fixedDeltaTime;
    // The small tolerance keeps rounding from putting off a step that is due.
    while (fixedAccumulator_ + 1e-9 >= step && steps < time_.maxFixedStepsPerFrame) {
        time_.inFixedStep = true;
        time_.fixedTime += step;
        ForEachLive(fixedUpdateList_, [](Component& c) { c.FixedUpdate(); });
        ForEachModule([&](EngineModule& m) { m.OnFixedStep(static_cast<float>(step)); });
        time_.inFixedStep = false;
        fixedAccumulator_ -= step;
        ++steps;
    }
    // Past the cap the game slows down rather than spiral.
    if (steps == time_.maxFixedStepsPerFrame && fixedAccumulator_ > step) fixedAccumulator_ = 0;
}

void Engine::Step(float frameSeconds) {
    if (frameSeconds < 0) frameSeconds = 0;
    ++time_.frameCount;
    time_.unscaledDeltaTime = frameSeconds;
    time_.unscaledTime += frameSeconds;
    // The cap applies before the scale: a 0.5 second frame with a maximum of 0.1 and a time scale
    // of 0.5 gives 0.05. The unscaled values above keep the full length.
    time_.deltaTime = std::min(frameSeconds, time_.maximumDeltaTime) * time_.timeScale;
    time_.time += time_.deltaTime;
    routines_.SetClock(time_.time, time_.frameCount);

    ForEachModule([&](EngineModule& m) { m.OnReadInput(); });
    ForEachModule([&](EngineModule& m) { m.OnFrameBegin(); });

    // Comes before the fixed steps and Update, so components already live at this point get Start
    // ahead of both.
    RunStarts();
    ForEachModule([&](EngineModule& m) { m.OnBeforePhysics(); });
    RunFixedSteps();
    RunStarts();  // components created by physics callbacks
    ForEachLive(updateList_, [](Component& c) { c.Update(); });
    routines_.RunDue(time_.time, time_.frameCount);
    ForEachModule([&](EngineModule& m) { m.OnAfterUpdate(); });
    ForEachLive(lateUpdateList_, [](Component& c) { c.LateUpdate(); });
    ForEachModule([&](EngineModule& m) { m.OnFrameEnd(); });
    EndOfFrame();
}

void Engine::StepFrames(int frames, float frameSeconds) {
    for (int i = 0; i < frames; ++i) Step(frameSeconds);
}

// Counts scaled game time, so at a time scale of 0.5 one second takes about 120 frames of 1/60.
// Frame length and time scale must be above zero, or time_.time never reaches the end.
void Engine::RunFor(double seconds, float frameSeconds) {
    const double end = time_.time + seconds - 1e-9;
    while (time_.time < end) Step(frameSeconds);
}

void Engine::EndOfFrame() {
    // Clears what the frame destroyed before the scenes take their turn; the second call collects
    // what that turn destroyed.
    CollectDestroyed();
    scenes_.EndOfFrame(*this);
    CollectDestroyed();
}

// --- Destruction ---

void Engine::DestroyComponentNow(Component& c) {
    c.StopAllRoutines();
    bool wasLive = c.live_;
    // Cleared before the hook, so a nested UpdateLiveState finds nothing to change.
    c.live_ = false;
    if (wasLive) c.OnBecameDormant();
    // A component that was never awake gets no OnDestroy.
    if (c.awoken_) c.OnDestroy();
}

void Engine::DestroyNow(GameObject& object) {
    // Set on each object down the tree, since the sweep in CollectDestroyed frees by this flag and
    // Destroy marked only the top one.
    object.destroyPending_ = true;
    for (size_t i = 0; i < object.children_.size(); ++i) DestroyNow(*object.children_[i]);
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component* c = object.components_[i].get();
        c->destroyPending_ = true;
        DestroyComponentNow(*c);
    }
}

void Engine::CollectDestroyed() {
    // collecting_ stops a call made from within OnDestroy from starting a second sweep; the loop
    // below picks up what was queued.
    if (!anyDestroyed_ || collecting_) return;
    collecting_ = true;
    // OnDestroy may destroy more; loop until nothing is left to do.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        // Moved out first, so a Destroy call from a callback fills the member queue and not the
        // vector being walked.
        auto components = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (Component* c : components) DestroyComponentNow(*c);
        auto objects = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (GameObject* o : objects) DestroyNow(*o);
    }
    // The lists are cleared before anything is freed, because this test reads the component
    // through its pointer.
    auto dead = [](Component* c) { return c == nullptr || c->destroyPending_; };
    for (auto* list :
         {&updateList_, &lateUpdateList_, &fixedUpdateList_, &startQueue_, &pendingAwake_})
        list->erase(std::remove_if(list->begin(), list->end(), dead), list->end());
    std::erase_if(joiners_, [&](const auto& j) { return dead(j.second); });
    // Detach destroyed objects from surviving parents, then free them.
    for (auto& o : objects_) {
        // Only a surviving parent needs its child list mended; a parent that is being destroyed
        // goes in the same sweep.
        if (o->destroyPending_ && o->parent_ && !o->parent_->destroyPending_) {
            auto& siblings = o->parent_->children_;
            siblings.erase(std::remove(siblings.begin(), siblings.end(), o.get()), siblings.end());
        }
        if (!o->destroyPending_) {
            auto& comps = o->components_;
            comps.erase(std::remove_if(
                            comps.begin(), comps.end(),
                            [](const std::unique_ptr<Component>& c) { return c->destroyPending_; }),
                        comps.end());
        }
    }
    objects_.erase(
        std::remove_if(objects_.begin(), objects_.end(),
                       [](const std::unique_ptr<GameObject>& o) { return o->destroyPending_; }),
        objects_.end());
    anyDestroyed_ = false;
    collecting_ = false;
}

void Engine::UnloadSceneObjects() {
    // Modules hear of the unload while the scene's objects still exist.
    ForEachModule([&](EngineModule& m) { m.OnSceneUnloading(); });
    for (const auto& o : objects_)
        if (!o->parentObject() && !o->persistent() && !o->dormant()) Destroy(o.get());
    // Collects at once instead of at the end of the frame. Dormant roots were passed over because
    // they belong to the scene being built.
    CollectDestroyed();
}

}  // namespace engine
