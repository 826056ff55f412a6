#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/graphics/gpu_copies.h"

namespace engine {

class Engine;
class GraphicsDevice;

enum class FilterMode { Point, Bilinear, Trilinear };
enum class WrapMode { Repeat, Clamp };

// An RGBA8 picture. The pixels live on the CPU side when the game made or loaded them; the
// graphics backend keeps its own copy, keyed by `id()`, and uploads again whenever `version()`
// moves. Rows are stored bottom row first, so pixel (0, 0) is the lower-left corner and texture
// coordinate (0, 0) samples it.
class Texture {
public:
    Texture();
    // A picture of the given size, every pixel transparent black. Sizes outside 1..16384 are
    // clamped with an error line.
    Texture(int width, int height);
    virtual ~Texture();
    // Copies the pixels; the copy gets an id of its own.
    Texture(const Texture& other);
    Texture& operator=(const Texture& other);

    std::string name;
    FilterMode filterMode = FilterMode::Bilinear;
    WrapMode wrapMode = WrapMode::Clamp;

    int width() const { return width_; }
    int height() const { return height_; }
    virtual bool isRenderTexture() const { return false; }

    // Pixel access, (0, 0) at the lower left. Reads outside the picture give transparent black;
    // writes outside are ignored.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    uint32_t GetPixelRGBA(int x, int y) const;  // R in the lowest byte
    void Fill(Color c);
    // Replaces size and pixels at once. `rgba` must hold width * height * 4 bytes, bottom row
    // first; a wrong length is refused with an error line.
    bool SetPixels(int width, int height, std::vector<uint8_t> rgba);
    // The same from a picture stored top row first, as image files are.
    bool SetPixelsTopDown(int width, int height, const uint8_t* rgba);
    void Resize(int width, int height);
    // Marks the pixels as changed after direct edits of `pixels()`.
    void Apply() { ++version_; }

    const std::vector<uint8_t>& pixels() const { return pixels_; }
    std::vector<uint8_t>& mutablePixels() { return pixels_; }

    // Identity for the backend's caches; unique for the life of the process.
    uint64_t id() const { return id_; }
    uint64_t version() const { return version_; }
    // A device now holds a GPU copy of this picture. When the picture goes, the copy is released
    // through that device (and only it), or not at all if the device went first.
    void NoteGpuCopy(GraphicsDevice& device) const;

protected:
    static int ClampSize(int v, const char* what);
    int width_ = 1, height_ = 1;
    mutable GpuCopies gpuCopies_;

private:
    std::vector<uint8_t> pixels_;
    uint64_t id_;
    uint64_t version_ = 1;
};

// A texture the GPU draws into: 32-bit RGBA colour, with or without a depth buffer. Has no CPU
// pixels; read it back with Graphics::ReadPixels.
class RenderTexture : public Texture {
public:
    // depthBits 0 means no depth buffer; anything else gives a 24-bit depth buffer.
    RenderTexture(int width, int height, int depthBits = 24);
    ~RenderTexture() override;
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    bool isRenderTexture() const override { return true; }
    bool hasDepth() const { return depthBits_ > 0; }
    int depthBits() const { return depthBits_; }
    // Frees the GPU side now, on every device that holds it; it comes back (cleared) on the
    // next use.
    void Release();

    // The target an engine's immediate-mode drawing and clears go to; null is the screen.
    // Shorthands for GL::Of(engine).activeTarget() and SetActiveTarget().
    static RenderTexture* active(Engine& engine);
    static void SetActive(Engine& engine, RenderTexture* target);

    // Lives as long as this render texture, so a drawing context that holds it as its target
    // can tell when it has gone.
    std::weak_ptr<const void> aliveToken() const { return alive_; }

private:
    int depthBits_;
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
};

}  // namespace engine
