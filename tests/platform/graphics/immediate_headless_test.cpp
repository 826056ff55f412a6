/*
 * Runs immediate-mode drawing on an engine whose graphics device is null, and checks that calls
 * pass without log output while the matrix stack and the active target are still tracked. The
 * matrix tests read the projection and modelview back and need no picture. The last test covers
 * how textures store their rows and how they treat bad sizes.
 */
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/graphics/immediate.h"
#include "platform/graphics/material.h"
#include "platform/graphics/texture.h"
#include "test_support.h"

namespace {

// Without a backend the map code's painting runs through and reads back blank pictures.
TEST(ImmediateHeadless, DrawingIsAcceptedSilentlyAndReadsBackBlank) {
    engine::Engine e(testsupport::InMemoryOptions());
    engine::GL& gl = engine::GL::Of(e);
    // The blank picture expected below holds only for a null device, so the test stops here with
    // any other.
    ASSERT_TRUE(engine::GraphicsDevice::Of(e).IsNull());
    engine::RenderTexture target(128, 64, 0);
    engine::Material fog(engine::ShaderKind::SoftHole);
    engine::LogCapture log;
    // Nothing is reset between rounds, so each one has to put back the matrices and the active
    // target itself.
    for (int frame = 0; frame < 3; ++frame) {
        // This is null in the first round; restoring it at the end of each round is what makes the
        // check for no active target after the loop hold.
        engine::RenderTexture* previous = engine::RenderTexture::active(e);
        engine::RenderTexture::SetActive(e, &target);
        gl.PushMatrix();
        gl.LoadOrtho();
        gl.Clear(true, true, {0, 0, 0, 1});
        fog.SetPass(e, 0);
        gl.Begin(engine::GL::QUADS);
        // A texture coordinate applies to the vertex that follows it, so it has to be set first.
        // The corners go round the unit square that LoadOrtho maps to the whole target.
        gl.TexCoord2(0, 0);
        gl.Vertex3(0, 0, 0);
        gl.TexCoord2(0, 1);
        gl.Vertex3(0, 1, 0);
        gl.TexCoord2(1, 1);
        gl.Vertex3(1, 1, 0);
        gl.TexCoord2(1, 0);
        gl.Vertex3(1, 0, 0);
        gl.End();
        gl.LoadPixelMatrix(0, 128, 64, 0);
        // A null texture with a material is accepted too, and must not log anything.
        engine::Graphics::DrawTexture(e, {10, 10, 20, 20}, nullptr, &fog);
        gl.PopMatrix();
        engine::RenderTexture::SetActive(e, previous);
    }
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(engine::RenderTexture::active(e), nullptr);

    auto picture = engine::Graphics::ReadPixels(e, target);
    EXPECT_EQ(picture->width(), 128);
    EXPECT_EQ(picture->height(), 64);
    EXPECT_EQ(picture->GetPixelRGBA(5, 5), 0u);
}

TEST(ImmediateHeadless, UnbalancedPopWarnsOnceAndKeepsTheMatrices) {
    engine::Engine e(testsupport::InMemoryOptions());
    engine::GL& gl = engine::GL::Of(e);
    gl.LoadPixelMatrix(0, 100, 0, 50);
    engine::Mat4 before = gl.projection();
    engine::LogCapture log;
    // Nothing has been pushed, so both pops have to leave the projection as it was, and only one
    // warning is logged for the two.
    gl.PopMatrix();
    gl.PopMatrix();
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), 1);
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(gl.projection().m[i], before.m[i]);
}

TEST(ImmediateHeadless, MatricesStackAndCompose) {
    engine::Engine e(testsupport::InMemoryOptions());
    engine::GL& gl = engine::GL::Of(e);
    gl.LoadPixelMatrix(0, 200, 100, 0);  // top-left origin
    gl.PushMatrix();
    gl.MultMatrix(engine::Mat4::Translation({50, 0, 0}));
    // (0, 0) moved to x = 50 pixels, at the top edge.
    engine::Vec3 p = (gl.projection() * gl.modelview()).MultiplyPoint({0, 0, 0});
    // The projection spans 200 pixels, so x = 50 gives 50 / 200 * 2 - 1 = -0.5. Its top edge is at
    // pixel 0, so y = 0 maps to +1.
    EXPECT_NEAR(p.x, -0.5f, 1e-5f);
    EXPECT_NEAR(p.y, 1.0f, 1e-5f);
    gl.PopMatrix();
    p = (gl.projection() * gl.modelview()).MultiplyPoint({0, 0, 0});
    // The pop has dropped the translation, so the origin is back at the left edge.
    EXPECT_NEAR(p.x, -1.0f, 1e-5f);
}

TEST(Texture, PixelsAreStoredBottomRowFirst) {
    const uint8_t topDown[2 * 2 * 4] = {255, 0, 0,   255, 255, 0, 0,   255,   // top row red
                                        0,   0, 255, 255, 0,   0, 255, 255};  // bottom row blue
    engine::Texture t;
    ASSERT_TRUE(t.SetPixelsTopDown(2, 2, topDown));
    // Row 0 is the bottom one, so the blue row, given last, is read first.
    EXPECT_EQ(t.GetPixel(0, 0), (engine::Color{0, 0, 1, 1}));
    EXPECT_EQ(t.GetPixel(1, 1), (engine::Color{1, 0, 0, 1}));
    engine::LogCapture log;
    // A 3 x 3 picture needs 3 * 3 * 4 = 36 bytes, so 5 are refused and the old pixels stay.
    EXPECT_FALSE(t.SetPixels(3, 3, std::vector<uint8_t>(5)));
    EXPECT_EQ(t.width(), 2);  // unchanged
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 1);
    // Each side is brought into range separately, 0 up to 1 and 99999 down to 16384, with an error
    // for each. Together with the refused pixels that makes 3.
    engine::Texture big(0, 99999);
    EXPECT_EQ(big.width(), 1);
    EXPECT_EQ(big.height(), 16384);
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 3);
}

}  // namespace
