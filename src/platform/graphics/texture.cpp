/*
 * Holds RGBA8 pixels on the CPU together with the id and version that GPU caches compare.
 * Constructors take a fresh id from one process-wide atomic counter, while later changes keep the
 * id and raise the version. NoteGpuCopy records the devices that hold a copy, and the destructor
 * releases those copies by id. Render textures share the class but start with an empty pixel
 * buffer, which is why pixel reads and SetPixel check for emptiness before indexing.
 */
#include "platform/graphics/texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "platform/engine/log.h"
#include "platform/graphics/graphics_device.h"
#include "platform/graphics/immediate.h"

namespace engine {

namespace {
std::atomic<uint64_t> g_nextTextureId{1};
constexpr int kMaxTextureSize = 16384;

uint8_t ToByte(float v) {
    // Rounds to the nearest step instead of truncating: 0.5 becomes 127.5 and is stored as 128.
    return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f));
}
}  // namespace

// The four zero bytes match the default size of 1 x 1.
Texture::Texture() : pixels_(4, 0), id_(g_nextTextureId++) {}

Texture::Texture(int width, int height) : id_(g_nextTextureId++) {
    width_ = ClampSize(width, "width");
    height_ = ClampSize(height, "height");
    pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
}

Texture::~Texture() {
    gpuCopies_.ReleaseTexture(id_);
}

void Texture::NoteGpuCopy(GraphicsDevice& device) const {
    gpuCopies_.Add(device.link());
}

// gpuCopies_ is left out because those copies belong to the source's id. The version can start
// again at 1 since the new id has no cached upload.
Texture::Texture(const Texture& o)
    : name(o.name),
      filterMode(o.filterMode),
      wrapMode(o.wrapMode),
      width_(o.width_),
      height_(o.height_),
      pixels_(o.pixels_),
      id_(g_nextTextureId++) {}

Texture& Texture::operator=(const Texture& o) {
    if (this == &o) return *this;
    name = o.name;
    filterMode = o.filterMode;
    wrapMode = o.wrapMode;
    width_ = o.width_;
    height_ = o.height_;
    pixels_ = o.pixels_;
    // The target keeps its own id and GPU copies, so only the raised version shows that its pixels
    // were replaced.
    ++version_;
    return *this;
}

int Texture::ClampSize(int v, const char* what) {
    if (v >= 1 && v <= kMaxTextureSize) return v;
    int clamped = std::clamp(v, 1, kMaxTextureSize);
    LogError(std::string("Texture ") + what + " " + std::to_string(v) + " is out of range, using " +
             std::to_string(clamped));
    return clamped;
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels_.empty()) return Color::Clear();
    // Rows follow one another at 4 bytes per pixel: at width 8, pixel (3, 2) starts at byte (2 * 8
    // + 3) * 4 = 76.
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

uint32_t Texture::GetPixelRGBA(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels_.empty()) return 0;
    uint32_t v;
    // Copying the bytes avoids an unaligned read; R ends up lowest on a little-endian machine.
    std::memcpy(&v, &pixels_[(static_cast<size_t>(y) * width_ + x) * 4], 4);
    return v;
}

void Texture::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels_.empty()) return;
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = ToByte(c.r), p[1] = ToByte(c.g), p[2] = ToByte(c.b), p[3] = ToByte(c.a);
    ++version_;
}

void Texture::Fill(Color c) {
    // Brings the buffer back to the current size first, in case mutablePixels() was used to change
    // its length.
    pixels_.resize(static_cast<size_t>(width_) * height_ * 4);
    const uint8_t v[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    for (size_t i = 0; i < pixels_.size(); i += 4) std::memcpy(&pixels_[i], v, 4);
    ++version_;
}

bool Texture::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
    // Nothing is assigned until these checks pass, so a refused call leaves the old picture and
    // version as they were.
    if (width < 1 || height < 1 || width > kMaxTextureSize || height > kMaxTextureSize ||
        rgba.size() != static_cast<size_t>(width) * height * 4) {
        LogError("Texture pixels refused: " + std::to_string(rgba.size()) + " bytes for " +
                 std::to_string(width) + " x " + std::to_string(height));
        return false;
    }
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    ++version_;
    return true;
}

bool Texture::SetPixelsTopDown(int width, int height, const uint8_t* rgba) {
    if (!rgba || width < 1 || height < 1 || width > kMaxTextureSize || height > kMaxTextureSize) {
        LogError("Texture pixels refused: bad size or no data");
        return false;
    }
    // Row y is taken from source row height - 1 - y, so with height 3 row 0 comes from row 2. The
    // pointer carries no length, so the caller must supply width * height * 4 bytes.
    std::vector<uint8_t> flipped(static_cast<size_t>(width) * height * 4);
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(&flipped[static_cast<size_t>(y) * row],
                    rgba + static_cast<size_t>(height - 1 - y) * row, row);
    return SetPixels(width, height, std::move(flipped));
}

void Texture::Resize(int width, int height) {
    width_ = ClampSize(width, "width");
    height_ = ClampSize(height, "height");
    // Old pixels are dropped, not scaled. A render texture has none, so only its size and version
    // change.
    if (!isRenderTexture()) pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
    ++version_;
}

// Uses the base's default constructor because the sized one would allocate a full pixel buffer;
// its single pixel is freed below. A depthBits of 16 is stored as 24, and a negative one as 0.
RenderTexture::RenderTexture(int width, int height, int depthBits)
    : Texture(), depthBits_(depthBits > 0 ? 24 : 0) {
    width_ = ClampSize(width, "width");
    height_ = ClampSize(height, "height");
    mutablePixels().clear();
    mutablePixels().shrink_to_fit();
}

RenderTexture::~RenderTexture() = default;

void RenderTexture::Release() {
    gpuCopies_.ReleaseTexture(id());
}

RenderTexture* RenderTexture::active(Engine& engine) {
    return GL::Of(engine).activeTarget();
}
void RenderTexture::SetActive(Engine& engine, RenderTexture* target) {
    GL::Of(engine).SetActiveTarget(target);
}

}  // namespace engine
