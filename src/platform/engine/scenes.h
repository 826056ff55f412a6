#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;

// One piece of building a scene. A scene is built step by step, so that an asynchronous load
// spreads the work across frames and reports real progress.
using SceneStep = std::function<void(Engine&)>;
using SceneRecipe = std::function<std::vector<SceneStep>(Engine&)>;

class AsyncOperation {
public:
    // 0 to 0.9 while the scene is built; stays at exactly 0.9 while activation is held back;
    // 1 once the scene is running.
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;

private:
    friend class Scenes;
    float progress_ = 0;
    bool done_ = false;
    bool cancelled_ = false;
};

// The registered scenes by build index, and loading between them.
class Scenes {
public:
    void Register(int buildIndex, std::string name, SceneRecipe recipe);
    bool IsRegistered(int buildIndex) const { return recipes_.count(buildIndex) != 0; }
    // The build index of the scene registered under this name, or -1.
    int IndexOf(std::string_view name) const;

    // Replaces the running scene with a fresh copy of scene `buildIndex` at the end of the frame.
    void LoadScene(int buildIndex);
    // Builds the scene in the background, one step per frame; see AsyncOperation.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    void ReloadActiveScene() { LoadScene(activeIndex_); }

    int activeIndex() const { return activeIndex_; }
    const std::string& activeName() const;
    int loadCount() const { return loadCount_; }

    // Runs the pending load work; called by the engine at the end of each frame.
    void EndOfFrame(Engine& engine);

private:
    struct Entry {
        std::string name;
        SceneRecipe recipe;
    };
    void Activate(Engine& engine, int buildIndex);
    void CancelAsync(Engine& engine);

    std::map<int, Entry> recipes_;
    int activeIndex_ = -1;
    int pendingSync_ = -1;
    int loadCount_ = 0;

    // The asynchronous load under way.
    int asyncIndex_ = -1;
    std::shared_ptr<AsyncOperation> asyncOp_;
    std::vector<SceneStep> asyncSteps_;
    size_t asyncNext_ = 0;
};

}  // namespace engine
