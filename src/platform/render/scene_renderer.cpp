/*
 * Draws the scene for one camera after another: shadow map, opaque geometry, sky, skidmarks,
 * transparent objects, world text, then particles. Prepare() has to run first in a frame; it
 * updates the merged batches and lists the renderers left loose, and Render() reads both for each
 * camera. SetupMeshProgram() stores a view's values in frame_ and raises frameStamp_, and
 * BindMaterial() hands them to a mesh program variant when the view first uses it. The loose list
 * keeps raw pointers to materials and geometry, so these must live until the frame's last view is
 * drawn.
 */
#include "platform/render/scene_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/light.h"
#include "platform/graphics/material.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/graphics/particle_system.h"
#include "platform/graphics/quality_settings.h"
#include "platform/graphics/texture.h"
#include "platform/render/frustum.h"
#include "platform/render/gl_targets.h"
#include "platform/render/gpu_cache.h"
#include "platform/render/programs.h"
#include "platform/render/shaders.h"

namespace engine::render {

namespace {

bool InMask(uint32_t mask, int layer) {
    // The & 31 keeps the shift within the 32-bit mask; layer 33 therefore tests bit 1.
    return mask & (1u << (layer & 31));
}

bool IsLit(ShaderKind k) {
    return k == ShaderKind::LitOpaque || k == ShaderKind::LitTransparent;
}

Vec3 Rgb(Color c) {
    return {c.r, c.g, c.b};
}

Vec3 SkyColor(const Material& sky, const char* name, Color fallback) {
    return Rgb(sky.HasProperty(name) ? sky.GetColor(name) : fallback);
}

}  // namespace

SceneRenderer::SceneRenderer(GpuCache& cache, Programs& programs, VertexStream& stream)
    : cache_(cache), programs_(programs), stream_(stream) {
    // A core-profile context needs some vertex array bound to draw, even for the sky, which gets
    // no vertex buffers here.
    glGenVertexArrays(1, &skyVao_);
}

SceneRenderer::~SceneRenderer() {
    if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
}

// For a context that is already gone: zeroing skyVao_ keeps the destructor from deleting a name
// that no longer exists. The cache and the programs are only referenced here, so their owner has
// to abandon them.
void SceneRenderer::Abandon() {
    batcher_.Abandon();
    shadow_.Abandon();
    skyCube_.Abandon();
    skyVao_ = 0;
}

Light* SceneRenderer::SunOf(Engine& engine) const {
    return Light::sun(engine);
}

void SceneRenderer::Prepare(Engine& engine) {
    batcher_.Update(engine);
    loose_.clear();
    const int budget = QualitySettings::Current(engine).maxParticles;
    for (ParticleSystem* ps : ParticleSystem::live(engine).items()) ps->SetParticleBudget(budget);
    for (MeshRenderer* r : batcher_.loose()) {
        if (!r->mesh || r->sharedMaterials().empty()) continue;
        // Only the first material slot counts for a loose renderer. Sky materials are passed over
        // because the sky is drawn from the render settings' skybox.
        const Material* mat = r->sharedMaterials()[0].get();
        if (!mat || mat->shader() == ShaderKind::Sky) continue;
        LooseItem it;
        it.material = mat;
        it.geometry = cache_.GeometryFor(*r->mesh);
        if (!it.geometry || it.geometry->indexCount == 0) continue;
        it.meshId = r->mesh->id();
        it.model = r->transform().localToWorldMatrix();
        // World-space bounds, worked out once here and reused by the distance and frustum tests of
        // every camera.
        it.bounds = r->mesh->bounds().Transformed(it.model);
        it.layer = r->gameObject().layer;
        it.castShadows = r->castShadows;
        it.transparent = mat->transparent();
        loose_.push_back(it);
    }
}

// Chooses the program variant by shadow, pattern and texture, and switches only when it differs
// from boundMesh_. The material's own uniforms are set on each call, since several materials can
// share a variant. A null material draws white, unlit and without a texture.
void SceneRenderer::BindMaterial(const Material* m, bool receivesShadow) {
    // The fraction is cut off before clamping, so 0.9 selects pattern 0, and a negative value ends
    // at 0 too.
    const int pattern =
        m ? std::clamp(static_cast<int>(m->GetFloat("_Pattern")), 0, shaders::kPatternCount - 1)
          : 0;
    std::shared_ptr<Texture> tex = m ? m->mainTexture() : nullptr;
    GlProgram& p = programs_.Mesh(receivesShadow ? shadowVariant_ : 0, pattern, tex != nullptr);
    if (&p != boundMesh_) {
        p.Use();
        boundMesh_ = &p;
        // The view's values reach a program when it is first used for the view.
        uint64_t& seen = frameSeen_[&p];
        // A program met for the first time gets an entry of 0, which has to differ from
        // frameStamp_ for the values to be applied.
        if (seen != frameStamp_) {
            ApplyFrameValues(p);
            seen = frameStamp_;
        }
    }
    p.Set("uColor", m ? m->color() : Color::White());
    p.Set("uLit", m && IsLit(m->shader()) ? 1 : 0);
    p.Set("uEmission", m ? Clamp01(m->GetFloat("_Emission")) : 0.0f);
    if (tex) {
        // Unit 0 is the one BuildMesh() gave to uMainTex. Without a texture the variant has
        // HAS_TEXTURE 0, so whatever the unit holds is left there.
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, cache_.TextureFor(tex.get()));
    }
}

