#pragma once

#include <string>
#include <string_view>

// GLSL sources of the renderer's programs, without their version line.
namespace engine::render::shaders {

// A program's full source: the version line every program shares, then `defines` (lines of
// "#define NAME VALUE"), then `body`.
std::string Compose(const char* body, std::string_view defines = {});

// Lit and unlit meshes: per-instance model matrix in slots 4..7. The fragment source is built
// once per variant with PATTERN (a SurfacePattern), SHADOW_TAPS (0, 1 or 4) and HAS_TEXTURE
// (0 or 1) defined in front.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// Depth only, for the sun's shadow map.
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
// One triangle over the whole view at the far plane (vNdc: its position in -1..1).
extern const char* const kSkyVertex;
// The sky's gradient, clouds or panorama, painted into the faces of a cube map with kSkyVertex.
extern const char* const kSkyBakeFragment;
// The sky drawn from that cube map, with the sun on top.
extern const char* const kSkyDrawVertex;
extern const char* const kSkyDrawFragment;
// 2D and immediate-mode drawing, particles and skid marks: position, uv, colour. The fragment
// source is built once per SpriteMode, defined in front as MODE.
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;

// uPattern values of the mesh program: surfaces drawn from their world position.
enum SurfacePattern : int {
    kPatternPlain = 0,
    kPatternFacade = 1,   // floors and window grids; the roof a shade darker
    kPatternAsphalt = 2,  // grain and patches
    kPatternPaving = 3,   // square slabs
    kPatternBarrier = 4,  // concrete blocks with chevrons
    kPatternCount = 5,
};

// Shadow filtering variants of the mesh program: none, one filtered tap, four.
constexpr int kShadowVariants = 3;
constexpr int kShadowTapsOf[kShadowVariants] = {0, 1, 4};

// The sprite program's variants: one program each, since a software rasteriser pays for every
// side of a branch on every pixel.
enum SpriteMode {
    kSpriteTextured = 0,  // colour times texture
    kSpriteFont = 1,      // colour, alpha from the red channel of the glyph atlas
    kSpriteSoftHole = 2,  // alpha of a soft round hole over the quad's texture coordinates
    kSpriteSoftDot = 3,   // colour with a soft round falloff (particles)
    kSpriteColor = 4,     // colour alone (untextured panels, skid marks)
    kSpriteModeCount = 5,
};

}  // namespace engine::render::shaders
