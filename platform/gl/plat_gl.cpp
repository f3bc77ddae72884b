#include "platform/gl/plat_gl.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <SDL2/SDL.h>

#include <string_view>

#include "platform/sync/plat_sync.h"
#include "platform/window/plat_window.h"

namespace plat::gl {
namespace {

constexpr unsigned kGlMajorVersion = 0x821B;
constexpr unsigned kGlMinorVersion = 0x821C;
using GetIntegervFn = void (*)(unsigned name, int* value);

void Fail(Outcome* outcome, Status status, std::string message, int native_error = 0) {
    if (!outcome) return;
    outcome->status = status;
    outcome->message = std::move(message);
    outcome->native_error = native_error;
}

thread_local ProcAddressFn t_current_loader = nullptr;
thread_local Context* t_current_context = nullptr;

void ForgetIfCurrent(const Context* context) {
    if (t_current_context != context) return;
    t_current_context = nullptr;
    t_current_loader = nullptr;
}

void* SdlLoader(const char* name) { return SDL_GL_GetProcAddress(name); }
void* EglLoader(const char* name) { return reinterpret_cast<void*>(eglGetProcAddress(name)); }

// Where SDL drives the window through EGL, the EGL objects behind its context,
// so other threads can get contexts sharing its objects; empty under GLX.
struct SdlEglShare {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    EGLConfig config = EGL_NO_CONFIG_KHR;
};

// Read while SDL's new context is current on the calling thread.
SdlEglShare CurrentEglShare() {
    SdlEglShare share;
    share.context = eglGetCurrentContext();
    share.display = eglGetCurrentDisplay();
    EGLint id = 0, count = 0;
    if (share.context == EGL_NO_CONTEXT || share.display == EGL_NO_DISPLAY ||
        !eglQueryContext(share.display, share.context, EGL_CONFIG_ID, &id)) {
        return SdlEglShare{};
    }
    const EGLint wanted[] = {EGL_CONFIG_ID, id, EGL_NONE};
    if (!eglChooseConfig(share.display, wanted, &share.config, 1, &count) || count != 1) {
        share.config = EGL_NO_CONFIG_KHR;
    }
    return share;
}

std::unique_ptr<Context> CreateSharedEgl(EGLDisplay display, EGLContext share, EGLConfig config, int major,
                                         int minor, Outcome* outcome);

class SdlContext final : public Context {
public:
    SdlContext(SDL_Window* window, SDL_GLContext context, SdlEglShare egl)
        : window_(window), context_(context), egl_(egl) {
        ReadVersion();
    }
    ~SdlContext() override {
        ForgetIfCurrent(this);
        SDL_GL_MakeCurrent(window_, nullptr);
        SDL_GL_DeleteContext(context_);
    }
    void* ProcAddress(const char* name) const override { return SdlLoader(name); }
    ProcAddressFn Loader() const override { return &SdlLoader; }
    bool SwapBuffers() override {
        SDL_GL_SwapWindow(window_);
        return true;
    }
    bool SetSwapInterval(int interval) override { return SDL_GL_SetSwapInterval(interval) == 0; }
    bool IsHeadless() const override { return false; }
    std::unique_ptr<Context> CreateShared(Outcome* outcome) override {
        if (egl_.context == EGL_NO_CONTEXT) return Context::CreateShared(outcome);
        return CreateSharedEgl(egl_.display, egl_.context, egl_.config, Major(), Minor(), outcome);
    }

protected:
    bool BindToThisThread() override { return SDL_GL_MakeCurrent(window_, context_) == 0; }
    bool UnbindFromThisThread() override { return SDL_GL_MakeCurrent(window_, nullptr) == 0; }

private:
    SDL_Window* window_;
    SDL_GLContext context_;
    SdlEglShare egl_;
};

// An EGL context; the ones made for other threads may draw into a 1x1
// pbuffer where the display cannot go without a surface.
class EglContext final : public Context {
public:
    EglContext(EGLDisplay display, EGLContext context, EGLConfig config = EGL_NO_CONFIG_KHR,
               EGLSurface surface = EGL_NO_SURFACE)
        : display_(display), context_(context), config_(config), surface_(surface) {
        ReadVersion();
    }
    ~EglContext() override {
        ForgetIfCurrent(this);
        if (IsCurrentOnThisThread()) eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display_, context_);
        if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
        // The display is shared by every headless context of the process and
        // reference-counted by EGL per display; it stays initialised.
    }
    void* ProcAddress(const char* name) const override { return EglLoader(name); }
    ProcAddressFn Loader() const override { return &EglLoader; }
    bool SwapBuffers() override { return true; }
    bool SetSwapInterval(int) override { return true; }
    bool IsHeadless() const override { return true; }
    std::unique_ptr<Context> CreateShared(Outcome* outcome) override;

protected:
    bool BindToThisThread() override {
        // The client API is per thread and starts as OpenGL ES.
        return eglBindAPI(EGL_OPENGL_API) && eglMakeCurrent(display_, surface_, surface_, context_) == EGL_TRUE;
    }
    bool UnbindFromThisThread() override {
        return eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT) == EGL_TRUE;
    }
    int NativeError() const override { return eglGetError(); }

private:
    EGLDisplay display_;
    EGLContext context_;
    EGLConfig config_;
    EGLSurface surface_;
};

