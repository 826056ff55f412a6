/*
 * Picks a font file for each of three faces, asking fontconfig first and then looking for fixed
 * DejaVu file names in a short list of folders. FindFontFiles drives it: Match may fill a slot,
 * and a slot still empty goes on to the folder search, so an earlier source wins over a later one.
 * In the browser build only the folder search remains.
 */
#include "platform/render/font_files.h"

#include <system_error>

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include "platform/engine/log.h"

#ifndef SIDESLIP_FONT_DIR
#define SIDESLIP_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace engine::render {
namespace {

struct Face {
    const char* pattern;  // fontconfig's name for it
    const char* file;     // the DejaVu file of it
};
constexpr Face kRegular{"DejaVu Sans:style=Book:fontformat=TrueType", "DejaVuSans.ttf"};
constexpr Face kBold{"DejaVu Sans:style=Bold:fontformat=TrueType", "DejaVuSans-Bold.ttf"};
constexpr Face kDisplay{"DejaVu Sans Condensed:style=Condensed Bold:fontformat=TrueType",
                        "DejaVuSansCondensed-Bold.ttf"};

// The error_code overload turns a missing folder or a denied read into false instead of an
// exception.
bool IsFile(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

#ifndef __EMSCRIPTEN__
// The file fontconfig matches for a face, when it is a TrueType file (the one kind the font
// loader reads); empty otherwise.
std::string Match(FcConfig* config, const Face& face, bool bold) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(face.pattern));
    if (!pattern) return {};
    // Both substitutions must come before FcFontMatch, which expects a completed pattern.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    std::string file;
    FcChar8* path = nullptr;
    FcChar8* format = nullptr;
    int weight = 0;
    // Fontconfig returns its nearest font even when nothing fits the request well, so the format
    // is checked on the result and not taken from the pattern.
    if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch &&
        FcPatternGetString(match, FC_FONTFORMAT, 0, &format) == FcResultMatch &&
        std::string(reinterpret_cast<const char*>(format)) == "TrueType") {
        // A substitute of the regular weight is no bold face: the regular one stands in better.
        const bool heavy = FcPatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch &&
                           weight >= FC_WEIGHT_DEMIBOLD;
        // Copied before the match is destroyed, because `path` points into it. A refused
        // substitute leaves the string empty, which sends the face on to the folder search.
        if (!bold || heavy) file = reinterpret_cast<const char*>(path);
    }
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return file;
}
#endif

}  // namespace

std::filesystem::path ProgramDir() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

FontFiles FindFontFiles(const std::filesystem::path& programDir) {
    FontFiles found;
#ifndef __EMSCRIPTEN__
    if (FcConfig* config = FcInitLoadConfigAndFonts()) {
        found.regular = Match(config, kRegular, false);
        found.bold = Match(config, kBold, true);
        found.display = Match(config, kDisplay, true);
        FcConfigDestroy(config);
    }
#endif
    // The copy installed with the game, then Debian's own place.
    std::vector<std::filesystem::path> folders;
    // The fonts sit beside the program's folder: /opt/game/bin gives
    // /opt/game/share/sideslip/fonts.
    if (!programDir.empty()) folders.push_back(programDir.parent_path() / "share/sideslip/fonts");
    folders.emplace_back(SIDESLIP_FONT_DIR);
    auto fill = [&](std::string& slot, const Face& face) {
        for (const auto& folder : folders) {
            if (!slot.empty()) return;
            if (IsFile(folder / face.file)) slot = (folder / face.file).string();
        }
    };
    fill(found.regular, kRegular);
    fill(found.bold, kBold);
    fill(found.display, kDisplay);
    // Only the regular face is reported, since the other two can fall back on it.
    if (found.regular.empty())
        LogError(
            "No font found (fontconfig has no sans and DejaVu Sans is not installed): "
            "the game draws no text. Install fonts-dejavu-core.");
    return found;
}

}  // namespace engine::render
