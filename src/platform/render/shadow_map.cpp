/*
 * Renders the scene's depth as seen from the sun into a square depth texture and keeps the matrix
 * that looks it up. Render first has Ensure build or reuse the texture, then fits an orthographic
 * view around the focus point, stores the lookup matrix, and draws the merged batches followed by
 * the loose items. Reaches tests boxes against that stored matrix, so its answer belongs to the
 * last Render that got past Ensure.
 */
#include "platform/render/shadow_map.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/log.h"
#include "platform/graphics/camera.h"
#include "platform/render/frustum.h"
#include "platform/render/gl_program.h"
#include "platform/render/gpu_cache.h"
#include "platform/render/static_batcher.h"

namespace engine::render {

// Needs the GL context current, unless Abandon has zeroed the names; then nothing is deleted.
ShadowMap::~ShadowMap() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (texture_) glDeleteTextures(1, &texture_);
}

bool ShadowMap::Ensure(int resolution) {
    if (texture_ && resolution == resolution_) return true;
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (texture_) glDeleteTextures(1, &texture_);
    resolution_ = resolution;
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, resolution, resolution, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With compare mode on, a lookup returns the result of a depth test, and linear filtering
    // blends neighbouring results into a softer edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    // There is no colour attachment, so drawing to and reading from colour are both switched off
    // before the completeness check.
    const GLenum noColour = GL_NONE;
    glDrawBuffers(1, &noColour);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        LogError("Shadow map could not be made; shadows are off");
        glDeleteFramebuffers(1, &framebuffer_);
        glDeleteTextures(1, &texture_);
        // Zeroed names make the next call start afresh instead of taking the early return.
        texture_ = framebuffer_ = 0;
        return false;
    }
    return true;
}

bool ShadowMap::Reaches(const Bounds& world) const {
    // A little slack for the lookup's push along the normal and the filter's reach.
    constexpr float kSlack = 0.01f;
    const Bounds b = world.Transformed(shadowMatrix_);
    const Vec3 lo = b.min(), hi = b.max();
    // Depth is tested at the far end only: a box lying wholly below depth 0 still counts as
    // reached.
    return lo.x < 1 + kSlack && hi.x > -kSlack && lo.y < 1 + kSlack && hi.y > -kSlack &&
           lo.z < 1 + kSlack;
}

void ShadowMap::Render(Vec3 sunDirection, Vec3 focus, float radius, int resolution,
                       const StaticBatcher& batcher, const std::vector<LooseItem>& loose,
                       uint32_t cullingMask, GlProgram& depthProgram, GpuCache& cache) {
    if (!Ensure(std::clamp(resolution, 256, 4096))) return;
    Vec3 dir = sunDirection.Normalized();
    // A zero direction has no length to normalise, so the sun then shines straight down.
    if (dir.SqrLength() < 0.5f) dir = Vec3{0, -1, 0};
    // Within about 8 degrees of vertical, the up vector is nearly parallel to the view and gives
    // no stable rotation, so forward replaces it.
    Quat rot = Quat::LookRotation(dir, std::fabs(dir.y) > 0.99f ? Vec3::Forward() : Vec3::Up());
    // Snap the centre to whole texels in light space.
    const float texel = 2 * radius / resolution_;
    Vec3 local = rot.Inverse() * focus;
    // With radius 64 and resolution 1024 a texel is 0.125 units, so 10.3 becomes floor(82.4) *
    // 0.125 = 10.25. Depth needs no snapping, as it does not move the grid.
    local.x = std::floor(local.x / texel) * texel;
    local.y = std::floor(local.y / texel) * texel;
    Vec3 centre = rot * local;
    const float depthRange = std::max(300.0f, radius * 3);
    Mat4 view = Mat4::TRS(centre, rot, Vec3::One()).Inverse();
    Mat4 proj = OrthoForward(-radius, radius, -radius, radius, -depthRange, depthRange);
    Mat4 vp = proj * view;
    // Halves and shifts clip space, so -1 becomes 0 and 1 stays 1.
    Mat4 bias = Mat4::TRS({0.5f, 0.5f, 0.5f}, Quat::Identity(), {0.5f, 0.5f, 0.5f});
    shadowMatrix_ = bias * vp;

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, resolution_, resolution_);
    // Both the scissor box and the depth mask limit glClear, so they are set before it.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    ClearDepthTo(1);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Front faces culled: the back sides of closed meshes cast, which keeps acne off lit faces.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    depthProgram.Use();
    depthProgram.Set("uViewProj", vp);

    Frustum frustum(vp);
    SetConstantModel(Mat4::Identity());
    for (const StaticBatcher::Batch* b : batcher.batches()) {
        // Masking with 31 keeps the shift inside 32 bits.
        if (!b->key.castShadows || !(cullingMask & (1u << (b->key.layer & 31)))) continue;
        // Culled by the sun's view, so casters behind the camera still throw shadows into sight.
        if (!frustum.Intersects(b->bounds)) continue;
        glBindVertexArray(b->geometry.vao);
        glDrawElements(GL_TRIANGLES, b->geometry.indexCount, GL_UNSIGNED_INT, nullptr);
    }
    // Loose casters, one instanced draw per mesh.
    std::vector<const LooseItem*> casters;
    for (const LooseItem& it : loose)
        if (it.castShadows && !it.transparent && (cullingMask & (1u << (it.layer & 31))) &&
            frustum.Intersects(it.bounds))
            casters.push_back(&it);
    // Sorting puts equal meshes side by side: ids 3, 7, 3 become 3, 3, 7 and take two draws.
    std::sort(casters.begin(), casters.end(),
              [](const LooseItem* a, const LooseItem* b) { return a->meshId < b->meshId; });
    for (size_t i = 0; i < casters.size();) {
        size_t j = i;
        scratch_.clear();
        while (j < casters.size() && casters[j]->meshId == casters[i]->meshId)
            scratch_.push_back(casters[j++]->model);
        cache.UploadInstances(scratch_);
        glBindVertexArray(casters[i]->geometry->vao);
        glDrawElementsInstanced(GL_TRIANGLES, casters[i]->geometry->indexCount, GL_UNSIGNED_INT,
                                nullptr, static_cast<GLsizei>(scratch_.size()));
        i = j;
    }
    // The shadow framebuffer and viewport stay set, so the caller must bind its own target before
    // drawing on.
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glCullFace(GL_BACK);
}

}  // namespace engine::render
