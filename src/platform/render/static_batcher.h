#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/graphics/geometry.h"
#include "platform/render/gpu_cache.h"

namespace engine {
class Engine;
class Material;
class MeshRenderer;
struct ObjectLife;
}  // namespace engine

namespace engine::render {

// Merges opaque renderers that have stopped moving into a few large buffers: one per material,
// layer, shadow flags and 80 m ground cell, so that a city of hundreds of boxes costs a handful of
// draw calls and whole cells can be culled at once. A renderer joins once it has not moved for a
// number of frames and leaves as soon as it moves or its mesh, material or layer change; the cells
// it touched are rebuilt before the next draw. Everything else is left to the per-object path.
class StaticBatcher {
public:
    struct Key {
        uint64_t material = 0;
        int layer = 0;
        bool castShadows = true;
        bool receiveShadows = true;
        int cellX = 0, cellZ = 0;
        bool operator==(const Key&) const = default;
    };
    struct Tracked;
    struct Batch {
        Key key;
        std::shared_ptr<Material> material;
        std::vector<Tracked*> members;
        GpuGeometry geometry;
        Bounds bounds;
        bool dirty = true;
    };
    struct Tracked {
        std::shared_ptr<ObjectLife> life;
        MeshRenderer* renderer = nullptr;
        uint64_t motion = 0;
        uint64_t meshId = 0, meshVersion = 0;
        uint64_t lastFrame = 0;
        uint64_t seenPass = 0;
        int restFrames = 0;
        Batch* batch = nullptr;
    };

    // Frames without a move before a renderer is merged.
    static constexpr int kRestFrames = 20;
    static constexpr float kCellSize = 80.0f;

    StaticBatcher() = default;
    ~StaticBatcher();
    StaticBatcher(const StaticBatcher&) = delete;
    StaticBatcher& operator=(const StaticBatcher&) = delete;

    // Follows the live renderers of `engine` and rebuilds what changed. Cheap to call more than
    // once per frame.
    void Update(Engine& engine);
    const std::vector<Batch*>& batches() const { return batchList_; }
    // Live renderers of the engine that are not merged (moving, transparent or new).
    const std::vector<MeshRenderer*>& loose() const { return loose_; }
    size_t mergedCount() const;
    // The context is gone: forget GL names without deleting them.
    void Abandon();

private:
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    void Leave(Tracked& t);
    void Rebuild(Batch& b);

    std::unordered_map<const ObjectLife*, Tracked> tracked_;
    std::unordered_map<Key, std::unique_ptr<Batch>, KeyHash> batches_;
    std::vector<Batch*> batchList_;
    std::vector<MeshRenderer*> loose_;
    uint64_t pass_ = 0;
};

}  // namespace engine::render
