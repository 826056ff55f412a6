/*
 * Holds the GLSL text of the renderer's programs and the one function that turns a body into
 * compilable source. Each body is a raw string without a version line, and Compose puts the
 * version line and the caller's defines in front. Choices between variants are made by the GLSL
 * preprocessor, so each combination of defines is a separate program, while per-draw settings
 * arrive as uniforms. Vertex and fragment bodies are paired through their in and out names, and
 * the attribute slots agree between the mesh, depth and sprite vertex bodies, so changing either
 * means changing its counterparts too.
 */
#include "platform/render/shaders.h"

namespace engine::render::shaders {

// Joins the three parts in a fixed order: version, defines, body. Nothing is checked or compiled
// here, so a mistake in `defines` only shows when the driver compiles the result. `body` must not
// be null. With empty `defines` the body follows the version line directly.
std::string Compose(const char* body, std::string_view defines) {
    // Every program starts here, so another GLSL dialect needs a change in this one place:
    // GLSL 3.30 on the desktop, GLSL ES 3.00 (WebGL 2) in the browser, where the precisions
    // must be given. The bodies are written in what both share.
#ifdef __EMSCRIPTEN__
    std::string source =
        "#version 300 es\n"
        "precision highp float;\n"
        "precision highp int;\n"
        "precision highp sampler2D;\n"
        "precision highp samplerCube;\n"
        "precision highp sampler2DShadow;\n";
#else
    // The newline matters: without it the first define would run on into the version directive.
    // GLSL also wants this directive ahead of everything but blanks and comments.
    std::string source = "#version 330 core\n";
#endif
    // Defines go before the body because its #if tests read them. Each define needs its own line
    // end, as in "#define PATTERN 2\n#define HAS_TEXTURE 1\n".
    source += defines;
    source += body;
    return source;
}

// The matrix aModel fills slots 4 to 7, one column each. Normals use the inverse transpose so they
// stay perpendicular under uneven scale: with scale (2, 1, 1) the normal (1, 1, 0) becomes (0.5,
// 1, 0). A model scaled to zero on an axis has no inverse. vShadowPos drops w without dividing, so
// uShadowMatrix must be affine and already map to the 0..1 range that Shadow() tests.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 aModel;
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
// The depth pre-pass computes the same position; both must round alike.
invariant gl_Position;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vShadowPos;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorldPos = world.xyz;
    vNormal = transpose(inverse(mat3(aModel))) * aNormal;
    vUv = aUv;
    vColor = aColor;
    // Pushed a little along the normal so lit faces do not shadow themselves.
    vShadowPos = (uShadowMatrix * vec4(world.xyz + normalize(vNormal) * 0.04, 1.0)).xyz;
    gl_Position = uViewProj * world;
}
)";

// PATTERN, SHADOW_TAPS and HAS_TEXTURE must all be defined. Unlit surfaces skip patterns and light
// but still take fog. Points outside the shadow map count as lit. In Facade, height 5.15 gives y =
// 5, level 1, fy 0.47; u = 7 gives bay 2, fx 0.33, which is inside a window. The shoulder reaches
// 1 at light 2: a white surface at full emission has 1 * 1.6 * 1.25 = 2, and 2 * 1.5 / 3 = 1. Fog
// from 100 to 300 at distance 200 has f = 0.5 and blends 0.75.
const char* const kMeshFragment = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vShadowPos;
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform int uLit;
uniform vec3 uSunDir;        // toward the sun
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform float uShadowTexel;  // one texel of the shadow map in its 0..1 coordinates
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec2 uFogRange;      // start, end; off when end <= start
uniform int uDetail;         // 1: facades show their windows
uniform float uEmission;     // 0 lit normally .. 1 glows in its own colour
out vec4 fragColor;

