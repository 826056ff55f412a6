/*
 * Loads a TrueType file, measures text with it and bakes one glyph atlas texture per size bucket
 * on first use. Load is the way in: it fills the font bytes that everything later reads. Line
 * metrics and advances are kept as fractions of the em and scaled by the caller's size, while
 * glyph boxes in an atlas are in pixels at that atlas's own size. Baking and destruction call
 * OpenGL, so they need the context current. The define makes the stb header emit its function
 * bodies here, and must stay in a single source file.
 */
#define STB_TRUETYPE_IMPLEMENTATION
#include "platform/render/font.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/engine/log.h"

namespace engine::render {

// Holds stb's parsed view of the font, which points into data_ rather than copying it; data_ must
// therefore stay unchanged for as long as this is used.
struct Font::Info {
    stbtt_fontinfo font;
};

namespace {

constexpr uint32_t kFirstChar = 32;
constexpr uint32_t kCharCount = 224;  // 32..255

// Steps round up, so 25 gives 28, 65 gives 72 and 200 gives 128; anything under 6 counts as 6.
int BucketFor(float pixelSize) {
    // Exact below 24 px, then steps of 4, then 8; the largest atlas serves everything bigger.
    int p = static_cast<int>(std::lround(std::max(pixelSize, 6.0f)));
    if (p <= 24) return p;
    if (p <= 64) return (p + 3) / 4 * 4;
    return std::min(128, (p + 7) / 8 * 8);
}

}  // namespace

// Malformed input never stops decoding: each bad spot yields U+FFFD. Every code point uses at
// least one byte, so the reserve is enough.
std::vector<uint32_t> DecodeUtf8(std::string_view s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The leading bits give the length: 110 means two bytes, 1110 three, 11110 four. A stray
        // continuation byte gets 0.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Strips the length bits from the lead byte. For C3 A9 this leaves 3, and the loop makes
        // (3 << 6) | 0x29 = 0xE9.
        uint32_t cp = len == 1 ? c : c & (0x7F >> len);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cc >> 6) != 2) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        // After a broken sequence only the lead byte is skipped, so C3 followed by 'A' still
        // yields the 'A'.
        i += ok ? static_cast<size_t>(len) : 1;
    }
    return out;
}

std::unique_ptr<Font> Font::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        LogError("Font " + path + " could not be opened; text will not be drawn");
        return nullptr;
    }
    std::unique_ptr<Font> f(new Font());
    f->data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    f->info_ = std::make_unique<Info>();
    const int offset = stbtt_GetFontOffsetForIndex(f->data_.data(), 0);
    if (f->data_.size() < 12 || offset < 0 ||
        !stbtt_InitFont(&f->info_->font, f->data_.data(), offset)) {
        LogError("Font " + path + " is not a TrueType font; text will not be drawn");
        return nullptr;
    }
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&f->info_->font, &asc, &desc, &gap);
    // Scale for an em of one pixel: with 2048 units per em, an ascent of 1900 is stored as about
    // 0.93.
    const float unit = stbtt_ScaleForMappingEmToPixels(&f->info_->font, 1.0f);
    f->ascent_ = asc * unit;
    f->descent_ = desc * unit;
    f->lineGap_ = gap * unit;
    return f;
}

Font::~Font() {
    for (auto& [size, atlas] : atlases_)
        if (atlas.texture) glDeleteTextures(1, &atlas.texture);
}

// Forgets the textures without deleting them, for when their context is already gone and the names
// mean nothing. Later AtlasFor calls bake afresh; the cached advances do not depend on OpenGL and
// stay.
void Font::Abandon() {
    for (auto& [size, atlas] : atlases_) atlas.texture = 0;
    atlases_.clear();
}

float Font::Advance(uint32_t cp) const {
    auto it = advances_.find(cp);
    if (it != advances_.end()) return it->second;
    int glyph = stbtt_FindGlyphIndex(&info_->font, static_cast<int>(cp));
    // Glyph 0 is the font's missing glyph; the width of '?' is used instead and cached under the
    // original code point.
    if (glyph == 0) glyph = stbtt_FindGlyphIndex(&info_->font, '?');
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&info_->font, glyph, &adv, &lsb);
    float a = adv * stbtt_ScaleForMappingEmToPixels(&info_->font, 1.0f);
    advances_.emplace(cp, a);
    return a;
}

