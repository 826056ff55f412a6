/*
 * Picks the command from the first argument and passes the rest to the matching sideslip_map
 * function, whose return value becomes the exit status. Argument counts and values are checked by
 * those functions, not here. Help that was asked for goes to stdout with kOk, while a missing or
 * unknown command puts the same text on stderr and returns kUsageError.
 */
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "map/save_system.h"
#include "map_commands.h"

namespace {

static_assert(Zembla::SaveSystem::max_file_bytes == 64u << 20, "the usage text names the limit");

constexpr const char* kUsage =
    "usage: sideslip-map COMMAND ARGS\n"
    "  info FILE                          save name, version, last save, revealed points per "
    "scene\n"
    "  dump FILE                          any MS-NRBF stream as JSON (records and object graph)\n"
    "  reveal FILE SCENE X Y RADIUS       reveal fog grid point (X, Y) of SCENE with RADIUS\n"
    "  reveal-all FILE SCENE              reveal the whole map of SCENE\n"
    "FILE is a map save, NAME.map; reveal and reveal-all create it when it is missing.\n"
    "Exit status: 0 done; 1 a file problem (missing, not a file, damaged, larger than the\n"
    "64 MiB the game reads, or not writable), nothing was changed; 2 bad arguments (unknown\n"
    "command, wrong count, a number out of range, a name the game would not accept), nothing\n"
    "was touched.\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs(kUsage, stderr);
        return sideslip_map::kUsageError;
    }
    const std::string_view command = argv[1];
    // The argc check above keeps argv + 2 within the array; a command given no arguments gets an
    // empty list and reports the wrong count itself.
    const std::vector<std::string> args(argv + 2, argv + argc);
    if (command == "info") return sideslip_map::Info(args);
    if (command == "dump") return sideslip_map::Dump(args);
    if (command == "reveal") return sideslip_map::Reveal(args);
    if (command == "reveal-all") return sideslip_map::RevealAll(args);
    if (command == "help" || command == "--help" || command == "-h") {
        std::fputs(kUsage, stdout);
        return sideslip_map::kOk;
    }
    // A string_view need not end in a zero byte, so its length is passed as the precision.
    std::fprintf(stderr, "sideslip-map: unknown command \"%.*s\"\n%s",
                 static_cast<int>(command.size()), command.data(), kUsage);
    return sideslip_map::kUsageError;
}
