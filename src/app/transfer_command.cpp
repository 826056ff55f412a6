/*
 * Resolves the data folder, runs a single export or import on it, and turns the result into a
 * printed message and an exit status.
 */
#include "app/transfer_command.h"

#include <cstdio>

#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/engine/printable.h"
#include "transfer/progress_transfer.h"

int RunTransferCommand(const LaunchOptions& options) {
    const std::filesystem::path folder =
        options.dataDir.empty() ? engine::Application::DefaultDataPath() : options.dataDir;
    if (folder.empty()) {
        std::fputs("sideslip: there is no data folder to work on; give one with --data-dir\n",
                   stderr);
        return 1;
    }
    // The command says what it did in one line; the game's log lines would only repeat it.
    engine::SetLogEcho(false);
    // An empty exportFile means import; with both names set, the export runs and importFile is
    // ignored.
    const game::transfer::TransferResult result =
        options.exportFile.empty() ? game::transfer::ImportProgress(folder, options.importFile)
                                   : game::transfer::ExportFolder(folder, options.exportFile);
    engine::SetLogEcho(true);
    // A failure goes to stderr, so it still shows when stdout is redirected.
    std::fprintf(result.ok ? stdout : stderr, "%s\n", engine::Printable(result.message).c_str());
    return result.ok ? 0 : 1;
}
