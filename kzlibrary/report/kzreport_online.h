// The reporter's link to the real web-service request manager.
//
// A request's completion runs on the request's own thread, and deleting a
// request waits for that thread: so the link never deletes a finished request
// where it completed. Finished requests wait in the link until the main loop's
// update pass, the next request or the link's end deletes them.
//
// The manager cannot read a field-list reply yet, so no reply reaches the
// reporter as a success: a transfer that went through is reported as
// NOT_SUPPORTED, any other failure with the manager's own word.
#pragma once

#include "kzlibrary/core/kzlibrary_lists.h"
#include "kzlibrary/report/kzreport.h"
#include "kzlibrary/thread/kzcriticalsection.h"

class KZONLINE_SERVICE_MANAGER;

class KZREPORT_ONLINE_LINK : public KZREPORT_SERVICE_LINK {
public:
    // Null: the process's request manager, fetched on first use.
    explicit KZREPORT_ONLINE_LINK(KZONLINE_SERVICE_MANAGER* manager = nullptr);
    // Breaks off what still runs, waits for it and deletes every request.
    ~KZREPORT_ONLINE_LINK() override;
    KZREPORT_ONLINE_LINK(const KZREPORT_ONLINE_LINK&) = delete;
    KZREPORT_ONLINE_LINK& operator=(const KZREPORT_ONLINE_LINK&) = delete;

    KZHEAPINTERFACE* GetHeap() override;
    KZRESULT* CreateRequest(KZRESULT* result, KZFIELDLIST** body, string_crc service) override;
    KZRESULT* Start(KZRESULT* result, KZFIELDLIST* body, KZREPORT_REQUEST_CALLBACK* callback,
                    float timeout_seconds) override;
    const char* FindServiceUri(string_crc service) override;

    // Deletes the requests that have completed (never one whose completion
    // still runs). The update pass calls it; so does every new request.
    void ReapFinished();
    // Requests created and not yet deleted (tests).
    int32_t GetLiveCount();

    struct ENTRY;

private:
    class REAPER : public KZLIBRARY::UPDATE_FUNCTION {
        KZ_CLASS("KZREPORT_ONLINE_LINK::REAPER", KZLIBRARY::UPDATE_FUNCTION)
        void Update() override { link->ReapFinished(); }

    public:
        KZREPORT_ONLINE_LINK* link = nullptr;
    };
    friend struct ENTRY;

    KZONLINE_SERVICE_MANAGER* Manager();
    void DeleteEntry(ENTRY* entry);
    void Finished(ENTRY* entry);
    ENTRY* TakeCreated(KZFIELDLIST* body);

    KZONLINE_SERVICE_MANAGER* manager_;
    KZCRITICALSECTION lock_;
    ENTRY* entries_ = nullptr;
    REAPER reaper_;
};

// The link the reporter uses unless told otherwise: over the process's manager.
KZREPORT_ONLINE_LINK* KZReport_GetDefaultServiceLink();
