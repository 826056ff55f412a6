/*
 * Builds small scenes in an offscreen engine and judges the renderer by the pixels that come back,
 * so a fault shows up as a wrong colour on a 320 by 180 picture. A test adds a camera and objects
 * through the fixture, takes a picture with Frame(), and often changes one thing and takes another
 * to compare. Rows count upwards from the bottom, so y = 178 is near the top. Colour checks use
 * loose limits, while merge counts and the resolution scale are read from the renderer itself.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/graphics/particle_system.h"
#include "platform/graphics/skidmarks.h"
#include "render_test_scene.h"

namespace rendertest {

// A static member needs exactly one definition in the program. Other test files that use this
// fixture rely on this one, and a second would break the link.
engine::Window* OffscreenRender::window_ = nullptr;

namespace {

using engine::Color;
using engine::Vec3;

TEST_F(OffscreenRender, RedBoxInFrontOfTheCameraUnderTheSky) {
    // The scene is built anew in each pass, which is why the pass ends with ResetEngine().
    // Otherwise level 0 would be checked with the camera, sun and box of level 5 still there.
    for (int quality : {5, 0}) {
        SCOPED_TRACE(quality);
        engine::QualitySettings::SetQualityLevel(*engine_, quality);
        engine::RenderSettings::Of(*engine_).skybox = engine::RenderSettings::DefaultSkybox();
        AddCamera({0, 1, 0});
        AddSun();
        // The box's centre is as high as the camera, so it covers the middle pixel (160, 90).
        AddBox({0, 1, 6}, {2, 2, 2}, {0.9f, 0.1f, 0.1f, 1});
        auto frame = Frame();
        ASSERT_EQ(frame->width(), 320);
        ASSERT_EQ(frame->height(), 180);
        EXPECT_TRUE(Reddish(frame->GetPixel(160, 90)))
            << "centre " << frame->GetPixel(160, 90).r << " " << frame->GetPixel(160, 90).g;
        // The top rows look up into the sky; the camera is level, so the sky starts at the middle.
        for (int x : {5, 160, 315}) EXPECT_TRUE(SkyBlue(frame->GetPixel(x, 178))) << x;
        ResetEngine();
    }
}

// Slow frames take the 3D picture down to half size, quick ones bring it back to full size; the
// picture the player sees keeps the window's size and still shows the scene. Switched off, the
// level's own size holds whatever the frames cost.
TEST_F(OffscreenRender, TheDynamicResolutionFollowsTheFrameTime) {
    using engine::QualitySettings;
    // The renderer reads this hand-driven clock, so a frame's cost is whatever the test adds to
    // it, and the result does not depend on the speed of the machine.
    double now = 0;
    double frameSeconds = 0.040;
    renderer_->SetFrameClock([&] { return now; });
    QualitySettings::SetQualityLevel(*engine_, 2);
    // A target of 60 leaves about 16.7 ms a frame, so the 40 ms used first is far too slow and the
    // 5 ms used later is well within it.
    ASSERT_EQ(QualitySettings::DynamicResolutionTarget(*engine_), 60);
    AddCamera({0, 1, 0});
    AddSun();
    AddBox({0, 1, 6}, {2, 2, 2}, {0.9f, 0.1f, 0.1f, 1});
    // The duration is in simulated seconds: 0.1 s at 40 ms a frame is three steps. The engine
    // itself still advances 1/60 s a step, whatever the clock says.
    auto run = [&](double seconds) {
        for (double t = 0; t < seconds; t += frameSeconds) {
            now += frameSeconds;
            engine_->Step(1.0f / 60);
        }
    };
    // Three slow frames are too few to react to, so the level's own scale must still hold.
    run(0.1);
    EXPECT_FLOAT_EQ(renderer_->sceneScale(), QualitySettings::Current(*engine_).renderScale);
    run(4);
    EXPECT_FLOAT_EQ(renderer_->sceneScale(), 0.5f);
    auto frame = Frame();
    ASSERT_EQ(frame->width(), 320);
    ASSERT_EQ(frame->height(), 180);
    EXPECT_TRUE(Reddish(frame->GetPixel(160, 90)));
    frameSeconds = 0.005;
    run(3);
    EXPECT_FLOAT_EQ(renderer_->sceneScale(), 1.0f);

    // The scale stands at 1.0 here. The same 40 ms frames that halved it before must now leave it
    // at this level's own 0.8.
    QualitySettings::SetDynamicResolutionTarget(*engine_, 0);
    frameSeconds = 0.040;
    run(4);
    EXPECT_FLOAT_EQ(renderer_->sceneScale(), 0.8f);
}

// Textured and untextured materials use different programs; both must show their colours.
TEST_F(OffscreenRender, ATexturedMaterialShowsItsTextureAndAPlainOneItsColour) {
    AddCamera({0, 1, 0});
    AddSun();
    auto red = std::make_shared<engine::Texture>(2, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) red->SetPixel(x, y, {0.9f, 0.1f, 0.1f, 1});
    red->Apply();
    // The material is white, so the red can come only from the texture. A program that ignored the
    // texture would draw a white box and fail.
    AddBox({-1.2f, 1, 6}, {2, 2, 2}, engine::Color::White())
        .sharedMaterials()[0]
        ->SetMainTexture(red);
    // The boxes span x from -2.2 to -0.2 and from 0.2 to 2.2, so columns 130 and 190 fall on
    // either side of the gap at the centre.
    AddBox({1.2f, 1, 6}, {2, 2, 2}, {0.1f, 0.2f, 0.9f, 1});
    auto frame = Frame();
    EXPECT_TRUE(Reddish(frame->GetPixel(130, 90))) << frame->GetPixel(130, 90).g;
    EXPECT_TRUE(SkyBlue(frame->GetPixel(190, 90))) << frame->GetPixel(190, 90).r;
}

TEST_F(OffscreenRender, LayersOutsideTheCullingMaskAreNotDrawn) {
    auto& cam = AddCamera();
    // A plain black background makes a hidden box leave exactly zero in the colour channels.
    cam.clearFlags = engine::CameraClearFlags::SolidColor;
    cam.backgroundColor = {0, 0, 0, 1};
    AddSun();
    auto& box = AddBox({0, 1, 6}, {2, 2, 2}, {0.9f, 0.1f, 0.1f, 1});
    box.gameObject().layer = 9;
    EXPECT_TRUE(Reddish(Frame()->GetPixel(160, 90)));
    // Clears the bit of layer 9 and keeps the others. The check before it proves that the box was
    // visible until then.
    cam.cullingMask = ~(1u << 9);
    // The mask drops the top byte, which holds alpha, so only the colour channels have to be zero.
    EXPECT_EQ(Frame()->GetPixelRGBA(160, 90) & 0xffffffu, 0u);
}

TEST_F(OffscreenRender, ObjectsThatStopMovingAreMergedWithoutChangingThePicture) {
    AddCamera({0, 3, -2}).transform().SetRotation(engine::Quat::Euler(15, 0, 0));
    AddSun();
    auto shared = std::make_shared<engine::Material>(engine::ShaderKind::LitOpaque);
    shared->SetColor({0.2f, 0.5f, 0.9f, 1});
    // Eight columns and five rows: x runs from -10.5 to 10.5 in steps of 3, and z from 8 to 24 in
    // steps of 4. The boxes are 2 wide, so they never touch.
    for (int i = 0; i < 40; ++i)
        AddBox({(i % 8) * 3.0f - 10.5f, 1, 8.0f + (i / 8) * 4.0f}, {2, 2, 2}, {})
            .SetSharedMaterial(shared);
    auto first = Frame();
    EXPECT_EQ(renderer_->stats().mergedObjects, 0);
    // Half a second of standing still is enough for the renderer to merge the boxes. The first
    // frame had merged none.
    for (int i = 0; i < 30; ++i) engine_->Step(1.0f / 60);
    auto later = renderer_->ReadPixels();
    EXPECT_EQ(renderer_->stats().mergedObjects, 40);
    EXPECT_LT(renderer_->stats().drawCalls, 10);
    int differing = 0;
    // Every third pixel both ways gives 60 times 107, or 6420 samples. Fewer than 20 may differ by
    // more than 0.05 summed over the channels, which allows for small differences along edges.
    for (int y = 0; y < 180; y += 3)
        for (int x = 0; x < 320; x += 3) {
            Color a = first->GetPixel(x, y), b = later->GetPixel(x, y);
            if (std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) > 0.05f)
                ++differing;
        }
    EXPECT_LT(differing, 20);
    // Moving one box takes it out of the merge at once, and the picture follows.
    auto* moved = engine::MeshRenderer::live(*engine_).items()[0];
    // Any of the boxes would do. This spot is 5 ahead of the camera and 2 below it, about 22
    // degrees down against the camera's 15, so the box appears below the middle row, at y = 70.
    moved->transform().SetPosition({0, 1, 3});
    auto after = Frame();
    EXPECT_EQ(renderer_->stats().mergedObjects, 39);
    EXPECT_GT(after->GetPixel(160, 70).b, 0.3f);
}

TEST_F(OffscreenRender, SkyRotationTurnsTheSky) {
    auto sky = engine::RenderSettings::DefaultSkybox();
    engine::RenderSettings::Of(*engine_).skybox = sky;
    // A negative pitch looks upwards, which fills much of the picture with sky.
    AddCamera({0, 0, 0}).transform().SetRotation(engine::Quat::Euler(-35, 0, 0));
    auto before = Frame();
    sky->SetFloat("_Rotation", 90);
    auto after = Frame();
    int differing = 0;
    // Compares 3600 samples by their raw values, so even a slight change of shade counts as a
    // difference.
    for (int y = 0; y < 180; y += 4)
        for (int x = 0; x < 320; x += 4)
            if (before->GetPixelRGBA(x, y) != after->GetPixelRGBA(x, y)) ++differing;
    EXPECT_GT(differing, 100);
}

// The sky's colours are baked once into a cube; a changed colour or tint must still show in the
// very next frame, and the horizon keeps its colour where the sky meets the ground.
TEST_F(OffscreenRender, AChangedSkyColourShowsInTheNextFrame) {
    auto sky = engine::RenderSettings::DefaultSkybox();
    engine::RenderSettings::Of(*engine_).skybox = sky;
    AddCamera({0, 0, 0}).transform().SetRotation(engine::Quat::Euler(-60, 0, 0));
    auto blue = Frame();
    EXPECT_TRUE(SkyBlue(blue->GetPixel(160, 170)));
    // The material is changed through the test's own pointer after it was assigned, so the
    // renderer has to notice the change without a new skybox being set.
    sky->SetColor("_SkyColor", {0.9f, 0.1f, 0.1f, 1});
    auto red = Frame();
    EXPECT_TRUE(Reddish(red->GetPixel(160, 170))) << red->GetPixel(160, 170).r;
    // Without a property name this sets the tint, which applies on top of the red sky colour. If
    // the red read 0.9 before, it must now be below 0.63.
    sky->SetColor(engine::Color{0.5f, 0.5f, 0.5f, 1});
    auto tinted = Frame();
    EXPECT_LT(tinted->GetPixel(160, 170).r, red->GetPixel(160, 170).r * 0.7f);
}

TEST_F(OffscreenRender, ParticlesAndSkidmarksShowOverTheGround) {
    auto& cam = AddCamera({0, 4, -6});
    cam.transform().LookAt({0, 0, 4});
    AddSun();
    auto& ground = engine_->CreateObject("Ground");
    // An unlit ground keeps its 0.6 grey whatever the sun does, so a value below 0.3 has to come
    // from the mark.
    auto groundMat = std::make_shared<engine::Material>(engine::ShaderKind::Unlit);
    groundMat->SetColor({0.6f, 0.6f, 0.6f, 1});
    ground.AddComponent<engine::MeshRenderer>(engine::Mesh::Plane(40, 40), groundMat);
    auto& marks = engine_->CreateObject("Skidmarks").AddComponent<engine::Skidmarks>();
    marks.markWidth = 1.5f;
    int last = -1;
    // Passing back the index of the previous mark joins the marks into one strip, and -1 starts
    // it. The strip runs from z = 0 to 9.5, so it covers the point tested at z = 4.
    for (int i = 0; i < 20; ++i) last = marks.AddSkidMark({0, 0, i * 0.5f}, {0, 1, 0}, 1, last);
    auto withMarks = Frame();
    engine::Vec3 s = cam.WorldToScreenPoint({0, 0, 4});
    Color mark = withMarks->GetPixel(static_cast<int>(s.x), static_cast<int>(s.y));
    EXPECT_LT(mark.r, 0.3f);

    auto& fx = engine_->CreateObject("Boom");
    fx.transform().SetPosition({4, 1, 4});
    auto& ps = fx.AddComponent<engine::ParticleSystem>();
    ps.ApplyPreset(engine::ParticlePreset::Explosion);
    ps.Play();
    // Gives the explosion one step to emit before the picture is taken.
    engine_->Step(1.0f / 60);
    auto withFire = Frame();
    engine::Vec3 f = cam.WorldToScreenPoint({4, 1.5f, 4});
    Color fire = withFire->GetPixel(static_cast<int>(f.x), static_cast<int>(f.y));
    // The ground is a neutral grey, with red equal to blue, so a clear lead of red shows the fire.
    EXPECT_GT(fire.r, fire.b + 0.1f);
}

TEST_F(OffscreenRender, ScreenshotIsAPngOfTheFrame) {
    AddCamera();
    Frame();
    auto path = std::filesystem::path(::testing::TempDir()) / "sideslip-shot" / "frame.png";
    // A file left by an earlier run could otherwise satisfy the checks below.
    std::filesystem::remove(path);
    ASSERT_TRUE(renderer_->SaveScreenshot(path));
    std::ifstream in(path, std::ios::binary);
    // 24 bytes reach just past the width and height, which are stored high byte first: 320 arrives
    // as 0, 0, 1, 64. The zeroed buffer makes a short read fail.
    unsigned char head[24] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    EXPECT_EQ(head[1], 'P');
    EXPECT_EQ(head[2], 'N');
    // Width and height from the header chunk.
    EXPECT_EQ((head[16] << 24) | (head[17] << 16) | (head[18] << 8) | head[19], 320);
    EXPECT_EQ((head[20] << 24) | (head[21] << 16) | (head[22] << 8) | head[23], 180);
}

// F12's shots go into the data folder's "screenshots" folder, two in one second both kept, and
// the path comes back for the game to show.
TEST_F(OffscreenRender, F12ShotsGoIntoTheScreenshotsFolder) {
    AddCamera();
    Frame();
    const auto folder = engine_->app().persistentDataPath / "screenshots";
    std::filesystem::remove_all(folder);
    const std::filesystem::path first = renderer_->TakeScreenshot();
    const std::filesystem::path second = renderer_->TakeScreenshot();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.parent_path(), folder);
    // rfind with position 0 tests only the start of the name, so this is a prefix check.
    EXPECT_EQ(first.filename().string().rfind("screenshot-", 0), 0u) << first;
    EXPECT_NE(first, second);
    EXPECT_TRUE(std::filesystem::is_regular_file(first));
    EXPECT_TRUE(std::filesystem::is_regular_file(second));
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace rendertest
