/*
 * Checks the coroutine scheduler: components start named routines that wait for game time or for
 * the next frame, and the engine resumes them as it steps. Ticker's routines append to its events
 * list, which shows when each one ran. Routines belong to the component that started them, so the
 * tests also cover stopping by name, disabling, deactivating and destroying the owner. A last test
 * covers the log capture that other tests use to count warnings.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine_test_util.h"
#include "platform/engine/log.h"

using engine::Engine;
using engine::NextFrame;
using engine::Routine;
using engine::WaitForSeconds;

namespace {

struct Ticker : engine::Component {
    std::vector<std::string> events;
    // Has no end of its own, so something must stop it. The label is taken by value because the
    // coroutine frame keeps its own copy; a reference could dangle after the first suspension.
    Routine Every(float seconds, std::string label) {
        for (;;) {
            co_await WaitForSeconds{seconds};
            events.push_back(label);
        }
    }
    Routine Once(float seconds, std::string label) {
        co_await WaitForSeconds{seconds};
        events.push_back(label);
    }
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            events.push_back("frame");
            co_await NextFrame{};
        }
    }
    Routine StopsItself() {
        events.push_back("before");
        // Stopping does not cut the running body short: it goes on to the next co_await and is
        // then never resumed, so "after" is not logged.
        StopRoutines("self");
        co_await NextFrame{};
        events.push_back("after");
    }
};

int Count(const std::vector<std::string>& v, const std::string& s) {
    return static_cast<int>(std::count(v.begin(), v.end(), s));
}

}  // namespace

TEST(Routines, WaitGameSecondsAndFrames) {
    Engine e(enginetest::TestOptions());
    auto& t = e.CreateObject("T").AddComponent<Ticker>();
    t.StartRoutine("tick", t.Every(1.0f, "tick"));
    t.StartRoutine("frames", t.Frames(3));
    EXPECT_EQ(Count(t.events, "frame"), 1) << "runs up to its first wait at once";
    // The extra half second keeps the third tick clear of the end. Even if each wait overran by
    // one 0.1 s frame, the ticks would fall at 1.1, 2.2 and 3.3 s.
    e.RunFor(3.5, 0.1f);
    EXPECT_EQ(Count(t.events, "tick"), 3);
    EXPECT_EQ(Count(t.events, "frame"), 3);
    EXPECT_EQ(t.RunningRoutines("frames"), 0);
    EXPECT_EQ(t.RunningRoutines("tick"), 1);
}

TEST(Routines, StoppingByNameStopsEveryRoutineOfThatName) {
    Engine e(enginetest::TestOptions());
    auto& t = e.CreateObject("T").AddComponent<Ticker>();
    auto& other = e.CreateObject("U").AddComponent<Ticker>();
    // Starting a routine under a name already in use does not replace the earlier one, so all
    // three run side by side.
    for (int i = 0; i < 3; ++i) t.StartRoutine("stopDriftNow", t.Once(0.5f, "end"));
    t.StartRoutine("CurrentDriftScore", t.Once(0.5f, "keep"));
    other.StartRoutine("stopDriftNow", other.Once(0.5f, "other"));
    EXPECT_EQ(t.RunningRoutines("stopDriftNow"), 3);
    t.StopRoutines("stopDriftNow");
    e.RunFor(1.0, 0.05f);
    EXPECT_EQ(Count(t.events, "end"), 0);
    EXPECT_EQ(Count(t.events, "keep"), 1);
    EXPECT_EQ(Count(other.events, "other"), 1) << "other components keep theirs";
}

TEST(Routines, ARoutineCanStopItself) {
    Engine e(enginetest::TestOptions());
    auto& t = e.CreateObject("T").AddComponent<Ticker>();
    t.StartRoutine("self", t.StopsItself());
    e.StepFrames(3, 0.02f);
    EXPECT_EQ(t.events, std::vector<std::string>{"before"});
}

TEST(Routines, EndWithTheComponentAndWithDeactivation) {
    Engine e(enginetest::TestOptions());
    auto& obj = e.CreateObject("T");
    auto& t = obj.AddComponent<Ticker>();
    t.StartRoutine("a", t.Once(0.5f, "a"));
    t.SetEnabled(false);
    e.RunFor(1.0, 0.05f);
    EXPECT_EQ(Count(t.events, "a"), 1) << "a disabled component keeps its routines";
    t.StartRoutine("b", t.Once(0.5f, "b"));
    obj.SetActive(false);
    // Switching back on before any frame runs shows that the routine ended at deactivation and was
    // not just paused.
    obj.SetActive(true);
    e.RunFor(1.0, 0.05f);
    EXPECT_EQ(Count(t.events, "b"), 0) << "deactivating the object ends them";

    engine::LogCapture capture;
    obj.SetActive(false);
    // Starting on an inactive object is refused with one warning.
    t.StartRoutine("c", t.Once(0.1f, "c"));
    EXPECT_EQ(capture.CountLevel(engine::LogLevel::Warning), 1);

    obj.SetActive(true);
    t.StartRoutine("d", t.Once(0.5f, "d"));
    e.Destroy(&obj);
    e.RunFor(1.0, 0.05f);
    // Asks the scheduler, since t is gone with its object; a routine still queued would resume
    // into a destroyed component.
    EXPECT_EQ(e.routines().WaitingCount(), 0u);
}

TEST(Routines, ManyWaitingRoutinesResumeInDueOrder) {
    Engine e(enginetest::TestOptions());
    auto& t = e.CreateObject("T").AddComponent<Ticker>();
    // Started latest-due first, so resuming in start order would give late, early, middle and
    // fail.
    t.StartRoutine(t.Once(0.3f, "late"));
    t.StartRoutine(t.Once(0.1f, "early"));
    t.StartRoutine(t.Once(0.2f, "middle"));
    e.RunFor(0.5, 0.5f);
    EXPECT_EQ(t.events, (std::vector<std::string>{"early", "middle", "late"}));
}

TEST(Routines, WaitsOfNoTimeLastOneFrameInsteadOfSpinning) {
    Engine e(enginetest::TestOptions());
    auto& t = e.CreateObject("T").AddComponent<Ticker>();
    // Each value could trap a scheduler: zero and negative waits are due at once, NaN compares
    // false with everything, and 1e-30 vanishes when added to an ordinary clock value.
    for (float wait : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), 1e-30f})
        t.StartRoutine(t.Every(wait, "tick"));
    e.StepFrames(3, 0.02f);
    EXPECT_EQ(Count(t.events, "tick"), 4 * 3) << "once per frame each";
}

TEST(Log, CaptureCountsExactLines) {
    engine::LogCapture capture;
    // Turning the echo off does not stop the capture from counting.
    engine::SetLogEcho(false);
    engine::LogInfo("Time has run out!");
    engine::LogWarning("waiting");
    engine::SetLogEcho(true);
    EXPECT_EQ(capture.Count("Time has run out!"), 1);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "waiting"), 1);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "waiting"), 0);
}