float Shadow() {
    vec3 p = vShadowPos;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float z = p.z - 0.0015;
    // Each tap compares the four nearest texels and blends them; four taps soften the edge more.
#if SHADOW_TAPS == 1
    return texture(uShadowMap, vec3(p.xy, z));
#else
    float o = uShadowTexel * 0.9;
    return 0.25 * (texture(uShadowMap, vec3(p.xy + vec2(-o, -o), z)) +
                   texture(uShadowMap, vec3(p.xy + vec2(o, -o), z)) +
                   texture(uShadowMap, vec3(p.xy + vec2(-o, o), z)) +
                   texture(uShadowMap, vec3(p.xy + vec2(o, o), z)));
#endif
}

// A hash from a few multiplies: sine is slow on a software rasteriser.
float Hash(vec2 p) {
    vec3 q = fract(vec3(p.xyx) * 0.1031);
    q += dot(q, q.yzx + 33.33);
    return fract((q.x + q.y) * q.z);
}

// Windows in floors of 3.4 m and bays of 3 m, shop glass on the ground floor; a few lit rooms.
vec3 Facade(vec3 base, vec3 n) {
    if (abs(n.y) > 0.5) return base * 0.78;
    float u = dot(vWorldPos.xz, vec2(-n.z, n.x));
    float y = vWorldPos.y - 0.15;
    if (y < 0.45) return base * 0.55;
    float level = floor(y / 3.4), fy = fract(y / 3.4);
    float bay = floor(u / 3.0), fx = fract(u / 3.0);
    bool ground = level < 1.0;
    vec2 lo = ground ? vec2(0.06, 0.14) : vec2(0.2, 0.3);
    vec2 hi = ground ? vec2(0.94, 0.82) : vec2(0.8, 0.78);
    if (fx > lo.x && fx < hi.x && fy > lo.y && fy < hi.y) {
        float h = Hash(vec2(bay, level) + floor(vWorldPos.xz / 40.0));
        vec3 glass = mix(vec3(0.16, 0.2, 0.26), vec3(0.5, 0.6, 0.7), (fy - lo.y) / (hi.y - lo.y) * 0.7);
        if (h > 0.9) glass = vec3(1.0, 0.82, 0.52);
        if (ground) glass = mix(glass, vec3(0.85, 0.75, 0.55), 0.25);
        return glass;
    }
    // Sills and floor bands.
    if (!ground && fy > 0.22 && fy < 0.3 && fx > 0.16 && fx < 0.84) return base * 1.12;
    if (fy < 0.06) return base * 0.82;
    return base;
}

// Fine grain and broad patches, so the road is not one flat grey.
vec3 Asphalt(vec3 base) {
    float g = Hash(floor(vWorldPos.xz * 5.0)) * 0.08 - 0.04;
    vec2 w = abs(fract(vWorldPos.xz * vec2(0.021, 0.017) + vWorldPos.zx * vec2(0.006, 0.009)) - 0.5);
    float patches = (w.x + w.y) * 2.0 - 1.0;
    return base * (1.0 + g + patches * 0.06);
}

// Square paving slabs with dark joints.
vec3 Paving(vec3 base) {
    vec2 cell = vWorldPos.xz / 0.75;
    vec2 f = fract(cell);
    if (f.x < 0.06 || f.y < 0.06) return base * 0.78;
    return base * (0.95 + Hash(floor(cell)) * 0.1);
}

// Concrete blocks of 3 m with a band of red and white chevrons at eye height of a driver.
vec3 Barrier(vec3 base, vec3 n) {
    float u = abs(n.x) > 0.5 ? vWorldPos.z : vWorldPos.x;
    if (abs(n.y) > 0.5) return base * 0.9;
    if (fract(u / 3.0) < 0.02) return base * 0.6;
    float y = vWorldPos.y;
    if (y > 0.5 && y < 0.95) {
        float c = fract((u + abs(fract(y * 1.25) - 0.5) * 1.2) / 1.6);
        return c < 0.5 ? vec3(0.78, 0.12, 0.08) : vec3(0.92, 0.9, 0.86);
    }
    return base * (0.94 + Hash(floor(vec2(u * 2.0, y * 2.0))) * 0.08);
}

