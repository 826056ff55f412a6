// Two engines in one process (a preview beside the game, tests beside a client) share nothing:
// each sees only its own cameras, lights, event systems, input and drawing context, and each
// releases GPU copies through its own device.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/immediate.h"
#include "platform/graphics/light.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/graphics/resources.h"
#include "platform/graphics/texture.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/ui/event_system.h"
#include "test_support.h"

namespace {

struct World {
    engine::Camera* camera = nullptr;
    engine::Light* sun = nullptr;
    engine::EventSystem* events = nullptr;
};

World Populate(engine::Engine& e) {
    World w;
    auto& cam = e.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    w.camera = &cam.AddComponent<engine::Camera>();
    w.sun = &e.CreateObject("Sun").AddComponent<engine::Light>();
    w.events = &e.CreateObject("EventSystem").AddComponent<engine::EventSystem>();
    e.CreateObject("Box").AddComponent<engine::MeshRenderer>();
    e.Step(1.0f / 60);
    return w;
}

void ExpectOwn(engine::Engine& e, const World& w) {
    EXPECT_EQ(engine::Camera::main(e), w.camera);
    ASSERT_EQ(engine::Camera::live(e).items().size(), 1u);
    EXPECT_EQ(engine::Light::sun(e), w.sun);
    EXPECT_EQ(engine::Light::live(e).items().size(), 1u);
    EXPECT_EQ(engine::EventSystem::Of(e), w.events);
    EXPECT_EQ(engine::MeshRenderer::live(e).items().size(), 1u);
}

TEST(TwoEngines, KeepSeparateCamerasLightsAndEventSystems) {
    auto a = std::make_unique<engine::Engine>(testsupport::InMemoryOptions());
    engine::Engine b(testsupport::InMemoryOptions());
    const World inA = Populate(*a);
    const World inB = Populate(b);
    {
        SCOPED_TRACE("both running");
        ExpectOwn(*a, inA);
        ExpectOwn(b, inB);
    }

    // Losing the main camera, the sun and the event system in one engine leaves the other's.
    a->Destroy(&inA.camera->gameObject());
    a->Destroy(&inA.sun->gameObject());
    a->Destroy(&inA.events->gameObject());
    a->Step(1.0f / 60);
    EXPECT_EQ(engine::Camera::main(*a), nullptr);
    EXPECT_EQ(engine::Light::sun(*a), nullptr);
    EXPECT_EQ(engine::EventSystem::Of(*a), nullptr);
    {
        SCOPED_TRACE("after the first engine's went");
        ExpectOwn(b, inB);
    }

    // An engine that goes away takes nothing of the other with it.
    a.reset();
    SCOPED_TRACE("after the first engine was destroyed");
    ExpectOwn(b, inB);
}

TEST(TwoEngines, KeepSeparateInput) {
    engine::Engine a(testsupport::InMemoryOptions());
    engine::Engine b(testsupport::InMemoryOptions());
    engine::ScriptedInput script;
    script.HoldKey(engine::Key::Space, 1, 5);
    a.SetInputSource(&script);
    a.Step(1.0f / 60);
    b.Step(1.0f / 60);
    EXPECT_TRUE(a.input().GetKey(engine::Key::Space));
    EXPECT_FALSE(b.input().GetKey(engine::Key::Space));
    EXPECT_FALSE(b.input().anyKey());
}

// What a device was asked to do, kept apart from it so that it can be read after the device
// (and its engine) have gone.
struct DeviceRecord {
    std::vector<engine::RenderTexture*> drawTargets;
    std::vector<uint64_t> releasedTextures, releasedMeshes;
};

bool Has(const std::vector<uint64_t>& ids, uint64_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// A backend twin that records its calls and, like the GL device, takes on a GPU copy of every
// texture, target and mesh it draws.
class RecordingDevice final : public engine::GraphicsDevice {
public:
    explicit RecordingDevice(std::shared_ptr<DeviceRecord> record) : record_(std::move(record)) {}
    void Clear(engine::RenderTexture* target, bool, bool, engine::Color) override {
        if (target) target->NoteGpuCopy(*this);
    }
    void Draw(const engine::ImmediateDraw& d) override {
        record_->drawTargets.push_back(d.target);
        if (d.target) d.target->NoteGpuCopy(*this);
        if (d.texture) d.texture->NoteGpuCopy(*this);
    }
    void ReadPixels(engine::RenderTexture*, engine::Rect area, engine::Texture& out) override {
        out.Resize(static_cast<int>(area.width), static_cast<int>(area.height));
    }
    void RenderCamera(engine::Camera& camera) override {
        for (engine::MeshRenderer* r : engine::MeshRenderer::live(camera.engine()).items())
            if (r->mesh) r->mesh->NoteGpuCopy(*this);
    }
    void ReleaseTexture(uint64_t id) override { record_->releasedTextures.push_back(id); }
    void ReleaseMesh(uint64_t id) override { record_->releasedMeshes.push_back(id); }
    engine::Vec2 ScreenSize() const override { return {640, 360}; }

private:
    std::shared_ptr<DeviceRecord> record_;
};

// Owns a recording device and installs it in its engine, the way the renderer installs its own.
class RecordingBackend : public engine::EngineModule {
public:
    RecordingBackend(engine::Engine& e, std::shared_ptr<DeviceRecord> record)
        : gl_(engine::GL::Of(e)), device_(std::move(record)) {
        gl_.SetDevice(&device_);
    }
    ~RecordingBackend() override { gl_.SetDevice(nullptr); }

private:
    engine::GL& gl_;
    RecordingDevice device_;
};

void Quad(engine::GL& gl) {
    gl.Begin(engine::GL::QUADS);
    for (engine::Vec3 v : {engine::Vec3{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}) gl.Vertex(v);
    gl.End();
}

void ExpectIdentity(const engine::Mat4& m) {
    const engine::Mat4 one = engine::Mat4::Identity();
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(m.m[i], one.m[i]) << "element " << i;
}

// A camera looking at one box that uses the given mesh.
void AddViewOf(engine::Engine& e, std::shared_ptr<engine::Mesh> mesh) {
    e.CreateObject("Camera").AddComponent<engine::Camera>();
    e.CreateObject("Box").AddComponent<engine::MeshRenderer>().mesh = std::move(mesh);
}

TEST(TwoEngines, KeepSeparateDrawingContextsAndReleaseThroughTheirOwnDevices) {
    auto recordA = std::make_shared<DeviceRecord>(), recordB = std::make_shared<DeviceRecord>();
    auto a = std::make_unique<engine::Engine>(testsupport::InMemoryOptions());
    engine::Engine b(testsupport::InMemoryOptions());
    a->AddModule<RecordingBackend>(*a, recordA);
    b.AddModule<RecordingBackend>(b, recordB);
    engine::GL& glA = engine::GL::Of(*a);
    engine::GL& glB = engine::GL::Of(b);

    // A paints a picture into a target under a pushed matrix, and stays in the middle of it.
    auto picture = std::make_shared<engine::Texture>(4, 4);
    auto target = std::make_unique<engine::RenderTexture>(64, 32, 0);
    engine::RenderTexture::SetActive(*a, target.get());
    glA.PushMatrix();
    glA.LoadPixelMatrix();
    glA.MultMatrix(engine::Mat4::Translation({10, 0, 0}));
    glA.Clear(true, true, engine::Color::Clear());
    engine::Graphics::DrawTexture(*a, {0, 0, 8, 8}, picture);
    Quad(glA);
    EXPECT_EQ(glA.drawCalls(), 1u);
    EXPECT_EQ(recordA->drawTargets,
              (std::vector<engine::RenderTexture*>{target.get(), target.get()}));
    {
        SCOPED_TRACE("B while A is mid-paint");
        EXPECT_EQ(engine::RenderTexture::active(b), nullptr);
        ExpectIdentity(glB.projection());
        ExpectIdentity(glB.modelview());
        EXPECT_EQ(glB.drawCalls(), 0u);
        EXPECT_TRUE(recordB->drawTargets.empty());
        engine::LogCapture log;
        glB.PopMatrix();  // nothing was pushed here
        EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), 1);
    }

    // B draws last, onto its screen; A's picture still goes back to A's device alone.
    auto own = std::make_shared<engine::Texture>(2, 2);
    engine::Graphics::DrawTexture(b, {0, 0, 2, 2}, own);
    Quad(glB);
    EXPECT_EQ(recordB->drawTargets, (std::vector<engine::RenderTexture*>{nullptr, nullptr}));
    EXPECT_EQ(engine::RenderTexture::active(*a), target.get());
    const uint64_t pictureId = picture->id();
    picture.reset();
    EXPECT_TRUE(Has(recordA->releasedTextures, pictureId));
    EXPECT_TRUE(recordB->releasedTextures.empty());

    // A's pushed matrix outlived all of that; a target that goes stops being the target.
    {
        engine::LogCapture log;
        glA.PopMatrix();
        EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), 0);
        ExpectIdentity(glA.modelview());
    }
    const uint64_t targetId = target->id();
    target.reset();
    EXPECT_EQ(engine::RenderTexture::active(*a), nullptr);
    EXPECT_TRUE(Has(recordA->releasedTextures, targetId));

    // A mesh both engines draw is held by both devices. A then goes with textures still alive:
    // the one its scene's registry held is released while A's device stands, the one the test
    // holds later releases nowhere, and B keeps drawing.
    auto shared = engine::Mesh::Box();
    AddViewOf(*a, shared);
    AddViewOf(b, shared);
    a->Step(1.0f / 60);
    b.Step(1.0f / 60);
    engine::Camera::live(*a).items().front()->Render();
    engine::Camera::live(b).items().front()->Render();
    auto kept = std::make_shared<engine::Texture>(2, 2),
         leftover = std::make_shared<engine::Texture>(2, 2);
    engine::Graphics::DrawTexture(*a, {0, 0, 1, 1}, kept);
    engine::Graphics::DrawTexture(*a, {0, 0, 1, 1}, leftover);
    engine::Resources::Get(*a).Add("Texture/Kept", kept);
    const uint64_t keptId = kept->id();
    kept.reset();
    a.reset();
    EXPECT_TRUE(Has(recordA->releasedTextures, keptId));
    const size_t releasedByA = recordA->releasedTextures.size();
    leftover.reset();
    EXPECT_EQ(recordA->releasedTextures.size(), releasedByA);

    const uint64_t meshId = shared->id();
    shared.reset();
    b.Destroy(&engine::MeshRenderer::live(b).items().front()->gameObject());
    b.Step(1.0f / 60);
    EXPECT_TRUE(Has(recordB->releasedMeshes, meshId));
    EXPECT_FALSE(Has(recordA->releasedMeshes, meshId));
    Quad(glB);
    EXPECT_EQ(recordB->drawTargets.size(), 3u);
    EXPECT_TRUE(recordB->releasedTextures.empty());
}

}  // namespace
