#pragma once

// The one place that picks the GL headers: OpenGL 3.3 core through epoxy on the desktop,
// OpenGL ES 3.0 (WebGL 2) in the browser. The renderer uses only calls both have; the few
// that differ in name are wrapped here.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine::render {

inline void ClearDepthTo(float depth) {
#ifdef __EMSCRIPTEN__
    glClearDepthf(depth);
#else
    glClearDepth(depth);
#endif
}

}  // namespace engine::render
