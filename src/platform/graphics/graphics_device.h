#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/math.h"
#include "platform/graphics/geometry.h"
#include "platform/graphics/gpu_copies.h"

namespace engine {

class Camera;
class Engine;
class Material;
class RenderTexture;
class Texture;

enum class PrimitiveKind { Quads, Triangles, Lines };

// One vertex of immediate-mode drawing, already in the space the matrix below expects.
struct ImmediateVertex {
    Vec3 position;
    Vec2 uv;
    Color color;
};

// A batch of immediate-mode geometry ready for the backend.
struct ImmediateDraw {
    RenderTexture* target = nullptr;     // null: the screen
    Mat4 matrix;                         // projection * model-view
    const Material* material = nullptr;  // null: unlit, vertex colour only
    const Texture* texture = nullptr;    // overrides the material's main texture when set
    PrimitiveKind primitive = PrimitiveKind::Quads;
    const ImmediateVertex* vertices = nullptr;
    size_t vertexCount = 0;
};

// What the neutral graphics layer needs from a backend. The OpenGL renderer implements it; without
// one the null device below accepts every call and does nothing, so the game runs headless.
// Each engine draws through its own device (see GL::device()).
class GraphicsDevice {
public:
    GraphicsDevice() : link_(std::make_shared<DeviceLink>(DeviceLink{this})) {}
    virtual ~GraphicsDevice() = default;
    GraphicsDevice(const GraphicsDevice&) = delete;
    GraphicsDevice& operator=(const GraphicsDevice&) = delete;
    virtual bool IsNull() const { return false; }

    virtual void Clear(RenderTexture* target, bool clearDepth, bool clearColor, Color color) = 0;
    virtual void Draw(const ImmediateDraw& draw) = 0;
    // Copies `source` (x, y, w, h in its pixels, from the bottom left) into `out`, sized to fit.
    virtual void ReadPixels(RenderTexture* source, Rect area, Texture& out) = 0;
    // Renders one camera now, into its target texture or the screen.
    virtual void RenderCamera(Camera& camera) = 0;
    // The GPU side of a texture, render texture or mesh is no longer wanted.
    virtual void ReleaseTexture(uint64_t id) = 0;
    virtual void ReleaseMesh(uint64_t id) = 0;
    // Size of the screen's drawing area in pixels.
    virtual Vec2 ScreenSize() const = 0;

    // The engine's device: its renderer's while one lives, otherwise a null device. Never null.
    static GraphicsDevice& Of(Engine& engine);

    // What textures and meshes keep of this device once it holds their GPU copies (see
    // Texture::NoteGpuCopy); empty after Disconnect().
    const std::shared_ptr<DeviceLink>& link() const { return link_; }

protected:
    // Cuts the device off from every texture and mesh it holds: their later releases do nothing.
    // A backend calls it first in its destructor, before it tears down what a release would
    // reach.
    void Disconnect() { link_.reset(); }

private:
    std::shared_ptr<DeviceLink> link_;
};

class NullGraphicsDevice final : public GraphicsDevice {
public:
    bool IsNull() const override { return true; }
    void Clear(RenderTexture*, bool, bool, Color) override {}
    void Draw(const ImmediateDraw&) override {}
    void ReadPixels(RenderTexture* source, Rect area, Texture& out) override;
    void RenderCamera(Camera&) override {}
    void ReleaseTexture(uint64_t) override {}
    void ReleaseMesh(uint64_t) override {}
    Vec2 ScreenSize() const override;
};

// Size of an engine's screen in pixels. Its renderer updates it every frame; headless it stays
// 1280 x 720.
struct Screen {
    static constexpr int kHeadlessWidth = 1280, kHeadlessHeight = 720;
    static int width(Engine& engine);
    static int height(Engine& engine);
    static void SetSize(Engine& engine, int width, int height);
};

}  // namespace engine
