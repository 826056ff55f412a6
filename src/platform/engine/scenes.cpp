/*
 * Keeps a table of scene recipes by build index and swaps the running scene between frames.
 * LoadScene and LoadSceneAsync only record a request; EndOfFrame does the building, so game code
 * never loses its scene in the middle of a frame. A synchronous request is served first and
 * cancels an asynchronous load under way. An asynchronous load runs one recipe step per call on
 * dormant objects, then waits for allowSceneActivation before the old scene is unloaded and the
 * new objects are woken.
 */
#include "platform/engine/scenes.h"

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace engine {

void Scenes::Register(int buildIndex, std::string name, SceneRecipe recipe) {
    // Registering an index again replaces its earlier name and recipe.
    recipes_[buildIndex] = Entry{std::move(name), std::move(recipe)};
}

const std::string& Scenes::activeName() const {
    // The function returns a reference, so it needs a string that outlives the call while no scene
    // is active (index -1).
    static const std::string none;
    auto it = recipes_.find(activeIndex_);
    return it == recipes_.end() ? none : it->second.name;
}

int Scenes::IndexOf(std::string_view name) const {
    // The map iterates by ascending index, so of several scenes with one name the lowest index is
    // returned.
    for (const auto& [index, entry] : recipes_)
        if (entry.name == name) return index;
    return -1;
}

void Scenes::LoadScene(int buildIndex) {
    if (!IsRegistered(buildIndex)) {
        LogError("Scene " + std::to_string(buildIndex) + " is not registered and cannot be loaded");
        return;
    }
    // Just one request is held: a later LoadScene in the same frame overwrites an earlier one.
    pendingSync_ = buildIndex;
}

std::shared_ptr<AsyncOperation> Scenes::LoadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    if (!IsRegistered(buildIndex)) {
        LogError("Scene " + std::to_string(buildIndex) + " is not registered and cannot be loaded");
        // Callers get a real object rather than null, but it is never stored in asyncOp_, so its
        // progress stays 0 and isDone() stays false.
        op->cancelled_ = true;
        return op;
    }
    if (asyncOp_) {
        LogWarning("A scene is already loading; the new load waits for it to be replaced");
    }
    asyncOp_ = op;
    asyncIndex_ = buildIndex;
    // No steps together with a next index of 0 tells EndOfFrame that the recipe has not been
    // expanded yet.
    asyncSteps_.clear();
    asyncNext_ = 0;
    return op;
}

void Scenes::CancelAsync(Engine& engine) {
    if (!asyncOp_) return;
    asyncOp_->cancelled_ = true;
    asyncOp_.reset();
    asyncSteps_.clear();
    // Objects built so far never ran; throw them away.
    for (GameObject* root : engine.RootObjects())
        if (root->dormant()) engine.Destroy(root);
}

void Scenes::Activate(Engine& engine, int buildIndex) {
    engine.UnloadSceneObjects();
    activeIndex_ = buildIndex;
    ++loadCount_;
}

void Scenes::EndOfFrame(Engine& engine) {
    if (pendingSync_ >= 0) {
        int index = pendingSync_;
        // Cleared before the steps run, so that a step which calls LoadScene queues a load for the
        // next EndOfFrame instead of having it wiped.
        pendingSync_ = -1;
        CancelAsync(engine);
        engine.CollectDestroyed();
        Activate(engine, index);
        Engine::AwakeBatch batch(engine);
        for (auto& step : recipes_[index].recipe(engine)) step(engine);
        return;
    }
    if (!asyncOp_) return;
    if (asyncSteps_.empty() && asyncNext_ == 0) {
        asyncSteps_ = recipes_[asyncIndex_].recipe(engine);
    }
    if (asyncNext_ < asyncSteps_.size()) {
        // The flag covers one step only, and the inner block ends the AwakeBatch while the flag is
        // still set.
        engine.buildingDormant_ = true;
        {
            Engine::AwakeBatch batch(engine);
            asyncSteps_[asyncNext_](engine);
        }
        engine.buildingDormant_ = false;
        ++asyncNext_;
    }
    // A recipe without steps counts as fully built. With four steps, the first one done gives 1/4,
    // reported as 0.225.
    float built = asyncSteps_.empty()
                      ? 1.0f
                      : static_cast<float>(asyncNext_) / static_cast<float>(asyncSteps_.size());
    asyncOp_->progress_ = 0.9f * built;
    if (asyncNext_ < asyncSteps_.size()) return;
    asyncOp_->progress_ = 0.9f;
    if (!asyncOp_->allowSceneActivation) return;
    // The local copy keeps the operation alive for its final update. The load state is cleared
    // before waking, so a LoadSceneAsync made by a waking object is not erased here.
    auto op = asyncOp_;
    int index = asyncIndex_;
    asyncOp_.reset();
    asyncSteps_.clear();
    asyncNext_ = 0;
    Activate(engine, index);
    engine.WakeDormantObjects();
    op->progress_ = 1.0f;
    op->done_ = true;
}

}  // namespace engine
