/*
 * Turns a command line into one call of a command function and its result into the exit status.
 * `main` splits off the first argument as the command and hands the rest to `Run`, which picks the
 * handler by exact match. The handlers print through stdio, so `main` flushes stdout last and lets
 * a failed write turn success into a file error.
 */
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "map/save_system.h"
#include "map_commands.h"
#include "platform/engine/printable.h"

namespace {

// 64u << 20 is 67108864 bytes, the 64 MiB written out in `kUsage`; a changed limit stops the build
// until the text follows.
static_assert(Zembla::SaveSystem::max_file_bytes == 64u << 20, "the usage text names the limit");

constexpr const char* kUsage =
    "usage: sideslip-map COMMAND ARGS | --version | --help\n"
    "  info FILE                          save name, version, last save, revealed points per "
    "scene\n"
    "  dump FILE                          any MS-NRBF stream as JSON (records and object graph)\n"
    "  reveal FILE SCENE X Y RADIUS       reveal fog grid point (X, Y) of SCENE with RADIUS\n"
    "  reveal-all FILE SCENE              reveal the whole map of SCENE\n"
    "FILE is a map save, NAME.map; reveal and reveal-all create it when it is missing.\n"
    "A save that is a symbolic link is written through to its target; a save without write\n"
    "permission is left alone. Reveals wait for each other (and for the game), so none is lost.\n"
    "Exit status: 0 done; 1 a file problem (missing, not a file, damaged, larger than the\n"
    "64 MiB the game reads, not writable, or the output could not be written), nothing was\n"
    "changed; 2 bad arguments (unknown command, wrong count, a number out of range, a name the\n"
    "game would not accept), nothing was touched.\n";

int Run(std::string_view command, const std::vector<std::string>& args) {
    if (command == "info") return sideslip_map::Info(args);
    if (command == "dump") return sideslip_map::Dump(args);
    if (command == "reveal") return sideslip_map::Reveal(args);
    if (command == "reveal-all") return sideslip_map::RevealAll(args);
    if (command == "help" || command == "--help" || command == "-h") {
        std::fputs(kUsage, stdout);
        return sideslip_map::kOk;
    }
    if (command == "--version") {
        // The literals are joined at compile time, so SIDESLIP_VERSION must expand to a string
        // literal.
        std::fputs("sideslip-map " SIDESLIP_VERSION "\n", stdout);
        return sideslip_map::kOk;
    }
    // The command is raw argument text, hence escaped before it is shown.
    std::fprintf(stderr, "sideslip-map: unknown command \"%s\"\n%s",
                 engine::Printable(command).c_str(), kUsage);
    return sideslip_map::kUsageError;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs(kUsage, stderr);
        return sideslip_map::kUsageError;
    }
    // The check above keeps `argv + 2` within bounds; with argc == 2 the range is empty and the
    // command gets no arguments.
    const int status = Run(argv[1], std::vector<std::string>(argv + 2, argv + argc));
    // Output that never arrived (a full disk, a closed pipe) is no success.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "sideslip-map: cannot write the output: %s\n", std::strerror(errno));
        // Only kOk is replaced: a command that already failed with 2 still returns 2.
        return status == sideslip_map::kOk ? sideslip_map::kFileError : status;
    }
    return status;
}