void SceneRenderer::ApplyFrameValues(GlProgram& p) const {
    const MeshFrameValues& f = frame_;
    p.Set("uViewProj", f.viewProj);
    p.Set("uSunDir", f.sunDir);
    p.Set("uSunColor", f.sunColor);
    p.Set("uAmbientSky", f.ambientSky);
    p.Set("uAmbientGround", f.ambientGround);
    p.Set("uDetail", f.windowDetail ? 1 : 0);
    p.Set("uCameraPos", f.cameraPos);
    p.Set("uFogColor", f.fogColor);
    p.Set("uFogRange", f.fogRange);
    // Without shadows these fields may still hold an earlier view's values; the view then uses
    // shadow variant 0, so they are not sent.
    if (f.shadows) {
        p.Set("uShadowTexel", f.shadowTexel);
        p.Set("uShadowMatrix", f.shadowMatrix);
        p.Set("uShadowStrength", f.shadowStrength);
    }
}

// In a view with shadows this must come after shadow_.Render(), because it reads that map's texel
// size, matrix and texture.
void SceneRenderer::SetupMeshProgram(Engine& engine, const Camera& camera, const Mat4& viewProj,
                                     bool shadows, float fogStart, float fogEnd) {
    const QualityLevel& quality = QualitySettings::Current(engine);
    // Variant 0 is for views without shadows; otherwise 3 taps give variant 1, and 4 or more give
    // variant 2.
    shadowVariant_ = !shadows ? 0 : quality.shadowTaps >= 4 ? 2 : 1;
    Light* sun = SunOf(engine);
    const RenderSettings& settings = RenderSettings::Of(engine);
    MeshFrameValues& f = frame_;
    f.viewProj = viewProj;
    // The uniform takes the negated light direction. With no sun it points straight up and the
    // sun's colour is black, so the shader still gets a valid unit vector.
    f.sunDir = sun ? -sun->direction().Normalized() : Vec3{0, 1, 0};
    f.sunColor = sun ? Rgb(sun->color) * sun->intensity : Vec3{0, 0, 0};
    f.ambientSky = Rgb(settings.ambientLight);
    f.ambientGround = Rgb(settings.ambientGroundLight);
    f.windowDetail = quality.windowDetail;
    f.cameraPos = camera.transform().position();
    f.fogColor = Rgb(settings.fogColor);
    f.fogRange = Vec2{fogStart, fogEnd};
    f.shadows = shadows;
    if (shadows) {
        f.shadowTexel = shadow_.texelSize();
        f.shadowMatrix = shadow_.shadowMatrix();
        f.shadowStrength = sun ? Clamp01(sun->shadowStrength) : 0.0f;
    }
    // Every program takes these values again on its first use from here on.
    ++frameStamp_;
    // Forces the next BindMaterial() to look at the stamp. If the old pointer stayed, a program
    // bound for the previous view would be taken as current and keep that view's matrices.
    boundMesh_ = nullptr;
    if (shadows) {
        // Unit 1 matches uShadowMap in BuildMesh(). Unit 0 is made active again so that a later
        // bind that names no unit does not replace the shadow map.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadow_.texture());
        glActiveTexture(GL_TEXTURE0);
    }
}

