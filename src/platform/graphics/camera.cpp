/*
 * Turns a camera's settings and its object's transform into matrices, and converts points between
 * world, viewport and screen. Nothing is cached: each call derives the pixel rectangle, aspect and
 * matrices afresh, so changed fields take effect at once. The screen conversions are the viewport
 * ones plus a mapping through pixelRect, and z passes through that mapping unchanged. Cameras
 * enter their engine's live list on becoming live and leave it on becoming dormant; main()
 * searches that list.
 */
#include "platform/graphics/camera.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/graphics/graphics_device.h"
#include "platform/graphics/graphics_registry.h"
#include "platform/graphics/texture.h"

namespace engine {

namespace {
LiveList<Camera>& Live(Engine& engine) {
    return GraphicsRegistry::Of(engine).cameras;
}
}  // namespace

// Elements 12 to 14 hold the translation. Depth maps near to -1 and far to 1: for n = 1 and f = 3,
// z = 1 gives 1 - 2 = -1 and z = 3 gives 3 - 2 = 1. Each pair of bounds must differ, or the
// divisions break down.
Mat4 OrthoForward(float l, float r, float b, float t, float n, float f) {
    Mat4 o;
    o.m[0] = 2 / (r - l);
    o.m[5] = 2 / (t - b);
    o.m[10] = 2 / (f - n);
    o.m[12] = -(r + l) / (r - l);
    o.m[13] = -(t + b) / (t - b);
    o.m[14] = -(f + n) / (f - n);
    return o;
}

const LiveList<Camera>& Camera::live(Engine& engine) {
    return Live(engine);
}
void Camera::OnBecameLive() {
    Live(engine()).Add(this);
}
void Camera::OnBecameDormant() {
    Live(engine()).Remove(this);
}

Camera* Camera::main(Engine& engine) {
    // With several cameras tagged this way, the one that became live first wins.
    for (Camera* c : Live(engine).items())
        if (c->CompareTag("MainCamera")) return c;
    return nullptr;
}

Rect Camera::pixelRect() const {
    float w, h;
    if (targetTexture) {
        w = static_cast<float>(targetTexture->width());
        h = static_cast<float>(targetTexture->height());
    } else {
        w = static_cast<float>(Screen::width(engine()));
        h = static_cast<float>(Screen::height(engine()));
    }
    float x0 = Clamp01(rect.x), y0 = Clamp01(rect.y);
    // The edges are clamped rather than the size, so a rectangle reaching outside is cut off. On a
    // screen 800 wide, x = 0.5 with width 1 gives 400 pixels starting at 400. The minimum of one
    // pixel keeps aspect() and ScreenToViewportPoint from dividing by zero.
    float x1 = Clamp01(rect.x + rect.width), y1 = Clamp01(rect.y + rect.height);
    return {x0 * w, y0 * h, std::max(1.0f, (x1 - x0) * w), std::max(1.0f, (y1 - y0) * h)};
}

int Camera::pixelWidth() const {
    return static_cast<int>(std::lround(pixelRect().width));
}
int Camera::pixelHeight() const {
    return static_cast<int>(std::lround(pixelRect().height));
}

float Camera::aspect() const {
    Rect r = pixelRect();
    return r.width / r.height;
}

Mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // The object's scale is left out, so scaling it or a parent does not stretch the view.
    return Mat4::TRS(t.position(), t.rotation(), Vec3::One()).Inverse();
}

Mat4 Camera::projectionMatrix() const {
    // Near is kept above zero and far beyond near, so the projection's depth range cannot be empty
    // whatever the fields hold.
    float n = std::max(nearClipPlane, 1e-4f);
    float f = std::max(farClipPlane, n + 1e-3f);
    if (orthographic) {
        // This is half the view height: size 5 at aspect 2 shows an area 20 wide and 10 high.
        float h = std::max(orthographicSize, 1e-4f);
        float w = h * aspect();
        return OrthoForward(-w, w, -h, h, n, f);
    }
    return Mat4::Perspective(Clamp(fieldOfView, 1e-2f, 179.0f), aspect(), n, f);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    Vec3 view = worldToCameraMatrix().MultiplyPoint(world);
    Mat4 p = projectionMatrix();
    // Homogeneous projection by hand so that points behind the camera keep a sign.
    float cx = p.m[0] * view.x + p.m[4] * view.y + p.m[8] * view.z + p.m[12];
    float cy = p.m[1] * view.x + p.m[5] * view.y + p.m[9] * view.z + p.m[13];
    float cw = p.m[3] * view.x + p.m[7] * view.y + p.m[11] * view.z + p.m[15];
    // A point level with the camera would divide by zero; a tiny divisor sends it far off the view
    // instead.
    if (std::fabs(cw) < 1e-12f) cw = 1e-12f;
    // Maps -1..1 to 0..1, so the centre is 0.5. The z returned is the distance along the view
    // axis, not a depth-buffer value, which is what ViewportToWorldPoint expects back.
    return {(cx / cw + 1) * 0.5f, (cy / cw + 1) * 0.5f, view.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vec3 Camera::ViewportToScreenPoint(Vec3 v) const {
    Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vec3 Camera::ScreenToViewportPoint(Vec3 s) const {
    Rect r = pixelRect();
    return {(s.x - r.x) / r.width, (s.y - r.y) / r.height, s.z};
}

Ray Camera::ViewportPointToRay(Vec3 v) const {
    const Transform& t = transform();
    float ndcX = v.x * 2 - 1, ndcY = v.y * 2 - 1;
    if (orthographic) {
        float h = orthographicSize, w = h * aspect();
        // Orthographic rays are parallel: the viewport point shifts the origin on the near plane,
        // and the direction is always forward.
        Vec3 local{ndcX * w, ndcY * h, nearClipPlane};
        return Ray(t.position() + t.rotation() * local, t.forward());
    }
    float tanHalf = std::tan(Clamp(fieldOfView, 1e-2f, 179.0f) * kDeg2Rad * 0.5f);
    // The forward part is exactly 1, so scaling by nearClipPlane below puts the origin on the near
    // plane, at the edges as well as in the centre.
    Vec3 dirLocal{ndcX * tanHalf * aspect(), ndcY * tanHalf, 1};
    Vec3 dir = t.rotation() * dirLocal;
    return Ray(t.position() + dir * nearClipPlane, dir);
}

Ray Camera::ScreenPointToRay(Vec3 screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
    const Transform& t = transform();
    float ndcX = v.x * 2 - 1, ndcY = v.y * 2 - 1;
    Vec3 local;
    if (orthographic) {
        float h = orthographicSize, w = h * aspect();
        local = {ndcX * w, ndcY * h, v.z};
    } else {
        float tanHalf = std::tan(Clamp(fieldOfView, 1e-2f, 179.0f) * kDeg2Rad * 0.5f);
        // The visible area grows with distance, so x and y are multiplied by z. At 90 degrees and
        // aspect 1, the right edge (v.x = 1) at z = 10 lies 10 units to the right. At z = 0 every
        // viewport point falls on the camera's position.
        local = {ndcX * tanHalf * aspect() * v.z, ndcY * tanHalf * v.z, v.z};
    }
    return t.position() + t.rotation() * local;
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

void Camera::Render() {
    GraphicsDevice::Of(engine()).RenderCamera(*this);
}

}  // namespace engine