void main() {
    vec4 base = uColor * vColor;
#if HAS_TEXTURE
    base *= texture(uMainTex, vUv);
#endif
    vec3 color = base.rgb;
    if (uLit == 1) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        // One program per pattern: the software rasteriser runs both sides of a branch.
#if PATTERN == 1
        if (uDetail == 1) color = Facade(color, n);
        else color = abs(n.y) > 0.5 ? color * 0.78 : color;
#elif PATTERN == 2
        color = Asphalt(color);
#elif PATTERN == 3
        color = Paving(color);
#elif PATTERN == 4
        color = Barrier(color, n);
#endif
        // Light adds up in linear space (gamma 2 is close enough and cheap), then a soft
        // shoulder keeps bright sunlit faces from clipping before the picture goes back.
        vec3 albedo = color * color;
        float ndl = max(dot(n, uSunDir), 0.0);
        float lit = 1.0;
#if SHADOW_TAPS > 0
        if (ndl > 0.0) lit = mix(1.0, Shadow(), uShadowStrength);
#endif
        vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
        vec3 light = albedo * (ambient + uSunColor * (ndl * lit));
        light = mix(light, albedo * 1.6, uEmission);
        light *= 1.25;
        light = light * (1.0 + light * 0.25) / (1.0 + light);
        color = sqrt(light);
    }
    if (uFogRange.y > uFogRange.x) {
        // Haze in the picture's own colours, so the far plane lands on the sky's horizon.
        float d = distance(vWorldPos, uCameraPos);
        float f = clamp((d - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
        color = mix(color, uFogColor, f * (2.0 - f));
    }
    fragColor = vec4(color, base.a);
}
)";

// The position is computed with the same expressions as in kMeshVertex, and both are marked
// invariant, so equal inputs give equal depths. Change one and the other must follow, or surfaces
// drawn over their own depth may flicker. Slots 0 and 4 match the mesh layout too.
const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 aModel;
uniform mat4 uViewProj;
invariant gl_Position;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    gl_Position = uViewProj * world;
}
)";

// Depth is written without any fragment output. Nothing is discarded, so a see-through texture
// still leaves solid depth.
const char* const kDepthFragment = R"(
void main() {}
)";

// Needs a draw of three vertices and no attributes: ids 0, 1 and 2 give (-1, -1), (3, -1) and (-1,
// 3), which covers the view without a diagonal seam. With z equal to w the depth is 1, so a strict
// less-than test against a depth cleared to 1 would reject it.
const char* const kSkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 v = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vNdc = v;
    gl_Position = vec4(v, 1.0, 1.0);
}
)";

// In a panorama +Z lands at u = 0.5, +X at 0.75, and straight up at v = 1. Without one, both
// gradient halves start from uHorizonColor at h = 0, so they meet without a seam. The 0.2 added to
// h keeps the cloud division finite at the horizon, where the clouds also fade out. The sun is
// left to kSkyDrawFragment, so moving it does not change the cube.
const char* const kSkyBakeFragment = R"(
in vec2 vNdc;
uniform mat3 uFaceBasis;     // the cube face's pixel (x, y) in -1..1 to its direction
uniform vec3 uSkyColor;
uniform vec3 uHorizonColor;
uniform vec3 uGroundColor;
uniform int uHasPanorama;
uniform sampler2D uPanorama;
out vec4 fragColor;

float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float Noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(i), Hash(i + vec2(1, 0)), u.x),
               mix(Hash(i + vec2(0, 1)), Hash(i + vec2(1, 1)), u.x), u.y);
}

