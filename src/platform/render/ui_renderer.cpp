/*
 * Draws canvases, text standing in the world and overlay text as triangles through the shared
 * sprite programs. Canvas graphics and overlay text are turned into vertices in scratch_ and
 * handed to Queue, which gathers them in one pending batch until the texture or mode changes;
 * Flush then draws it. Depth testing is off for these, so the order of queueing decides what lies
 * on top, and a state change that affects pending vertices needs a Flush first. World text skips
 * the batch and draws each text mesh at once.
 */
#include "platform/render/ui_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/material.h"
#include "platform/graphics/texture.h"
#include "platform/render/font.h"
#include "platform/render/gl_program.h"
#include "platform/render/gl_targets.h"
#include "platform/render/shaders.h"
#include "platform/render/sprite_programs.h"
#include "platform/render/text_layout.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/ui.h"

namespace engine::render {

namespace {

uint8_t ToByte(float v) {
    // Adding a half rounds to the nearest step: 0.5 gives 128, and 1.2 is clamped to 255.
    return static_cast<uint8_t>(Clamp01(v) * 255.0f + 0.5f);
}

MeshVertex V(Vec3 p, float u, float v, Color c) {
    return {
        {p.x, p.y, p.z}, {0, 0, 1}, {u, v}, {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}};
}

// Length of the matrix's x axis: target pixels per local unit.
float AxisScale(const Mat4& m) {
    // Only the x axis is measured, so under uneven scaling the result holds for widths, not
    // heights.
    return std::sqrt(m.m[0] * m.m[0] + m.m[1] * m.m[1] + m.m[2] * m.m[2]);
}

const Color kSelectionColor{1.0f, 0.78f, 0.12f, 0.95f};

// A plain panel as a rounded rectangle: a fan from the middle around corners of a few segments.
// The radius follows the panel's size on screen, so small buttons and big panels look alike.
void RoundedPanel(const Mat4& m, const Rect& r, Color c, std::vector<MeshVertex>& out) {
    const float scale = AxisScale(m);
    // A 100 by 40 panel at scale 1 gets 40 * 0.22 = 8.8; a 400 by 300 one would get 66 and is held
    // at 14. At scale 2 that cap is 7 local units, still 14 pixels. The floor on the scale avoids
    // a division by zero.
    const float radius =
        std::min(std::min(r.width, r.height) * 0.22f, 14.0f / std::max(scale, 0.01f));
    const Vec3 centre = m.MultiplyPoint({r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0});
    constexpr int kSegments = 4;
    std::vector<Vec3> rim;
    // Corner centres run counter-clockwise from the top right, matching the quarter turn that
    // index k covers in the loop below.
    const float cx[4] = {r.xMax() - radius, r.xMin() + radius, r.xMin() + radius,
                         r.xMax() - radius};
    const float cy[4] = {r.yMax() - radius, r.yMax() - radius, r.yMin() + radius,
                         r.yMin() + radius};
    for (int k = 0; k < 4; ++k)
        for (int s = 0; s <= kSegments; ++s) {
            // For k = 1 and s = 2 this is 1.5 quarter turns, 135 degrees, the middle of the top
            // left corner. Both ends of each arc are included, so the straight edges join one
            // corner's last point to the next one's first.
            const float a =
                (static_cast<float>(k) + static_cast<float>(s) / kSegments) * kPi * 0.5f;
            rim.push_back(
                m.MultiplyPoint({cx[k] + std::cos(a) * radius, cy[k] + std::sin(a) * radius, 0}));
        }
    // The 20 rim points give 20 triangles; the modulo joins the last point back to the first.
    for (size_t i = 0; i < rim.size(); ++i) {
        out.push_back(V(centre, 0.5f, 0.5f, c));
        out.push_back(V(rim[i], 0.5f, 0.5f, c));
        out.push_back(V(rim[(i + 1) % rim.size()], 0.5f, 0.5f, c));
    }
}

// Text made only of figures (speeds, scores, cash, clocks).
bool IsFigures(const std::string& s) {
    // "$1,250" and "x3" pass, "12 km" does not. An empty string is refused explicitly, since
    // all_of is true for it.
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char ch) {
        return (ch >= '0' && ch <= '9') || ch == ',' || ch == '.' || ch == '$' || ch == ' ' ||
               ch == ':' || ch == '-' || ch == '+' || ch == 'x';
    });
}

