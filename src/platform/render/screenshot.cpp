/*
 * Writes a picture to disk as a PNG in one pass: the size is checked, the folder made, the pixels
 * copied into a second buffer, and that buffer encoded. The define above the stb include puts the
 * encoder's function bodies into this source; a second source with it would define them twice.
 */
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "platform/render/screenshot.h"

#include <stb/stb_image_write.h>

#include <system_error>
#include <vector>

#include "platform/engine/log.h"
#include "platform/graphics/texture.h"

namespace engine::render {

bool WritePng(const Texture& picture, const std::filesystem::path& path) {
    const int w = picture.width(), h = picture.height();
    const auto& px = picture.pixels();
    // The copy loop indexes by width and height alone, so a shorter buffer would be read past its
    // end.
    if (px.size() != static_cast<size_t>(w) * h * 4) {
        LogError("Screenshot not written: the picture has no pixels");
        return false;
    }
    // With an error code the call does not throw; a folder that could not be made shows up as a
    // failed write below.
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    // Files are stored top row first, and a screenshot is opaque whatever the alpha says.
    std::vector<uint8_t> rows(px.size());
    const size_t stride = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y) {
        // With h = 3, output row 0 reads source row 2 and row 2 reads row 0.
        const uint8_t* src = &px[static_cast<size_t>(h - 1 - y) * stride];
        uint8_t* dst = &rows[static_cast<size_t>(y) * stride];
        for (size_t i = 0; i < stride; i += 4) {
            dst[i] = src[i];
            dst[i + 1] = src[i + 1];
            dst[i + 2] = src[i + 2];
            dst[i + 3] = 255;
        }
    }
    if (!stbi_write_png(path.string().c_str(), w, h, 4, rows.data(), static_cast<int>(stride))) {
        LogError("Screenshot could not be written to " + path.string());
        return false;
    }
    return true;
}

}  // namespace engine::render
