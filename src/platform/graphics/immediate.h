#pragma once

#include <cstdint>
#include <memory>

#include "platform/engine/math.h"
#include "platform/graphics/geometry.h"
#include "platform/graphics/graphics_device.h"

namespace engine {

class Material;
class RenderTexture;
class Texture;

// Immediate-mode drawing into the active target (RenderTexture::active(), or the screen), for
// code that paints textures itself such as the map and its fog. Main thread only.
//
//   RenderTexture::SetActive(&target);
//   GL::PushMatrix();
//   GL::LoadOrtho();
//   GL::Clear(true, true, background);
//   material.SetPass(0);
//   GL::Begin(GL::QUADS);
//   GL::TexCoord2(0, 0); GL::Vertex3(0, 0, 0);  ...
//   GL::End();
//   GL::PopMatrix();
//   RenderTexture::SetActive(previous);
//
// Without a graphics backend every call is accepted and draws nothing.
class GL {
public:
    static constexpr PrimitiveKind QUADS = PrimitiveKind::Quads;
    static constexpr PrimitiveKind TRIANGLES = PrimitiveKind::Triangles;
    static constexpr PrimitiveKind LINES = PrimitiveKind::Lines;

    // Saves and restores both the projection and the model-view matrix.
    static void PushMatrix();
    static void PopMatrix();
    // Projection with (0, 0) at the bottom left and (1, 1) at the top right; model-view identity.
    static void LoadOrtho();
    // Projection in pixels of the active target: (0, 0) bottom left to (width, height) top right.
    static void LoadPixelMatrix();
    // Projection in pixels with the given edges; LoadPixelMatrix(0, W, H, 0) puts (0, 0) at the
    // top left and (W, H) at the bottom right. Model-view identity.
    static void LoadPixelMatrix(float left, float right, float bottom, float top);
    static void LoadProjectionMatrix(const Mat4& projection);
    static void LoadIdentity();
    // Multiplies the model-view matrix by `m` (m applies first to the vertices).
    static void MultMatrix(const Mat4& m);
    static Mat4 modelview();
    static Mat4 projection();

    // The material of the following drawing; null draws unlit vertex colours. With a material its
    // shader, "_Color" and "_MainTex" apply and GL::Color is not used.
    static void SetMaterial(const Material* material);
    static void Begin(PrimitiveKind mode);
    static void Color(engine::Color c);
    static void TexCoord2(float u, float v);
    static void Vertex3(float x, float y, float z);
    static void Vertex(Vec3 v) { Vertex3(v.x, v.y, v.z); }
    static void End();

    // Clears the active target.
    static void Clear(bool clearDepth, bool clearColor, engine::Color backgroundColor);

    // Drops the matrix stacks and the current material (used between tests and scene loads).
    static void ResetState();

    // How many batches End() has handed to the graphics device since the program started, with
    // or without a backend: code that promises one batch per repaint is checked by it.
    static uint64_t drawCalls();
};

class Graphics {
public:
    static void SetRenderTarget(RenderTexture* target);
    // Draws the whole texture into `rect` under the current matrices; the picture's top row goes
    // to the edge at rect.y, so under LoadPixelMatrix(0, W, H, 0) it shows upright. With a
    // material, the material's shader and colour apply and `texture` stands in for its main
    // texture.
    static void DrawTexture(Rect rect, const Texture* texture, const Material* material = nullptr);
    static void DrawTexture(Rect rect, const std::shared_ptr<Texture>& texture,
                            const Material* material = nullptr) {
        DrawTexture(rect, texture.get(), material);
    }
    // Copies the pixels of a render texture (the screen when null) into `out`; headless, `out`
    // becomes a blank picture of the area's size.
    static void ReadPixels(RenderTexture* source, Rect area, Texture& out);
    // The whole render texture as a new CPU-side texture of its size.
    static std::shared_ptr<Texture> ReadPixels(RenderTexture& source);
    // Fills `target` with `source` stretched over it, through `material` when given.
    static void Blit(const Texture* source, RenderTexture* target,
                     const Material* material = nullptr);
};

}  // namespace engine
