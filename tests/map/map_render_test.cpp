/*
 * Checks the geometry, the repaint rules and the draw-call cost of the map view and its fog layer.
 * The geometry tests call static functions with plain numbers and need no scene. The others build
 * a view holding a raw image, a fog renderer and a map renderer, then let frames pass or call
 * RenderFog directly. They compare paint, skip, hole and draw-call counters before and after a
 * change. Those counters only grow, so the tests work with differences from a value read just
 * beforehand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "map/fog_renderer.h"
#include "map/map_line.h"
#include "map/map_renderer.h"
#include "map/map_scene_data.h"
#include "map_scene_fixture.h"
#include "platform/graphics/immediate.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace map_test {
namespace {

using Zembla::MapRenderer;
using Zembla::TextureSize;

class MapRenderTest : public MapScene {
protected:
    // A map view without a viewer (a fixed view: zoom 0, centred, everything inside).
    MapRenderer& AddView(bool multi, int size = 256) {
        // The batch stays open until the helper returns, so the sizes and the resolution mode are
        // set on the components while it is still in force.
        engine::Engine::AwakeBatch batch(eng());
        auto& o = engine::CreateUIObject(eng(), "MapRender", nullptr);
        o.AddComponent<engine::RawImage>();
        auto& fog = o.AddComponent<Zembla::FogRenderer>();
        fog.render_texture_size = size;
        auto& map = o.AddComponent<MapRenderer>();
        map.render_texture_size = size;
        map.multi_resolution = multi;
        return map;
    }
};

TEST(MapTextureSize, LongerSideTakesTheSize) {
    struct Case {
        int w, h, size;
        TextureSize want;
    };
    // The longer side gets the requested size and the other follows from the proportions, rounded
    // to a whole pixel. The picture's own resolution sets no limit: a 512 by 512 picture still
    // gives 4096 by 4096.
    const Case cases[] = {
        {2048, 1024, 4096, {4096, 2048}},
        {1024, 2048, 4096, {2048, 4096}},
        {512, 512, 4096, {4096, 4096}},
        {3, 2, 5, {5, 3}},  // 3.33 rounds to 3
        {5, 2, 5, {5, 2}},  // 2.0
        {8, 5, 4, {4, 2}},  // 2.5 rounds to even
        {5, 8, 4, {2, 4}},
    };
    for (const Case& c : cases) {
        // Only the ratio of width to height goes in. For 3 by 2 at 5 that is 1.5, and 5 / 1.5 =
        // 3.33 gives a height of 3.
        const TextureSize got =
            Zembla::MapTextureSize(c.size, static_cast<float>(c.w) / static_cast<float>(c.h));
        EXPECT_EQ(got, c.want) << c.w << "x" << c.h << " at " << c.size;
    }
}

TEST(MapRendererGeometry, MapRectangleIconCentreAndZoomShrink) {
    // In single resolution the map fills the target. In multi-resolution at factor 1 it takes the
    // middle half, 200 of 400 pixels with a margin of 100 on each side.
    const TextureSize sq{400, 400};
    EXPECT_EQ(MapRenderer::MapRect(sq, false, {}), (engine::Rect{0, 0, 400, 400}));
    EXPECT_EQ(MapRenderer::MapRect(sq, true, {}), (engine::Rect{100, 100, 200, 200}));
    // Looking at the right edge at factor 2: the map twice as large, its right half in view.
    EXPECT_EQ(MapRenderer::MapRect(sq, true, {1, 2, {1, 0}}), (engine::Rect{-200, 0, 400, 400}));

    // Map positions run from -1 to 1 with y pointing up, while target pixels count y downwards
    // from the top. So y = 1 lands on row 0 and y = -1 on row 200.
    const engine::Vec2 corner = MapRenderer::IconCentre({1, 1}, 1, 400, 200);
    EXPECT_EQ(corner, (engine::Vec2{400, 0})) << "the top-right corner of the target";
    EXPECT_EQ(MapRenderer::IconCentre({-1, -1}, 1, 400, 200), (engine::Vec2{0, 200}));
    EXPECT_EQ(MapRenderer::IconCentre({0, 0}, 0.5f, 400, 200), (engine::Vec2{200, 100}));

    struct Case {
        float zoom_max, zoom, factor;
    };
    // The factor falls to 1 at full zoom, but not in a straight line. For a maximum of 8 it starts
    // at 4, and at a quarter of the way it is already 2.5, where a straight line would give 3.25.
    // Maxima of 3 and 4 both start at 2.
    for (const Case& c : {Case{4, 0, 2}, Case{4, 1, 1}, Case{3, 0, 2}, Case{3, 1, 1}, Case{8, 0, 4},
                          Case{8, 0.25f, 2.5f}, Case{8, 1, 1}})
        EXPECT_NEAR(MapRenderer::ZoomShrink(c.zoom_max, c.zoom), c.factor, 1e-5f)
            << c.zoom_max << " " << c.zoom;
}

TEST(FogRendererGeometry, QuadOfARevealCircle) {
    // Radius 10 in a zone 1000 deep: half height 0.01, half width 0.01 / aspect.
    const engine::Rect q = Zembla::FogRenderer::FogQuad({0, 0}, 10, 1, {0, 0}, 1000, 2);
    // Quads are measured in fractions of the target, where the zone's whole depth is 1. A radius
    // of 10 in 1000 is 0.01, and an aspect of 2 halves that across the width so that the circle
    // stays round on screen.
    EXPECT_NEAR(q.height / 2, 0.01f, 1e-6f);
    EXPECT_NEAR(q.width / 2, 0.005f, 1e-6f);
    EXPECT_NEAR(q.center().x, 0.5f, 1e-6f);
    // A map position of 1 becomes 0.5 + 1 / 2 = 1, the edge of the target. The quad's centre sits
    // on the edge and half of it hangs outside.
    const engine::Rect top = Zembla::FogRenderer::FogQuad({1, 1}, 10, 1, {0, 0}, 1000, 1);
    EXPECT_NEAR(top.center().x, 1, 1e-6f);
    EXPECT_NEAR(top.center().y, 1, 1e-6f);
    // Multi-resolution at factor 2 looking at (0.5, 0): k = 1, o = (0.25, 0).
    const engine::Rect zoomed = Zembla::FogRenderer::FogQuad({0.5f, 0}, 10, 1, {0.25f, 0}, 1000, 1);
    // The position 0.5 becomes 0.5 + 0.25 = 0.75, and taking away the offset of 0.25 puts the
    // point looked at in the middle of the target.
    EXPECT_NEAR(zoomed.center().x, 0.5f, 1e-6f);
}

TEST_F(MapRenderTest, TargetsTakeThePicturesProportionsAndShowInTheImage) {
    AddSettings({0, 0, 0}, {1000, 500}, {2048, 1024});
    auto& map = AddView(false, 512);
    auto* fog = map.GetComponent<Zembla::FogRenderer>();
    // Until the picture's proportions are known the size is reported as a square of the requested
    // length.
    EXPECT_EQ(map.GetTextureSize(), (TextureSize{512, 512})) << "before initialisation";
    AddManager();
    host().Step();
    // The picture is 2048 by 1024, so 512 goes to the width and half of it to the height. The fog
    // must come out the same size as the map.
    EXPECT_EQ(map.GetTextureSize(), (TextureSize{512, 256}));
    EXPECT_EQ(fog->GetTextureSize(), (TextureSize{512, 256}));
    ASSERT_TRUE(map.GetTexture());
    auto* image = map.GetComponent<engine::RawImage>();
    EXPECT_EQ(image->texture, map.GetTexture());
    EXPECT_TRUE(image->enabled()) << "switched on by the first paint";
    EXPECT_FALSE(fog->multi_resolution) << "a single-resolution map makes its fog single too";
}

TEST_F(MapRenderTest, WithoutSettingsOrManagerNothingIsPainted) {
    auto& map = AddView(true);
    host().Step(20);
    EXPECT_FALSE(map.GetTexture());
    EXPECT_FALSE(map.GetComponent<engine::RawImage>()->enabled());
    // Settings but no manager: the fog cannot paint, so neither does the map.
    AddSettings();
    host().Step(20);
    // Settings are enough to create the texture, but IsRendered stays false until something has
    // been painted into it. Having a texture is therefore no sign that there is a picture.
    EXPECT_TRUE(map.GetTexture());
    EXPECT_FALSE(map.IsRendered());
    AddManager();
    host().Step(20);
    EXPECT_TRUE(map.IsRendered());
    // Multi-resolution shows the picture through a child image.
    auto* child = eng().Find("MapRenderMulti");
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(child->GetComponent<engine::RawImage>()->enabled());
    EXPECT_FALSE(map.GetComponent<engine::RawImage>()->enabled());
    const engine::Vec3 k = child->transform().localScale();
    // In multi-resolution at factor 1 the map fills just the middle half of its texture, so
    // doubling the child brings the map back to full size.
    EXPECT_EQ(k, (engine::Vec3{2, 2, 2})) << "factor 1 scales the child by 2 on every axis";
}

TEST_F(MapRenderTest, RepaintsOnlyWhenWhatTheyDrawChanges) {
    AddSettings();
    auto& m = AddManager();
    auto& map = AddView(true);
    auto* fog = map.GetComponent<Zembla::FogRenderer>();
    AddIcon("a", {100, 0, 100}, Zembla::MapIconType::Important);
    host().Step();
    ASSERT_EQ(map.paintCount(), 1u);
    ASSERT_EQ(fog->paintCount(), 1u);
    Run(2.0);  // ten refreshes with nothing new
    EXPECT_EQ(map.paintCount(), 1u);
    EXPECT_EQ(fog->paintCount(), 1u);
    // Refreshes that find nothing new are counted as skipped, which shows that the view did look
    // and decided against painting.
    EXPECT_GE(map.skippedCount(), 9u);

    struct Step {
        const char* what;
        std::function<void()> change;
        bool fog_paints;
    };
    // The pointer is fetched once and used by two steps. The one that moves the icon has to come
    // before the one that destroys it.
    Zembla::MapIcon* icon = Zembla::MapIcon::Get("a");
    // The steps build on each other. The radius of 12 from the second is what makes the third a
    // repeat that changes nothing.
    const Step steps[] = {
        {"a new circle",
         [&] {
             m.RevealAt({0, 0, 0}, 10);
         },
         true},
        {"a bigger radius",
         [&] {
             m.RevealAt({0, 0, 0}, 12);
         },
         true},
        {"the same circle again",
         [&] {
             m.RevealAt({0, 0, 0}, 12);
         },
         false},
        {"an icon moved",
         [&] {
             icon->transform().SetPosition({120, 0, 100});
         },
         false},
        {"a new icon",
         [&] {
             AddIcon("b", {-100, 0, 0});
         },
         false},
        {"an icon gone", [&] { eng().Destroy(&icon->gameObject()); }, false},
        {"a line drawn",
         [&] {
             eng().CreateObject("Line").AddComponent<Zembla::MapLine>().SetPoints(
                 {{0, 0, 0}, {100, 0, 0}});
         },
         false},
    };
    for (const Step& s : steps) {
        const uint64_t maps = map.paintCount(), fogs = fog->paintCount();
        s.change();
        Run(0.6);  // past an icon list refresh and a paint
        const bool same = std::string(s.what) == "the same circle again";
        // A fog change must bring exactly one map paint, not one for the fog and another for the
        // map. Icon and line changes repaint the map and leave the fog alone.
        EXPECT_EQ(map.paintCount(), maps + (same ? 0 : 1)) << s.what;
        EXPECT_EQ(fog->paintCount(), fogs + (s.fog_paints ? 1 : 0)) << s.what;
    }
}

TEST_F(MapRenderTest, AllHolesOfAFogPaintGoOutAsOneBatch) {
    AddSettings();
    auto& m = AddManager();
    auto& map = AddView(true);
    auto* fog = map.GetComponent<Zembla::FogRenderer>();
    // The loops below reveal 51 by 51 = 2601 points. A limit of 4000 lets one paint take them all.
    fog->holes_per_paint = 4000;
    // This frame makes the first paint, background included, so the paint measured later has just
    // the holes to draw.
    host().Step();
    for (int x = 0; x <= 100; x += 2)
        for (int y = 0; y <= 100; y += 2) m.GetMapSceneData()->Reveal({x, y}, 10);
    ASSERT_GT(m.GetMapSceneData()->fog_reveal.size(), 2500u);
    const engine::GL& gl = engine::GL::Of(host().engine());
    const uint64_t before = gl.drawCalls();
    const uint64_t paints = fog->paintCount();
    // Painting is called directly, with no frame in between, so nothing else adds to the draw-call
    // counter.
    fog->RenderFog();
    ASSERT_EQ(fog->paintCount(), paints + 1);
    EXPECT_EQ(gl.drawCalls() - before, 1u) << "one batch of holes on the painted background";
    EXPECT_TRUE(fog->IsUpToDate());
}

// While the view stays, a paint only cuts the holes added since the last one; a start over (the
// first paint, a radius that grew) cuts a bounded number per paint until it has caught up.
TEST_F(MapRenderTest, FogPaintsAddNewHolesAndCatchUpInChunks) {
    AddSettings();
    auto& m = AddManager();
    auto& map = AddView(false);
    auto* fog = map.GetComponent<Zembla::FogRenderer>();
    fog->holes_per_paint = 1000;
    // The first paint happens here, before any point exists. That is why the first chunk below
    // costs one batch and not two.
    host().Step();
    for (int x = 0; x < 50; ++x)
        for (int y = 0; y < 50; ++y) m.GetMapSceneData()->Reveal({x, y}, 10);
    const engine::GL& gl = engine::GL::Of(host().engine());
    struct Paint {
        const char* what;
        std::function<void()> change;
        size_t holes;      // in the texture afterwards
        uint64_t batches;  // 2 when the texture starts over (its background, then holes)
        bool upToDate;
    };
    // The rows depend on their order. 2500 points at 1000 per paint give 1000, 2000 and 2500
    // holes, and the new point (60, 60) lies outside the 50 by 50 block and makes 2501. Raising
    // the radius at (3, 3) from 10 to 20 starts the texture over, so it holds 1000 again and is
    // not up to date.
    const Paint paints[] = {
        {"2500 new points, first chunk", [] {}, 1000, 1, false},
        {"second chunk", [] {}, 2000, 1, false},
        {"the rest", [] {}, 2500, 1, true},
        {"nothing new", [] {}, 2500, 0, true},
        {"one new point",
         [&] {
             m.GetMapSceneData()->Reveal({60, 60}, 10);
         },
         2501, 1, true},
        {"a radius grew",
         [&] {
             m.GetMapSceneData()->Reveal({3, 3}, 20);
         },
         1000, 2, false},
    };
    for (const Paint& p : paints) {
        p.change();
        const uint64_t before = gl.drawCalls();
        fog->RenderFog();
        EXPECT_EQ(fog->paintedHoles(), p.holes) << p.what;
        EXPECT_EQ(gl.drawCalls() - before, p.batches) << p.what;
        EXPECT_EQ(fog->IsUpToDate(), p.upToDate) << p.what;
    }
}

}  // namespace
}  // namespace map_test
