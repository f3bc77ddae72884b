// The online security session keeps the player logged in to the web services:
// it sends a login message, then, while it lives, an update message about
// every 30 seconds, and tells the application when the session ends. A worker
// thread runs its step every 1/60 s; the main thread may end or destroy it at
// any time: both hold the session's lock for their whole run.
//
// The exchange with the web services (messages, replies, the platform's
// identity) is the session service's; this platform has none, so the default
// service refuses to start and no session exists.
#pragma once

#include <cstdint>
#include <atomic>
#include <memory>
#include <mutex>

#include "kzlibrary/core/kzresult.h"
#include "kzlibrary/kzonline/kzonlineservice.h"  // KZRESULT_IN_PROGRESS, shared with the request manager
#include "kzlibrary/thread/kzthread.h"

class KZFIELDLIST;

constexpr KZRESULT KZRESULT_WAITING = KZStringCrcConst("WAITING");
constexpr KZRESULT KZRESULT_NO_USER = KZStringCrcConst("NO_USER");
// End reasons without names of their own.
constexpr KZRESULT KZSESSION_END_STOP_REQUESTED = 0x10A2C58Eu;
constexpr KZRESULT KZSESSION_END_CANCEL_REQUESTED = 0x8A9AB726u;
constexpr KZRESULT KZSESSION_END_NO_IDENTITY = 0x20E42B85u;
constexpr KZRESULT KZSESSION_END_TORN_DOWN = 0x65BFB3B6u;
// The platform is still gathering the identity.
constexpr KZRESULT KZSESSION_WAITING_FOR_PLATFORM = 0x35E26CE6u;

constexpr float KZSESSION_UPDATE_INTERVAL = 30.0f;

// The login layer under the session: it talks to the web services.
class KZONLINE_SESSION_SERVICE {
public:
    virtual ~KZONLINE_SESSION_SERVICE() = default;
    // The session's start-up; SUCCESS when the session can be used.
    virtual KZRESULT Start() = 0;
    // Finishes a pending exchange: IN_PROGRESS while its reply is outstanding,
    // SUCCESS when nothing is pending. A handled reply re-arms the wait.
    virtual KZRESULT Exchange(float* remaining_wait) = 0;
    // Gathers the platform's authentication data into the identity list:
    // IN_PROGRESS while the platform works, SUCCESS when it is there.
    virtual KZRESULT GatherIdentity(KZFIELDLIST* identity) = 0;
    // Sends the next login or update message.
    virtual KZRESULT SendLogin(int32_t user_id, const char* user_name, const KZFIELDLIST* identity) = 0;
    // Deletes the pending exchange and its reply, if any.
    virtual void DeletePendingExchange() = 0;
    // Frees every queued outgoing message.
    virtual void DropQueuedMessages() = 0;
};

class KZONLINE_SECURITY_SESSION {
public:
    // The service is owned by the session.
    explicit KZONLINE_SECURITY_SESSION(std::unique_ptr<KZONLINE_SESSION_SERVICE> service);
    ~KZONLINE_SECURITY_SESSION();
    KZONLINE_SECURITY_SESSION(const KZONLINE_SECURITY_SESSION&) = delete;
    KZONLINE_SECURITY_SESSION& operator=(const KZONLINE_SECURITY_SESSION&) = delete;

    // Starts the service and, when it can be used, the worker thread.
    KZRESULT Start();
    // One step of the worker; the result word of the step.
    KZRESULT Update();
    // Records the reason unless one is recorded and drops everything pending;
    // the recorded reason.
    KZRESULT End(KZRESULT reason, bool drop_queued);
    // Stops the worker and tears the session down (also run by the destructor).
    void Destroy();

    void RequestStop();
    void RequestCancel();
    KZRESULT GetEndReason() const;
    float GetRemainingWait() const;
    bool HasIdentity() const;

    // The language-change fields read by the login layer.
    void OnLanguageChanged(uint32_t language_hash);
    uint32_t GetLanguageHash() const;
    bool IsLanguageChanged() const;

    // Replaces the tick source (tests): ticks and ticks per second.
    void SetClock(uint64_t (*ticks)(), uint64_t ticks_per_second);

private:
    class THREAD : public KZTHREAD {
        KZ_CLASS("KZONLINE_SECURITY_SESSION::THREAD", KZTHREAD)
    public:
        explicit THREAD(KZONLINE_SECURITY_SESSION* session) : session_(session) {}
        ~THREAD() override { Close(); }
        int Run(int32_t argument, void* user_data) override;
        std::atomic<bool> stop{false};

    private:
        KZONLINE_SECURITY_SESSION* session_;
    };

    KZRESULT EndLocked(KZRESULT reason, bool drop_queued);
    void StopThread();

    mutable std::recursive_mutex lock_;
    std::unique_ptr<KZONLINE_SESSION_SERVICE> service_;
    std::unique_ptr<KZFIELDLIST> identity_;
    uint64_t last_step_ticks_ = 0;
    uint64_t identity_created_ticks_ = 0;
    float remaining_wait_ = 0.0f;
    KZRESULT end_reason_ = 0;
    uint32_t stop_requested_ = 0;
    uint32_t cancel_requested_ = 0;
    uint32_t language_hash_ = 0;
    bool language_changed_ = false;
    bool destroyed_ = false;
    uint64_t (*ticks_)();
    uint64_t ticks_per_second_;
    std::unique_ptr<THREAD> thread_;
};

// The process's session, built and started on first use; null when it cannot
// start (a later call tries again). The service comes from the factory below.
KZONLINE_SECURITY_SESSION* KZOnline_GetSecuritySession();
// Ends and frees the process's session (shut-down and tests).
void KZOnline_ReleaseSecuritySession();
// The maker of the service a new process session uses; null restores the
// platform's (which has no web services and refuses to start).
using KZONLINE_SESSION_SERVICE_FACTORY = std::unique_ptr<KZONLINE_SESSION_SERVICE> (*)();
void KZOnline_SetSessionServiceFactory(KZONLINE_SESSION_SERVICE_FACTORY factory);
