#include "platform/rhi/plat_rhi_gl_threads.h"

#include <GL/glcorearb.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/gl/plat_gl.h"

namespace plat::rhi {
namespace {

template <class Fn>
Fn Entry(gl::ProcAddressFn loader, const char* name) {
    return reinterpret_cast<Fn>(loader(name));
}

// The entry points the hand-over between contexts uses.
struct SyncApi {
    PFNGLFENCESYNCPROC glFenceSync = nullptr;
    PFNGLWAITSYNCPROC glWaitSync = nullptr;
    PFNGLDELETESYNCPROC glDeleteSync = nullptr;
    PFNGLFLUSHPROC glFlush = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC glDeleteFramebuffers = nullptr;
    PFNGLDELETEVERTEXARRAYSPROC glDeleteVertexArrays = nullptr;
    PFNGLDELETEQUERIESPROC glDeleteQueries = nullptr;

    static SyncApi From(gl::ProcAddressFn loader) {
        if (!loader) return {};
        return {Entry<PFNGLFENCESYNCPROC>(loader, "glFenceSync"),
                Entry<PFNGLWAITSYNCPROC>(loader, "glWaitSync"),
                Entry<PFNGLDELETESYNCPROC>(loader, "glDeleteSync"),
                Entry<PFNGLFLUSHPROC>(loader, "glFlush"),
                Entry<PFNGLDELETEFRAMEBUFFERSPROC>(loader, "glDeleteFramebuffers"),
                Entry<PFNGLDELETEVERTEXARRAYSPROC>(loader, "glDeleteVertexArrays"),
                Entry<PFNGLDELETEQUERIESPROC>(loader, "glDeleteQueries")};
    }
    bool Complete() const {
        return glFenceSync && glWaitSync && glDeleteSync && glFlush && glDeleteFramebuffers && glDeleteVertexArrays &&
               glDeleteQueries;
    }
};

// Work queued for the drawing thread, owned by the waiting caller.
struct Task {
    const std::function<void()>* work = nullptr;
    bool done = false;
};

// How often a caller waiting for the drawing thread looks whether the
// device's context has become free to use in place (the drawing thread may
// have stopped).
constexpr auto kOwnerRetry = std::chrono::milliseconds(1);

}  // namespace

struct GlThreads::State {
    gl::Context* owner = nullptr;
    SyncApi api;
    bool api_ok = false;
    std::atomic<bool> pending{false};
    mutable std::mutex mutex;
    std::condition_variable finished;
    bool closed = false;
    bool sharing = true;
    std::unordered_map<std::thread::id, std::unique_ptr<gl::Context>> workers;
    bool unable = false;  // the platform could not make a shared context: no more tries
    std::vector<GLsync> fences;
    std::vector<GLuint> framebuffers;
    std::vector<GLuint> vertex_arrays;
    std::vector<GLuint> queries;
    std::vector<Task*> tasks;

