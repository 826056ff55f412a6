/*
 * Checks how scenes replace each other, at once or through a background load. A scene is
 * registered as a function returning build steps, and the loader runs those steps to create its
 * objects. The tests load by index, advance the engine with Step, and then look objects up by name
 * or type to see which scene is live. Marker counts Awake calls, which reveals when built objects
 * come alive.
 */
#include <gtest/gtest.h>

#include "engine_test_util.h"

using engine::Engine;
using engine::GameObject;

namespace {

struct Marker : engine::Component {
    int* awakes;
    explicit Marker(int* a) : awakes(a) {}
    void Awake() override { ++*awakes; }
};

void RegisterScenes(Engine& e, int* awakes) {
    // The pointer is captured by value, since the function and its steps run after RegisterScenes
    // has returned.
    e.scenes().Register(0, "Title", [awakes](Engine&) {
        return std::vector<engine::SceneStep>{
            [awakes](Engine& en) { en.CreateObject("TitleThing").AddComponent<Marker>(awakes); }};
    });
    e.scenes().Register(1, "City", [awakes](Engine&) {
        // One step per block gives a background load ten pieces to spread over frames; i is copied
        // so that each step keeps its own number.
        std::vector<engine::SceneStep> steps;
        for (int i = 0; i < 10; ++i)
            steps.push_back([awakes, i](Engine& en) {
                en.CreateObject("Block" + std::to_string(i)).AddComponent<Marker>(awakes);
            });
        return steps;
    });
}

}  // namespace

TEST(Scenes, LoadReplacesSceneButKeepsMarkedObjects) {
    Engine e(enginetest::TestOptions());
    int awakes = 0;
    RegisterScenes(e, &awakes);
    e.scenes().LoadScene(0);
    e.Step(0.02f);
    ASSERT_NE(e.Find("TitleThing"), nullptr);
    GameObject& music = e.CreateObject("Music");
    // Marked before the next load is requested, so Music survives while TitleThing goes.
    e.DontDestroyOnLoad(music);
    e.scenes().LoadScene(1);
    e.Step(0.02f);
    EXPECT_EQ(e.Find("TitleThing"), nullptr);
    EXPECT_NE(e.Find("Music"), nullptr);
    EXPECT_NE(e.Find("Block9"), nullptr);
    EXPECT_EQ(e.scenes().activeIndex(), 1);
    e.scenes().ReloadActiveScene();
    e.Step(0.02f);
    // Ten and not twenty: the blocks of the previous City are removed before the rebuilt ones
    // count.
    EXPECT_EQ(e.FindObjectsOfType<Marker>().size(), 10u) << "a reload starts afresh";
}

TEST(Scenes, AsyncLoadReportsProgressAndHoldsAtPointNine) {
    Engine e(enginetest::TestOptions());
    int awakes = 0;
    RegisterScenes(e, &awakes);
    e.scenes().LoadScene(0);
    e.Step(0.02f);
    auto op = e.scenes().LoadSceneAsync(1);
    // Set before the first Step, so the load cannot activate before the hold is in place.
    op->allowSceneActivation = false;
    float last = -1;
    // Thirty frames for ten build steps leave plenty of time to finish building, so what remains
    // is the hold itself. Progress may stall but must not fall.
    for (int i = 0; i < 30; ++i) {
        e.Step(0.02f);
        EXPECT_GE(op->progress(), last);
        last = op->progress();
        EXPECT_NE(e.Find("TitleThing"), nullptr) << "the old scene runs meanwhile";
        EXPECT_EQ(e.Find("Block0"), nullptr) << "the new scene is not live yet";
    }
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    // Read after the whole hold. A difference of ten then proves that no block woke while it was
    // being built and that all woke on activation.
    int awakesBefore = awakes;
    op->allowSceneActivation = true;
    e.Step(0.02f);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(e.Find("TitleThing"), nullptr);
    EXPECT_NE(e.Find("Block5"), nullptr);
    EXPECT_EQ(awakes - awakesBefore, 10);
}

// Build code of a background load finds what earlier steps of the same scene made, and what is
// kept across loads, but not the scene that is about to go.
TEST(Scenes, AsyncBuildStepsSeeTheSceneTheyBuild) {
    Engine e(enginetest::TestOptions());
    int awakes = 0;
    e.scenes().Register(0, "Title", [&awakes](Engine&) {
        return std::vector<engine::SceneStep>{[&awakes](Engine& en) {
            en.CreateObject("Thing").AddComponent<Marker>(&awakes);
            en.DontDestroyOnLoad(en.CreateObject("Music"));
        }};
    });
    GameObject* seenThing = nullptr;
    bool sawMusic = false;
    Marker* seenMarker = nullptr;
    // Both scenes name an object "Thing", so a lookup during the build could return the wrong one.
    // The second step records what the lookups give while the old scene is still live.
    e.scenes().Register(1, "City", [&](Engine&) {
        return std::vector<engine::SceneStep>{
            [&](Engine& en) { en.CreateObject("Thing").AddComponent<Marker>(&awakes); },
            [&](Engine& en) {
                seenThing = en.Find("Thing");
                seenMarker = en.FindObjectOfType<Marker>();
                sawMusic = en.Find("Music") != nullptr;
            }};
    });
    e.scenes().LoadScene(0);
    e.Step(0.02f);
    // Kept only to compare addresses later. Old and new Thing exist at the same time during the
    // build, so their addresses must differ.
    GameObject* oldThing = e.Find("Thing");
    ASSERT_NE(oldThing, nullptr);
    e.scenes().LoadSceneAsync(1);
    // Five frames cover the two build steps and the activation, which nothing holds back here.
    for (int i = 0; i < 5; ++i) e.Step(0.02f);
    ASSERT_NE(seenThing, nullptr);
    EXPECT_NE(seenThing, oldThing) << "the build step found the old scene's object";
    ASSERT_NE(seenMarker, nullptr);
    EXPECT_EQ(&seenMarker->gameObject(), seenThing);
    EXPECT_TRUE(sawMusic);
    EXPECT_EQ(e.Find("Thing"), seenThing) << "after activation the new scene is the live one";
}
