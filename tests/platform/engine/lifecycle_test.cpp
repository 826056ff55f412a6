/*
 * Pins down when the engine calls a component's entry points, how objects are found, copied and
 * destroyed, and how transforms combine. Most tests attach a component that writes to a list,
 * drive the engine by hand with Step, and compare the list with the expected calls. Clearing the
 * list between steps separates what one frame caused from what came before. Lists that receive
 * OnDestroy are declared ahead of the engine, because locals are destroyed in reverse order.
 */
#include <gtest/gtest.h>

#include "engine_test_util.h"

using engine::Engine;
using engine::GameObject;
using enginetest::Recorder;

namespace {

int Count(const std::vector<std::string>& log, const std::string& what) {
    return static_cast<int>(std::count(log.begin(), log.end(), what));
}

}  // namespace

TEST(Lifecycle, EntryPointsRunInFrameOrder) {
    std::vector<std::string> log;  // outlives the engine, which logs OnDestroy
    Engine e(enginetest::TestOptions());
    e.CreateObject("A").AddComponent<Recorder>(&log);
    // Awake runs inside AddComponent, before any Step, whereas Start waits for the first frame.
    ASSERT_EQ(log, std::vector<std::string>{"Awake"});
    log.clear();
    e.Step(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"Start", "FixedUpdate", "Update", "LateUpdate"}));
    log.clear();
    e.Step(0.05f);  // 2.5 physics steps: two run now, the half carries over
    EXPECT_EQ(Count(log, "FixedUpdate"), 2);
    EXPECT_EQ(Count(log, "Start"), 0);
    log.clear();
    // The 0.01 s left from the previous frame plus this 0.01 s makes one full 0.02 s physics step.
    e.Step(0.01f);
    EXPECT_EQ(Count(log, "FixedUpdate"), 1);
}

TEST(Lifecycle, LongFramesAreCappedAndStepsBounded) {
    std::vector<std::string> log;  // outlives the engine, which logs OnDestroy
    Engine e(enginetest::TestOptions());
    e.CreateObject("A").AddComponent<Recorder>(&log);
    // Uncapped, 5 s would need 250 physics steps of 0.02 s; the engine has to drop the excess
    // instead of catching up.
    e.Step(5.0f);
    EXPECT_LE(Count(log, "FixedUpdate"), e.time().maxFixedStepsPerFrame);
    EXPECT_NEAR(e.time().deltaTime, e.time().maximumDeltaTime, 1e-6);
}

TEST(Lifecycle, InactiveObjectsAndDisabledComponentsAreNotCalled) {
    std::vector<std::string> log;  // outlives the engine, which logs OnDestroy
    Engine e(enginetest::TestOptions());
    GameObject& parent = e.CreateObject("Parent");
    GameObject& child = e.CreateObject("Child", &parent);
    // Only the parent is switched off. The child's own flag is untouched, so the silence below
    // shows that activity is inherited.
    parent.SetActive(false);
    auto& rec = child.AddComponent<Recorder>(&log);
    e.Step(0.02f);
    EXPECT_TRUE(log.empty()) << "no Awake while the parent is inactive";
    parent.SetActive(true);
    EXPECT_EQ(log, std::vector<std::string>{"Awake"});
    log.clear();
    // Disabled after Awake but before any frame, so Start is still owed. It must come once, in the
    // first frame after enabling, and not be lost.
    rec.SetEnabled(false);
    e.Step(0.02f);
    EXPECT_TRUE(log.empty());
    rec.SetEnabled(true);
    e.Step(0.02f);
    EXPECT_EQ(Count(log, "Start"), 1);
    EXPECT_EQ(Count(log, "Update"), 1);
}

TEST(Lifecycle, DestroyTakesEffectAtEndOfFrameAndHandlesGoEmpty) {
    std::vector<std::string> log;  // outlives the engine, which logs OnDestroy
    Engine e(enginetest::TestOptions());
    GameObject& go = e.CreateObject("Icon");
    e.CreateObject("Child", &go).AddComponent<Recorder>(&log, "child");
    // The Refs are what the test may query after the Step; the plain reference go dangles once the
    // object is gone.
    engine::Ref<GameObject> ref(go);
    engine::Ref<Recorder> compRef(go.AddComponent<Recorder>(&log, "root"));
    e.Destroy(&go);
    EXPECT_TRUE(ref) << "still there until the frame ends";
    e.Step(0.02f);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(compRef);
    // Destroying the root takes its child along, and each component hears OnDestroy exactly once.
    EXPECT_EQ(Count(log, "child:OnDestroy"), 1);
    EXPECT_EQ(Count(log, "root:OnDestroy"), 1);
    EXPECT_EQ(e.Find("Icon"), nullptr);
    EXPECT_EQ(e.Find("Child"), nullptr);
}

TEST(Lifecycle, LookupsByTypeNameAndTag) {
    std::vector<std::string> log;  // outlives the engine, which logs OnDestroy
    Engine e(enginetest::TestOptions());
    GameObject& a = e.CreateObject("Car");
    a.tag = "Player";
    GameObject& b = e.CreateObject("Car");
    b.tag = "Player";
    b.AddComponent<Recorder>(&log);
    // The first-created "Car" is now inactive, so name and tag lookups must skip it and settle on
    // b.
    a.SetActive(false);
    EXPECT_EQ(e.Find("Car"), &b) << "the first active object of that name";
    EXPECT_EQ(e.FindGameObjectsWithTag("Player").size(), 1u);
    EXPECT_NE(e.FindObjectOfType<Recorder>(), nullptr);
    b.SetActive(false);
    EXPECT_EQ(e.FindObjectOfType<Recorder>(), nullptr);
    // Passing true includes components on inactive objects; the default leaves them out.
    EXPECT_NE(e.FindObjectOfType<Recorder>(true), nullptr);
}

