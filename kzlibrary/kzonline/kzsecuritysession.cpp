#include "kzlibrary/kzonline/kzsecuritysession.h"

#include <chrono>
#include <thread>

#include "kzlibrary/fieldlist/kzfieldlist.h"
#include "kzlibrary/kzonline/kzusers.h"
#include "kzlibrary/thread/kzticks.h"

namespace {

constexpr auto kStepInterval = std::chrono::microseconds(16666);

// No web services exist on this platform: a session cannot start.
class OFFLINE_SESSION_SERVICE : public KZONLINE_SESSION_SERVICE {
public:
    KZRESULT Start() override { return KZRESULT_NOT_SUPPORTED; }
    KZRESULT Exchange(float*) override { return KZRESULT_SUCCESS; }
    KZRESULT GatherIdentity(KZFIELDLIST*) override { return KZRESULT_NOT_SUPPORTED; }
    KZRESULT SendLogin(int32_t, const char*, const KZFIELDLIST*) override { return KZRESULT_NOT_SUPPORTED; }
    void DeletePendingExchange() override {}
    void DropQueuedMessages() override {}
};

std::unique_ptr<KZONLINE_SESSION_SERVICE> MakeOfflineService() { return std::make_unique<OFFLINE_SESSION_SERVICE>(); }

KZONLINE_SESSION_SERVICE_FACTORY g_service_factory = MakeOfflineService;
std::mutex g_process_session_lock;
KZONLINE_SECURITY_SESSION* g_process_session = nullptr;

}  // namespace

KZONLINE_SECURITY_SESSION::KZONLINE_SECURITY_SESSION(std::unique_ptr<KZONLINE_SESSION_SERVICE> service)
    : service_(std::move(service)), ticks_(KZSystem_GetTicks), ticks_per_second_(KZSystem_GetTicksPerSecond()) {
    last_step_ticks_ = ticks_();
}

KZONLINE_SECURITY_SESSION::~KZONLINE_SECURITY_SESSION() { Destroy(); }

void KZONLINE_SECURITY_SESSION::SetClock(uint64_t (*ticks)(), uint64_t ticks_per_second) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    ticks_ = ticks;
    ticks_per_second_ = ticks_per_second ? ticks_per_second : 1;
    last_step_ticks_ = ticks_();
}

KZRESULT KZONLINE_SECURITY_SESSION::Start() {
    {
        std::lock_guard<std::recursive_mutex> hold(lock_);
        if (!service_) return KZRESULT_NOT_INITIALIZED;
        const KZRESULT started = service_->Start();
        if (started != KZRESULT_SUCCESS) return started;
        last_step_ticks_ = ticks_();
    }
    thread_ = std::make_unique<THREAD>(this);
    if (!KZThread_Start(thread_.get(), "KZONLINE_SECURITY_SESSION", 0, nullptr, KZTHREAD_PRIORITY_NORMAL, 0, 0, 0)) {
        thread_.reset();
        return KZRESULT_OUT_OF_MEMORY;
    }
    return KZRESULT_SUCCESS;
}

int KZONLINE_SECURITY_SESSION::THREAD::Run(int32_t, void*) {
    while (!stop.load()) {
        session_->Update();
        std::this_thread::sleep_for(kStepInterval);
    }
    return 0;
}

KZRESULT KZONLINE_SECURITY_SESSION::EndLocked(KZRESULT reason, bool drop_queued) {
    remaining_wait_ = 0.0f;
    if (end_reason_ == 0) end_reason_ = reason;
    if (service_) {
        service_->DeletePendingExchange();
        if (drop_queued) service_->DropQueuedMessages();
    }
    identity_.reset();
    stop_requested_ = 0;
    cancel_requested_ = 0;
    return end_reason_;
}

KZRESULT KZONLINE_SECURITY_SESSION::End(KZRESULT reason, bool drop_queued) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    return EndLocked(reason, drop_queued);
}

