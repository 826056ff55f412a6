#include <gtest/gtest.h>

#include "platform/graphics/immediate.h"
#include "render_test_scene.h"

namespace rendertest {
namespace {

using engine::Color;
using engine::GL;

void Quad(GL& gl, float x0, float y0, float x1, float y1) {
    gl.Begin(GL::QUADS);
    gl.TexCoord2(0, 0);
    gl.Vertex3(x0, y0, 0);
    gl.TexCoord2(0, 1);
    gl.Vertex3(x0, y1, 0);
    gl.TexCoord2(1, 1);
    gl.Vertex3(x1, y1, 0);
    gl.TexCoord2(1, 0);
    gl.Vertex3(x1, y0, 0);
    gl.End();
}

bool Near(Color a, Color b, float tol = 0.02f) {
    return std::fabs(a.r - b.r) < tol && std::fabs(a.g - b.g) < tol && std::fabs(a.b - b.b) < tol &&
           std::fabs(a.a - b.a) < tol;
}

TEST_F(OffscreenRender, OrthoQuadIntoARenderTextureReadsBackItsColour) {
    GL& gl = GL::Of(*engine_);
    engine::RenderTexture target(64, 32, 0);
    engine::Material paint(engine::ShaderKind::Unlit);
    paint.SetColor({0.2f, 0.8f, 0.4f, 1});
    gl.SetActiveTarget(&target);
    gl.PushMatrix();
    gl.LoadOrtho();
    gl.Clear(true, true, {0, 0, 0, 1});
    paint.SetPass(*engine_, 0);
    Quad(gl, 0, 0, 1, 1);
    gl.PopMatrix();
    gl.SetActiveTarget(nullptr);
    auto back = engine::Graphics::ReadPixels(*engine_, target);
    ASSERT_EQ(back->width(), 64);
    ASSERT_EQ(back->height(), 32);
    for (auto [x, y] : {std::pair{0, 0}, std::pair{63, 31}, std::pair{32, 16}})
        EXPECT_TRUE(Near(back->GetPixel(x, y), {0.2f, 0.8f, 0.4f, 1})) << x << "," << y;
}

TEST_F(OffscreenRender, SoftHolesCutTheFogAndLeaveTheRest) {
    GL& gl = GL::Of(*engine_);
    // Fog painted the way the map does it: a background quad in the fog colour, then a hole.
    engine::RenderTexture fog(100, 100, 0);
    engine::Material bg(engine::ShaderKind::Unlit), hole(engine::ShaderKind::SoftHole);
    bg.SetColor({0, 0, 0, 1});
    gl.SetActiveTarget(&fog);
    gl.PushMatrix();
    gl.LoadOrtho();
    gl.Clear(true, true, {0, 0, 0, 1});
    bg.SetPass(*engine_, 0);
    Quad(gl, 0, 0, 1, 1);
    hole.SetPass(*engine_, 0);
    Quad(gl, 0.25f, 0.25f, 0.75f, 0.75f);
    gl.PopMatrix();
    gl.SetActiveTarget(nullptr);
    auto back = engine::Graphics::ReadPixels(*engine_, fog);
    EXPECT_LT(back->GetPixel(50, 50).a, 0.05f);  // the middle of the hole is clear
    EXPECT_GT(back->GetPixel(5, 5).a, 0.95f);    // outside it the fog stays
    EXPECT_GT(back->GetPixel(28, 50).a, back->GetPixel(40, 50).a);  // soft toward the edge
}

TEST_F(OffscreenRender, DrawTextureUnderATopLeftPixelMatrixIsUpright) {
    GL& gl = GL::Of(*engine_);
    const uint8_t topDown[2 * 2 * 4] = {255, 0, 0,   255, 255, 0, 0,   255,   // top row red
                                        0,   0, 255, 255, 0,   0, 255, 255};  // bottom row blue
    auto picture = std::make_shared<engine::Texture>();
    picture->filterMode = engine::FilterMode::Point;
    ASSERT_TRUE(picture->SetPixelsTopDown(2, 2, topDown));
    engine::RenderTexture target(40, 40, 0);
    gl.SetActiveTarget(&target);
    gl.PushMatrix();
    gl.LoadPixelMatrix(0, 40, 40, 0);
    gl.Clear(true, true, {0, 0, 0, 0});
    // Into the left half of the target: x 0..20, y 0..40 from the top.
    engine::Graphics::DrawTexture(*engine_, {0, 0, 20, 40}, picture);
    // A rotated copy in the right half: 180 degrees about its centre.
    engine::Mat4 turn = engine::Mat4::Translation({30, 20, 0}) *
                        engine::Mat4::TRS({}, engine::Quat::AngleAxis(180, {0, 0, 1}), {1, 1, 1}) *
                        engine::Mat4::Translation({-30, -20, 0});
    gl.MultMatrix(turn);
    engine::Graphics::DrawTexture(*engine_, {20, 0, 20, 40}, picture);
    gl.PopMatrix();
    gl.SetActiveTarget(nullptr);
    auto back = engine::Graphics::ReadPixels(*engine_, target);
    // Read-backs are bottom row first: y 35 is near the top of the picture.
    EXPECT_TRUE(Near(back->GetPixel(10, 35), {1, 0, 0, 1}));
    EXPECT_TRUE(Near(back->GetPixel(10, 5), {0, 0, 1, 1}));
    EXPECT_TRUE(Near(back->GetPixel(30, 35), {0, 0, 1, 1}));
    EXPECT_TRUE(Near(back->GetPixel(30, 5), {1, 0, 0, 1}));
}

// A map capture's camera: orthographic, straight down from 50 m over a 40 m square, clearing to
// transparent black.
engine::Camera& AddCaptureCamera(engine::Engine& e) {
    auto& camGo = e.CreateObject("CaptureCam");
    camGo.transform().SetPosition({0, 50, 0});
    camGo.transform().SetRotation(engine::Quat::Euler(90, 0, 0));
    auto& cam = camGo.AddComponent<engine::Camera>();
    cam.orthographic = true;
    cam.orthographicSize = 20;
    cam.nearClipPlane = 1;
    cam.farClipPlane = 500;
    cam.clearFlags = engine::CameraClearFlags::SolidColor;
    cam.backgroundColor = {0, 0, 0, 0};
    return cam;
}

TEST_F(OffscreenRender, TopDownCameraRendersIntoATextureWithoutDepthBuffer) {
    // A map capture into a colour-only target.
    engine::Camera& cam = AddCaptureCamera(*engine_);
    auto target = std::make_shared<engine::RenderTexture>(128, 128, 0);
    cam.targetTexture = target;
    AddSun();
    auto& ground = AddBox({0, -0.5f, 0}, {30, 1, 30}, {0.1f, 0.7f, 0.1f, 1});
    (void)ground;
    AddBox({0, 1, 10}, {4, 2, 4}, {0.9f, 0.1f, 0.1f, 1});  // north of the centre
    engine_->Step(1.0f / 60);
    cam.Render();
    auto back = engine::Graphics::ReadPixels(*engine_, *target);
    // +Z is the top of the picture; the box stands above the ground, so depth kept it on top.
    EXPECT_TRUE(Reddish(back->GetPixel(64, 64 + 32)));
    Color g = back->GetPixel(64, 20);
    EXPECT_GT(g.g, 2 * g.r);
    // Outside the ground the clear colour stays transparent.
    EXPECT_LT(back->GetPixel(1, 1).a, 0.01f);
}

// A photograph larger than the scratch target is drawn a strip at a time; it must show the same
// picture as one drawn whole into a target with its own depth, with nothing lost or doubled at
// the seams between strips.
TEST_F(OffscreenRender, ALargeDepthlessPictureDrawnInStripsMatchesOneDrawnWhole) {
    engine::Camera& cam = AddCaptureCamera(*engine_);
    AddSun();
    AddBox({0, -0.5f, 0}, {30, 1, 30}, {0.1f, 0.7f, 0.1f, 1});
    // Tall boxes standing across the seams, in front of the ground only through depth.
    for (int i = -4; i <= 4; ++i)
        AddBox({i * 3.0f, 2, i * 2.0f}, {1.5f, 4, 9}, {0.9f, 0.1f, 0.1f * (i + 5), 1});
    engine_->Step(1.0f / 60);
    // 1200 x 3000: three strips of the 2-Mpixel scratch.
    auto stripped = std::make_shared<engine::RenderTexture>(1200, 3000, 0);
    auto whole = std::make_shared<engine::RenderTexture>(1200, 3000, 24);
    cam.targetTexture = stripped;
    cam.Render();
    cam.targetTexture = whole;
    cam.Render();
    auto a = engine::Graphics::ReadPixels(*engine_, *stripped);
    auto b = engine::Graphics::ReadPixels(*engine_, *whole);
    ASSERT_EQ(a->width(), b->width());
    ASSERT_EQ(a->height(), b->height());
    int differing = 0, red = 0;
    for (int y = 0; y < a->height(); y += 2)
        for (int x = 0; x < a->width(); x += 2) {
            if (a->GetPixelRGBA(x, y) != b->GetPixelRGBA(x, y)) ++differing;
            if (Reddish(a->GetPixel(x, y))) ++red;
        }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(red, 1000);
}

}  // namespace
}  // namespace rendertest
