#include "platform/graphics/immediate.h"

#include <algorithm>
#include <vector>

#include "platform/engine/log.h"
#include "platform/graphics/material.h"
#include "platform/graphics/texture.h"

namespace engine {

namespace {

struct ImmediateState {
    Mat4 projection;
    Mat4 modelview;
    std::vector<std::pair<Mat4, Mat4>> stack;
    const Material* material = nullptr;
    bool inBegin = false;
    PrimitiveKind mode = PrimitiveKind::Quads;
    engine::Color color = engine::Color::White();
    Vec2 uv;
    std::vector<ImmediateVertex> vertices;
    bool warnedPop = false, warnedBegin = false;
    uint64_t drawCalls = 0;
    bool gotVertex = false;  // a vertex came since Begin, even if the null device dropped it
};

ImmediateState& State() {
    static ImmediateState s;
    return s;
}

Vec2 TargetSize() {
    if (RenderTexture* t = RenderTexture::active())
        return {static_cast<float>(t->width()), static_cast<float>(t->height())};
    return GraphicsDevice::Current().ScreenSize();
}

}  // namespace

void GL::PushMatrix() {
    auto& s = State();
    s.stack.emplace_back(s.projection, s.modelview);
}

void GL::PopMatrix() {
    auto& s = State();
    if (s.stack.empty()) {
        if (!s.warnedPop) LogWarning("GL::PopMatrix without a matching PushMatrix");
        s.warnedPop = true;
        return;
    }
    s.projection = s.stack.back().first;
    s.modelview = s.stack.back().second;
    s.stack.pop_back();
}

void GL::LoadOrtho() {
    auto& s = State();
    s.projection = Mat4::Ortho(0, 1, 0, 1, -1, 100);
    s.modelview = Mat4::Identity();
}

void GL::LoadPixelMatrix() {
    Vec2 size = TargetSize();
    LoadPixelMatrix(0, size.x, 0, size.y);
}

void GL::LoadPixelMatrix(float left, float right, float bottom, float top) {
    auto& s = State();
    if (left == right || bottom == top) {
        LogWarning("GL::LoadPixelMatrix with an empty area is ignored");
        return;
    }
    s.projection = Mat4::Ortho(left, right, bottom, top, -1, 100);
    s.modelview = Mat4::Identity();
}

void GL::LoadProjectionMatrix(const Mat4& projection) {
    State().projection = projection;
}
void GL::LoadIdentity() {
    State().modelview = Mat4::Identity();
}
void GL::MultMatrix(const Mat4& m) {
    State().modelview = State().modelview * m;
}
Mat4 GL::modelview() {
    return State().modelview;
}
Mat4 GL::projection() {
    return State().projection;
}

void GL::SetMaterial(const Material* material) {
    State().material = material;
}

void GL::Begin(PrimitiveKind mode) {
    auto& s = State();
    if (s.inBegin && !s.warnedBegin) {
        LogWarning("GL::Begin inside Begin/End; the earlier vertices are dropped");
        s.warnedBegin = true;
    }
    s.inBegin = true;
    s.gotVertex = false;
    s.mode = mode;
    s.vertices.clear();
}

void GL::Color(engine::Color c) {
    State().color = c;
}
void GL::TexCoord2(float u, float v) {
    State().uv = {u, v};
}

void GL::Vertex3(float x, float y, float z) {
    auto& s = State();
    if (!s.inBegin) return;
    s.gotVertex = true;
    if (GraphicsDevice::Current().IsNull()) return;
    s.vertices.push_back({{x, y, z}, s.uv, s.color});
}

void GL::End() {
    auto& s = State();
    if (!s.inBegin) return;
    s.inBegin = false;
    if (s.gotVertex) ++s.drawCalls;
    s.gotVertex = false;
    if (s.vertices.empty()) return;
    ImmediateDraw draw;
    draw.target = RenderTexture::active();
    draw.matrix = s.projection * s.modelview;
    draw.material = s.material;
    draw.primitive = s.mode;
    draw.vertices = s.vertices.data();
    draw.vertexCount = s.vertices.size();
    GraphicsDevice::Current().Draw(draw);
    s.vertices.clear();
}

void GL::Clear(bool clearDepth, bool clearColor, engine::Color backgroundColor) {
    GraphicsDevice::Current().Clear(RenderTexture::active(), clearDepth, clearColor,
                                    backgroundColor);
}

uint64_t GL::drawCalls() {
    return State().drawCalls;
}

void GL::ResetState() {
    auto& s = State();
    s.projection = Mat4::Identity();
    s.modelview = Mat4::Identity();
    s.stack.clear();
    s.material = nullptr;
    s.inBegin = false;
    s.color = engine::Color::White();
    s.vertices.clear();
}

void Graphics::SetRenderTarget(RenderTexture* target) {
    RenderTexture::SetActive(target);
}

void Graphics::DrawTexture(Rect rect, const Texture* texture, const Material* material) {
    GraphicsDevice& device = GraphicsDevice::Current();
    if (device.IsNull()) return;
    auto& s = State();
    const engine::Color tint = engine::Color::White();
    const float x0 = rect.x, x1 = rect.x + rect.width;
    const float yTop = rect.y, yBottom = rect.y + rect.height;
    // Top row of the picture (v = 1) at rect.y.
    ImmediateVertex quad[4] = {{{x0, yBottom, 0}, {0, 0}, tint},
                               {{x0, yTop, 0}, {0, 1}, tint},
                               {{x1, yTop, 0}, {1, 1}, tint},
                               {{x1, yBottom, 0}, {1, 0}, tint}};
    ImmediateDraw draw;
    draw.target = RenderTexture::active();
    draw.matrix = s.projection * s.modelview;
    draw.material = material;
    draw.texture = texture;
    draw.primitive = PrimitiveKind::Quads;
    draw.vertices = quad;
    draw.vertexCount = 4;
    device.Draw(draw);
}

void Graphics::ReadPixels(RenderTexture* source, Rect area, Texture& out) {
    if (area.width < 1 || area.height < 1) {
        LogError("Graphics::ReadPixels: empty area");
        area.width = std::max(area.width, 1.0f);
        area.height = std::max(area.height, 1.0f);
    }
    GraphicsDevice::Current().ReadPixels(source, area, out);
}

std::shared_ptr<Texture> Graphics::ReadPixels(RenderTexture& source) {
    auto out = std::make_shared<Texture>(source.width(), source.height());
    ReadPixels(&source,
               Rect(0, 0, static_cast<float>(source.width()), static_cast<float>(source.height())),
               *out);
    return out;
}

void Graphics::Blit(const Texture* source, RenderTexture* target, const Material* material) {
    GraphicsDevice& device = GraphicsDevice::Current();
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
