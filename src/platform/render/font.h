#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/gl_api.h"

namespace engine::render {

// One glyph of a baked atlas, in atlas pixels: the quad relative to the pen on the baseline
// (y grows downward, as the rasteriser gives it) and its texture coordinates.
struct Glyph {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    float advance = 0;
};

// A TrueType font baked into single-channel atlases, one per pixel size in use, covering Latin-1.
// Characters outside it draw as "?".
class Font {
public:
    // Null (after an error line) when the file is missing or is not a font.
    static std::unique_ptr<Font> Load(const std::string& path);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    struct Atlas {
        GLuint texture = 0;
        int pixelSize = 0;
        int width = 0, height = 0;
        std::unordered_map<uint32_t, Glyph> glyphs;
    };
    // The atlas closest to a pixel size (sizes are bucketed and capped, so a few atlases serve
    // every text on screen).
    const Atlas& AtlasFor(float pixelSize);
    const Glyph& GlyphOf(const Atlas& atlas, uint32_t codepoint) const;
    // One of a few sizes near `pixelSize`, for text whose size on screen changes from frame to
    // frame (3D text coming nearer): a handful of atlases then serve it, where its exact sizes
    // would make a new atlas at every step and keep them all.
    static float SteadySize(float pixelSize);

    // Metrics for a font size of 1 (multiply by the size): distance from the baseline up to the
    // top of the tallest glyphs and down to the bottom (negative), and the gap between lines.
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }
    float lineGap() const { return lineGap_; }
    // Advance width at size 1, kerning left out.
    float Advance(uint32_t codepoint) const;
    float MeasureWidth(std::string_view utf8, float size) const;
    void Abandon();

private:
    Font() = default;
    std::vector<unsigned char> data_;
    struct Info;
    std::unique_ptr<Info> info_;
    float ascent_ = 0.8f, descent_ = -0.2f, lineGap_ = 0;
    std::map<int, Atlas> atlases_;
    mutable std::unordered_map<uint32_t, float> advances_;
};

// UTF-8 to code points; broken sequences become U+FFFD.
std::vector<uint32_t> DecodeUtf8(std::string_view text);

}  // namespace engine::render
