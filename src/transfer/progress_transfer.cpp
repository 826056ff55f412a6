/*
 * Turns the progress in a folder into the bytes of one file and back, and words the outcome for
 * the log and for the screen. Exports to a file go through ExportBytes and imports from a file
 * through ImportBytes, so a caller that holds only bytes gets the same content and checks. An
 * import decodes the whole bundle before ReplaceProgress is given the folder, and each way it can
 * fail ends in Refused.
 */
#include "transfer/progress_transfer.h"

#include "core/number_format.h"
#include "core/preference_keys.h"
#include "map/save_files.h"
#include "platform/engine/folder_swap.h"
#include "platform/engine/log.h"
#include "transfer/progress_files.h"
#include "transfer/progress_import.h"

namespace game::transfer {
namespace {

namespace fs = std::filesystem;

// Only 1 takes the singular, so zero reads "0 cars".
std::string Count(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::string Summary(const ProgressBundle& bundle) {
    std::size_t cars = 0, maps = 0, ghostRuns = 0;
    // A car counts only when its "Owns" key holds the integer 1. The type is tested first because
    // std::get throws on a value of another type.
    for (const auto& [key, value] : bundle.store)
        if (key.starts_with("Owns") && std::holds_alternative<std::int32_t>(value) &&
            std::get<std::int32_t>(value) == 1)
            ++cars;
    // Whatever is not a map save counts as a ghost, so a new kind of file would need its own
    // counter here.
    for (const ProgressBundle::File& f : bundle.files)
        ++(f.kind == ProgressBundle::Kind::MapSave ? maps : ghostRuns);
    // Zero or negative cash is shown as "$0" and never reaches FormatMoney.
    const int cash = bundle.StoreInt(keys::kTotalCash);
    return "cash " + (cash > 0 ? FormatMoney(cash) : std::string("$0")) + ", " +
           Count(cars, "car", "cars") + ", " + Count(maps, "map save", "map saves") + ", " +
           Count(ghostRuns, "ghost", "ghosts");
}

ExportedProgress ExportBytes(const fs::path& folder, const engine::Preferences& store) {
    std::vector<std::string> notes;
    // Damaged files do not stop the export: each one comes back as a note, is logged and is left
    // out of the bundle.
    const ProgressBundle bundle = GatherProgress(folder, store, notes);
    for (const std::string& n : notes) engine::LogWarning("Export: " + n);
    ExportedProgress exported{EncodeProgress(bundle), Summary(bundle)};
    // Two notes, for example, add "; 2 damaged files were left out".
    if (!notes.empty())
        exported.described +=
            "; " + Count(notes.size(), "damaged file was", "damaged files were") + " left out";
    return exported;
}

TransferResult ExportProgress(const fs::path& folder, const engine::Preferences& store,
                              const fs::path& file) {
    const ExportedProgress exported = ExportBytes(folder, store);
    std::string error;
    if (!Zembla::save_files::WriteAtomically(file, exported.bytes, error))
        return {false, "Could not export the progress: " + error,
                "Could not export the progress: " + error};
    return {true, "Exported the progress (" + exported.described + ") to " + file.string(),
            "Exported " + exported.described + " as " + file.filename().string() + "."};
}

TransferResult ExportFolder(const fs::path& folder, const fs::path& file) {
    std::string report;
    // The swap is finished before the store is opened, so that the store is read from the folder
    // as the swap leaves it.
    engine::FinishFolderSwap(folder, report);
    const engine::Preferences store(folder / "preferences.sqlite");
    return ExportProgress(folder, store, file);
}

namespace {

// The text promises that nothing was changed, so use this only where the folder still holds its
// old progress. On screen a path is cut to its last part: "a/b/c" is shown as "c".
TransferResult Refused(const std::string& source, const std::string& why) {
    const std::string shown = fs::path(source).filename().string();
    return {false, "Cannot import " + source + ": " + why + ". Nothing was changed.",
            "Cannot import " + shown + ": " + why + ". Nothing was changed."};
}

}  // namespace

TransferResult ImportBytes(const fs::path& folder, std::span<const std::uint8_t> bytes,
                           const std::string& source) {
    const DecodedProgress decoded = DecodeProgress(bytes);
    if (!decoded.bundle) return Refused(source, decoded.problem);
    const ReplaceOutcome outcome = ReplaceProgress(folder, *decoded.bundle);
    if (!outcome.done) return Refused(source, outcome.problem);
    return {true,
            "Imported the progress (" + Summary(*decoded.bundle) + ") from " + source +
                ". What it replaced is kept in " + outcome.backup.string() +
                ", which --import takes back.",
            "Progress imported: " + Summary(*decoded.bundle) + "."};
}

TransferResult ImportProgress(const fs::path& folder, const fs::path& file) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    using Zembla::save_files::ReadProblem;
    const ReadProblem problem = Zembla::save_files::ReadAll(file, kMaxProgressBytes, bytes, error);
    // Without a default case, compilers can warn when a new ReadProblem is not handled. Failed
    // leaves the switch to report the reader's own error text.
    switch (problem) {
        case ReadProblem::None:
            return ImportBytes(folder, bytes, file.string());
        case ReadProblem::TooLarge:
            return Refused(file.string(), "the file is larger than any progress file can be");
        case ReadProblem::Missing:
            return Refused(file.string(), "there is no such file");
        case ReadProblem::NotAFile:
            return Refused(file.string(), "it is not a file");
        case ReadProblem::PermissionDenied:
            return Refused(file.string(), "it may not be read (permission denied)");
        case ReadProblem::Failed:
            break;
    }
    return Refused(file.string(), error);
}

}  // namespace game::transfer
