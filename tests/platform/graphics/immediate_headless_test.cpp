#include <gtest/gtest.h>

#include "platform/engine/log.h"
#include "platform/graphics/immediate.h"
#include "platform/graphics/material.h"
#include "platform/graphics/texture.h"

namespace {

// Without a backend the map code's painting runs through and reads back blank pictures.
TEST(ImmediateHeadless, DrawingIsAcceptedSilentlyAndReadsBackBlank) {
    ASSERT_TRUE(engine::GraphicsDevice::Current().IsNull());
    engine::RenderTexture target(128, 64, 0);
    engine::Material fog(engine::ShaderKind::SoftHole);
    engine::LogCapture log;
    for (int frame = 0; frame < 3; ++frame) {
        engine::RenderTexture* previous = engine::RenderTexture::active();
        engine::RenderTexture::SetActive(&target);
        engine::GL::PushMatrix();
        engine::GL::LoadOrtho();
        engine::GL::Clear(true, true, {0, 0, 0, 1});
        fog.SetPass(0);
        engine::GL::Begin(engine::GL::QUADS);
        engine::GL::TexCoord2(0, 0);
        engine::GL::Vertex3(0, 0, 0);
        engine::GL::TexCoord2(0, 1);
        engine::GL::Vertex3(0, 1, 0);
        engine::GL::TexCoord2(1, 1);
        engine::GL::Vertex3(1, 1, 0);
        engine::GL::TexCoord2(1, 0);
        engine::GL::Vertex3(1, 0, 0);
        engine::GL::End();
        engine::GL::LoadPixelMatrix(0, 128, 64, 0);
        engine::Graphics::DrawTexture({10, 10, 20, 20}, nullptr, &fog);
        engine::GL::PopMatrix();
        engine::RenderTexture::SetActive(previous);
    }
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(engine::RenderTexture::active(), nullptr);

    auto picture = engine::Graphics::ReadPixels(target);
    EXPECT_EQ(picture->width(), 128);
    EXPECT_EQ(picture->height(), 64);
    EXPECT_EQ(picture->GetPixelRGBA(5, 5), 0u);
}

TEST(ImmediateHeadless, UnbalancedPopWarnsOnceAndKeepsTheMatrices) {
    engine::GL::ResetState();
    engine::GL::LoadPixelMatrix(0, 100, 0, 50);
    engine::Mat4 before = engine::GL::projection();
    engine::LogCapture log;
    engine::GL::PopMatrix();
    engine::GL::PopMatrix();
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), 1);
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(engine::GL::projection().m[i], before.m[i]);
    engine::GL::ResetState();
}

TEST(ImmediateHeadless, MatricesStackAndCompose) {
    engine::GL::ResetState();
    engine::GL::LoadPixelMatrix(0, 200, 100, 0);  // top-left origin
    engine::GL::PushMatrix();
    engine::GL::MultMatrix(engine::Mat4::Translation({50, 0, 0}));
    // (0, 0) moved to x = 50 pixels, at the top edge.
    engine::Vec3 p = (engine::GL::projection() * engine::GL::modelview()).MultiplyPoint({0, 0, 0});
    EXPECT_NEAR(p.x, -0.5f, 1e-5f);
    EXPECT_NEAR(p.y, 1.0f, 1e-5f);
    engine::GL::PopMatrix();
    p = (engine::GL::projection() * engine::GL::modelview()).MultiplyPoint({0, 0, 0});
    EXPECT_NEAR(p.x, -1.0f, 1e-5f);
    engine::GL::ResetState();
}

TEST(Texture, PixelsAreStoredBottomRowFirst) {
    const uint8_t topDown[2 * 2 * 4] = {255, 0, 0,   255, 255, 0, 0,   255,   // top row red
                                        0,   0, 255, 255, 0,   0, 255, 255};  // bottom row blue
    engine::Texture t;
    ASSERT_TRUE(t.SetPixelsTopDown(2, 2, topDown));
    EXPECT_EQ(t.GetPixel(0, 0), (engine::Color{0, 0, 1, 1}));
    EXPECT_EQ(t.GetPixel(1, 1), (engine::Color{1, 0, 0, 1}));
    engine::LogCapture log;
    EXPECT_FALSE(t.SetPixels(3, 3, std::vector<uint8_t>(5)));
    EXPECT_EQ(t.width(), 2);  // unchanged
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 1);
    engine::Texture big(0, 99999);
    EXPECT_EQ(big.width(), 1);
    EXPECT_EQ(big.height(), 16384);
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 3);
}

}  // namespace
