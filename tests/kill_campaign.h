#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <functional>

// The kill -9 campaigns: a child does work and reports each step that has returned, the parent
// kills it at a chosen point and then checks that nothing it was told about is lost.
namespace testsupport {

struct KilledChild {
    int last = -1;        // the last step the child reported before the kill
    bool killed = false;  // false: it exited (or hung) before the kill came
};

// Forks `work` (which must never return; it gets the pipe to write each finished step's number
// into), waits until it has reported `target`, lets it run `delayUs` more and kills it.
inline KilledChild KillAfter(const std::function<void(int pipeOut)>& work, int target,
                             useconds_t delayUs) {
    constexpr int kChildTimeoutMs = 30000;  // a child that hangs fails instead of hanging the run
    KilledChild result;
    int fds[2];
    if (pipe(fds) != 0) return result;
    const pid_t child = fork();
    if (child < 0) return result;
    if (child == 0) {
        close(fds[0]);
        work(fds[1]);
        _exit(120);
    }
    close(fds[1]);
    pollfd ready{fds[0], POLLIN, 0};
    while (result.last < target && poll(&ready, 1, kChildTimeoutMs) == 1 &&
           read(fds[0], &result.last, sizeof result.last) == sizeof result.last) {
    }
    usleep(delayUs);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(fds[0]);
    result.killed = WIFSIGNALED(status) && result.last >= target;
    return result;
}

// The same kill points on every run, spread by a small generator.
class KillPoints {
public:
    explicit KillPoints(std::uint32_t seed) : seed_(seed) {}
    std::uint32_t Next(std::uint32_t range) {
        seed_ = seed_ * 1664525u + 1013904223u;
        return (seed_ >> 8) % range;
    }

private:
    std::uint32_t seed_;
};

}  // namespace testsupport