KZRESULT KZONLINE_SECURITY_SESSION::Update() {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    if (!service_ || destroyed_) return KZRESULT_NOT_INITIALIZED;
    if (stop_requested_) EndLocked(KZSESSION_END_STOP_REQUESTED, true);
    if (cancel_requested_) EndLocked(KZSESSION_END_CANCEL_REQUESTED, true);

    const KZRESULT exchanged = service_->Exchange(&remaining_wait_);
    if (exchanged != KZRESULT_SUCCESS) return exchanged;

    // The users object answers under its own lock, taken inside the session's.
    if (!KZUsers_IsUserActive()) return EndLocked(KZRESULT_NO_USER, true);

    if (!identity_) {
        identity_created_ticks_ = ticks_();
        identity_.reset(new (std::nothrow) KZFIELDLIST());
        if (!identity_) return EndLocked(KZRESULT_OUT_OF_MEMORY, true);
    }
    const KZRESULT gathered = service_->GatherIdentity(identity_.get());
    if (gathered == KZRESULT_IN_PROGRESS) return KZSESSION_WAITING_FOR_PLATFORM;
    if (gathered != KZRESULT_SUCCESS) return EndLocked(KZSESSION_END_NO_IDENTITY, true);

    const uint64_t now = ticks_();
    const float elapsed = static_cast<float>(static_cast<double>(now - last_step_ticks_) /
                                             static_cast<double>(ticks_per_second_));
    last_step_ticks_ = now;
    remaining_wait_ -= elapsed;
    if (remaining_wait_ > 0.0f) return KZRESULT_WAITING;
    return service_->SendLogin(KZUsers_GetActiveSlot(), KZUsers_GetActiveName(), identity_.get());
}

void KZONLINE_SECURITY_SESSION::StopThread() {
    if (!thread_) return;
    thread_->stop.store(true);
    thread_->Close();
    thread_.reset();
}

void KZONLINE_SECURITY_SESSION::Destroy() {
    // The worker takes the lock for each step: it is stopped first, so the
    // teardown below never waits on a step that waits on it.
    StopThread();
    std::lock_guard<std::recursive_mutex> hold(lock_);
    if (destroyed_) return;
    destroyed_ = true;
    EndLocked(KZSESSION_END_TORN_DOWN, true);
    service_.reset();
}

void KZONLINE_SECURITY_SESSION::RequestStop() {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    stop_requested_ = 1;
}

void KZONLINE_SECURITY_SESSION::RequestCancel() {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    cancel_requested_ = 1;
}

KZRESULT KZONLINE_SECURITY_SESSION::GetEndReason() const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    return end_reason_;
}

float KZONLINE_SECURITY_SESSION::GetRemainingWait() const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    return remaining_wait_;
}

bool KZONLINE_SECURITY_SESSION::HasIdentity() const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    return identity_ != nullptr;
}

void KZONLINE_SECURITY_SESSION::OnLanguageChanged(uint32_t language_hash) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    language_hash_ = language_hash;
    language_changed_ = true;
}

uint32_t KZONLINE_SECURITY_SESSION::GetLanguageHash() const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    return language_hash_;
}

bool KZONLINE_SECURITY_SESSION::IsLanguageChanged() const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    return language_changed_;
}

KZONLINE_SECURITY_SESSION* KZOnline_GetSecuritySession() {
    std::lock_guard<std::mutex> hold(g_process_session_lock);
    if (g_process_session) return g_process_session;
    auto* session = new (std::nothrow) KZONLINE_SECURITY_SESSION(g_service_factory());
    if (!session) return nullptr;
    if (session->Start() != KZRESULT_SUCCESS) {
        delete session;
        return nullptr;
    }
    g_process_session = session;
    return session;
}

void KZOnline_ReleaseSecuritySession() {
    std::lock_guard<std::mutex> hold(g_process_session_lock);
    delete g_process_session;
    g_process_session = nullptr;
}

void KZOnline_SetSessionServiceFactory(KZONLINE_SESSION_SERVICE_FACTORY factory) {
    std::lock_guard<std::mutex> hold(g_process_session_lock);
    g_service_factory = factory ? factory : MakeOfflineService;
}
