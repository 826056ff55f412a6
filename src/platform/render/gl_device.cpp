#include "platform/render/gl_device.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/log.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/material.h"
#include "platform/graphics/texture.h"
#include "platform/render/shaders.h"

namespace engine::render {

namespace {

// The most pixels the scratch target of a depthless camera target holds (colour and depth, 8 MiB
// each): larger pictures are drawn in strips of this size.
constexpr int kScratchPixels = 2 << 20;

uint8_t ToByte(float v) {
    return static_cast<uint8_t>(Clamp01(v) * 255.0f + 0.5f);
}

void SetBlendFor(ShaderKind kind) {
    switch (kind) {
        case ShaderKind::LitOpaque:
        case ShaderKind::Unlit:
        case ShaderKind::Sky:
            glDisable(GL_BLEND);
            break;
        case ShaderKind::SoftHole:
            // Scales what is there down by the hole's alpha, the alpha only: a layer cut so and
            // drawn over a picture then fades evenly into it, without a dark rim at the edge.
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_ZERO, GL_ONE, GL_ZERO, GL_ONE_MINUS_SRC_ALPHA);
            break;
        default:
            glEnable(GL_BLEND);
            // Alpha accumulates the way a later composite over something else expects.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
            break;
    }
}

}  // namespace

// Needs a current GL context, since it builds the programs and sets GL state. scene_ is given the
// cache, programs and stream that Draw uses as well.
GlDevice::GlDevice() : scene_(cache_, programs_, stream_) {
    cache_.SetOwner(this);
    // When this fails, Draw and the camera methods return without drawing, while Clear and the
    // copies still work.
    ok_ = programs_.Build();
    // Triangles wound clockwise on screen count as front faces, the reverse of GL's default.
    glFrontFace(GL_CW);
}

GlDevice::~GlDevice() {
    // Textures and meshes that outlive the device must not reach into it.
    Disconnect();
    final_.Free();
    scene3d_.Free();
    cameraScratch_.Free();
}

void GlDevice::Abandon() {
    cache_.Abandon();
    programs_.Abandon();
    stream_.Abandon();
    scene_.Abandon();
    final_.Abandon();
    scene3d_.Abandon();
    cameraScratch_.Abandon();
}

Vec2 GlDevice::ScreenSize() const {
    return {static_cast<float>(screenWidth_), static_cast<float>(screenHeight_)};
}

// Null stands for the final image. That is final_ if it has a framebuffer, otherwise the window at
// screen size.
GLuint GlDevice::FramebufferOf(RenderTexture* target, int& width, int& height) {
    if (target) {
        width = target->width();
        height = target->height();
        return cache_.FramebufferFor(*target);
    }
    width = final_.framebuffer ? final_.width : screenWidth_;
    height = final_.framebuffer ? final_.height : screenHeight_;
    return finalFramebuffer();
}

void GlDevice::ReleaseTexture(uint64_t id) {
    // GL deletes names in whichever context is current, so this device's context has to be made
    // current first.
    MakeCurrent();
    cache_.ReleaseTexture(id);
}

void GlDevice::ReleaseMesh(uint64_t id) {
    MakeCurrent();
    cache_.ReleaseMesh(id);
}

