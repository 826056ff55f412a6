#pragma once

#include <cstdint>
#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/graphics/geometry.h"
#include "platform/graphics/registry.h"

namespace engine {

class RenderTexture;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// A view into the scene. It looks along its object's +Z with +Y up. Screen points are in pixels
// with (0, 0) at the bottom left of the screen (or of the target texture); viewport points run
// 0..1 over the camera's own rectangle; the z of a screen or viewport point is the distance in
// world units in front of the camera.
class Camera : public Component {
public:
    bool orthographic = false;
    float fieldOfView = 60;      // vertical, degrees
    float orthographicSize = 5;  // half the view height in world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    uint32_t cullingMask = 0xffffffffu;  // bit (1 << layer) per layer drawn
    float depth = 0;                     // cameras draw in ascending depth
    std::shared_ptr<RenderTexture> targetTexture;
    Rect rect{0, 0, 1, 1};  // part of the screen or target, 0..1
    // Kept for scene set-ups that switch them; this renderer draws without HDR, MSAA or
    // occlusion culling either way.
    bool allowHDR = false;
    bool allowMSAA = false;
    bool useOcclusionCulling = false;

    // The drawing area in pixels of the screen or the target, from the bottom left.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Mat4 worldToCameraMatrix() const;
    Mat4 projectionMatrix() const;
    Mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 ScreenToViewportPoint(Vec3 screen) const;
    Vec3 ViewportToScreenPoint(Vec3 viewport) const;
    Ray ScreenPointToRay(Vec3 screen) const;
    Ray ViewportPointToRay(Vec3 viewport) const;

    // Draws this camera once, now (into its target texture when it has one).
    void Render();

    // The first enabled camera tagged "MainCamera", or null.
    static Camera* main(Engine& engine);
    // Every live camera of the engine, in the order they became live.
    static const LiveList<Camera>& live(Engine& engine);

protected:
    void OnBecameLive() override;
    void OnBecameDormant() override;
};

// Projection for a view space that looks down +Z (left-handed), depth -1 at near, 1 at far.
Mat4 OrthoForward(float left, float right, float bottom, float top, float nearZ, float farZ);

}  // namespace engine
