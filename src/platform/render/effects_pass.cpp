/*
 * Turns skid marks and particles into coloured triangles on the CPU and draws them blended through
 * the sprite programs and vertex stream that the caller passes in. Both draw methods refill the
 * shared vertices_ buffer, so one batch has to be drawn before the next is built. Depth writes are
 * off only while they draw; blending stays on and face culling off afterwards, so whatever draws
 * next must set those itself.
 */
#include "platform/render/effects_pass.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/particle_system.h"
#include "platform/graphics/skidmarks.h"
#include "platform/render/gl_program.h"
#include "platform/render/gl_targets.h"
#include "platform/render/shaders.h"
#include "platform/render/sprite_programs.h"

namespace engine::render {

namespace {

// Clamping before the cast keeps each channel within a byte, and the added 0.5 rounds to nearest:
// 0.5 becomes 128.
MeshVertex Vertex(Vec3 p, Vec2 uv, Color c) {
    auto b = [](float v) { return static_cast<uint8_t>(Clamp01(v) * 255.0f + 0.5f); };
    return {{p.x, p.y, p.z}, {0, 1, 0}, {uv.x, uv.y}, {b(c.r), b(c.g), b(c.b), b(c.a)}};
}

// Corners must go round the outline in order, since the quad is split along a-c into a-b-c and
// a-c-d.
void PushQuad(std::vector<MeshVertex>& out, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color ca, Color cb,
              Color cc, Color cd) {
    MeshVertex va = Vertex(a, {0, 0}, ca), vb = Vertex(b, {0, 1}, cb);
    MeshVertex vc = Vertex(c, {1, 1}, cc), vd = Vertex(d, {1, 0}, cd);
    out.insert(out.end(), {va, vb, vc, va, vc, vd});
}

// Masking with 31 keeps the shift inside 32 bits, so layer 33 would test bit 1.
bool InMask(const Camera& camera, int layer) {
    return camera.cullingMask & (1u << (layer & 31));
}

}  // namespace

void EffectsPass::DrawSkidmarks(Engine& engine, const Camera& camera, const Mat4& viewProj,
                                SpritePrograms& sprite, VertexStream& stream) {
    vertices_.clear();
    const double now = engine.time().time;
    for (Skidmarks* marks : Skidmarks::live(engine).items()) {
        if (!InMask(camera, marks->gameObject().layer)) continue;
        const auto& sections = marks->sections();
        for (const auto& s : sections) {
            // A section without a valid predecessor has nothing to join to and only serves as the
            // start of later quads.
            if (s.lastIndex < 0 || s.lastIndex >= static_cast<int>(sections.size())) continue;
            const auto& prev = sections[static_cast<size_t>(s.lastIndex)];
            float a0 = marks->OpacityAt(prev, now), a1 = marks->OpacityAt(s, now);
            // Dropped only when both ends have faded; with one end still visible, the alpha runs
            // out smoothly across the quad.
            if (a0 <= 0.004f && a1 <= 0.004f) continue;
            Color c0 = marks->color, c1 = marks->color;
            c0.a *= a0;
            c1.a *= a1;
            PushQuad(vertices_, prev.left, s.left, s.right, prev.right, c0, c1, c1, c0);
        }
    }
    if (vertices_.empty()) return;
    sprite.SetMatrix(viewProj);
    sprite.SetTint(Color::White());
    sprite.Use(shaders::kSpriteColor);
    glEnable(GL_BLEND);
    // The zero/one pair for alpha leaves the target's own alpha untouched.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    // The negative offset pulls the marks slightly nearer in depth, so they do not flicker against
    // the surface they lie on.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -2.0f);
    stream.Draw(vertices_, GL_TRIANGLES);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
}

void EffectsPass::DrawParticles(Engine& engine, const Camera& camera, const Mat4& viewProj,
                                SpritePrograms& sprite, VertexStream& stream, GpuCache& cache) {
    const Transform& ct = camera.transform();
    const Vec3 right = ct.right(), up = ct.up(), eye = ct.position(), fwd = ct.forward();
    bool stateSet = false;
    for (ParticleSystem* ps : ParticleSystem::live(engine).items()) {
        if (ps->particleCount() == 0 || !InMask(camera, ps->gameObject().layer)) continue;
        const auto& particles = ps->particles();
        // Sorting is per system: particles of two overlapping systems are not interleaved but
        // follow the order of the live list. Depth is measured along the view direction, not as
        // straight distance.
        order_.clear();
        for (size_t i = 0; i < particles.size(); ++i)
            order_.emplace_back(Vec3::Dot(particles[i].position - eye, fwd), static_cast<int>(i));
        // Far ones first so the near ones cover them.
        std::sort(order_.begin(), order_.end(),
                  [](const auto& a, const auto& b) { return a.first > b.first; });
        vertices_.clear();
        for (const auto& [depth, i] : order_) {
            if (depth < camera.nearClipPlane) continue;
            const Particle& p = particles[static_cast<size_t>(i)];
            // Half extents along the camera's axes, so a size of 2 gives a quad 2 units wide that
            // faces the view.
            Vec3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
            PushQuad(vertices_, p.position - r - u, p.position - r + u, p.position + r + u,
                     p.position + r - u, p.color, p.color, p.color, p.color);
        }
        if (vertices_.empty()) continue;
        // Shared state is set at the first system with something to draw; the blend function is
        // chosen per system below.
        if (!stateSet) {
            sprite.SetMatrix(viewProj);
            sprite.SetTint(Color::White());
            glEnable(GL_BLEND);
            glDepthMask(GL_FALSE);
            glDisable(GL_CULL_FACE);
            stateSet = true;
        }
        if (ps->texture) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, cache.TextureFor(ps->texture.get()));
        }
        sprite.Use(ps->texture ? shaders::kSpriteTextured : shaders::kSpriteSoftDot);
        if (ps->additive)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
        stream.Draw(vertices_, GL_TRIANGLES);
    }
    if (stateSet) glDepthMask(GL_TRUE);
}

}  // namespace engine::render