// A text's glyph quads, with its outline first when it has one (outlineWidth in the text's own
// units); returns the atlas texture they use.
GLuint OutlinedTextVertices(Font& font, const std::vector<TextLine>& lines, float size,
                            const Mat4& toTarget, float pixelsPerUnit, Color color,
                            float outlineWidth, Color outlineColor, std::vector<MeshVertex>& out) {
    if (outlineWidth > 0) {
        // The glyphs eight times around their place in the outline colour, then on top.
        Color rim = outlineColor;
        // The outline fades along with the text.
        rim.a *= color.a;
        // 0.7071 is about 1/√2, so diagonal copies lie as far out as straight ones: for a width of
        // 2 they move 1.414 on each axis.
        const float w = outlineWidth, d = outlineWidth * 0.7071f;
        const Vec2 offsets[] = {{w, 0}, {-w, 0}, {0, w},  {0, -w},
                                {d, d}, {d, -d}, {-d, d}, {-d, -d}};
        for (Vec2 o : offsets)
            TextVertices(font, lines, size, toTarget * Mat4::Translation({o.x, o.y, 0}),
                         pixelsPerUnit, rim, out);
    }
    return TextVertices(font, lines, size, toTarget, pixelsPerUnit, color, out);
}

}  // namespace

UiRenderer::UiRenderer(GpuCache& cache, SpritePrograms& sprite, VertexStream& stream)
    : cache_(cache), sprite_(sprite), stream_(stream) {
    // Only the regular face is loaded up front. Without it regular_ stays null, and the drawing
    // methods skip text for which no font is found.
    fonts_ = FindFontFiles(ProgramDir());
    if (!fonts_.regular.empty()) regular_ = Font::Load(fonts_.regular);
}

UiRenderer::~UiRenderer() = default;

void UiRenderer::Abandon() {
    if (regular_) regular_->Abandon();
    if (bold_) bold_->Abandon();
    if (display_) display_->Abandon();
}

Font* UiRenderer::FontFor(bool bold) {
    if (bold && !triedBold_) {
        // Marked before loading, so a missing or failing file is tried once and not again for
        // every text.
        triedBold_ = true;
        // Without a bold face the regular one stands in.
        if (!fonts_.bold.empty()) bold_ = Font::Load(fonts_.bold);
    }
    if (bold && bold_) return bold_.get();
    return regular_.get();
}

Font* UiRenderer::DisplayFont() {
    if (!triedDisplay_) {
        triedDisplay_ = true;
        if (!fonts_.display.empty()) display_ = Font::Load(fonts_.display);
    }
    // Falls from display to bold to regular, and may still be null when none could be loaded.
    return display_ ? display_.get() : FontFor(true);
}

// Matrix and tint are taken up here, not at queueing time, so a pending batch must be flushed
// before either is changed.
void UiRenderer::Flush() {
    if (batch_.empty()) return;
    if (batchMode_ != shaders::kSpriteColor) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, batchTexture_);
    }
    sprite_.Use(static_cast<shaders::SpriteMode>(batchMode_));
    stream_.Draw(batch_, GL_TRIANGLES);
    batch_.clear();
}

void UiRenderer::Queue(GLuint texture, int mode, const std::vector<MeshVertex>& vertices) {
    if (vertices.empty()) return;
    // Plain colour reads no texture, so any run of it is one batch.
    if (mode == shaders::kSpriteColor) texture = 0;
    // Batches are never reordered, because overlapping graphics rely on their order: panel, text,
    // panel takes three draws, while panel, panel, text takes two.
    if (!batch_.empty() && (texture != batchTexture_ || mode != batchMode_)) Flush();
    batchTexture_ = texture;
    batchMode_ = mode;
    // The vertices are copied, so callers can refill scratch_ straight away.
    batch_.insert(batch_.end(), vertices.begin(), vertices.end());
}

