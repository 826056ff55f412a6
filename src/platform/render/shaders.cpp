#include "platform/render/shaders.h"

namespace engine::render::shaders {

const char* const kMeshVertex = R"(#version 330 core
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

const char* const kMeshFragment = R"(#version 330 core
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vShadowPos;
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform int uHasTex;
uniform int uLit;
uniform vec3 uSunDir;        // toward the sun
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform int uShadowMode;     // 0 off, 1 on
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec2 uFogRange;      // start, end; off when end <= start
out vec4 fragColor;

float Shadow() {
    vec3 p = vShadowPos;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // One filtered tap: the sampler compares the four nearest texels and blends them.
    return texture(uShadowMap, vec3(p.xy, p.z - 0.0015));
}

void main() {
    vec4 base = uColor * vColor;
    if (uHasTex == 1) base *= texture(uMainTex, vUv);
    vec3 color = base.rgb;
    if (uLit == 1) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        float ndl = max(dot(n, uSunDir), 0.0);
        float lit = 1.0;
        if (uShadowMode > 0 && ndl > 0.0) lit = mix(1.0, Shadow(), uShadowStrength);
        vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
        color = base.rgb * (ambient + uSunColor * (ndl * lit));
    }
    if (uFogRange.y > uFogRange.x) {
        float d = distance(vWorldPos, uCameraPos);
        float f = clamp((d - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
        color = mix(color, uFogColor, f * f);
    }
    fragColor = vec4(color, base.a);
}
)";

const char* const kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 aModel;
uniform mat4 uViewProj;
invariant gl_Position;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    gl_Position = uViewProj * world;
}
)";

const char* const kDepthFragment = R"(#version 330 core
void main() {}
)";

const char* const kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 v = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vNdc = v;
    gl_Position = vec4(v, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInvViewProj;   // of the view rotation only
uniform float uRotation;     // radians about +Y
uniform vec3 uSkyColor;
uniform vec3 uHorizonColor;
uniform vec3 uGroundColor;
uniform vec3 uTint;
uniform int uHasPanorama;
uniform sampler2D uPanorama;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
out vec4 fragColor;

float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float Noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(i), Hash(i + vec2(1, 0)), u.x),
               mix(Hash(i + vec2(0, 1)), Hash(i + vec2(1, 1)), u.x), u.y);
}

void main() {
    vec4 p = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(p.xyz / p.w);
    // The sky turns by uRotation, so look up the direction turned back.
    float c = cos(uRotation), s = sin(uRotation);
    vec3 d = vec3(c * dir.x - s * dir.z, dir.y, s * dir.x + c * dir.z);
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
    float sun = max(dot(dir, uSunDir), 0.0);
    color += uSunColor * (pow(sun, 900.0) * 1.5 + pow(sun, 12.0) * 0.12);
    fragColor = vec4(color * uTint, 1.0);
}
)";

const char* const kSpriteVertex = R"(#version 330 core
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

const char* const kSpriteFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uMode;
uniform vec4 uTint;
uniform float uSoftness;
out vec4 fragColor;
void main() {
    if (uMode == 1) {
        fragColor = vColor * uTint * vec4(1.0, 1.0, 1.0, texture(uTex, vUv).r);
    } else if (uMode == 2) {
        float d = length(vUv * 2.0 - 1.0);
        float a = 1.0 - smoothstep(1.0 - clamp(uSoftness, 0.001, 1.0), 1.0, d);
        fragColor = vec4(0.0, 0.0, 0.0, a);
    } else if (uMode == 3) {
        float d = length(vUv * 2.0 - 1.0);
        float a = 1.0 - smoothstep(0.15, 1.0, d);
        fragColor = vColor * uTint * vec4(1.0, 1.0, 1.0, a);
    } else {
        fragColor = vColor * uTint * texture(uTex, vUv);
    }
}
)";

}  // namespace engine::render::shaders
