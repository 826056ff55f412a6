/*
 * Checks how the top-down map picture is sized and taken. The size arithmetic runs through static
 * calls without a scene, while the other tests place boxes, a zone and a capture component in the
 * shared scene. In Runtime mode one frame drives the whole chain: the zone is fitted to what is
 * drawn, the picture is taken, and its texture becomes the level's map. The last test meets the
 * preconditions for saving one at a time.
 */
#include "map/map_capture.h"

#include <gtest/gtest.h>

#include "map_scene_fixture.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/mesh.h"
#include "platform/graphics/mesh_renderer.h"

namespace map_test {
namespace {

using Zembla::MapCapture;

TEST(MapCaptureSize, ZoneProportionsAtFileSizeRowsInMultiplesOfFour) {
    struct Case {
        float w, d;
        int file;
        Zembla::TextureSize want;
    };
    // The height is the file size cut to a multiple of 4 and the width follows the zone's
    // proportions: 1000 / 500 × 2048 = 4096.
    const Case cases[] = {
        {1000, 500, 2048, {4096, 2048}},
        {333, 1000, 2048, {680, 2048}},  // 681.98 rounds to 682, then 680
        {500, 500, 2050, {2048, 2048}},
        {1000, 1000, 7, {4, 4}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MapCapture::CaptureSize(c.w, c.d, c.file), c.want) << c.w << "x" << c.d;
    EXPECT_EQ(MapCapture::GetMultOf4(2050), 2048);
    // The cut goes towards zero, so -5 gives -4 and not -8.
    EXPECT_EQ(MapCapture::GetMultOf4(-5), -4);
}

class MapCaptureTest : public MapScene {
protected:
    // The size is the full extent, half on each side of the centre: 500 with a width of 40 ends at
    // x = 520.
    void AddBox(engine::Vec3 centre, engine::Vec3 size) {
        auto& o = eng().CreateObject("Box");
        o.transform().SetPosition(centre);
        o.transform().SetLocalScale(size);
        o.AddComponent<engine::MeshRenderer>().mesh = engine::Mesh::Box();
    }
};

TEST_F(MapCaptureTest, RuntimeSetupFitsTheZoneAroundTheLevelAndTheOrigin) {
    auto& s = AddSettings({5, 5, 5}, {1, 1});
    s.map.reset();
    // Everything drawn lies far from the origin, east and north of it.
    AddBox({300, 0, 200}, {20, 10, 20});
    AddBox({500, 5, 260}, {40, 20, 40});
    auto& o = eng().CreateObject("MapCapture");
    MapCapture* capture;
    {
        // The batch delays waking until mode, zone and file size are set. Woken earlier, the
        // component would still be in Editor mode and switch itself off.
        engine::Engine::AwakeBatch batch(eng());
        capture = &o.AddComponent<MapCapture>();
        capture->mode = Zembla::MapCaptureMode::Runtime;
        capture->zone = s.zone;
        capture->file_size = 256;
    }
    auto& icon = AddIcon("i", {260, 0, 140});
    host().Step();
    const engine::Vec2 size = s.zone->GetSize();
    EXPECT_NEAR(size.x, 520, 1e-3f) << "from the origin to the far box's east side";
    EXPECT_NEAR(size.y, 280, 1e-3f);
    EXPECT_NEAR(s.zone->GetCenter().x, 260, 1e-3f);
    EXPECT_NEAR(s.zone->GetCenter().z, 140, 1e-3f);
    ASSERT_TRUE(s.map) << "the capture became the map picture";
    EXPECT_EQ(s.map.get(), capture->render_texture.get());
    EXPECT_EQ(s.map->height(), 256);
    EXPECT_EQ(s.map->width(), 472) << "520 / 280 × 256 = 475.4, down to a multiple of 4";
    EXPECT_NEAR(icon.GetMapPos().x, 0, 1e-5f) << "icon positions follow the new zone";
    EXPECT_FALSE(capture->enabled()) << "runs once";

    auto* cam = capture->capture_camera.get();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->gameObject().name, "CaptureCam");
    EXPECT_TRUE(cam->orthographic);
    // An orthographic size is half the visible height, so a depth of 280 needs 140.
    EXPECT_NEAR(cam->orthographicSize, 140, 1e-3f);
    EXPECT_NEAR(cam->transform().forward().y, -1, 1e-5f) << "looks straight down";
    EXPECT_NEAR(cam->transform().up().z, 1, 1e-5f) << "the zone's +z at the top";
    EXPECT_FALSE(cam->gameObject().activeSelf()) << "Runtime: captured once, not every frame";
    const uint64_t captures = MapCapture::captureCount();
    host().Step(10);
    EXPECT_EQ(MapCapture::captureCount(), captures) << "the city is not photographed again";

    // A second set-up changes nothing.
    AddBox({-900, 0, 0}, {10, 10, 10});
    // Measuring again would stretch the zone west to x = -905 and make it 1425 wide.
    capture->AutoSetup();
    EXPECT_NEAR(s.zone->GetSize().x, 520, 1e-3f);
}

TEST_F(MapCaptureTest, SaveNeedsZoneCameraAndTextureAndEditorModeSleeps) {
    engine::LogCapture log;
    auto& o = eng().CreateObject("MapCapture");
    auto& capture = o.AddComponent<MapCapture>();
    EXPECT_FALSE(capture.enabled()) << "Editor mode never runs";
    capture.CaptureMapAndSave();
    EXPECT_TRUE(log.Contains("A zone and camera must be set to use this feature"));
    auto& s = AddSettings();
    capture.zone = s.zone;
    capture.CreateCamera();
    capture.save_mode = Zembla::MapSaveMode::RenderTexture;
    capture.CaptureMapAndSave();
    EXPECT_TRUE(log.Contains("A render texture must be assigned!"));
    capture.save_mode = Zembla::MapSaveMode::File;
    // Counted after the two refused attempts, so the increase belongs to the File save alone,
    // which needs no assigned texture.
    const uint64_t before = MapCapture::captureCount();
    capture.CaptureMapAndSave();
    EXPECT_EQ(MapCapture::captureCount(), before + 1);
    EXPECT_FALSE(capture.capture_camera->gameObject().activeSelf());
}

}  // namespace
}  // namespace map_test
