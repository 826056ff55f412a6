#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "map/map_paint.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace engine {
class Camera;
class RenderTexture;
class Texture;
}  // namespace engine

namespace Zembla {

class MapZone;

enum class MapCaptureMode : int32_t { Editor = 0, Runtime = 5, RuntimeUpdate = 10 };
enum class MapSaveMode : int32_t { File = 0, RenderTexture = 5 };

// Photographs the level from straight above with an orthographic camera to make the map
// picture. At run time it fits the zone around everything drawn in the level, points the level
// settings at the zone and at the render texture, and captures once (Runtime) or every frame
// (RuntimeUpdate).
class MapCapture : public engine::Component {
public:
    MapCaptureMode mode = MapCaptureMode::Editor;
    engine::Ref<MapZone> zone;
    engine::Ref<engine::Camera> capture_camera;
    MapSaveMode save_mode = MapSaveMode::File;
    int32_t file_size = 2048;  // height in pixels of a standalone capture
    std::string save_folder = "Zembla/Maps";
    // Receives the run-time capture and becomes the level's map picture. When unset at set-up,
    // one is made with the zone's proportions and `file_size` rows.
    std::shared_ptr<engine::RenderTexture> render_texture;
    uint32_t culling_mask = 0xffffffffu;  // layers the capture camera it creates sees

    void Awake() override;
    void Start() override;

    void AutoSetup();
    void CreateCamera();
    void ResetCamera();
    std::shared_ptr<engine::RenderTexture> CaptureMapTexture();
    std::shared_ptr<engine::Texture> CaptureMapFile();
    void CaptureMapAndSave();
    std::shared_ptr<engine::Texture> SaveToPNG(const engine::Texture&) { return nullptr; }
    void SelectObject(engine::GameObject*) {}

    // The size of a standalone capture of a zone (width × depth) at `file_size` rows, each side a
    // multiple of 4.
    static TextureSize CaptureSize(float zone_width, float zone_depth, int32_t file_size);
    static int32_t GetMultOf4(int32_t size) { return size / 4 * 4; }
    bool initialized() const { return initialized_; }
    // How many times the level has been photographed since the program started.
    static uint64_t captureCount();

private:
    void DestroyObject(engine::GameObject& o);
    bool initialized_ = false;
};

}  // namespace Zembla
