/*
 * Turns the level into a top-down map picture. In the run-time modes Start runs AutoSetup, which
 * fits the zone, makes the texture if needed, hands both to the level settings and creates the
 * camera, and then CaptureMapTexture draws through that camera. The order matters, because the
 * texture's size and the camera's framing are both read from the zone. Standalone captures use the
 * same camera with a short-lived target, and both kinds add to one counter.
 */
#include "map/map_capture.h"

#include <cmath>

#include "map/map_icon.h"
#include "map/map_settings.h"
#include "map/map_zone.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/geometry.h"
#include "platform/graphics/immediate.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/graphics/texture.h"

namespace Zembla {
namespace {
uint64_t g_captures = 0;
}

uint64_t MapCapture::captureCount() {
    return g_captures;
}

void MapCapture::Awake() {
    if (mode != MapCaptureMode::Editor) return;
    SetEnabled(false);
    if (capture_camera) capture_camera->gameObject().SetActive(false);
}

void MapCapture::Start() {
    SetEnabled(false);
    if (mode == MapCaptureMode::Runtime || mode == MapCaptureMode::RuntimeUpdate) {
        AutoSetup();
        CaptureMapTexture();
    }
}

// Keeps the zone's proportions, then rounds each side down to a multiple of 4. A 780 by 391 zone
// at 2048 rows gives a width of about 4085.5, rounded to 4086 and cut to 4084, so the picture is
// 4084 by 2048.
TextureSize MapCapture::CaptureSize(float zone_width, float zone_depth, int32_t file_size) {
    const float w = zone_width * static_cast<float>(file_size) / zone_depth;
    const auto width = static_cast<int32_t>(std::nearbyint(static_cast<double>(w)));
    return {GetMultOf4(width), GetMultOf4(file_size)};
}

void MapCapture::AutoSetup() {
    if (initialized_) return;
    initialized_ = true;
    // Starts as a point at the origin, so the fitted zone contains the origin wherever the meshes
    // stand.
    engine::Bounds box(engine::Vec3::Zero(), engine::Vec3::Zero());
    for (engine::MeshRenderer* r : engine().FindObjectsOfType<engine::MeshRenderer>())
        box.Encapsulate(r->bounds());
    if (zone) zone->SetBounds(box);
    MapLevelSettings* settings = engine().FindObjectOfType<MapLevelSettings>(true);
    if (!settings) settings = MapLevelSettings::Get();
    // A texture assigned beforehand is kept at its own size. With a zone side too small for 4
    // pixels none is made, and the settings receive an empty picture.
    if (zone && !render_texture) {
        const TextureSize size = CaptureSize(zone->GetSize().x, zone->GetSize().y, file_size);
        if (size.x >= 4 && size.y >= 4) {
            // Captured once at run time: the depth the drawing needs is lent by the renderer and
            // given back, instead of staying with the picture for the whole run.
            const int depth = mode == MapCaptureMode::Runtime ? 0 : 24;
            render_texture = std::make_shared<engine::RenderTexture>(size.x, size.y, depth);
            render_texture->name = "MapCapture";
        }
    }
    if (settings) {
        settings->zone = zone;
        settings->map = render_texture;
    }
    MapIcon::RefreshAll();
    CreateCamera();
}

void MapCapture::CreateCamera() {
    if (capture_camera || !zone) return;
    auto& o = engine().CreateObject("CaptureCam", &gameObject());
    auto& cam = o.AddComponent<engine::Camera>();
    cam.clearFlags = engine::CameraClearFlags::SolidColor;
    cam.backgroundColor = {0, 0, 0, 0};
    cam.nearClipPlane = 1;
    cam.farClipPlane = 500;
    cam.orthographic = true;
    // Half the zone's depth, as an orthographic size counts from the centre to the top edge: 391
    // deep gives 195.5.
    cam.orthographicSize = zone->GetSize().y * 0.5f;
    cam.allowHDR = cam.allowMSAA = cam.useOcclusionCulling = false;
    cam.cullingMask = culling_mask;
    // From 50 above the centre, the clip planes at 1 and 500 take in heights from 49 above the
    // centre to 450 below it.
    o.transform().SetPosition(zone->GetCenter() + engine::Vec3{0, 50, 0});
    o.transform().SetRotation(engine::Quat::Euler(90, zone->GetRotation(), 0));
    // The camera only draws when asked to.
    o.SetActive(false);
    capture_camera = cam;
}

void MapCapture::DestroyObject(engine::GameObject& o) {
    engine().Destroy(&o);
}

void MapCapture::ResetCamera() {
    if (!capture_camera) return;
    DestroyObject(capture_camera->gameObject());
    // The reference must be empty before CreateCamera, which returns at once while a camera is
    // set.
    capture_camera.reset();
    CreateCamera();
}

std::shared_ptr<engine::RenderTexture> MapCapture::CaptureMapTexture() {
    engine::Camera* cam = capture_camera.get();
    if (!cam) return render_texture;
    cam->gameObject().SetActive(true);
    cam->targetTexture = render_texture;
    cam->Render();
    ++g_captures;
    // The run-time modes keep the target bound. RuntimeUpdate relies on that, since its camera
    // object stays active and goes on drawing into the same texture.
    if (mode == MapCaptureMode::Editor) cam->targetTexture.reset();
    cam->gameObject().SetActive(mode == MapCaptureMode::RuntimeUpdate);
    return render_texture;
}

std::shared_ptr<engine::Texture> MapCapture::CaptureMapFile() {
    engine::Camera* cam = capture_camera.get();
    if (!cam || !zone) return nullptr;
    const TextureSize size = CaptureSize(zone->GetSize().x, zone->GetSize().y, file_size);
    if (size.x < 1 || size.y < 1) return nullptr;
    auto target = std::make_shared<engine::RenderTexture>(size.x, size.y, 0);
    cam->gameObject().SetActive(true);
    cam->targetTexture = target;
    cam->Render();
    ++g_captures;
    // The pixels have to be read before the target is released below.
    auto image = engine::Graphics::ReadPixels(engine(), *target);
    cam->targetTexture.reset();
    cam->gameObject().SetActive(false);
    target->Release();
    return image;
}

void MapCapture::CaptureMapAndSave() {
    if (!zone || !capture_camera) {
        engine::LogError("A zone and camera must be set to use this feature");
        return;
    }
    if (save_mode == MapSaveMode::RenderTexture) {
        if (!render_texture) {
            engine::LogError("A render texture must be assigned!");
            return;
        }
        CaptureMapTexture();
        return;
    }
    CaptureMapFile();  // nothing is written: the picture is dropped again
}

}  // namespace Zembla
