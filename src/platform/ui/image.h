#pragma once

#include <memory>
#include <vector>

#include "platform/ui/graphic.h"
#include "platform/ui/rect.h"

namespace engine {

class Material;  // a renderer material
class Texture;   // a renderer texture

enum class ImageType {
    Simple,  // the whole picture stretched over the rectangle
    Filled,  // only the part given by fillAmount, see FillMethod
};

enum class FillMethod {
    Horizontal,  // fillOrigin: 0 from the left, 1 from the right
    Vertical,    // fillOrigin: 0 from the bottom, 1 from the top
    Radial360,   // a sweep about the centre; fillOrigin: 0 bottom, 1 right, 2 top, 3 left
};

// One vertex of a widget's mesh: a position in the rectangle's own units and a texture
// coordinate ((0, 0) the lower-left of the picture).
struct UiVertex {
    Vec2 position;
    Vec2 uv;
};

// A picture in a widget's rectangle, drawn in its colour; without a texture it is a plain
// coloured rectangle. A Filled image shows a part of itself, which is how gauges are drawn.
class Image : public Graphic {
public:
    std::shared_ptr<Texture> texture;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;  // radial sweeps only
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    // Kept within 0 to 1.
    void SetFillAmount(float amount);

    // The triangles (three vertices each) that cover the visible part of the picture inside
    // `rect`, usually rectTransform()->rect(). Empty when nothing is visible.
    std::vector<UiVertex> BuildMesh(const Rect& rect) const;

private:
    float fillAmount_ = 1;
};

// A texture shown as it is, through a rectangle of texture coordinates: the map views use it for
// the pictures they paint themselves.
class RawImage : public Graphic {
public:
    std::shared_ptr<Texture> texture;
    std::shared_ptr<Material> material;
    Rect uvRect{0, 0, 1, 1};
};

// A placed UI object (see CreateUIObject) that shows a plain coloured rectangle which takes no
// pointer hits; with a fully transparent colour it is only a layout box.
GameObject& CreateUIPanel(Engine& engine, std::string name, GameObject* parent, Vec2 anchor,
                          Vec2 position, Vec2 size, Color color);

}  // namespace engine
