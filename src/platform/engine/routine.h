#pragma once

#include <coroutine>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Component;
class RoutineScheduler;

// Wait a number of seconds of game time. A wait of zero or less still lasts until the next frame.
struct WaitForSeconds {
    float seconds;
};
// Wait exactly one frame.
struct NextFrame {};

struct RoutineState;

// Return type of a timed routine: a coroutine that the engine resumes on the main thread between
// frames. Create one by calling a coroutine function, hand it to Component::StartRoutine.
class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        auto await_transform(WaitForSeconds wait);
        auto await_transform(NextFrame wait);
    };

    Routine() = default;
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    std::coroutine_handle<promise_type> Release() {
        auto h = handle_;
        handle_ = nullptr;
        return h;
    }

private:
    std::coroutine_handle<promise_type> handle_;
};

enum class RoutineWait { None, Seconds, Frame };

struct RoutineState : std::enable_shared_from_this<RoutineState> {
    std::coroutine_handle<Routine::promise_type> handle;
    RoutineScheduler* scheduler = nullptr;
    Component* owner = nullptr;
    std::string name;
    bool running = false;
    bool stopped = false;
    bool finished = false;
    RoutineWait wait = RoutineWait::None;
    uint64_t waitTicket = 0;  // identifies the queue entry that may resume this routine
    double due = 0;
    uint64_t frameStarted = 0;
};

// Keeps the waiting routines. Timed waits sit in a queue ordered by due time, so routines that
// are not due cost nothing per frame.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine up to its first wait. Returns its state (finished already, possibly).
    std::shared_ptr<RoutineState> Start(Component* owner, std::string name, Routine routine);
    void Stop(const std::shared_ptr<RoutineState>& state);

    // Resumes every routine waiting for a frame that began before `frame`, then every timed
    // routine due at or before `now`, in order of due time.
    void RunDue(double now, uint64_t frame);

    void SetClock(double now, uint64_t frame) {
        now_ = now;
        frame_ = frame;
    }
    size_t WaitingCount() const;

    // Used by the awaiters.
    void WaitSeconds(RoutineState* state, float seconds);
    void WaitFrame(RoutineState* state);

private:
    struct TimedEntry {
        double due;
        uint64_t ticket;
        std::shared_ptr<RoutineState> state;
        bool operator>(const TimedEntry& o) const {
            return due != o.due ? due > o.due : ticket > o.ticket;
        }
    };
    void Resume(const std::shared_ptr<RoutineState>& state);
    void Finish(const std::shared_ptr<RoutineState>& state);

    void DropStaleEntries();

    // A min-heap on due time (std::push_heap with std::greater). Stopped routines leave stale
    // entries behind; they are dropped when popped, or all at once when they pile up.
    std::vector<TimedEntry> timed_;
    size_t staleTimed_ = 0;
    std::vector<std::pair<uint64_t, std::shared_ptr<RoutineState>>> frameWaiters_;
    std::vector<std::pair<uint64_t, std::shared_ptr<RoutineState>>> frameScratch_;
    std::shared_ptr<RoutineState> starting_;  // the routine being started, until it waits
    std::vector<std::shared_ptr<RoutineState>> resuming_;
    uint64_t nextTicket_ = 1;
    double now_ = 0;
    uint64_t frame_ = 0;
    size_t live_ = 0;
};

namespace detail {
struct SecondsAwaiter {
    WaitForSeconds wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};
struct FrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};
}  // namespace detail

inline auto Routine::promise_type::await_transform(WaitForSeconds wait) {
    return detail::SecondsAwaiter{wait};
}
inline auto Routine::promise_type::await_transform(NextFrame) {
    return detail::FrameAwaiter{};
}

}  // namespace engine
