#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class GraphicsDevice;

// A device's end of the link between it and the textures and meshes it keeps GPU copies of. The
// device owns it, so the link goes with the device and a later release reaches nobody.
struct DeviceLink {
    GraphicsDevice* device = nullptr;
};

// The devices that hold a GPU copy of one texture or mesh: usually one, two when an asset is
// drawn by two engines. The object releases its copies through exactly these devices when it
// goes away, whichever engine drew last.
class GpuCopies {
public:
    GpuCopies() = default;
    // A copy of a texture or mesh is a new object that no device holds yet.
    GpuCopies(const GpuCopies&) {}
    GpuCopies& operator=(const GpuCopies&) { return *this; }

    // Remembers a device (once); links of devices that have gone are dropped on the way.
    void Add(const std::shared_ptr<DeviceLink>& link);
    // Tells every device still alive that the copy under `id` is no longer wanted.
    void ReleaseTexture(uint64_t id) const;
    void ReleaseMesh(uint64_t id) const;

private:
    std::vector<std::weak_ptr<DeviceLink>> links_;
};

}  // namespace engine
