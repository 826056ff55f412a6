#pragma once

#include <filesystem>

namespace engine {
class Texture;
}

namespace engine::render {

// Writes an RGBA texture (bottom row first) as an opaque PNG; false after an error line.
bool WritePng(const Texture& picture, const std::filesystem::path& path);

}  // namespace engine::render