TEST(Lifecycle, InstantiateNamesTheCopyAndAwakensAfterBuilding) {
    std::vector<std::string> log;  // outlives the engine, which logs OnDestroy
    Engine e(enginetest::TestOptions());
    // The two defaults tell the failures apart: -1 means Awake never ran, 0 means it ran before
    // the template set the value.
    struct Configured : engine::Component {
        int value = 0;
        int seenInAwake = -1;
        void Awake() override { seenInAwake = value; }
    };
    // The build function gets the new root and may both configure components and create children.
    // Awake has to wait until it returns, or the value 7 would arrive too late.
    engine::Template mapUi{"MapUI", [&](GameObject& root) {
                               root.AddComponent<Configured>().value = 7;
                               e.CreateObject("Close", &root);
                           }};
    GameObject& parent = e.CreateObject("Canvas");
    GameObject& copy =
        e.Instantiate(mapUi, {1, 2, 3}, engine::Quat::Identity(), &parent.transform());
    EXPECT_EQ(copy.name, "MapUI(Clone)");
    EXPECT_EQ(copy.GetComponent<Configured>()->seenInAwake, 7);
    EXPECT_EQ(copy.transform().parent(), &parent.transform());
    EXPECT_NE(copy.transform().Find("Close"), nullptr);
    EXPECT_EQ(e.Find("MapUI(Clone)"), &copy);
}

TEST(Lifecycle, ApplicationPauseReachesLiveComponents) {
    std::vector<std::string> log;  // outlives the engine, which logs OnDestroy
    Engine e(enginetest::TestOptions());
    e.CreateObject("A").AddComponent<Recorder>(&log, "a");
    GameObject& off = e.CreateObject("B");
    off.AddComponent<Recorder>(&log, "b");
    off.SetActive(false);
    // Drops the Awake entries from setup, so only the pause calls are compared. B is inactive and
    // must add nothing.
    log.clear();
    e.SetApplicationPaused(true);
    e.SetApplicationPaused(false);
    EXPECT_EQ(log, (std::vector<std::string>{"a:Pause", "a:Resume"}));
}

TEST(Transforms, HierarchyConversionsAndReparenting) {
    Engine e(enginetest::TestOptions());
    GameObject& parent = e.CreateObject("P");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetRotation(engine::Quat::Euler(0, 90, 0));
    GameObject& child = e.CreateObject("C", &parent);
    // The parent's 90 degree turn about Y carries local +Z onto world +X, so (0, 0, 1) becomes (1,
    // 0, 0), and adding the parent's (10, 0, 0) gives (11, 0, 0).
    child.transform().SetLocalPosition({0, 0, 1});
    engine::Vec3 p = child.transform().position();
    EXPECT_NEAR(p.x, 11, 1e-5);  // forward of a car turned right by 90 degrees is +X
    EXPECT_NEAR(p.z, 0, 1e-5);
    engine::Vec3 back = parent.transform().InverseTransformPoint(p);
    EXPECT_NEAR(back.z, 1, 1e-5);
    EXPECT_NEAR(child.transform().forward().x, 1, 1e-5);
    // With no parent left, the local position has to be rewritten to 11 on X, or the child would
    // jump back to (0, 0, 1).
    child.transform().SetParent(nullptr);
    EXPECT_NEAR(child.transform().position().x, 11, 1e-5) << "world position stays";
    // A round trip through the quaternion; the yaw must return as 200, not as the equivalent -160.
    engine::Vec3 euler = engine::Quat::Euler(10, 200, 30).EulerAngles();
    EXPECT_NEAR(euler.x, 10, 1e-3);
    EXPECT_NEAR(euler.y, 200, 1e-3);
    EXPECT_NEAR(euler.z, 30, 1e-3);
    engine::Quat look = engine::Quat::LookRotation({1, 0, 0});
    EXPECT_NEAR((look * engine::Vec3::Forward()).x, 1, 1e-5);
}

namespace {

// Writes its name into a shared log on Update; an early one may add another component while
// the Update loop runs.
struct Ordered : engine::Component {
    Ordered(std::vector<std::string>* log, std::string name, int order)
        : log_(log), name_(std::move(name)), order_(order) {}
    int UpdateOrder() const override { return order_; }
    void Update() override {
        log_->push_back(name_);
        if (spawn) {
            // Cleared first so that later frames add nothing more; the new component starts with
            // its own flag false and does not spawn either.
            spawn = false;
            // One lower than its maker: -101 against -100, so from the next frame the newcomer
            // runs ahead of "early".
            gameObject().AddComponent<Ordered>(log_, name_ + "'", order_ - 1);
        }
    }
    bool spawn = false;
    std::vector<std::string>* log_;
    std::string name_;
    int order_;
};

}  // namespace

TEST(Lifecycle, UpdateOrderRunsLowerFirstAndLateJoinersFromTheNextFrame) {
    std::vector<std::string> log;
    Engine e(enginetest::TestOptions());
    e.CreateObject("A").AddComponent<Ordered>(&log, "a", 0);
    e.CreateObject("B").AddComponent<Ordered>(&log, "b", 0);
    // Added third but given the lowest order, so creation order alone cannot produce the expected
    // list.
    e.CreateObject("Early").AddComponent<Ordered>(&log, "early", -100).spawn = true;
    e.CreateObject("Late").AddComponent<Ordered>(&log, "late", 50);
    e.CreateObject("C").AddComponent<Ordered>(&log, "c", 0);
    e.Step(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"early", "a", "b", "c", "late"}))
        << "equal orders keep the order they were added in";
    log.clear();
    e.Step(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"early'", "early", "a", "b", "c", "late"}))
        << "added during the loop: runs from the next frame, in its place";
}
