/*
 * Collects vertices and drawing state in a per-engine context and hands them to its device as
 * batches. Begin opens a batch, Vertex3 stamps each vertex with the current colour and texture
 * coordinate, and End joins the batch with the target, matrices and material in force at that
 * moment. The Graphics helpers build a single quad and go straight to the device, so they neither
 * touch an open batch nor raise the batch count.
 */
#include "platform/graphics/immediate.h"

#include <algorithm>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/graphics/material.h"
#include "platform/graphics/texture.h"

namespace engine {

GL& GL::Of(Engine& engine) {
    if (auto* gl = engine.Module<GL>()) return *gl;
    return engine.AddModule<GL>();
}

// The raw pointer is returned only while the target's alive token exists, so a destroyed render
// texture reads as the screen instead of a dangling pointer. With no target set the token is
// empty, which counts as expired and also gives null.
RenderTexture* GL::activeTarget() const {
    return targetAlive_.expired() ? nullptr : target_;
}

void GL::SetActiveTarget(RenderTexture* target) {
    target_ = target;
    targetAlive_ = target ? target->aliveToken() : std::weak_ptr<const void>();
}

Vec2 GL::TargetSize() const {
    if (RenderTexture* t = activeTarget())
        return {static_cast<float>(t->width()), static_cast<float>(t->height())};
    return device_->ScreenSize();
}

void GL::PushMatrix() {
    stack_.emplace_back(projection_, modelview_);
}

void GL::PopMatrix() {
    // An unmatched pop leaves both matrices as they are and warns once per context, so a mistake
    // repeated every frame does not flood the log.
    if (stack_.empty()) {
        if (!warnedPop_) LogWarning("GL::PopMatrix without a matching PushMatrix");
        warnedPop_ = true;
        return;
    }
    projection_ = stack_.back().first;
    modelview_ = stack_.back().second;
    stack_.pop_back();
}

void GL::LoadOrtho() {
    projection_ = Mat4::Ortho(0, 1, 0, 1, -1, 100);
    modelview_ = Mat4::Identity();
}

void GL::LoadPixelMatrix() {
    // Measured at the time of the call: a later change of target or size needs another call. For a
    // 256 x 128 target the edges are 0, 256, 0, 128.
    Vec2 size = TargetSize();
    LoadPixelMatrix(0, size.x, 0, size.y);
}

void GL::LoadPixelMatrix(float left, float right, float bottom, float top) {
    // An orthographic projection divides by right - left and top - bottom, so equal edges would
    // give infinities. The previous matrices stay in force. Reversed edges are allowed and flip
    // the axis.
    if (left == right || bottom == top) {
        LogWarning("GL::LoadPixelMatrix with an empty area is ignored");
        return;
    }
    projection_ = Mat4::Ortho(left, right, bottom, top, -1, 100);
    modelview_ = Mat4::Identity();
}

void GL::LoadProjectionMatrix(const Mat4& projection) {
    projection_ = projection;
}
void GL::LoadIdentity() {
    modelview_ = Mat4::Identity();
}
void GL::MultMatrix(const Mat4& m) {
    // The new matrix goes on the right, so the latest one acts on the vertices first: multiplying
    // by a translation and then by a scale scales the points before moving them.
    modelview_ = modelview_ * m;
}

void GL::Begin(PrimitiveKind mode) {
    if (inBegin_ && !warnedBegin_) {
        LogWarning("GL::Begin inside Begin/End; the earlier vertices are dropped");
        warnedBegin_ = true;
    }
    inBegin_ = true;
    gotVertex_ = false;
    mode_ = mode;
    vertices_.clear();
}

void GL::Vertex3(float x, float y, float z) {
    if (!inBegin_) return;
    // Noted before the null device check, so that End counts the batch headless too, although no
    // vertex is stored.
    gotVertex_ = true;
    if (device_->IsNull()) return;
    vertices_.push_back({{x, y, z}, uv_, color_});
}

void GL::End() {
    // An End without a Begin does nothing, and a Begin and End with no vertex between them adds
    // nothing to the count.
    if (!inBegin_) return;
    inBegin_ = false;
    if (gotVertex_) ++drawCalls_;
    gotVertex_ = false;
    // Headless, a batch that had vertices has been counted by now but stops here, as none were
    // kept.
    if (vertices_.empty()) return;
    ImmediateDraw draw;
    // Target, matrices and material are read here and not in Begin, so changing them between Begin
    // and End affects the whole batch. Colour and texture coordinate were fixed vertex by vertex.
    draw.target = activeTarget();
    draw.matrix = projection_ * modelview_;
    draw.material = material_;
    draw.primitive = mode_;
    // Points into the context's own buffer, which is cleared right after Draw, so a device must
    // use or copy the vertices before it returns.
    draw.vertices = vertices_.data();
    draw.vertexCount = vertices_.size();
    device_->Draw(draw);
    vertices_.clear();
}

void GL::Clear(bool clearDepth, bool clearColor, engine::Color backgroundColor) {
    device_->Clear(activeTarget(), clearDepth, clearColor, backgroundColor);
}

// Also abandons an open batch, so a later End does nothing. The active target and the batch count
// are kept; OnSceneUnloading drops the target itself.
void GL::ResetState() {
    projection_ = Mat4::Identity();
    modelview_ = Mat4::Identity();
    stack_.clear();
    material_ = nullptr;
    inBegin_ = false;
    color_ = engine::Color::White();
    vertices_.clear();
}

void GL::OnSceneUnloading() {
    ResetState();
    SetActiveTarget(nullptr);
}

void Graphics::SetRenderTarget(Engine& engine, RenderTexture* target) {
    GL::Of(engine).SetActiveTarget(target);
}

// Uses the context's target and matrices but the `material` argument, not the one set on the
// context. A rect at y = 20 with height 50 gives yTop = 20 and yBottom = 70; the edge at 20 gets v
// = 1.
void Graphics::DrawTexture(Engine& engine, Rect rect, const Texture* texture,
                           const Material* material) {
    GL& gl = GL::Of(engine);
    if (gl.device().IsNull()) return;
    const engine::Color tint = engine::Color::White();
    const float x0 = rect.x, x1 = rect.x + rect.width;
    const float yTop = rect.y, yBottom = rect.y + rect.height;
    // Top row of the picture (v = 1) at rect.y.
    ImmediateVertex quad[4] = {{{x0, yBottom, 0}, {0, 0}, tint},
                               {{x0, yTop, 0}, {0, 1}, tint},
                               {{x1, yTop, 0}, {1, 1}, tint},
                               {{x1, yBottom, 0}, {1, 0}, tint}};
    ImmediateDraw draw;
    draw.target = gl.activeTarget();
    draw.matrix = gl.projection() * gl.modelview();
    draw.material = material;
    draw.texture = texture;
    draw.primitive = PrimitiveKind::Quads;
    draw.vertices = quad;
    draw.vertexCount = 4;
    gl.device().Draw(draw);
}

void Graphics::ReadPixels(Engine& engine, RenderTexture* source, Rect area, Texture& out) {
    // An empty area is reported but still read, with each short side raised to one pixel: 0 x 10
    // becomes 1 x 10, so `out` gets a picture either way.
    if (area.width < 1 || area.height < 1) {
        LogError("Graphics::ReadPixels: empty area");
        area.width = std::max(area.width, 1.0f);
        area.height = std::max(area.height, 1.0f);
    }
    GL::Of(engine).device().ReadPixels(source, area, out);
}

std::shared_ptr<Texture> Graphics::ReadPixels(Engine& engine, RenderTexture& source) {
    auto out = std::make_shared<Texture>(source.width(), source.height());
    ReadPixels(engine, &source,
               Rect(0, 0, static_cast<float>(source.width()), static_cast<float>(source.height())),
               *out);
    return out;
}

// Takes its target as an argument and brings its own unit-square projection, so the context's
// active target and matrices are neither used nor changed. A null target is the screen. The
// corners at y = 1 get v = 1, which keeps bottom-up pictures the same way up.
void Graphics::Blit(Engine& engine, const Texture* source, RenderTexture* target,
                    const Material* material) {
    GraphicsDevice& device = GL::Of(engine).device();
    if (device.IsNull()) return;
    const engine::Color white = engine::Color::White();
    ImmediateVertex quad[4] = {{{0, 0, 0}, {0, 0}, white},
                               {{0, 1, 0}, {0, 1}, white},
                               {{1, 1, 0}, {1, 1}, white},
                               {{1, 0, 0}, {1, 0}, white}};
    ImmediateDraw draw;
    draw.target = target;
    draw.matrix = Mat4::Ortho(0, 1, 0, 1, -1, 100);
    draw.material = material;
    draw.texture = source;
    draw.vertices = quad;
    draw.vertexCount = 4;
    device.Draw(draw);
}

}  // namespace engine
