// OpenGL contexts: one for the game window (SDL2), or one without any window
// (EGL on Mesa's surfaceless platform) for tools and tests that render into
// their own framebuffers and read the pixels back.
//
// Entry points are found by name through the context's loader; nothing here
// links libGL. A context is current on at most one thread: making it current
// while another thread holds it is refused, and only the holder releases it.
// Plain types only; the engine's start-up turns the outcomes into its texts.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace plat::window {
class Window;
}

namespace plat::gl {

// Finds an entry point by name; null when the driver lacks it.
using ProcAddressFn = void* (*)(const char* name);

// The drawable the window asks for: the engine's fixed RGBA8, depth 24,
// stencil 8, double-buffered format.
struct PixelFormat {
    int red_bits = 8;
    int green_bits = 8;
    int blue_bits = 8;
    int alpha_bits = 8;
    int depth_bits = 24;
    int stencil_bits = 8;
    bool double_buffer = true;
};

// The context version asked for first, and the one tried when the driver
// refuses it. Core profile always.
struct ContextRequest {
    int major = 4;
    int minor = 5;
    int fallback_major = 3;
    int fallback_minor = 3;
    bool debug = false;
};

enum class Status {
    Ok,
    NoDisplay,          // no EGL display / no video system
    Unsupported,        // the driver lacks what the request needs
    CreateFailed,       // the context could not be made
    MakeCurrentFailed,  // the driver refused to make it current
    WrongThread,        // current on another thread, or released by a non-holder
};

struct Outcome {
    Status status = Status::Ok;
    int native_error = 0;  // EGL error word or 0; SDL gives text only
    std::string message;
    bool ok() const { return status == Status::Ok; }
};

// Sets the pixel format of windows created after this call (before
// plat::window::Window::Create, which picks the drawable's visual).
bool PrepareWindowPixelFormat(const PixelFormat& format, Outcome* outcome);

class Context {
public:
    virtual ~Context() = default;
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // A context for the window's drawable, created on the window's thread and
    // left current on no thread.
    static std::unique_ptr<Context> CreateForWindow(window::Window& window, const ContextRequest& request,
                                                    Outcome* outcome);
    // A context without drawable on Mesa's surfaceless EGL platform; render
    // only into framebuffer objects. Left current on no thread.
    static std::unique_ptr<Context> CreateHeadless(const ContextRequest& request, Outcome* outcome);

    // Makes the context current on the calling thread. Refused (WrongThread)
    // while another thread holds it; a second call by the holder is fine.
    Outcome MakeCurrent();
    // Releases it from the calling thread; refused unless the caller holds it.
    Outcome ReleaseCurrent();
    bool IsCurrentOnThisThread() const;

    virtual void* ProcAddress(const char* name) const = 0;
    virtual ProcAddressFn Loader() const = 0;
    // Presents the back buffer of the window; a headless context has none and
    // answers true.
    virtual bool SwapBuffers() = 0;
    // 0 off, 1 every vertical blank; other intervals are the caller's pacing.
    virtual bool SetSwapInterval(int interval) = 0;
    virtual bool IsHeadless() const = 0;

    // A context of the same version sharing this one's objects (textures,
    // buffers, programs, fences), for another thread to create and upload
    // with while this one draws. It needs no drawable and is left current on
    // no thread. Null (Unsupported) where the platform cannot make one: then
    // creations go through the thread holding this context.
    virtual std::unique_ptr<Context> CreateShared(Outcome* outcome);

    // The version the driver made, read once at creation (GL_MAJOR/MINOR_VERSION).
    int Major() const { return major_; }
    int Minor() const { return minor_; }

protected:
    Context() = default;
    virtual bool BindToThisThread() = 0;
    virtual bool UnbindFromThisThread() = 0;
    virtual int NativeError() const { return 0; }
    void ReadVersion();

private:
    std::atomic<uint32_t> holder_{0};  // thread token of the holder, 0 for none
    int major_ = 0;
    int minor_ = 0;
};

// The context made current on the calling thread through Context::MakeCurrent,
// or null.
Context* CurrentContext();

// The loader of the context current on the calling thread (made current
// through Context::MakeCurrent), or null when none is.
ProcAddressFn CurrentLoader();

// Reads GL_MAJOR_VERSION and GL_MINOR_VERSION through a glGetIntegerv the
// loader finds (from the thread the context is current on); false when the
// loader lacks it. Both are 0 when the driver answers nothing.
bool ReadContextVersion(ProcAddressFn loader, int* major, int* minor);

// True when major.minor is at least required_major.required_minor.
constexpr bool VersionAtLeast(int major, int minor, int required_major, int required_minor) {
    return major > required_major || (major == required_major && minor >= required_minor);
}

}  // namespace plat::gl