void GlDevice::Clear(RenderTexture* target, bool clearDepth, bool clearColor, Color color) {
    MakeCurrent();
    int w, h;
    GLuint fbo = FramebufferOf(target, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(color.r, color.g, color.b, color.a);
    ClearDepthTo(1);
    GLbitfield bits = (clearColor ? GL_COLOR_BUFFER_BIT : 0) |
                      (clearDepth && (!target || target->hasDepth()) ? GL_DEPTH_BUFFER_BIT : 0);
    if (bits) glClear(bits);
}

void GlDevice::Draw(const ImmediateDraw& d) {
    if (!ok_ || !d.vertices || d.vertexCount == 0) return;
    MakeCurrent();
    int w, h;
    GLuint fbo = FramebufferOf(d.target, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, w, h);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);

    const Material* m = d.material;
    const ShaderKind kind = m ? m->shader() : ShaderKind::UI;
    SetBlendFor(kind);
    SpritePrograms& sprite = programs_.sprite;
    sprite.SetMatrix(d.matrix);
    // With a material its colour counts; the vertex colour is for drawing without one.
    sprite.SetTint(m ? m->color() : Color::White());
    if (kind == ShaderKind::SoftHole) {
        GlProgram& p = sprite.Use(shaders::kSpriteSoftHole);
        p.Set("uSoftness", m->HasProperty("_Softness") ? m->GetFloat("_Softness") : 0.5f);
    } else {
        sprite.Use(shaders::kSpriteTextured);
    }
    const Texture* tex = d.texture;
    std::shared_ptr<Texture> mainTex;
    if (!tex && m) {
        mainTex = m->mainTexture();
        tex = mainTex.get();
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, cache_.TextureFor(tex));

    scratch_.clear();
    auto push = [&](const ImmediateVertex& v) {
        Color c = m ? Color::White() : v.color;
        scratch_.push_back({{v.position.x, v.position.y, v.position.z},
                            {0, 0, 1},
                            {v.uv.x, v.uv.y},
                            {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}});
    };
    GLenum mode = GL_TRIANGLES;
    if (d.primitive == PrimitiveKind::Quads) {
        for (size_t i = 0; i + 3 < d.vertexCount; i += 4)
            for (size_t k : {0u, 1u, 2u, 0u, 2u, 3u}) push(d.vertices[i + k]);
    } else {
        if (d.primitive == PrimitiveKind::Lines) mode = GL_LINES;
        for (size_t i = 0; i < d.vertexCount; ++i) push(d.vertices[i]);
    }
    stream_.Draw(scratch_, mode);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

void GlDevice::ReadPixels(RenderTexture* source, Rect area, Texture& out) {
    MakeCurrent();
    int w, h;
    GLuint fbo = FramebufferOf(source, w, h);
    // The area is cut to the target and holds at least one pixel. On a target 100 wide, x 90 with
    // width 20 reads 10 columns, so out may be smaller than asked. Rows count from the bottom, as
    // GL has it.
    int x0 = std::clamp(static_cast<int>(std::lround(area.x)), 0, w - 1);
    int y0 = std::clamp(static_cast<int>(std::lround(area.y)), 0, h - 1);
    int rw = std::clamp(static_cast<int>(std::lround(area.width)), 1, w - x0);
    int rh = std::clamp(static_cast<int>(std::lround(area.height)), 1, h - y0);
    std::vector<uint8_t> pixels(static_cast<size_t>(rw) * rh * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x0, y0, rw, rh, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    out.SetPixels(rw, rh, std::move(pixels));
}

void GlDevice::RenderCamera(Camera& camera) {
    if (!ok_) return;
    MakeCurrent();
    // Prepare gathers the scene for the engine, and the call after it draws one camera from that.
    scene_.Prepare(camera.engine());
    RenderPreparedCamera(camera);
}

void GlDevice::RenderPreparedCamera(Camera& camera) {
    if (!ok_) return;
    RenderTexture* rt = camera.targetTexture.get();
    if (!rt) {
        scene_.Render(camera, screenTarget());
        return;
    }
    GLuint fbo = cache_.FramebufferFor(*rt);
    if (rt->hasDepth()) {
        scene_.Render(camera, CameraTarget{fbo, rt->width(), rt->height(), 1, 1, false});
        return;
    }
    // A target without depth buffer: draw with depth into a scratch target, then copy colour.
    // A large picture (the map's photograph) is drawn a strip at a time, so the scratch stays
    // a fraction of its size.
    const int w = rt->width(), h = rt->height();
    const int rows = std::clamp(kScratchPixels / std::max(1, w), 1, h);
    if (!cameraScratch_.Ensure(w, rows)) return;
    scratchUsed_ = true;
    glDisable(GL_SCISSOR_TEST);
    for (int y = 0; y < h; y += rows) {
        const int strip = std::min(rows, h - y);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, cameraScratch_.framebuffer);
        glBlitFramebuffer(0, y, w, y + strip, 0, 0, w, strip, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        CameraTarget target{cameraScratch_.framebuffer, w, strip, 1, 1, false};
        target.rowOffset = y;
        scene_.Render(camera, target);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, cameraScratch_.framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
        glDisable(GL_SCISSOR_TEST);
        glBlitFramebuffer(0, 0, w, strip, 0, y, w, y + strip, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlDevice::BeginFrame(int width, int height, float renderScale, bool onWindow) {
    // A camera that drew into a depthless texture once (the map's photograph) leaves nothing
    // behind; one that draws every frame keeps its scratch target.
    if (!scratchUsed_) cameraScratch_.Free();
    scratchUsed_ = false;
    finalOnWindow_ = onWindow;
    if (onWindow)
        final_.Free();
    else
        final_.Ensure(width, height);
    if (renderScale >= 0.999f) {
        // Full size: the 3D picture goes straight into the final one, with no pass to copy it.
        scene3d_.Free();
        separateScene_ = false;
        return;
    }
    sceneWidth_ = std::clamp(static_cast<int>(std::lround(width * renderScale)), 1, width);
    sceneHeight_ = std::clamp(static_cast<int>(std::lround(height * renderScale)), 1, height);
    // The picture is drawn into the lower-left part of its target, so a scale that changes from
    // frame to frame keeps the target it has as long as the picture fits.
    const bool fits = scene3d_.framebuffer && scene3d_.width >= sceneWidth_ &&
                      scene3d_.height >= sceneHeight_ && scene3d_.width <= width &&
                      scene3d_.height <= height;
    separateScene_ = fits || scene3d_.Ensure(sceneWidth_, sceneHeight_);
}

CameraTarget GlDevice::screenTarget() const {
    CameraTarget c;
    if (separateScene_) {
        c.framebuffer = scene3d_.framebuffer;
        c.width = sceneWidth_;
        c.height = sceneHeight_;
    } else {
        c.framebuffer = finalFramebuffer();
        c.width = finalOnWindow_ ? screenWidth_ : final_.width;
        c.height = finalOnWindow_ ? screenHeight_ : final_.height;
    }
    c.scaleX = static_cast<float>(c.width) / static_cast<float>(std::max(1, screenWidth_));
    c.scaleY = static_cast<float>(c.height) / static_cast<float>(std::max(1, screenHeight_));
    c.isScreen = true;
    return c;
}

void GlDevice::ResolveScene() {
    if (!separateScene_) return;
    // Bilinear magnification: it also softens the edges of the smaller picture.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, scene3d_.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, finalFramebuffer());
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, sceneWidth_, sceneHeight_, 0, 0, screenWidth_, screenHeight_,
                      GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlDevice::Present(int windowWidth, int windowHeight) {
    // The picture is already in the window's framebuffer, so there is nothing to copy.
    if (finalOnWindow_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, final_.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, final_.width, final_.height, 0, 0, windowWidth, windowHeight,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlDevice::ReadFinal(Texture& out) {
    // Without a final image there are no pixels to read, and out just gets the screen's size.
    if (!finalOnWindow_ && !final_.framebuffer) {
        out.Resize(screenWidth_, screenHeight_);
        return;
    }
    const int w = finalOnWindow_ ? screenWidth_ : final_.width;
    const int h = finalOnWindow_ ? screenHeight_ : final_.height;
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, finalFramebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // The window's buffer may have no alpha channel of its own: the picture is opaque anyway.
    if (finalOnWindow_)
        for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    out.SetPixels(w, h, std::move(pixels));
}

}  // namespace engine::render
