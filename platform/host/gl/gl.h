#pragma once

// The one way the painters include OpenGL: WebGL 2 (OpenGL ES 3.0) in a browser, GLEW's
// declarations on the desktop, loaded by the Window. The painters keep to what both have.

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <GL/glew.h>
#endif

namespace vornik::desktop {

// The depth buffer's clear value: OpenGL ES has only the float form.
inline void ClearDepth(float depth) {
#if defined(__EMSCRIPTEN__)
    glClearDepthf(depth);
#else
    glClearDepth(depth);
#endif
}

}  // namespace vornik::desktop
