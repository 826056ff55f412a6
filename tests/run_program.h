#pragma once

#include <fcntl.h>
#include <grp.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace testsupport {

struct ProgramRun {
    int status = -1;  // exit status, or -1 when it did not exit normally
    std::string out, err;
};

struct ProgramOptions {
    std::string stdoutFile;  // where the standard output goes; empty: collected in `out`
    int uid = -1;            // with a user id (and group id), the program runs as that user
    int gid = -1;
};

// Runs a program on a fixed argument list (no shell in between) and collects its exit status
// and both output streams, which pass through the files `stem`.out and `stem`.err.
inline ProgramRun RunProgram(std::vector<std::string> args, const std::filesystem::path& stem,
                             const ProgramOptions& options = {}) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto outPath = options.stdoutFile.empty() ? stem.string() + ".out" : options.stdoutFile;
    const auto errPath = stem.string() + ".err";
    ProgramRun run;
    const pid_t pid = fork();
    if (pid < 0) return run;
    if (pid == 0) {
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(127);
        if (options.uid >= 0 &&
            (setgroups(0, nullptr) != 0 || setgid(static_cast<gid_t>(options.gid)) != 0 ||
             setuid(static_cast<uid_t>(options.uid)) != 0))
            _exit(127);
        execve(argv[0], argv.data(), environ);
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    auto slurp = [](const std::filesystem::path& p) {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    if (options.stdoutFile.empty()) {
        run.out = slurp(outPath);
        std::filesystem::remove(outPath);
    }
    run.err = slurp(errPath);
    std::filesystem::remove(errPath);
    return run;
}

}  // namespace testsupport