void SceneRenderer::Render(Camera& camera, const CameraTarget& target) {
    Engine& engine = camera.engine();
    const QualityLevel& quality = QualitySettings::Current(engine);
    const Mat4 viewProj = camera.viewProjectionMatrix();
    const Vec3 eye = camera.transform().position();
    // Orthographic views (map captures) see their whole box; perspective ones stop at the draw
    // distance and fade into fog before it.
    const float drawDistance = camera.orthographic
                                   ? camera.farClipPlane * 2
                                   : std::min(camera.farClipPlane, quality.drawDistance);
    const bool fog = RenderSettings::Of(engine).fog && !camera.orthographic;
    // With a draw distance of 400 the fog runs from 220 to 400; without fog both ends are 0.
    const float fogEnd = fog ? drawDistance : 0.0f;
    const float fogStart = fog ? drawDistance * 0.55f : 0.0f;

    Light* sun = SunOf(engine);
    const bool shadows = quality.shadows && sun && sun->shadows && target.isScreen &&
                         !camera.orthographic && sun->shadowStrength > 0;
    if (shadows) {
        const float radius = std::max(5.0f, quality.shadowDistance);
        // The focus lies ahead of the eye so that less of the map is spent behind the camera: with
        // a radius of 50 it sits 30 ahead, and a sphere around it spans from 20 behind to 80
        // ahead.
        Vec3 focus = eye + camera.transform().forward() * (radius * 0.6f);
        shadow_.Render(sun->direction(), focus, radius, quality.shadowResolution, batcher_, loose_,
                       camera.cullingMask, programs_.depth, cache_);
        ++stats_.drawCalls;
    }
    const bool drawSky = camera.clearFlags == CameraClearFlags::Skybox && PrepareSky(engine);
    // Viewport and clears.
    Rect pr = camera.pixelRect();
    // The camera's rectangle is scaled to the target's pixels: at scaleX 0.5, x 200 and width 800
    // become 100 and 400. Width and height stay at least 1.
    GLint vx = static_cast<GLint>(std::lround(pr.x * target.scaleX));
    // Taking off rowOffset can make vy negative, which the viewport accepts and the scissor below
    // allows for.
    GLint vy = static_cast<GLint>(std::lround(pr.y * target.scaleY)) - target.rowOffset;
    GLsizei vw = std::max(1, static_cast<int>(std::lround(pr.width * target.scaleX)));
    GLsizei vh = std::max(1, static_cast<int>(std::lround(pr.height * target.scaleY)));
    // Bound only now, because the shadow map and the sky cube are drawn into targets of their own;
    // the view's framebuffer and viewport have to be set after them.
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);
    // Starts at row 0 at the lowest and stops at the target's last row: vy -10, vh 100 and a
    // target height of 80 give 80 rows from row 0.
    glScissor(vx, std::max(vy, 0), vw, std::min(vh, target.height - std::max(vy, 0)));
    // glClear obeys the colour and depth masks as well as the scissor. The masks are opened so the
    // clear takes effect, and the scissor confines it to this camera's rectangle.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    GLbitfield clear = 0;
    switch (camera.clearFlags) {
        case CameraClearFlags::Skybox: {
            // The sky paints every pixel the scene leaves, so colour needs no clear then.
            Color c = RenderSettings::Of(engine).fogColor;
            glClearColor(c.r, c.g, c.b, 1);
            // When the sky could not be prepared, the fog colour fills the background instead.
            clear = drawSky ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
            break;
        }
        case CameraClearFlags::SolidColor: {
            Color c = camera.backgroundColor;
            glClearColor(c.r, c.g, c.b, c.a);
            clear = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
            break;
        }
        case CameraClearFlags::Depth:
            clear = GL_DEPTH_BUFFER_BIT;
            break;
        case CameraClearFlags::Nothing:
            break;
    }
    ClearDepthTo(1);
    if (clear) glClear(clear);

    glEnable(GL_DEPTH_TEST);
    // Equal depth has to pass: the colour pass of DrawOpaque() draws the same geometry again over
    // the depths its first pass wrote.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    // Front faces are wound clockwise, the opposite of GL's default.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);

    SetupMeshProgram(engine, camera, viewProj, shadows, fogStart, fogEnd);
    DrawOpaque(camera, viewProj, drawDistance);
    // Drawn after the opaque pass, so the depth test leaves it only the pixels no geometry covers.
    if (drawSky) DrawSky(engine, camera);
    effects_.DrawSkidmarks(engine, camera, viewProj, programs_.sprite, stream_);
    // The sky and the skidmarks have switched programs since the opaque pass, so boundMesh_ no
    // longer tells what is in use and has to be reset before mesh materials are bound again.
    SetupMeshProgram(engine, camera, viewProj, shadows, fogStart, fogEnd);
    DrawTransparent(camera, viewProj, drawDistance);
    // The hook is optional. It gets the viewport height in target pixels, after scaling.
    if (worldText_) worldText_(camera, viewProj, vh);
    effects_.DrawParticles(engine, camera, viewProj, programs_.sprite, stream_, cache_);

    // Left on, the scissor would confine later clears and draws to this camera's rectangle.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    // Batches add up over the frame's cameras, while the merged and loose counts describe the
    // scene as a whole and are simply overwritten.
    stats_.batches += static_cast<int>(opaqueBatches_.size());
    stats_.mergedObjects = static_cast<int>(batcher_.mergedCount());
    stats_.looseObjects = static_cast<int>(loose_.size());
}

