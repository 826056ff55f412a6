// kill -9 during `sideslip --import`: at whatever moment the import dies, the data folder holds
// either the whole old progress or the whole new one once the game opens it again.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "kill_campaign.h"
#include "progress_fixture.h"
#include "transfer/progress_transfer.h"

extern char** environ;

namespace {

using namespace transfertest;

// Starts `sideslip --import FILE --data-dir DIR` with its output thrown away.
pid_t StartImport(const fs::path& folder, const fs::path& file) {
    std::vector<std::string> args = {SIDESLIP_GAME_PATH, "--data-dir", folder.string(), "--import",
                                     file.string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        execve(argv[0], argv.data(), environ);
        _exit(127);
    }
    return pid;
}

void CopyFolder(const fs::path& from, const fs::path& to) {
    fs::remove_all(to);
    fs::copy(from, to, fs::copy_options::recursive);
}

TEST(ProgressImportKill, AKilledImportLeavesTheOldProgressOrTheNewNeverAMix) {
    const fs::path root = testsupport::MakeTempFolder("progress-kill");
    const fs::path before = root / "before", source = root / "source", work = root / "work";
    const fs::path file = root / "new.sideslip";
    // Enough files that an import takes a while to write, flush and move in.
    std::vector<std::string> ghosts;
    for (int i = 0; i < 30; ++i) ghosts.push_back("Event" + std::to_string(i));
    MakeProgress(source, 5000, {"player", "second", "third"}, ghosts, 3000);
    MakeProgress(before, 70, {"player", "other"}, {"Race03"});
    ASSERT_TRUE(game::transfer::ExportFolder(source, file).ok);
    const FolderState oldState = ReadState(before), newState = ReadState(source);
    ASSERT_NE(oldState, newState);

    // How long one import takes uninterrupted: the kills spread over it and a little past.
    CopyFolder(before, work);
    const auto t0 = std::chrono::steady_clock::now();
    int status = 0;
    waitpid(StartImport(work, file), &status, 0);
    const auto full =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0)
            .count();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(ReadState(work), newState);

    testsupport::KillPoints points(2626);
    int trials = 0, sawOld = 0, sawNew = 0, finishedLater = 0;
    auto trial = [&](std::uint32_t windowMicros) {
        SCOPED_TRACE("trial " + std::to_string(trials++));
        CopyFolder(before, work);
        const pid_t pid = StartImport(work, file);
        usleep(static_cast<useconds_t>(points.Next(windowMicros)));
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        finishedLater += fs::exists(work / ".swap-ready");
        const FolderState after = ReadState(work);
        ASSERT_TRUE(after == oldState || after == newState) << "a mix of old and new progress";
        ++(after == oldState ? sawOld : sawNew);
        ASSERT_FALSE(fs::exists(work / ".swap-ready"));
        ASSERT_FALSE(fs::exists(work / ".swap-staging"));
    };
    const auto window = static_cast<std::uint32_t>(full * 12 / 10);
    for (int i = 0; i < 80 && !HasFatalFailure(); ++i) trial(window);
    // A busy machine can make the timed run unlike the later ones: widen the window while no
    // kill came after the commit, narrow it while none came before.
    for (int i = 0; i < 40 && !HasFatalFailure() && (sawOld == 0 || sawNew == 0); ++i)
        trial(sawNew == 0 ? window * 4 : std::max<std::uint32_t>(window / 4, 1));
    ASSERT_FALSE(HasFatalFailure());
    // The import after a kill still works.
    ASSERT_TRUE(game::transfer::ImportProgress(work, file).ok);
    EXPECT_EQ(ReadState(work), newState);
    std::printf(
        "kill -9 during import: %d trials over %lld us imports, %d left the old progress, %d the "
        "new (%d of them finished at the next start), 0 mixed\n",
        trials, static_cast<long long>(full), sawOld, sawNew, finishedLater);
    EXPECT_GT(sawOld, 0) << "some kills came before the commit";
    EXPECT_GT(sawNew, 0) << "some came after it";
    fs::remove_all(root);
}

}  // namespace
