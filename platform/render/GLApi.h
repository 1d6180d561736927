// The GL the renderer calls: libepoxy on the desktop (an OpenGL 3.3 core or OpenGL ES 3.0
// context, functions looked up at run time), the NDK's OpenGL ES 3.0 library on a phone.
#pragma once

#ifdef __ANDROID__
#include <GLES3/gl3.h>
#include <cstdio>
#else
#include <epoxy/gl.h>
#endif

namespace GLApi {

/// True for a desktop OpenGL context, false for OpenGL ES.
inline bool IsDesktop() {
#ifdef __ANDROID__
    return false;
#else
    return epoxy_is_desktop_gl();
#endif
}

/// The context's version as major * 10 + minor (33 for 3.3, 30 for ES 3.0).
inline int Version() {
#ifdef __ANDROID__
    int major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    return major * 10 + minor;
#else
    return epoxy_gl_version();
#endif
}

}  // namespace GLApi
