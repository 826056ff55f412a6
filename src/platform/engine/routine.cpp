/*
 * Drives coroutines through timed and per-frame waits. Start and RunDue both go through Resume,
 * which runs a coroutine until it suspends; on the way the awaiters call WaitSeconds or WaitFrame,
 * which queue its state again. A finished or stopped coroutine goes to Finish, which frees its
 * frame. Queue entries are not searched out on a stop: tickets and flags in the shared state tell
 * RunDue to skip them.
 */
#include "platform/engine/routine.h"

#include <algorithm>

#include "platform/engine/component.h"
#include "platform/engine/log.h"

namespace engine {

// Returning from here takes the coroutine to its final suspend point, so the exception never
// reaches Resume, which sees done() and finishes it as usual.
void Routine::promise_type::unhandled_exception() {
    LogError("A timed routine ended with an uncaught exception" +
             (state && !state->name.empty() ? std::string(" (") + state->name + ")" : ""));
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = nullptr;
    }
    return *this;
}

// The handle is null after Release or a move, so this frees just a coroutine that was never handed
// over.
Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void detail::SecondsAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    RoutineState* state = h.promise().state;
    state->scheduler->WaitSeconds(state, wait.seconds);
}

void detail::FrameAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    RoutineState* state = h.promise().state;
    state->scheduler->WaitFrame(state);
}

RoutineScheduler::~RoutineScheduler() {
    // Owners are gone by now; just free the frames that still wait.
    auto destroyFrame = [](const std::shared_ptr<RoutineState>& s) {
        if (s->handle) {
            s->handle.destroy();
            s->handle = nullptr;
        }
    };
    for (auto& entry : timed_) destroyFrame(entry.state);
    for (auto& [frame, s] : frameWaiters_) destroyFrame(s);
}

std::shared_ptr<RoutineState> RoutineScheduler::Start(Component* owner, std::string name,
                                                      Routine routine) {
    auto state = std::make_shared<RoutineState>();
    state->handle = routine.Release();
    state->scheduler = this;
    state->owner = owner;
    state->name = std::move(name);
    state->frameStarted = frame_;
    if (!state->handle) {
        state->finished = true;
        return state;
    }
    // The awaiters find the scheduler through this pointer, so it must be set before the first
    // resume.
    state->handle.promise().state = state.get();
    ++live_;
    // The owner knows the routine before it runs, so it can be stopped by name from inside.
    if (owner) owner->AdoptRoutine(state);
    Resume(state);
    return state;
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& state) {
    if (state->stopped || state->finished || !state->handle) return;
    state->wait = RoutineWait::None;
    state->running = true;
    resuming_.push_back(state);  // keeps it alive if it stops itself
    state->handle.resume();
    resuming_.pop_back();
    state->running = false;
    // Destroying a frame is allowed only while it is suspended, so a routine that stopped itself
    // is freed here, after resume() has returned.
    if (state->stopped || state->handle.done()) Finish(state);
}

void RoutineScheduler::Finish(const std::shared_ptr<RoutineState>& state) {
    if (state->finished) return;
    // Set before the frame is destroyed, so a Stop called from a destructor of its locals returns
    // at once.
    state->finished = true;
    state->wait = RoutineWait::None;
    if (state->handle) {
        state->handle.destroy();
        state->handle = nullptr;
    }
    --live_;
    if (state->owner) state->owner->ForgetRoutine(state.get());
}

void RoutineScheduler::Stop(const std::shared_ptr<RoutineState>& state) {
    if (!state || state->finished) return;
    state->stopped = true;
    if (state->wait == RoutineWait::Seconds && state->waitTicket != 0) {
        ++staleTimed_;
        // Sweeping waits until stale entries are more than half the heap: 1025 stale of 2049
        // sweeps, 1025 of 2050 does not. The stopped flag is already set, so this routine's entry
        // goes too.
        if (staleTimed_ > 1024 && staleTimed_ * 2 > timed_.size()) DropStaleEntries();
    }
    state->waitTicket = 0;  // any queue entry for it is now stale
    // A routine that stops itself finishes once it has suspended.
    if (!state->running) Finish(state);
}

void RoutineScheduler::WaitSeconds(RoutineState* state, float seconds) {
    state->wait = RoutineWait::Seconds;
    state->waitTicket = nextTicket_++;
    // NaN, zero, negative and waits too short to move the clock all last one frame: a routine
    // that waited "no time" in a loop would otherwise be resumed again and again within one frame.
    const double due = now_ + static_cast<double>(seconds);
    // A tiny wait can vanish in rounding: 10.0 + 1e-20 is still 10.0. Requiring due > now_ also
    // lets the timed loop in RunDue end, since a resumed routine cannot become due again at the
    // same time.
    if (!(seconds > 0) || !(due > now_)) {
        // Never resumes within the frame that asked.
        state->wait = RoutineWait::Frame;
        frameWaiters_.push_back({frame_, state->shared_from_this()});
        return;
    }
    state->due = due;
    timed_.push_back({state->due, state->waitTicket, state->shared_from_this()});
    std::push_heap(timed_.begin(), timed_.end(), std::greater<TimedEntry>());
}

void RoutineScheduler::DropStaleEntries() {
    std::erase_if(timed_, [](const TimedEntry& e) {
        return e.state->stopped || e.state->finished || e.state->waitTicket != e.ticket;
    });
    // Erasing breaks the heap order that push_heap and pop_heap rely on.
    std::make_heap(timed_.begin(), timed_.end(), std::greater<TimedEntry>());
    staleTimed_ = 0;
}

void RoutineScheduler::WaitFrame(RoutineState* state) {
    state->wait = RoutineWait::Frame;
    state->waitTicket = nextTicket_++;
    frameWaiters_.push_back({frame_, state->shared_from_this()});
}

void RoutineScheduler::RunDue(double now, uint64_t frame) {
    now_ = now;
    frame_ = frame;
    if (!frameWaiters_.empty()) {
        frameScratch_.clear();
        // Resumed routines may wait again and append to frameWaiters_, so the loop walks a
        // separate list.
        std::swap(frameScratch_, frameWaiters_);
        for (auto& [askedIn, state] : frameScratch_) {
            // A wait asked for in frame 7 is kept when frame is 7 and resumed when it is 8.
            if (askedIn >= frame) {
                frameWaiters_.push_back({askedIn, state});
                continue;
            }
            if (state->wait == RoutineWait::Frame && !state->stopped) Resume(state);
        }
        frameScratch_.clear();
    }
    while (!timed_.empty() && timed_.front().due <= now) {
        std::pop_heap(timed_.begin(), timed_.end(), std::greater<TimedEntry>());
        // Taken out before Resume, which may push to timed_ or sweep it.
        TimedEntry entry = std::move(timed_.back());
        timed_.pop_back();
        RoutineState& s = *entry.state;
        if (s.stopped || s.finished || s.waitTicket != entry.ticket) {
            // The count can be zero here: a routine that stops itself and then waits leaves an
            // entry that Stop never counted.
            if (staleTimed_ > 0) --staleTimed_;
            continue;
        }
        Resume(entry.state);
    }
}

size_t RoutineScheduler::WaitingCount() const {
    // Counts routines started and not yet finished, including a running one, not queue entries.
    return live_;
}

}  // namespace engine