void main() {
    vec3 d = normalize(uFaceBasis * vec3(vNdc, 1.0));
    vec3 color;
    if (uHasPanorama == 1) {
        vec2 uv = vec2(atan(d.x, d.z) / 6.2831853 + 0.5, asin(clamp(d.y, -1.0, 1.0)) / 3.1415927 + 0.5);
        color = texture(uPanorama, uv).rgb;
    } else {
        float h = d.y;
        if (h >= 0.0) {
            color = mix(uHorizonColor, uSkyColor, pow(h, 0.55));
            // Soft cloud bands so that the turn of the sky shows.
            vec2 q = d.xz / (h + 0.2) * 1.6;
            float n = Noise(q) * 0.55 + Noise(q * 2.3 + 7.0) * 0.3 + Noise(q * 5.1 + 3.0) * 0.15;
            float cloud = smoothstep(0.55, 0.85, n) * smoothstep(0.0, 0.25, h);
            color = mix(color, vec3(1.0), cloud * 0.75);
        } else {
            color = mix(uHorizonColor, uGroundColor, pow(-h, 0.4));
        }
    }
    fragColor = vec4(color, 1.0);
}
)";

// Camera translation must be left out of the matrix, or the sky would shift as the camera moves. A
// quarter turn (c = 0, s = 1) makes a view along +Z look up -X in the cube. vDir stays unturned
// because the sun is placed in world directions.
const char* const kSkyDrawVertex = R"(
uniform mat4 uInvViewProj;   // of the view rotation only
uniform float uRotation;     // radians about +Y
out vec3 vDir;               // the view direction, not normalised
out vec3 vSkyDir;            // the same in the turned sky's own frame
void main() {
    vec2 v = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    // On the far plane w is the same at every corner, so the direction interpolates linearly.
    vec4 p = uInvViewProj * vec4(v, 1.0, 1.0);
    vDir = p.xyz / p.w;
    // The sky turns by uRotation, so look up the direction turned back.
    float c = cos(uRotation), s = sin(uRotation);
    vSkyDir = vec3(c * vDir.x - s * vDir.z, vDir.y, s * vDir.x + c * vDir.z);
    gl_Position = vec4(v, 1.0, 1.0);
}
)";

// Power 900 makes the small disc and power 12 the wide glow; at the centre they add 1.62 times
// uSunColor. The max keeps pow from a negative base, which GLSL leaves undefined. uSunDir must
// have unit length, while the cube lookup accepts a direction of any length.
const char* const kSkyDrawFragment = R"(
in vec3 vDir;
in vec3 vSkyDir;
uniform samplerCube uSkyCube;
uniform vec3 uTint;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
    vec3 color = texture(uSkyCube, vSkyDir).rgb;
    float sun = max(dot(normalize(vDir), uSunDir), 0.0);
    color += uSunColor * (pow(sun, 900.0) * 1.5 + pow(sun, 12.0) * 0.12);
    fragColor = vec4(color * uTint, 1.0);
}
)";

// There is no model matrix, so positions must already be in the space uMatrix takes to clip space.
// Slot 1, the mesh normal, stays unused.
const char* const kSpriteVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

// MODE must match SpriteMode; the #else branch serves kSpriteTextured. In the round modes d is 0
// at the middle of the texture coordinates and 1 at the middle of each edge, so corners are fully
// clear. Mode 2 writes black and ignores colour and tint: softness 0.25 keeps alpha 1 out to d =
// 0.75, then falls to 0 at 1. The 0.001 floor keeps the smoothstep edges apart, since equal edges
// are undefined.
const char* const kSpriteFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform vec4 uTint;
uniform float uSoftness;
out vec4 fragColor;
void main() {
#if MODE == 1
    fragColor = vColor * uTint * vec4(1.0, 1.0, 1.0, texture(uTex, vUv).r);
#elif MODE == 2
    float d = length(vUv * 2.0 - 1.0);
    float a = 1.0 - smoothstep(1.0 - clamp(uSoftness, 0.001, 1.0), 1.0, d);
    fragColor = vec4(0.0, 0.0, 0.0, a);
#elif MODE == 3
    float d = length(vUv * 2.0 - 1.0);
    float a = 1.0 - smoothstep(0.15, 1.0, d);
    fragColor = vColor * uTint * vec4(1.0, 1.0, 1.0, a);
#elif MODE == 4
    fragColor = vColor * uTint;
#else
    fragColor = vColor * uTint * texture(uTex, vUv);
#endif
}
)";

}  // namespace engine::render::shaders
