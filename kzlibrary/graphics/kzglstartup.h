// OpenGL start-up: a context for the game window (or, with no window, one
// without a drawable), the entry points bound by name, and the version check.
// The context is current on no thread between frames; the render thread makes
// it current while it holds its lock.
#pragma once

#include <cstdint>

namespace plat::gl {
class Context;
}

struct KZGL_ENTRY_POINT_INFO {
    const char* name;
    const char* extension;  // "" for core functions
    int32_t major;          // the version that introduced it
    int32_t minor;
};
// The table, indexed by KZGL_ENTRY (kzglentrypoints.h).
extern const KZGL_ENTRY_POINT_INFO KZGL_ENTRY_POINTS[];
// The bound addresses, filled by KZScreen_CreateGLContext; an entry point the
// driver lacks holds KZScreen_GLUnresolved.
extern void* KZGL_ENTRY_ADDRESSES[];

// The version the start-up requires.
constexpr int32_t KZSCREEN_GL_REQUIRED_MAJOR = 3;
constexpr int32_t KZSCREEN_GL_REQUIRED_MINOR = 3;

// Creates the context (on the window thread); with fatal 0 every failure
// returns 0 quietly and leaves no context, with fatal 1 it ends the process
// through the error dialog. The pixel format index is accepted for its callers
// and has no meaning here (the window's drawable has the fixed format). 1 with
// a context.
int KZScreen_CreateGLContext(int fatal, int pixel_format);
// Every unresolved entry point is bound to this: it ends the process with
// "Unresolved OpenGL function" in the OpenGL requirement text.
[[noreturn]] void KZScreen_GLUnresolved();

plat::gl::Context* KZScreen_GetGLContext();
// Makes the context current for the render thread's locked section, and
// releases it again. False when another thread holds it.
bool KZScreen_GLMakeCurrent();
void KZScreen_GLReleaseCurrent();
// Destroys the context (process end, tests).
void KZScreen_DestroyGLContext();

// Tests stand between the driver's loader and the start-up (null removes the
// override) to simulate missing entry points or an old version.
using KZSCREEN_GL_LOADER = void* (*)(const char* name);
using KZSCREEN_GL_LOADER_OVERRIDE = void* (*)(const char* name, KZSCREEN_GL_LOADER driver);
void KZScreen_SetGLLoaderOverride(KZSCREEN_GL_LOADER_OVERRIDE loader);
