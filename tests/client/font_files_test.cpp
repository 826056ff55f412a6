/*
 * Runs the font search twice, first against the machine's own fontconfig and then against an
 * emptied one, building a throwaway install tree from the face the first search found, so the
 * second half depends on the first.
 */
#include "platform/render/font_files.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "temp_folder.h"

namespace {

// The system's fontconfig gives the game its faces; with a fontconfig that knows no fonts at all
// the copy installed beside the program is used.
TEST(FontFiles, FontconfigFirstThenTheCopyInstalledWithTheGame) {
    const engine::render::FontFiles system = engine::render::FindFontFiles({});
    ASSERT_FALSE(system.regular.empty()) << "fonts-dejavu-core is part of the game's packages";
    EXPECT_TRUE(std::filesystem::is_regular_file(system.regular));

    const auto root = testsupport::MakeTempFolder("sideslip-fonts");
    const auto fonts = root / "share/sideslip/fonts";
    std::filesystem::create_directories(fonts);
    std::filesystem::create_directories(root / "bin");
    std::filesystem::copy_file(system.regular, fonts / "DejaVuSans.ttf");
    const auto config = root / "fonts.conf";
    std::ofstream(config) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
    const char* before = getenv("FONTCONFIG_FILE");
    // The value is copied because setenv may invalidate the pointer getenv returned. Both the old
    // value and its absence are restored before the check below, so later tests see the
    // environment unchanged.
    const std::string saved = before ? before : "";
    setenv("FONTCONFIG_FILE", config.c_str(), 1);
    const engine::render::FontFiles copy = engine::render::FindFontFiles(root / "bin");
    if (before)
        setenv("FONTCONFIG_FILE", saved.c_str(), 1);
    else
        unsetenv("FONTCONFIG_FILE");
    EXPECT_EQ(copy.regular, (fonts / "DejaVuSans.ttf").string());
    std::filesystem::remove_all(root);
}

}  // namespace