bool HasExtension(const char* list, const char* name);

EGLContext CreateEglContext(EGLDisplay display, EGLConfig config, EGLContext share, int major, int minor,
                            bool debug) {
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, major,
                                 EGL_CONTEXT_MINOR_VERSION, minor,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                 EGL_CONTEXT_OPENGL_DEBUG, debug ? EGL_TRUE : EGL_FALSE,
                                 EGL_NONE};
    return eglCreateContext(display, config, share, attributes);
}

// A context in the share group of `share`, of the same version, current on
// no thread.
std::unique_ptr<Context> CreateSharedEgl(EGLDisplay display, EGLContext share, EGLConfig config, int major,
                                         int minor, Outcome* outcome) {
    if (!eglBindAPI(EGL_OPENGL_API)) {
        Fail(outcome, Status::Unsupported, "EGL cannot make desktop GL contexts", eglGetError());
        return nullptr;
    }
    const bool surfaceless = HasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context");
    if (!surfaceless && config == EGL_NO_CONFIG_KHR) {
        Fail(outcome, Status::Unsupported, "EGL offers neither surfaceless contexts nor a configuration");
        return nullptr;
    }
    EGLContext context = CreateEglContext(display, config, share, major, minor, false);
    if (context == EGL_NO_CONTEXT) {
        Fail(outcome, Status::CreateFailed, "eglCreateContext of a shared context failed", eglGetError());
        return nullptr;
    }
    EGLSurface surface = EGL_NO_SURFACE;
    if (!surfaceless) {
        const EGLint size[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        surface = eglCreatePbufferSurface(display, config, size);
        if (surface == EGL_NO_SURFACE) {
            Fail(outcome, Status::CreateFailed, "eglCreatePbufferSurface failed", eglGetError());
            eglDestroyContext(display, context);
            return nullptr;
        }
    }
    if (outcome) *outcome = Outcome{};
    return std::unique_ptr<Context>(new EglContext(display, context, config, surface));
}

std::unique_ptr<Context> EglContext::CreateShared(Outcome* outcome) {
    return CreateSharedEgl(display_, context_, config_, Major(), Minor(), outcome);
}

void SetSdlVersion(int major, int minor, bool debug) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, debug ? SDL_GL_CONTEXT_DEBUG_FLAG : 0);
}

bool HasExtension(const char* list, const char* name) {
    if (!list) return false;
    std::string_view all(list);
    std::string_view wanted(name);
    for (size_t at = all.find(wanted); at != std::string_view::npos; at = all.find(wanted, at + 1)) {
        bool starts = at == 0 || all[at - 1] == ' ';
        bool ends = at + wanted.size() == all.size() || all[at + wanted.size()] == ' ';
        if (starts && ends) return true;
    }
    return false;
}

}  // namespace

bool PrepareWindowPixelFormat(const PixelFormat& format, Outcome* outcome) {
    bool ok = SDL_GL_SetAttribute(SDL_GL_RED_SIZE, format.red_bits) == 0 &&
              SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, format.green_bits) == 0 &&
              SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, format.blue_bits) == 0 &&
              SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, format.alpha_bits) == 0 &&
              SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, format.depth_bits) == 0 &&
              SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, format.stencil_bits) == 0 &&
              SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, format.double_buffer ? 1 : 0) == 0;
    if (!ok) Fail(outcome, Status::Unsupported, SDL_GetError());
    return ok;
}