// Collects what this camera can see into opaqueBatches_ and visible_, then has
// DrawOpaqueGeometry() draw the same lists twice, first for depth and then for colour.
void SceneRenderer::DrawOpaque(const Camera& camera, const Mat4& viewProj, float drawDistance) {
    Frustum frustum(viewProj);
    const Vec3 eye = camera.transform().position();
    // Merged batches, nearest first so that depth testing rejects hidden pixels early.
    opaqueBatches_.clear();
    for (const StaticBatcher::Batch* b : batcher_.batches()) {
        if (!InMask(camera.cullingMask, b->key.layer)) continue;
        float d = DistanceToBounds(eye, b->bounds);
        // Small dressing can stop short of the view's draw distance.
        const float own = b->material->GetFloat("_DrawDistance");
        // An own distance of 0 or less means none is set. With a view distance of 300, an own
        // value of 80 culls beyond 80, while 500 still culls beyond 300.
        if (d > (own > 0 ? std::min(own, drawDistance) : drawDistance) ||
            !frustum.Intersects(b->bounds))
            continue;
        opaqueBatches_.emplace_back(d, b);
    }
    std::sort(opaqueBatches_.begin(), opaqueBatches_.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    visible_.clear();
    for (const LooseItem& it : loose_) {
        if (it.transparent || !InMask(camera.cullingMask, it.layer)) continue;
        if (DistanceToBounds(eye, it.bounds) > drawDistance || !frustum.Intersects(it.bounds))
            continue;
        visible_.push_back(&it);
    }
    // Puts items with the same material and mesh next to each other, which DrawOpaqueGeometry()
    // needs to join them into one instanced draw. The address order itself carries no meaning.
    std::sort(visible_.begin(), visible_.end(), [](const LooseItem* a, const LooseItem* b) {
        if (a->material != b->material) return a->material < b->material;
        return a->meshId < b->meshId;
    });
    // Depth first, then colour: every pixel is shaded once however much geometry overlaps,
    // which is what costs on a software rasteriser.
    programs_.depth.Use();
    programs_.depth.Set("uViewProj", viewProj);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    DrawOpaqueGeometry(true);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The first pass has already written the nearest depths, so the colour pass only tests against
    // them.
    glDepthMask(GL_FALSE);
    boundMesh_ = nullptr;  // the depth program is in use now
    DrawOpaqueGeometry(false);
    glDepthMask(GL_TRUE);
}

void SceneRenderer::DrawOpaqueGeometry(bool depthOnly) {
    // Merged batches have their vertices in world space already, so they take an identity model.
    // Loose geometry reads its matrices from the instance buffer instead.
    SetConstantModel(Mat4::Identity());
    for (const auto& [d, b] : opaqueBatches_) {
        // A batch outside the shadow map's reach takes the variant without shadows and saves the
        // lookups.
        if (!depthOnly)
            BindMaterial(b->material.get(), shadowVariant_ != 0 && shadow_.Reaches(b->bounds));
        glBindVertexArray(b->geometry.vao);
        glDrawElements(GL_TRIANGLES, b->geometry.indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats_.drawCalls;
        // Draw calls count in both passes, but triangles only in the colour pass, so the same
        // geometry is not counted twice.
        if (!depthOnly) stats_.triangles += b->geometry.indexCount / 3;
    }
    // Loose renderers: one instanced draw per material and mesh.
    for (size_t i = 0; i < visible_.size();) {
        // Items i up to j form one run with the same mesh. The depth pass ignores materials, so
        // its runs can be longer: for material and mesh pairs A1 A1 A2 B2 it draws runs of 2 and
        // 2, the colour pass 2, 1 and 1.
        size_t j = i;
        instances_.clear();
        while (j < visible_.size() && visible_[j]->meshId == visible_[i]->meshId &&
               (depthOnly || visible_[j]->material == visible_[i]->material))
            instances_.push_back(visible_[j++]->model);
        // Runs that share a material keep its binding. The first run must bind, because the
        // batches above left their own material in place.
        if (!depthOnly && (i == 0 || visible_[i]->material != visible_[i - 1]->material))
            BindMaterial(visible_[i]->material, true);
        // All runs share one instance buffer, so each upload has to be followed by its draw before
        // the next run replaces the matrices.
        cache_.UploadInstances(instances_);
        glBindVertexArray(visible_[i]->geometry->vao);
        glDrawElementsInstanced(GL_TRIANGLES, visible_[i]->geometry->indexCount, GL_UNSIGNED_INT,
                                nullptr, static_cast<GLsizei>(instances_.size()));
        ++stats_.drawCalls;
        if (!depthOnly)
            stats_.triangles +=
                visible_[i]->geometry->indexCount / 3 * static_cast<int>(instances_.size());
        i = j;
    }
    glBindVertexArray(0);
}

void SceneRenderer::DrawTransparent(const Camera& camera, const Mat4& viewProj,
                                    float drawDistance) {
    Frustum frustum(viewProj);
    const Vec3 eye = camera.transform().position();
    std::vector<std::pair<float, const LooseItem*>> items;
    for (const LooseItem& it : loose_) {
        if (!it.transparent || !InMask(camera.cullingMask, it.layer)) continue;
        if (DistanceToBounds(eye, it.bounds) > drawDistance || !frustum.Intersects(it.bounds))
            continue;
        // The squared distance sorts the same way as the distance and saves a square root.
        items.emplace_back((it.bounds.center - eye).SqrLength(), &it);
    }
    if (items.empty()) return;
    // Back to front, ordered by queue first.
    std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
        int qa = a.second->material->renderQueue(), qb = b.second->material->renderQueue();
        if (qa != qb) return qa < qb;
        return a.first > b.first;
    });
    glEnable(GL_BLEND);
    // Colour blends by source alpha, while the factors zero and one leave the target's own alpha
    // as it was.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    // Transparent objects are still hidden by opaque ones, but write no depth, so they do not cut
    // holes into each other.
    glDepthMask(GL_FALSE);
    for (const auto& [d, it] : items) {
        BindMaterial(it->material, true);
        // One instance per draw, even for equal meshes, because grouping them would break the
        // back-to-front order.
        instances_.assign(1, it->model);
        cache_.UploadInstances(instances_);
        glBindVertexArray(it->geometry->vao);
        glDrawElementsInstanced(GL_TRIANGLES, it->geometry->indexCount, GL_UNSIGNED_INT, nullptr,
                                1);
        ++stats_.drawCalls;
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Returns false without a skybox or when the cube could not be updated; Render() then clears to
// the fog colour and skips DrawSky().
bool SceneRenderer::PrepareSky(Engine& engine) {
    std::shared_ptr<Material> sky = RenderSettings::Of(engine).skybox;
    if (!sky) return false;
    SkyLook look;
    look.sky = SkyColor(*sky, "_SkyColor", {0.23f, 0.45f, 0.80f, 1});
    look.horizon = SkyColor(*sky, "_HorizonColor", RenderSettings::Of(engine).fogColor);
    look.ground = SkyColor(*sky, "_GroundColor", {0.33f, 0.31f, 0.29f, 1});
    if (std::shared_ptr<Texture> pano = sky->mainTexture()) {
        look.panorama = cache_.TextureFor(pano.get());
        // The id and version go along because the GL name alone can stay the same when the
        // panorama's picture changes.
        look.panoramaId = pano->id();
        look.panoramaVersion = pano->version();
    }
    return skyCube_.Update(look, programs_.skyBake, skyVao_);
}

void SceneRenderer::DrawSky(Engine& engine, const Camera& camera) {
    std::shared_ptr<Material> sky = RenderSettings::Of(engine).skybox;
    if (!sky) return;
    GlProgram& p = programs_.sky;
    p.Use();
    // The view's rotation only: the sky is infinitely far away.
    Mat4 rotationView =
        Mat4::TRS(Vec3::Zero(), camera.transform().rotation(), Vec3::One()).Inverse();
    Mat4 proj = camera.projectionMatrix();
    // The inverse takes clip-space positions back to world directions; with no camera position in
    // it, moving the camera does not shift the sky.
    p.Set("uInvViewProj", (proj * rotationView).Inverse());
    // Rotation and tint are applied at drawing time and are not part of SkyLook, so changing them
    // asks for no new bake.
    p.Set("uRotation", sky->GetFloat("_Rotation") * kDeg2Rad);
    p.Set("uTint", Rgb(sky->color()));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_CUBE_MAP, skyCube_.texture());
    Light* sun = SunOf(engine);
    p.Set("uSunDir", sun ? -sun->direction().Normalized() : Vec3{0, 1, 0});
    p.Set("uSunColor", sun ? Rgb(sun->color) * sun->intensity : Vec3{});
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(skyVao_);
    // No buffer is set up for these three vertices, so the vertex shader has to place them itself.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    ++stats_.drawCalls;
}

}  // namespace engine::render