void UiRenderer::AddQuad(const Mat4& m, float x0, float y0, float x1, float y1, float u0, float v0,
                         float u1, float v1, Color c, std::vector<MeshVertex>& out) const {
    // Corners are transformed here on the CPU, which lets quads with different matrices share a
    // batch. The two triangles share the diagonal from a to d.
    MeshVertex a = V(m.MultiplyPoint({x0, y0, 0}), u0, v0, c);
    MeshVertex b = V(m.MultiplyPoint({x0, y1, 0}), u0, v1, c);
    MeshVertex d = V(m.MultiplyPoint({x1, y1, 0}), u1, v1, c);
    MeshVertex e = V(m.MultiplyPoint({x1, y0, 0}), u1, v0, c);
    out.insert(out.end(), {a, b, d, a, d, e});
}

void UiRenderer::DrawCanvases(Engine& engine, int width, int height) {
    UiModule* ui = UiModule::Find(engine);
    // Returns before any GL state is touched.
    if (!ui || ui->canvases().empty()) return;
    const Vec2 screen{static_cast<float>(width), static_cast<float>(height)};
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up in the target: two layers of 0.5 over an
    // empty pixel give 0.5, then 0.5 + 0.5 * 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // One unit is one pixel, with y = 0 at the bottom.
    sprite_.SetMatrix(Mat4::Ortho(0, screen.x, 0, screen.y, -1000, 1000));
    sprite_.SetTint(Color::White());
    for (Canvas* canvas : ui->RootCanvasesInDrawOrder()) {
        for (const UiDrawItem& item : BuildDrawList(*canvas, screen)) {
            // Skipped before SetClip, so an invisible item cannot break up the batch.
            if (item.color.a <= 0.002f) continue;
            SetClip(item.clipped, item.clip);
            if (auto* img = dynamic_cast<Image*>(item.graphic))
                DrawImage(*img, item);
            else if (auto* raw = dynamic_cast<RawImage*>(item.graphic))
                DrawRawImage(*raw, item);
            else if (auto* text = dynamic_cast<Text*>(item.graphic))
                DrawText(*text, item);
        }
        // The selection frame lies outside its control, so it is drawn unclipped. It comes after
        // this canvas's items and before the next canvas, which can therefore cover it.
        SetClip(false, {});
        DrawSelection(engine, *canvas, screen);
    }
    // The last batch has to go out while blending is still on. Depth testing and face culling stay
    // off on return.
    Flush();
    SetClip(false, {});
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

void UiRenderer::SetClip(bool clipped, const Rect& clip) {
    // While clipping is off the rectangle does not matter, so a different one alone causes no
    // flush.
    if (clipped == clipped_ && (!clipped || clip == clip_)) return;
    // Pending vertices were queued under the old clip and must be drawn before the scissor
    // changes.
    Flush();
    clipped_ = clipped;
    clip_ = clip;
    if (!clipped) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    // Rounds outwards so partly covered edge pixels stay: 10.4 to 20.2 becomes 10 to 21, a width
    // of 11.
    const int x0 = static_cast<int>(std::floor(clip.xMin()));
    const int y0 = static_cast<int>(std::floor(clip.yMin()));
    const int x1 = static_cast<int>(std::ceil(clip.xMax()));
    const int y1 = static_cast<int>(std::ceil(clip.yMax()));
    // GL rejects a negative size and would keep the former box, so an inverted clip becomes an
    // empty one.
    glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

void UiRenderer::DrawImage(const Image& image, const UiDrawItem& item) {
    const Color c = item.color;
    Rect r = item.rect;
    // Both heights are divisors below, so a zero in either skips the fitting.
    if (image.preserveAspect && image.texture && image.texture->height() > 0 && r.height > 0) {
        float aspect = static_cast<float>(image.texture->width()) / image.texture->height();
        // A 200 by 100 texture has aspect 2. In a 300 by 100 box it becomes 200 wide and moves in
        // by 50; in a 100 by 100 box it becomes 50 high and moves up by 25.
        if (r.width / r.height > aspect) {
            float w = r.height * aspect;
            r = {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
        } else {
            float h = r.width / aspect;
            r = {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
        }
    }
    // Panels of 4 units or less on a side, such as thin rules, keep square corners and go through
    // BuildMesh.
    if (!image.texture && image.type == ImageType::Simple && r.width > 4 && r.height > 4) {
        scratch_.clear();
        RoundedPanel(item.localToScreen, r, c, scratch_);
        Queue(0, shaders::kSpriteColor, scratch_);
        return;
    }
    std::vector<UiVertex> mesh = image.BuildMesh(r);
    if (mesh.empty()) return;
    const Mat4& m = item.localToScreen;
    scratch_.clear();
    for (const UiVertex& v : mesh)
        scratch_.push_back(V(m.MultiplyPoint({v.position.x, v.position.y, 0}), v.uv.x, v.uv.y, c));
    if (image.texture)
        Queue(cache_.TextureFor(image.texture.get()), shaders::kSpriteTextured, scratch_);
    else
        Queue(0, shaders::kSpriteColor, scratch_);
}

void UiRenderer::DrawRawImage(const RawImage& image, const UiDrawItem& item) {
    // Unlike DrawImage, which paints a plain panel, this draws nothing without a texture.
    if (!image.texture) return;
    Color c = item.color;
    if (image.material) c = MultiplyColors(c, image.material->color());
    // Tested again because the material's colour may have lowered the alpha since DrawCanvases
    // checked it.
    if (c.a <= 0.002f) return;
    const Rect& r = item.rect;
    const Mat4& m = item.localToScreen;
    const Rect& uv = image.uvRect;
    scratch_.clear();
    AddQuad(m, r.xMin(), r.yMin(), r.xMax(), r.yMax(), uv.xMin(), uv.yMin(), uv.xMax(), uv.yMax(),
            c, scratch_);
    Queue(cache_.TextureFor(image.texture.get()), shaders::kSpriteTextured, scratch_);
}

void UiRenderer::DrawText(const Text& text, const UiDrawItem& item) {
    if (text.text.empty()) return;
    // Bold figures get the narrow display face, the way a dashboard shows its numbers.
    Font* font = text.bold && IsFigures(text.text) ? DisplayFont() : FontFor(text.bold);
    if (!font) return;
    const Color c = item.color;
    const Rect& r = item.rect;
    const Mat4& m = item.localToScreen;
    TextStyle style;
    style.size = static_cast<float>(std::max(1, text.fontSize));
    style.anchor = text.alignment;
    style.wrap = text.horizontalOverflow == HorizontalWrapMode::Wrap;
    style.truncate = text.verticalOverflow == VerticalWrapMode::Truncate;
    style.lineSpacing = text.lineSpacing;
    // Replaces the font size set above. The search gets the same rectangle, wrapping and line
    // spacing as the layout that follows, so the size it finds holds there too.
    if (text.resizeTextForBestFit)
        style.size =
            BestFitSize(*font, text.text, r, style, text.resizeTextMinSize, text.resizeTextMaxSize);
    std::vector<TextLine> lines = LayoutText(*font, text.text, r, style);
    scratch_.clear();
    // Passing the matrix scale rasterises glyphs at their size on screen: size 20 under a scale of
    // 1.5 is drawn from 30 pixel glyphs.
    GLuint tex = OutlinedTextVertices(*font, lines, style.size, m, AxisScale(m), c,
                                      text.outlineWidth, text.outlineColor, scratch_);
    Queue(tex, shaders::kSpriteFont, scratch_);
}

void UiRenderer::DrawSelection(Engine& engine, const Canvas& canvas, Vec2 screen) {
    EventSystem* es = EventSystem::Of(engine);
    GameObject* selected = es ? es->currentSelectedGameObject() : nullptr;
    // This runs once per root canvas, and the last test lets only the one holding the selected
    // object draw the frame.
    if (!selected || !IsOnShownCanvas(*selected) || RootCanvasOf(*selected) != &canvas) return;
    auto* sel = selected->GetComponent<Selectable>();
    auto* rt = selected->GetComponent<RectTransform>();
    if (!sel || !rt || !sel->isActiveAndEnabled()) return;
    Color c = kSelectionColor;
    c.a *= CanvasGroup::Resolve(*selected).alpha;
    if (c.a <= 0.01f) return;
    Rect r = rt->ScreenRect(screen);
    // The thickness is 2 pixels at a height of 720 and 6 at 2160, and never less than 2.
    const float t = std::max(2.0f, std::round(screen.y / 360.0f));  // 3 px at 1080p
    const float x0 = r.xMin() - t, y0 = r.yMin() - t, x1 = r.xMax() + t, y1 = r.yMax() + t;
    scratch_.clear();
    // The corners are already in target pixels, so no local-to-screen matrix is applied.
    Mat4 id;
    AddQuad(id, x0, y0, x1, y0 + t, 0, 0, 1, 1, c, scratch_);
    AddQuad(id, x0, y1 - t, x1, y1, 0, 0, 1, 1, c, scratch_);
    // The side strips stop short of the top and bottom ones. The colour is translucent, and an
    // overlap would show as denser corners.
    AddQuad(id, x0, y0 + t, x0 + t, y1 - t, 0, 0, 1, 1, c, scratch_);
    AddQuad(id, x1 - t, y0 + t, x1, y1 - t, 0, 0, 1, 1, c, scratch_);
    Queue(0, shaders::kSpriteColor, scratch_);
}

void UiRenderer::DrawTextMeshes(Engine& engine, const Camera& camera, const Mat4& viewProj,
                                int targetHeight) {
    UiModule* ui = UiModule::Find(engine);
    if (!ui || ui->textMeshes().empty()) return;
    const Vec3 eye = camera.transform().position();
    const float tanHalf = std::tan(Clamp(camera.fieldOfView, 1.0f, 179.0f) * kDeg2Rad * 0.5f);
    bool stateSet = false;
    for (TextMesh* tm : ui->textMeshes()) {
        if (tm->text.empty() || !(camera.cullingMask & (1u << (tm->gameObject().layer & 31))))
            continue;
        Font* font = FontFor(tm->bold);
        if (!font) break;
        const Mat4 model = tm->transform().localToWorldMatrix();
        const Vec3 pos = tm->transform().position();
        const float dist = Vec3::Distance(pos, eye);
        if (dist > camera.farClipPlane) continue;
        TextStyle style;
        const float lineHeight = tm->fontSize * tm->characterSize / 10.0f;
        style.size =
            lineHeight / std::max(0.01f, font->ascent() - font->descent() + font->lineGap());
        style.anchor = tm->anchor;
        style.wrap = false;
        style.truncate = false;
        style.lineSpacing = tm->lineSpacing;
        // The cast relies on the alignment enum counting left, centre, right from 0, as
        // alignOverride does.
        style.alignOverride = static_cast<int>(tm->alignment);
        Vec2 block = MeasureBlock(*font, tm->text, style);
        // Place the block so the anchor point sits at the origin.
        float x = 0, y = 0;
        // The box grows right and up from (x, y), so left and lower anchors keep 0. For UpperRight
        // and a 4 by 2 block, x is -4 and y is -2, which puts the top right corner at the origin.
        switch (tm->anchor) {
            case TextAnchor::UpperCenter:
            case TextAnchor::MiddleCenter:
            case TextAnchor::LowerCenter:
                x = -block.x * 0.5f;
                break;
            case TextAnchor::UpperRight:
            case TextAnchor::MiddleRight:
            case TextAnchor::LowerRight:
                x = -block.x;
                break;
            default:
                break;
        }
        switch (tm->anchor) {
            case TextAnchor::UpperLeft:
            case TextAnchor::UpperCenter:
            case TextAnchor::UpperRight:
                y = -block.y;
                break;
            case TextAnchor::MiddleLeft:
            case TextAnchor::MiddleCenter:
            case TextAnchor::MiddleRight:
                y = -block.y * 0.5f;
                break;
            default:
                break;
        }
        Rect box{x, y, block.x, block.y};
        // The box is exactly as large as the block and already placed, so the anchor must not
        // shift the lines again; alignOverride still lines them up within it.
        style.anchor = TextAnchor::UpperLeft;
        std::vector<TextLine> lines = LayoutText(*font, tm->text, box, style);
        // Rasterise about as large as the text appears on screen.
        float scale = AxisScale(model);
        // A target 1080 high with orthographic size 5 gives 108 pixels per unit. In perspective, a
        // distance of 10 and a 60 degree view give 1080 / (2 * 10 * 0.577), about 94. The lower
        // limits keep the divisor above zero.
        float pixelsPerUnit = camera.orthographic
                                  ? targetHeight / (2 * std::max(camera.orthographicSize, 0.01f))
                                  : targetHeight / (2 * std::max(dist, 0.1f) * tanHalf);
        const float pixels = std::max(1.0f, style.size * pixelsPerUnit * scale);
        // Scales the density so that the glyph size comes out at SteadySize(pixels) instead of
        // pixels; the geometry keeps its size, as style.size is unchanged.
        pixelsPerUnit *= Font::SteadySize(pixels) / pixels;
        scratch_.clear();
        GLuint tex = OutlinedTextVertices(*font, lines, style.size, model, pixelsPerUnit * scale,
                                          tm->color, tm->outlineWidth, tm->outlineColor, scratch_);
        if (scratch_.empty()) continue;
        // State is set at the first text that yields vertices, so a pass with none in range leaves
        // GL's blending and depth settings alone.
        if (!stateSet) {
            sprite_.SetMatrix(viewProj);
            sprite_.SetTint(Color::White());
            sprite_.Use(shaders::kSpriteFont);
            glEnable(GL_BLEND);
            // Zero and one leave the target's alpha as it was, unlike the canvas blending.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
            // Text writes no depth, so the clear parts of its quads cannot hide what is drawn
            // later. Depth testing is left as the caller set it.
            glDepthMask(GL_FALSE);
            glDisable(GL_CULL_FACE);
            stateSet = true;
        }
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, tex);
        stream_.Draw(scratch_, GL_TRIANGLES);
    }
    if (stateSet) {
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
}

void UiRenderer::DrawOverlayText(const std::string& text, Vec2 topRight, float pixelSize,
                                 Color color, Color background, int width, int height) {
    Font* font = FontFor(false);
    if (!font) return;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Top-left origin in pixels.
    sprite_.SetMatrix(
        Mat4::Ortho(0, static_cast<float>(width), 0, static_cast<float>(height), -1, 1));
    sprite_.SetTint(Color::White());
    TextStyle style;
    style.size = pixelSize;
    // The box below is measured from this very text, so wrapping and truncation are off to keep
    // rounding from breaking or dropping a line.
    style.wrap = false;
    style.truncate = false;
    Vec2 block = MeasureBlock(*font, text, style);
    const float pad = pixelSize * 0.4f;
    // topRight.y counts down from the top while the projection counts up from the bottom: at
    // height 1080, a y of 10 and a block 20 high give 1080 - 10 - 20 = 1050.
    Rect box{topRight.x - block.x, height - topRight.y - block.y, block.x, block.y};
    scratch_.clear();
    Mat4 id;
    AddQuad(id, box.x - pad, box.y - pad, box.xMax() + pad, box.yMax() + pad, 0, 0, 1, 1,
            background, scratch_);
    // Queued before the text, so the background lies beneath it; the change of mode at the second
    // Queue flushes it.
    Queue(0, shaders::kSpriteColor, scratch_);
    std::vector<TextLine> lines = LayoutText(*font, text, box, style);
    scratch_.clear();
    // Units are pixels here, hence a density of 1.
    GLuint tex = TextVertices(*font, lines, style.size, id, 1.0f, color, scratch_);
    Queue(tex, shaders::kSpriteFont, scratch_);
    // Must come before blending is switched off, since the text is still pending.
    Flush();
    glDisable(GL_BLEND);
}

}  // namespace engine::render