    void Flag() { pending.store(true, std::memory_order_release); }
};

namespace {

// Destroys, when a thread ends, the shared contexts it still has; the devices
// that went first already took theirs.
struct ThreadExit {
    std::vector<std::weak_ptr<GlThreads::State>> states;
    ~ThreadExit() {
        for (auto& weak : states) {
            std::shared_ptr<GlThreads::State> state = weak.lock();
            if (!state) continue;
            std::unique_ptr<gl::Context> context;
            {
                std::lock_guard<std::mutex> hold(state->mutex);
                auto it = state->workers.find(std::this_thread::get_id());
                if (it == state->workers.end()) continue;
                context = std::move(it->second);
                state->workers.erase(it);
            }
        }
    }
};

thread_local ThreadExit t_exit;

}  // namespace

GlThreads::GlThreads(gl::Context* owner) : state_(std::make_shared<State>()) {
    state_->owner = owner;
    state_->api = SyncApi::From(owner ? owner->Loader() : nullptr);
    state_->api_ok = state_->api.Complete();
}

GlThreads::~GlThreads() {
    std::unordered_map<std::thread::id, std::unique_ptr<gl::Context>> workers;
    {
        std::lock_guard<std::mutex> hold(state_->mutex);
        state_->closed = true;
        workers.swap(state_->workers);
        // Waiters give up; their work was not run.
        for (Task* task : state_->tasks) task->done = true;
        state_->tasks.clear();
    }
    state_->finished.notify_all();
    // Fences and handed-back names need the device's context; without it they
    // went with the share group.
    if (OnOwnerThread()) {
        Drain();
    }
}

bool GlThreads::OnOwnerThread() const { return state_->owner && gl::CurrentContext() == state_->owner; }

void GlThreads::AllowSharedContexts(bool allow) {
    std::lock_guard<std::mutex> hold(state_->mutex);
    state_->sharing = allow;
}

size_t GlThreads::SharedContextCount() const {
    std::lock_guard<std::mutex> hold(state_->mutex);
    return state_->workers.size();
}

bool GlThreads::Run(const std::function<void()>& work) {
    State& s = *state_;
    if (!s.owner || !s.api_ok) {
        // Nothing to share with: only a thread with a current context works.
        if (!gl::CurrentLoader()) return false;
        work();
        return true;
    }
    if (gl::CurrentContext() == s.owner) {
        work();
        return true;
    }
    return RunShared(work) || RunOnOwner(work);
}

bool GlThreads::WorksWithoutOwner() {
    State& s = *state_;
    if (!s.owner || !s.api_ok) return gl::CurrentLoader() != nullptr;
    if (gl::CurrentContext() == s.owner) return true;
    const std::thread::id me = std::this_thread::get_id();
    {
        std::lock_guard<std::mutex> hold(s.mutex);
        if (s.closed || !s.sharing || s.unable) return false;
        if (s.workers.count(me)) return true;
    }
    // Making the context puts it current here for a moment.
    gl::Context* previous = gl::CurrentContext();
    if (previous) previous->ReleaseCurrent();
    const bool made = MakeWorker(me) != nullptr;
    if (previous) previous->MakeCurrent();
    return made;
}

bool GlThreads::RunShared(const std::function<void()>& work) {
    State& s = *state_;
    const std::thread::id me = std::this_thread::get_id();
    gl::Context* worker = nullptr;
    {
        std::lock_guard<std::mutex> hold(s.mutex);
        if (s.closed || !s.sharing || s.unable) return false;
        auto it = s.workers.find(me);
        if (it != s.workers.end()) worker = it->second.get();
    }
    if (worker && gl::CurrentContext() == worker) {
        // A release inside a release: the context is current already.
        work();
        return true;
    }
    // Another device's context current here is put back afterwards.
    gl::Context* previous = gl::CurrentContext();
    if (previous) previous->ReleaseCurrent();
    if (!worker) worker = MakeWorker(me);
    if (!worker || !worker->MakeCurrent().ok()) {
        if (previous) previous->MakeCurrent();
        return false;
    }
    work();
    GLsync fence = s.api.glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // The fence must reach the GPU before another context waits for it.
    s.api.glFlush();
    worker->ReleaseCurrent();
    if (previous) previous->MakeCurrent();
    std::lock_guard<std::mutex> hold(s.mutex);
    if (fence) s.fences.push_back(fence);
    s.Flag();
    return true;
}

gl::Context* GlThreads::MakeWorker(std::thread::id me) {
    State& s = *state_;
    gl::Outcome outcome;
    std::unique_ptr<gl::Context> made = s.owner->CreateShared(&outcome);
    std::lock_guard<std::mutex> hold(s.mutex);
    if (!made || s.closed) {
        s.unable = s.unable || !made;
        return nullptr;
    }
    gl::Context* worker = made.get();
    s.workers.emplace(me, std::move(made));
    t_exit.states.push_back(state_);
    return worker;
}

bool GlThreads::RunOnOwner(const std::function<void()>& work) {
    State& s = *state_;
    if (!s.owner) return false;
    if (gl::CurrentContext() == s.owner) {
        work();
        return true;
    }
    Task task;
    task.work = &work;
    bool queued = false;
    std::unique_lock<std::mutex> hold(s.mutex);
    while (!task.done) {
        if (s.closed) return false;
        // The drawing thread may not run (stopped, or not started): use the
        // context here while nobody holds it, unless the task is under way.
        auto at = std::find(s.tasks.begin(), s.tasks.end(), &task);
        const bool waiting = !queued || at != s.tasks.end();
        if (waiting) {
            gl::Context* previous = gl::CurrentContext();
            if (previous) previous->ReleaseCurrent();
            if (s.owner->MakeCurrent().ok()) {
                if (at != s.tasks.end()) s.tasks.erase(at);
                hold.unlock();
                work();
                s.owner->ReleaseCurrent();
                if (previous) previous->MakeCurrent();
                return true;
            }
            if (previous) previous->MakeCurrent();
        }
        if (!queued) {
            s.tasks.push_back(&task);
            s.Flag();
            queued = true;
        }
        s.finished.wait_for(hold, kOwnerRetry);
    }
    return !s.closed;
}

namespace {

void HandBack(GlThreads::State& s, std::vector<GLuint> GlThreads::State::*names, uint32_t name) {
    std::lock_guard<std::mutex> hold(s.mutex);
    (s.*names).push_back(name);
    s.Flag();
}

}  // namespace

void GlThreads::DeleteFramebufferLater(uint32_t name) { HandBack(*state_, &State::framebuffers, name); }
void GlThreads::DeleteVertexArrayLater(uint32_t name) { HandBack(*state_, &State::vertex_arrays, name); }
void GlThreads::DeleteQueryLater(uint32_t name) { HandBack(*state_, &State::queries, name); }

void GlThreads::Drain() {
    State& s = *state_;
    if (!s.pending.load(std::memory_order_acquire) || !OnOwnerThread()) return;
    std::vector<GLsync> fences;
    std::vector<GLuint> framebuffers, vertex_arrays, queries;
    std::vector<Task*> tasks;
    {
        std::lock_guard<std::mutex> hold(s.mutex);
        s.pending.store(false, std::memory_order_relaxed);
        fences.swap(s.fences);
        framebuffers.swap(s.framebuffers);
        vertex_arrays.swap(s.vertex_arrays);
        queries.swap(s.queries);
        tasks.swap(s.tasks);
    }
    for (GLsync fence : fences) {
        s.api.glWaitSync(fence, 0, GL_TIMEOUT_IGNORED);
        s.api.glDeleteSync(fence);
    }
    if (!framebuffers.empty()) s.api.glDeleteFramebuffers(GLsizei(framebuffers.size()), framebuffers.data());
    if (!vertex_arrays.empty()) s.api.glDeleteVertexArrays(GLsizei(vertex_arrays.size()), vertex_arrays.data());
    if (!queries.empty()) s.api.glDeleteQueries(GLsizei(queries.size()), queries.data());
    for (Task* task : tasks) {
        (*task->work)();
        std::lock_guard<std::mutex> hold(s.mutex);
        task->done = true;
    }
    if (!tasks.empty()) s.finished.notify_all();
}

}  // namespace plat::rhi
