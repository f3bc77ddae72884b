#include "kzlibrary/graphics/kzglstartup.h"

#include <cstdio>
#include <memory>

#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/graphics/kzglentrypoints.h"
#include "kzlibrary/graphics/kzwindow.h"
#include "kzlibrary/report/kzdebugmessage.h"
#include "platform/gl/plat_gl.h"
#include "platform/window/plat_window.h"

void* KZGL_ENTRY_ADDRESSES[KZGL_ENTRY_COUNT];

namespace {

constexpr unsigned kGlVersion = 0x1F02;
constexpr string_crc kGraphicsChannel = KZStringCrcConst("GRAPHICS");

std::unique_ptr<plat::gl::Context> g_context;
KZSCREEN_GL_LOADER_OVERRIDE g_loader_override = nullptr;
plat::gl::ProcAddressFn g_driver_loader = nullptr;

void* ResolveForVersion(const char* name) { return g_loader_override(name, g_driver_loader); }

using GetStringFn = const unsigned char* (*)(unsigned name);

// The OpenGL requirement text always: this start-up only runs where OpenGL is
// the renderer.
int Fail(int fatal, const char* format, unsigned long code = 0) {
    if (fatal) KZScreen_FatalErrorText(true, format, code);
    return 0;
}

void* Resolve(plat::gl::ProcAddressFn loader, const char* name) {
    return g_loader_override ? g_loader_override(name, loader) : loader(name);
}

}  // namespace

void KZScreen_GLUnresolved() { KZScreen_FatalErrorText(true, "Unresolved OpenGL function"); }

void KZScreen_SetGLLoaderOverride(KZSCREEN_GL_LOADER_OVERRIDE loader) { g_loader_override = loader; }

int KZScreen_CreateGLContext(int fatal, int) {
    if (g_context) return 1;
    plat::gl::Outcome outcome;
    plat::gl::ContextRequest request;
    // A window gets a context on its drawable; without one (tools, tests on
    // machines without a display) the context renders only into its own
    // framebuffers.
    plat::window::Window* window = KZScreen_GetWindow();
    std::unique_ptr<plat::gl::Context> context =
        window && window->IsOpen() ? plat::gl::Context::CreateForWindow(*window, request, &outcome)
                                   : plat::gl::Context::CreateHeadless(request, &outcome);
    if (!context) return Fail(fatal, "wglCreateContext() failed\nwith error code 0x%lx", outcome.native_error);
    const plat::gl::Outcome current = context->MakeCurrent();
    if (!current.ok()) return Fail(fatal, "wglMakeCurrent() failed\nwith error code 0x%lx", current.native_error);
    const plat::gl::ProcAddressFn loader = context->Loader();
    for (uint32_t i = 0; i < KZGL_ENTRY_COUNT; ++i) {
        void* address = Resolve(loader, KZGL_ENTRY_POINTS[i].name);
        KZGL_ENTRY_ADDRESSES[i] = address ? address : reinterpret_cast<void*>(&KZScreen_GLUnresolved);
    }
    int major = 0, minor = 0;
    g_driver_loader = loader;
    plat::gl::ReadContextVersion(g_loader_override ? &ResolveForVersion : loader, &major, &minor);
    if (!plat::gl::VersionAtLeast(major, minor, KZSCREEN_GL_REQUIRED_MAJOR, KZSCREEN_GL_REQUIRED_MINOR)) {
        context->ReleaseCurrent();
        context.reset();
        if (fatal) {
            KZScreen_FatalErrorText(true, "Expected OpenGL version %d.%d or later: got version %d.%d",
                                    KZSCREEN_GL_REQUIRED_MAJOR, KZSCREEN_GL_REQUIRED_MINOR, major, minor);
        }
        return 0;
    }
    auto get_string = reinterpret_cast<GetStringFn>(Resolve(loader, "glGetString"));
    const unsigned char* version = get_string ? get_string(kGlVersion) : nullptr;
    KZReport_Printf(kGraphicsChannel, u"Successfully created an OpenGL context with version: {0}\n",
                    reinterpret_cast<const char*>(version ? version : reinterpret_cast<const unsigned char*>("")));
    context->ReleaseCurrent();
    g_context = std::move(context);
    return 1;
}

plat::gl::Context* KZScreen_GetGLContext() { return g_context.get(); }

bool KZScreen_GLMakeCurrent() { return g_context && g_context->MakeCurrent().ok(); }

void KZScreen_GLReleaseCurrent() {
    if (g_context) g_context->ReleaseCurrent();
}

void KZScreen_DestroyGLContext() {
    g_context.reset();
    for (void*& address : KZGL_ENTRY_ADDRESSES) address = nullptr;
}
