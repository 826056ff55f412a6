#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/render/font_files.h"
#include "platform/render/gl_api.h"
#include "platform/render/gpu_cache.h"
#include "platform/ui/rect.h"

namespace engine {
class Camera;
class Canvas;
class Engine;
class Image;
class RawImage;
class Text;
struct UiDrawItem;
}  // namespace engine

namespace engine::render {

class Font;
class GpuCache;
class SpritePrograms;
class VertexStream;

// Draws every root canvas of an engine over the frame, in the UI's draw order: images (with their
// fill), raw images, texts, and a bright frame around the selected widget so that keyboard and
// gamepad players see where they are. Also draws the scene's 3D text for a camera.
class UiRenderer {
public:
    UiRenderer(GpuCache& cache, SpritePrograms& sprite, VertexStream& stream);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Into the bound framebuffer of width x height pixels.
    void DrawCanvases(Engine& engine, int width, int height);
    void DrawTextMeshes(Engine& engine, const Camera& camera, const Mat4& viewProj,
                        int targetHeight);
    // A line of plain text at a pixel position (the top-right of the text, from the top-left of
    // the screen), for the debug overlay.
    void DrawOverlayText(const std::string& text, Vec2 topRight, float pixelSize, Color color,
                         Color background, int width, int height);
    bool hasFont() const { return regular_ != nullptr; }
    void Abandon();

private:
    Font* FontFor(bool bold);
    // The narrow bold face for figures; the bold face when it is missing.
    Font* DisplayFont();
    void Flush();
    // Limits the following drawing to a screen box (RectMask2D), flushing what came before.
    void SetClip(bool clipped, const Rect& clip);
    void Queue(GLuint texture, int mode, const std::vector<MeshVertex>& vertices);
    void AddQuad(const Mat4& m, float x0, float y0, float x1, float y1, float u0, float v0,
                 float u1, float v1, Color c, std::vector<MeshVertex>& out) const;
    void DrawImage(const Image& image, const UiDrawItem& item);
    void DrawRawImage(const RawImage& image, const UiDrawItem& item);
    void DrawText(const Text& text, const UiDrawItem& item);
    void DrawSelection(Engine& engine, const Canvas& canvas, Vec2 screen);

    bool clipped_ = false;
    Rect clip_;
    GpuCache& cache_;
    SpritePrograms& sprite_;
    VertexStream& stream_;
    std::unique_ptr<Font> regular_, bold_, display_;
    FontFiles fonts_;
    bool triedBold_ = false;
    bool triedDisplay_ = false;
    // The batch being gathered: consecutive quads with one texture and mode draw at once.
    GLuint batchTexture_ = 0;
    int batchMode_ = 0;
    std::vector<MeshVertex> batch_;
    std::vector<MeshVertex> scratch_;
};

}  // namespace engine::render
