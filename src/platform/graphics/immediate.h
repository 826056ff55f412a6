#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/engine_module.h"
#include "platform/engine/math.h"
#include "platform/graphics/geometry.h"
#include "platform/graphics/graphics_device.h"

namespace engine {

class Engine;
class Material;
class RenderTexture;
class Texture;

// An engine's immediate-mode drawing context: the device it draws through, the active target
// (a render texture, or the screen), the matrix stacks, the current material and the count of
// batches drawn. For code that paints textures itself such as the map and its fog. Each engine
// has its own, so two engines in one process never draw into each other's targets. Main thread
// only.
//
//   engine::GL& gl = engine::GL::Of(engine);
//   RenderTexture* previous = gl.activeTarget();
//   gl.SetActiveTarget(&target);
//   gl.PushMatrix();
//   gl.LoadOrtho();
//   gl.Clear(true, true, background);
//   material.SetPass(engine, 0);
//   gl.Begin(GL::QUADS);
//   gl.TexCoord2(0, 0); gl.Vertex3(0, 0, 0);  ...
//   gl.End();
//   gl.PopMatrix();
//   gl.SetActiveTarget(previous);
//
// Without a graphics backend every call is accepted and draws nothing.
class GL : public EngineModule {
public:
    static constexpr PrimitiveKind QUADS = PrimitiveKind::Quads;
    static constexpr PrimitiveKind TRIANGLES = PrimitiveKind::Triangles;
    static constexpr PrimitiveKind LINES = PrimitiveKind::Lines;

    // The engine's context, installed on first use.
    static GL& Of(Engine& engine);

    GL() = default;
    GL(const GL&) = delete;
    GL& operator=(const GL&) = delete;

    // The device drawing goes to: the one a renderer installed, or a null device that accepts
    // everything and draws nothing. Never null.
    GraphicsDevice& device() const { return *device_; }
    // Installs a backend, or the null device with nullptr. The caller keeps ownership and puts
    // the null device back before its device goes.
    void SetDevice(GraphicsDevice* device) { device_ = device ? device : &null_; }

    // The target of drawing and clears; null is the screen. A render texture that goes away
    // stops being the target.
    RenderTexture* activeTarget() const;
    void SetActiveTarget(RenderTexture* target);

    // Saves and restores both the projection and the model-view matrix.
    void PushMatrix();
    void PopMatrix();
    // Projection with (0, 0) at the bottom left and (1, 1) at the top right; model-view identity.
    void LoadOrtho();
    // Projection in pixels of the active target: (0, 0) bottom left to (width, height) top right.
    void LoadPixelMatrix();
    // Projection in pixels with the given edges; LoadPixelMatrix(0, W, H, 0) puts (0, 0) at the
    // top left and (W, H) at the bottom right. Model-view identity.
    void LoadPixelMatrix(float left, float right, float bottom, float top);
    void LoadProjectionMatrix(const Mat4& projection);
    void LoadIdentity();
    // Multiplies the model-view matrix by `m` (m applies first to the vertices).
    void MultMatrix(const Mat4& m);
    Mat4 modelview() const { return modelview_; }
    Mat4 projection() const { return projection_; }

    // The material of the following drawing; null draws unlit vertex colours. With a material its
    // shader, "_Color" and "_MainTex" apply and Color() is not used.
    void SetMaterial(const Material* material) { material_ = material; }
    const Material* material() const { return material_; }
    void Begin(PrimitiveKind mode);
    void Color(engine::Color c) { color_ = c; }
    void TexCoord2(float u, float v) { uv_ = {u, v}; }
    void Vertex3(float x, float y, float z);
    void Vertex(Vec3 v) { Vertex3(v.x, v.y, v.z); }
    void End();

    // Clears the active target.
    void Clear(bool clearDepth, bool clearColor, engine::Color backgroundColor);

    // Drops the matrix stacks and the current material (used between tests and scene loads).
    void ResetState();

    // How many batches End() has handed to the device since the engine started, with or without
    // a backend: code that promises one batch per repaint is checked by it.
    uint64_t drawCalls() const { return drawCalls_; }

    // A scene change takes the old scene's materials and targets with it.
    void OnSceneUnloading() override;

private:
    Vec2 TargetSize() const;

    NullGraphicsDevice null_;
    GraphicsDevice* device_ = &null_;
    RenderTexture* target_ = nullptr;
    std::weak_ptr<const void> targetAlive_;
    Mat4 projection_;
    Mat4 modelview_;
    std::vector<std::pair<Mat4, Mat4>> stack_;
    const Material* material_ = nullptr;
    bool inBegin_ = false;
    PrimitiveKind mode_ = PrimitiveKind::Quads;
    engine::Color color_ = engine::Color::White();
    Vec2 uv_;
    std::vector<ImmediateVertex> vertices_;
    bool warnedPop_ = false, warnedBegin_ = false;
    uint64_t drawCalls_ = 0;
    bool gotVertex_ = false;  // a vertex came since Begin, even if the null device dropped it
};

// Whole-texture drawing and read-backs in an engine's drawing context (see GL).
class Graphics {
public:
    static void SetRenderTarget(Engine& engine, RenderTexture* target);
    // Draws the whole texture into `rect` under the context's matrices; the picture's top row goes
    // to the edge at rect.y, so under LoadPixelMatrix(0, W, H, 0) it shows upright. With a
    // material, the material's shader and colour apply and `texture` stands in for its main
    // texture.
    static void DrawTexture(Engine& engine, Rect rect, const Texture* texture,
                            const Material* material = nullptr);
    static void DrawTexture(Engine& engine, Rect rect, const std::shared_ptr<Texture>& texture,
                            const Material* material = nullptr) {
        DrawTexture(engine, rect, texture.get(), material);
    }
    // Copies the pixels of a render texture (the screen when null) into `out`; headless, `out`
    // becomes a blank picture of the area's size.
    static void ReadPixels(Engine& engine, RenderTexture* source, Rect area, Texture& out);
    // The whole render texture as a new CPU-side texture of its size.
    static std::shared_ptr<Texture> ReadPixels(Engine& engine, RenderTexture& source);
    // Fills `target` with `source` stretched over it, through `material` when given.
    static void Blit(Engine& engine, const Texture* source, RenderTexture* target,
                     const Material* material = nullptr);
};

}  // namespace engine