// Plain sum of advances without kerning: three characters of 0.5 em at size 20 measure 30.
float Font::MeasureWidth(std::string_view utf8, float size) const {
    float w = 0;
    for (uint32_t cp : DecodeUtf8(utf8)) w += Advance(cp);
    return w * size;
}

// A step also covers sizes up to a tenth above it: 13 gives 12, but 14 gives 16.
float Font::SteadySize(float pixelSize) {
    // Slightly smaller text is drawn from the next size up, a little reduced.
    constexpr float kSizes[] = {12, 16, 24, 32, 48, 64, 96};
    for (float s : kSizes)
        if (pixelSize <= s * 1.1f) return s;
    return 128;
}

// A cached bucket returns at once. A new one is rasterised and uploaded here, which leaves its
// texture bound and the unpack alignment at 1.
const Font::Atlas& Font::AtlasFor(float pixelSize) {
    const int size = BucketFor(pixelSize);
    auto it = atlases_.find(size);
    if (it != atlases_.end()) return it->second;
    Atlas& a = atlases_[size];
    a.pixelSize = size;
    const int oversample = size < 32 ? 2 : 1;
    // Room for every glyph with some slack; doubled until the packer fits them all.
    const double area = kCharCount * (size * 0.75 * oversample + 3.0) * (size * 1.25 + 3.0) * 1.3;
    // Doubled a side at a time, so an atlas is at most about twice the room its glyphs need.
    a.width = a.height = 256;
    // For size 20 the estimate is about 269,000 texels, so 256x256 grows through 512x256 and
    // 512x512 to 1024x512.
    auto grow = [&a] {
        if (a.height < a.width)
            a.height *= 2;
        else
            a.width *= 2;
    };
    while (static_cast<double>(a.width) * a.height < area && a.height < 4096) grow();
    std::vector<unsigned char> pixels;
    std::vector<stbtt_packedchar> packed(kCharCount);
    for (int attempt = 0; attempt < 5; ++attempt) {
        // The size may have changed since the last attempt, so the bitmap is rebuilt and cleared
        // each time.
        pixels.assign(static_cast<size_t>(a.width) * a.height, 0);
        stbtt_pack_context pc;
        // The one-texel padding keeps linear filtering from picking up a neighbouring glyph.
        if (!stbtt_PackBegin(&pc, pixels.data(), a.width, a.height, 0, 1, nullptr)) break;
        stbtt_PackSetOversampling(&pc, static_cast<unsigned>(oversample), 1);
        // Sizes are em sizes, like the metrics above.
        int ok = stbtt_PackFontRange(
            &pc, data_.data(), 0, STBTT_POINT_SIZE(static_cast<float>(size)),
            static_cast<int>(kFirstChar), static_cast<int>(kCharCount), packed.data());
        stbtt_PackEnd(&pc);
        if (ok || a.height >= 4096) break;
        grow();
    }
    for (uint32_t i = 0; i < kCharCount; ++i) {
        const stbtt_packedchar& p = packed[i];
        Glyph g;
        // Offsets from the pen position on the baseline, y down, already in unoversampled pixels.
        // Texture coordinates must wait until here because they divide by the final atlas size.
        g.x0 = p.xoff;
        g.y0 = p.yoff;
        g.x1 = p.xoff2;
        g.y1 = p.yoff2;
        g.u0 = p.x0 / static_cast<float>(a.width);
        g.v0 = p.y0 / static_cast<float>(a.height);
        g.u1 = p.x1 / static_cast<float>(a.width);
        g.v1 = p.y1 / static_cast<float>(a.height);
        g.advance = p.xadvance;
        a.glyphs.emplace(kFirstChar + i, g);
    }
    glGenTextures(1, &a.texture);
    glBindTexture(GL_TEXTURE_2D, a.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Coverage goes into the red channel alone, so a shader has to read it from there.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, a.width, a.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                 pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return a;
}

// The lookup of '?' cannot fail on an atlas from AtlasFor, which adds an entry for every code from
// 32 to 255.
const Glyph& Font::GlyphOf(const Atlas& atlas, uint32_t cp) const {
    auto it = atlas.glyphs.find(cp);
    if (it != atlas.glyphs.end()) return it->second;
    return atlas.glyphs.at('?');
}

}  // namespace engine::render
