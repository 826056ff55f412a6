/*
 * Gives access to an engine's device and screen size, and supplies the null device's answers. The
 * size set through Screen lives in the engine's GraphicsRegistry, while the null device reports
 * fixed headless constants, so SetSize does not change its ScreenSize.
 */
#include "platform/graphics/graphics_device.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/graphics_registry.h"
#include "platform/graphics/immediate.h"
#include "platform/graphics/texture.h"

namespace engine {

GraphicsDevice& GraphicsDevice::Of(Engine& engine) {
    return GL::Of(engine).device();
}

void NullGraphicsDevice::ReadPixels(RenderTexture*, Rect area, Texture& out) {
    // Nothing was drawn: a blank picture of the asked size.
    int w = std::max(1, static_cast<int>(std::lround(area.width)));
    // Rounded to the nearest pixel and kept at one or more: 0.2 becomes 1, 99.6 becomes 100.
    int h = std::max(1, static_cast<int>(std::lround(area.height)));
    out.Resize(w, h);
    out.Fill(Color::Clear());
}

Vec2 NullGraphicsDevice::ScreenSize() const {
    return {static_cast<float>(Screen::kHeadlessWidth),
            static_cast<float>(Screen::kHeadlessHeight)};
}

int Screen::width(Engine& engine) {
    return GraphicsRegistry::Of(engine).screenWidth;
}
int Screen::height(Engine& engine) {
    return GraphicsRegistry::Of(engine).screenHeight;
}
void Screen::SetSize(Engine& engine, int width, int height) {
    GraphicsRegistry& r = GraphicsRegistry::Of(engine);
    // Zero or negative sizes are stored as 1.
    r.screenWidth = std::max(1, width);
    r.screenHeight = std::max(1, height);
}

}  // namespace engine
