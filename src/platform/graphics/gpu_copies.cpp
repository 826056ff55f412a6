/*
 * Keeps weak links to the devices that hold a copy of one asset, so a release reaches those still
 * alive and skips the rest.
 */
#include "platform/graphics/gpu_copies.h"

#include <algorithm>

#include "platform/graphics/graphics_device.h"

namespace engine {

void GpuCopies::Add(const std::shared_ptr<DeviceLink>& link) {
    if (!link) return;
    // Expired links go first, so repeated calls do not pile up entries for devices that have gone.
    std::erase_if(links_, [](const std::weak_ptr<DeviceLink>& l) { return l.expired(); });
    for (const auto& l : links_)
        if (l.lock() == link) return;
    links_.push_back(link);
}

void GpuCopies::ReleaseTexture(uint64_t id) const {
    for (const auto& l : links_)
        if (auto link = l.lock()) link->device->ReleaseTexture(id);
}

void GpuCopies::ReleaseMesh(uint64_t id) const {
    for (const auto& l : links_)
        if (auto link = l.lock()) link->device->ReleaseMesh(id);
}

}  // namespace engine
