/*
 * Sorts live renderers into merged batches and a loose list. Update first refreshes each
 * renderer's motion stamp and rest count, moves it in or out of a batch, then drops entries not
 * seen in this pass, and last frees empty batches and rebuilds dirty ones. Membership is linked
 * both ways, from batch to tracked entry and back, and both sides have to change together.
 * batchList_ and loose_ are refilled on each Update, so they describe the state at the last call.
 */
#include "platform/render/static_batcher.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/graphics/material.h"
#include "platform/graphics/mesh_renderer.h"

namespace engine::render {

namespace {

// Grows whenever the object or one of its parents moves, turns, scales or changes parent.
uint64_t MotionStamp(const Transform& t) {
    uint64_t sum = 0;
    // The walk includes every ancestor, so moving a parent changes the stamp of its children too.
    // Adding each address tells apart two parents whose versions are equal. The result is only
    // compared for inequality, so its size carries no meaning.
    for (const Transform* p = &t; p; p = p->parent())
        sum += p->version() * 1000003ull + reinterpret_cast<uintptr_t>(p);
    return sum;
}

// Huge meshes gain nothing from merging and would make every rebuild slow.
constexpr size_t kMaxMergedVertices = 20000;

}  // namespace

// Hashes the same fields that Key's equality compares, so equal keys share a hash. Cell numbers
// can be negative; going through uint32_t avoids sign extension, so -1 enters as 0xFFFFFFFF.
size_t StaticBatcher::KeyHash::operator()(const Key& k) const {
    size_t h = std::hash<uint64_t>{}(k.material);
    auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(static_cast<size_t>(k.layer));
    mix(static_cast<size_t>(k.castShadows) * 2 + k.receiveShadows);
    mix(static_cast<size_t>(static_cast<uint32_t>(k.cellX)));
    mix(static_cast<size_t>(static_cast<uint32_t>(k.cellZ)));
    return h;
}

StaticBatcher::~StaticBatcher() {
    for (auto& [key, b] : batches_) b->geometry.Free();
}

void StaticBatcher::Abandon() {
    for (auto& [key, b] : batches_) b->geometry = GpuGeometry{};
}

size_t StaticBatcher::mergedCount() const {
    size_t n = 0;
    for (const Batch* b : batchList_) n += b->members.size();
    return n;
}

// The entry must leave the members list before it is erased from tracked_, because the batch holds
// a raw pointer to it. A batch left empty stays in batches_ until the end of Update.
void StaticBatcher::Leave(Tracked& t) {
    if (!t.batch) return;
    auto& m = t.batch->members;
    m.erase(std::remove(m.begin(), m.end(), &t), m.end());
    t.batch->dirty = true;
    t.batch = nullptr;
}

void StaticBatcher::Update(Engine& engine) {
    ++pass_;
    loose_.clear();
    const uint64_t frame = engine.time().frameCount;
    for (MeshRenderer* r : MeshRenderer::live(engine).items()) {
        // The entry shares ownership of the life object, so its address, used as the key, cannot
        // be reused while the entry exists.
        Tracked& t = tracked_[r->Life().get()];
        if (!t.life) {
            t.life = r->Life();
            t.renderer = r;
            t.lastFrame = frame;
        }
        t.seenPass = pass_;

        const uint64_t motion = MotionStamp(r->transform());
        if (motion != t.motion) {
            t.motion = motion;
            // A renderer first seen in frame 100 and updated every frame reaches 20 rest frames in
            // frame 120. Further calls within one frame do not count.
            t.restFrames = 0;
        } else if (frame != t.lastFrame) {
            t.restFrames = std::min(t.restFrames + 1, kRestFrames);
        }
        t.lastFrame = frame;

        const Material* mat =
            r->sharedMaterials().empty() ? nullptr : r->sharedMaterials()[0].get();
        const bool mergeable = r->staticBatching && r->mesh && mat && !mat->transparent() &&
                               mat->shader() != ShaderKind::Sky &&
                               r->mesh->positions.size() <= kMaxMergedVertices &&
                               t.restFrames >= kRestFrames;
        Key key;
        if (mergeable) {
            Vec3 c = r->bounds().center;
            // Floor keeps cells equally wide across zero: x = -10 falls in cell -1, where
            // truncation would give cell 0.
            key = {mat->id(),
                   r->gameObject().layer,
                   r->castShadows,
                   r->receiveShadows,
                   static_cast<int>(std::floor(c.x / kCellSize)),
                   static_cast<int>(std::floor(c.z / kCellSize))};
        }
        // A batched renderer that is still mergeable has a mesh, so the mesh tests are reached
        // only then. If just the key or mesh changed, it rejoins a batch right below.
        if (t.batch && (!mergeable || !(t.batch->key == key) || t.meshId != r->mesh->id() ||
                        t.meshVersion != r->mesh->version()))
            Leave(t);
        if (!t.batch && mergeable) {
            auto& slot = batches_[key];
            if (!slot) {
                slot = std::make_unique<Batch>();
                slot->key = key;
                slot->material = r->sharedMaterials()[0];
            }
            slot->members.push_back(&t);
            slot->dirty = true;
            t.batch = slot.get();
            t.meshId = r->mesh->id();
            t.meshVersion = r->mesh->version();
        }
        if (!t.batch) loose_.push_back(r);
    }
    // Renderers that are no longer live leave their batches.
    for (auto it = tracked_.begin(); it != tracked_.end();) {
        if (it->second.seenPass != pass_) {
            Leave(it->second);
            it = tracked_.erase(it);
        } else {
            ++it;
        }
    }
    batchList_.clear();
    for (auto it = batches_.begin(); it != batches_.end();) {
        Batch& b = *it->second;
        // Empty batches go before the rebuild, so Rebuild has at least one member from which to
        // start the bounds.
        if (b.members.empty()) {
            b.geometry.Free();
            it = batches_.erase(it);
            continue;
        }
        if (b.dirty) Rebuild(b);
        batchList_.push_back(&b);
        ++it;
    }
}

void StaticBatcher::Rebuild(Batch& b) {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    bool first = true;
    for (Tracked* t : b.members) {
        MeshRenderer* r = t->renderer;
        // World positions are baked into the vertices, which is why a moved member has to leave
        // and force a rebuild.
        Mat4 m = r->transform().localToWorldMatrix();
        MeshToVertices(*r->mesh, &m, Color::White(), vertices, indices);
        Bounds wb = r->bounds();
        if (first)
            b.bounds = wb;
        else
            b.bounds.Encapsulate(wb);
        first = false;
    }
    UploadGeometry(b.geometry, vertices, indices, 0);
    b.dirty = false;
}

}  // namespace engine::render
