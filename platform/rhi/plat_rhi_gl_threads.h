// Creations and releases of the GL device from any thread.
//
// A GL context is current on one thread at a time, and the device's own is
// held by the thread that draws. Other threads get a context of their own in
// the same share group, made on their first creation and destroyed when the
// thread ends or the device goes; each piece of their work ends with a fence
// that the drawing thread waits for (on the GPU) before it next draws, so it
// never sees a half-made object. Where the platform cannot share, the work
// goes to the drawing thread, or runs in place on the device's own context
// while no thread holds it.
//
// Framebuffers, vertex arrays and queries live in one context only: threads
// other than the drawing one hand them back here and the drawing thread
// deletes them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

namespace plat::gl {
class Context;
}

namespace plat::rhi {

class Device;

class GlThreads {
public:
    // `owner` is the device's context (may be null when it was made current
    // outside plat::gl: then only threads with a current context can work).
    explicit GlThreads(gl::Context* owner);
    ~GlThreads();
    GlThreads(const GlThreads&) = delete;
    GlThreads& operator=(const GlThreads&) = delete;

    // True on the thread the device's context is current on.
    bool OnOwnerThread() const;
    // Runs `work` with a context of the device's share group current; false
    // (without running it) when no context can be had.
    bool Run(const std::function<void()>& work);
    // Runs `work` on the device's own context: at once on its thread, else
    // queued for that thread and waited for, or in place while no thread
    // holds the context. False when the device is going away.
    bool RunOnOwner(const std::function<void()>& work);
    // For names released off the drawing thread.
    void DeleteFramebufferLater(uint32_t name);
    void DeleteVertexArrayLater(uint32_t name);
    void DeleteQueryLater(uint32_t name);
    // On the drawing thread: waits for other threads' work, deletes the names
    // handed back and runs the queued work. Cheap when there is none.
    void Drain();
    // True when work of this thread runs on a context of its own or on the
    // device's (made here on first use), never through the drawing thread.
    bool WorksWithoutOwner();
    // Where false, other threads never get a context of their own (as on a
    // platform that cannot share); for tests of the queued road.
    void AllowSharedContexts(bool allow);
    // How many other threads hold a context of their own now.
    size_t SharedContextCount() const;

    struct State;

private:
    bool RunShared(const std::function<void()>& work);
    gl::Context* MakeWorker(std::thread::id me);
    std::shared_ptr<State> state_;
};

// Switches the GL device's shared contexts on or off (see
// GlThreads::AllowSharedContexts); no effect on other devices.
void GlAllowSharedContexts(Device* device, bool allow);
// True when the device creates, uploads and releases on the calling thread
// without the drawing thread's help: any device but a GL one, and a GL one
// on its own thread or where this thread can have a shared context.
bool GlCreatesOnThisThread(Device* device);
// The number of threads holding a shared context of the GL device; 0 for other devices.
size_t GlSharedContextCount(Device* device);

}  // namespace plat::rhi
