// Renders the game's icon into PNGs of the usual desktop sizes:
//   sideslip-icon OUTDIR      writes OUTDIR/NxN/sideslip.png for each size
// The build runs it once; `cmake --install` copies the files into the icon theme.
#include <cstdio>
#include <filesystem>
#include <string>

#include "icon_art.h"
#include "platform/graphics/texture.h"
#include "platform/render/screenshot.h"

namespace {

constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};
constexpr int kSamples = 4;  // per side, per pixel

engine::Texture Render(int size) {
    engine::Texture picture(size, size);
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            engine::Color sum{0, 0, 0, 0};
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const float x = (static_cast<float>(px) + (sx + 0.5f) / kSamples) / size;
                    const float y = (static_cast<float>(py) + (sy + 0.5f) / kSamples) / size;
                    const engine::Color c = IconColorAt(x, y);
                    // Premultiplied, so transparent samples do not darken the edge.
                    sum = {sum.r + c.r * c.a, sum.g + c.g * c.a, sum.b + c.b * c.a, sum.a + c.a};
                }
            const float n = kSamples * kSamples;
            const float a = sum.a / n;
            picture.SetPixel(px, py,
                             a > 0 ? engine::Color{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, a}
                                   : engine::Color::Clear());
        }
    return picture;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: sideslip-icon OUTDIR\n", stderr);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    for (int size : kSizes) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        if (!engine::render::WritePng(Render(size), out / folder / "sideslip.png")) return 1;
    }
    return 0;
}
