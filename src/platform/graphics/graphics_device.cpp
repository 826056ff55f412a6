#include "platform/graphics/graphics_device.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/texture.h"

namespace engine {

namespace {
NullGraphicsDevice g_nullDevice;
GraphicsDevice* g_device = &g_nullDevice;
int g_screenWidth = 1280;
int g_screenHeight = 720;
}  // namespace

GraphicsDevice& GraphicsDevice::Current() {
    return *g_device;
}

void GraphicsDevice::SetCurrent(GraphicsDevice* device) {
    g_device = device ? device : &g_nullDevice;
}

void NullGraphicsDevice::ReadPixels(RenderTexture*, Rect area, Texture& out) {
    // Nothing was drawn: a blank picture of the asked size.
    int w = std::max(1, static_cast<int>(std::lround(area.width)));
    int h = std::max(1, static_cast<int>(std::lround(area.height)));
    out.Resize(w, h);
    out.Fill(Color::Clear());
}

Vec2 NullGraphicsDevice::ScreenSize() const {
    return {static_cast<float>(g_screenWidth), static_cast<float>(g_screenHeight)};
}

int Screen::width() {
    return g_screenWidth;
}
int Screen::height() {
    return g_screenHeight;
}
void Screen::SetSize(int width, int height) {
    g_screenWidth = std::max(1, width);
    g_screenHeight = std::max(1, height);
}

}  // namespace engine
