#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine::render {

// The three faces the UI draws with: the regular and bold sans, and a narrow bold face for the
// dashboard's figures. A face that cannot be found is an empty path (bold falls back to
// regular, the figures to bold).
struct FontFiles {
    std::string regular, bold, display;
};

// Found through fontconfig (DejaVu Sans, or the sans the system has instead); failing that, in
// the copy installed with the game (`share/sideslip/fonts` beside the program's `bin`); failing
// that, where Debian keeps DejaVu. `programDir` is the folder of the running program.
FontFiles FindFontFiles(const std::filesystem::path& programDir);

// The folder of the running program (from /proc/self/exe), empty when it cannot be told.
std::filesystem::path ProgramDir();

}  // namespace engine::render