Outcome Context::MakeCurrent() {
    Outcome outcome;
    uint32_t me = CurrentThreadToken();
    uint32_t expected = 0;
    if (!holder_.compare_exchange_strong(expected, me) && expected != me) {
        Fail(&outcome, Status::WrongThread, "the context is current on another thread");
        return outcome;
    }
    if (!BindToThisThread()) {
        holder_.store(0);
        Fail(&outcome, Status::MakeCurrentFailed, "the driver refused to make the context current", NativeError());
        return outcome;
    }
    t_current_loader = Loader();
    t_current_context = this;
    return outcome;
}

Outcome Context::ReleaseCurrent() {
    Outcome outcome;
    if (!IsCurrentOnThisThread()) {
        Fail(&outcome, Status::WrongThread, "the context is not current on this thread");
        return outcome;
    }
    bool released = UnbindFromThisThread();
    holder_.store(0);
    t_current_loader = nullptr;
    t_current_context = nullptr;
    if (!released) Fail(&outcome, Status::MakeCurrentFailed, "the driver refused to release the context", NativeError());
    return outcome;
}

bool Context::IsCurrentOnThisThread() const { return holder_.load() == CurrentThreadToken(); }

void Context::ReadVersion() {
    if (!MakeCurrent().ok()) return;
    ReadContextVersion(Loader(), &major_, &minor_);
    ReleaseCurrent();
}

ProcAddressFn CurrentLoader() { return t_current_loader; }

Context* CurrentContext() { return t_current_context; }

std::unique_ptr<Context> Context::CreateShared(Outcome* outcome) {
    Fail(outcome, Status::Unsupported, "this context cannot share its objects with another thread's");
    return nullptr;
}

bool ReadContextVersion(ProcAddressFn loader, int* major, int* minor) {
    *major = 0;
    *minor = 0;
    auto get = reinterpret_cast<GetIntegervFn>(loader ? loader("glGetIntegerv") : nullptr);
    if (!get) return false;
    get(kGlMajorVersion, major);
    get(kGlMinorVersion, minor);
    return true;
}

std::unique_ptr<Context> Context::CreateForWindow(window::Window& window, const ContextRequest& request,
                                                  Outcome* outcome) {
    if (!window.IsOpen() || !window::IsVideoThread()) {
        Fail(outcome, Status::NoDisplay, "no window on this thread");
        return nullptr;
    }
    SetSdlVersion(request.major, request.minor, request.debug);
    SDL_GLContext context = SDL_GL_CreateContext(window.Native());
    if (!context) {
        SetSdlVersion(request.fallback_major, request.fallback_minor, request.debug);
        context = SDL_GL_CreateContext(window.Native());
    }
    if (!context) {
        Fail(outcome, Status::CreateFailed, SDL_GetError());
        return nullptr;
    }
    // SDL leaves a new context current; ownership starts on no thread.
    const SdlEglShare egl = CurrentEglShare();
    SDL_GL_MakeCurrent(window.Native(), nullptr);
    if (outcome) *outcome = Outcome{};
    return std::unique_ptr<Context>(new SdlContext(window.Native(), context, egl));
}

std::unique_ptr<Context> Context::CreateHeadless(const ContextRequest& request, Outcome* outcome) {
    const char* client_extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    auto get_platform_display =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!HasExtension(client_extensions, "EGL_MESA_platform_surfaceless") || !get_platform_display) {
        Fail(outcome, Status::Unsupported, "EGL has no surfaceless platform");
        return nullptr;
    }
    EGLDisplay display = get_platform_display(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        Fail(outcome, Status::NoDisplay, "the surfaceless EGL display does not start", eglGetError());
        return nullptr;
    }
    if (!HasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context") ||
        !eglBindAPI(EGL_OPENGL_API)) {
        Fail(outcome, Status::Unsupported, "EGL cannot make desktop GL contexts without a surface", eglGetError());
        return nullptr;
    }
    EGLContext context = CreateEglContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, request.major, request.minor, request.debug);
    if (context == EGL_NO_CONTEXT) {
        context = CreateEglContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, request.fallback_major,
                                   request.fallback_minor, request.debug);
    }
    if (context == EGL_NO_CONTEXT) {
        Fail(outcome, Status::CreateFailed, "eglCreateContext failed", eglGetError());
        return nullptr;
    }
    if (outcome) *outcome = Outcome{};
    return std::unique_ptr<Context>(new EglContext(display, context));
}

}  // namespace plat::gl
