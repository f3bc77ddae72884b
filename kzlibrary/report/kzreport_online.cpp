#include "kzlibrary/report/kzreport_online.h"

#include <new>

#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/kzonline/kzonlineservice.h"

enum class KZREPORT_ENTRY_STATE { CREATED, RUNNING, FINISHED };

struct KZREPORT_ONLINE_LINK::ENTRY : public KZONLINE_SERVICE_REQUEST::CALLBACK {
    KZ_CLASS("KZREPORT_ONLINE_LINK::ENTRY", KZONLINE_SERVICE_REQUEST::CALLBACK)

    void OnRequestComplete(KZONLINE_SERVICE_REQUEST* request, KZRESULT result) override;
    // Report services answer a POST with fields; a GET's raw body means
    // nothing to the reporter, so the exchange ends there rather than
    // handing it a reply it would misread.
    KZRESULT WriteReplyData(KZONLINE_SERVICE_REQUEST*, const void*, uint64_t) override {
        return KZRESULT_NOT_SUPPORTED;
    }

    KZREPORT_ONLINE_LINK* link = nullptr;
    KZONLINE_SERVICE_REQUEST* request = nullptr;
    KZREPORT_REQUEST_CALLBACK* report = nullptr;
    KZREPORT_ENTRY_STATE state = KZREPORT_ENTRY_STATE::CREATED;
    ENTRY* next = nullptr;
};

namespace {
// The entry whose request this thread is starting: a completion told during
// Start is a refusal that Start itself answers.
thread_local KZREPORT_ONLINE_LINK::ENTRY* t_starting = nullptr;
}  // namespace

void KZREPORT_ONLINE_LINK::ENTRY::OnRequestComplete(KZONLINE_SERVICE_REQUEST* finished, KZRESULT result) {
    if (t_starting == this) return;
    // The reporter's callback deletes itself; after that the entry waits to be reaped.
    const KZFIELDLIST_READ_ONLY* reply = result == KZRESULT_SUCCESS ? &finished->fields : nullptr;
    if (report != nullptr) report->OnRequestComplete(reply, result);
    report = nullptr;
    link->Finished(this);
}

KZREPORT_ONLINE_LINK::KZREPORT_ONLINE_LINK(KZONLINE_SERVICE_MANAGER* manager) : manager_(manager) {
    KZCriticalSection_Init(&lock_);
    reaper_.link = this;
    KZLibrary_RegisterUpdateFunction(KZLibrary_GetRecord(), &reaper_, 0);
}

KZREPORT_ONLINE_LINK::~KZREPORT_ONLINE_LINK() {
    KZLibrary_RemoveUpdateFunction(KZLibrary_GetRecord(), &reaper_);
    for (;;) {
        ENTRY* entry;
        {
            KZSCOPEDLOCK hold(&lock_);
            entry = entries_;
            if (entry == nullptr) break;
            entries_ = entry->next;
        }
        entry->request->Abort(KZRESULT_QUIT_REQUESTED);
        DeleteEntry(entry);
    }
    KZCriticalSection_Delete(&lock_);
}

KZONLINE_SERVICE_MANAGER* KZREPORT_ONLINE_LINK::Manager() {
    return manager_ != nullptr ? manager_ : OnlineServiceManager_Get();
}

KZHEAPINTERFACE* KZREPORT_ONLINE_LINK::GetHeap() { return Manager()->GetHeap(); }

const char* KZREPORT_ONLINE_LINK::FindServiceUri(string_crc service) {
    const KZFIELDLIST* description = Manager()->FindService(service);
    return description != nullptr ? description->GetString(KZONLINE_URI) : nullptr;
}

// Waits for the request's thread (never called on it), then frees both.
void KZREPORT_ONLINE_LINK::DeleteEntry(ENTRY* entry) {
    Manager()->DeleteRequest(entry->request);
    entry->~ENTRY();
    KZHeap_Free(entry);
}

void KZREPORT_ONLINE_LINK::Finished(ENTRY* entry) {
    KZSCOPEDLOCK hold(&lock_);
    entry->state = KZREPORT_ENTRY_STATE::FINISHED;
}

void KZREPORT_ONLINE_LINK::ReapFinished() {
    ENTRY* finished = nullptr;
    {
        KZSCOPEDLOCK hold(&lock_);
        for (ENTRY** link = &entries_; *link != nullptr;) {
            ENTRY* entry = *link;
            if (entry->state != KZREPORT_ENTRY_STATE::FINISHED) {
                link = &entry->next;
                continue;
            }
            *link = entry->next;
            entry->next = finished;
            finished = entry;
        }
    }
    while (finished != nullptr) {
        ENTRY* entry = finished;
        finished = entry->next;
        DeleteEntry(entry);
    }
}

int32_t KZREPORT_ONLINE_LINK::GetLiveCount() {
    KZSCOPEDLOCK hold(&lock_);
    int32_t count = 0;
    for (ENTRY* entry = entries_; entry != nullptr; entry = entry->next) ++count;
    return count;
}

KZRESULT* KZREPORT_ONLINE_LINK::CreateRequest(KZRESULT* result, KZFIELDLIST** body, string_crc service) {
    *body = nullptr;
    ReapFinished();
    KZONLINE_SERVICE_MANAGER* manager = Manager();
    KZONLINE_SERVICE_REQUEST* request = nullptr;
    if (*manager->CreateRequest(result, &request, service) != KZRESULT_SUCCESS) return result;
    void* block =
        KZHeap_AllocateFrom(sizeof(ENTRY), manager->GetHeap(), 0, KZ_FILE_HASH, __LINE__, alignof(ENTRY), 1);
    if (block == nullptr) {
        manager->DeleteRequest(request);
        return KZResult_Set(result, KZRESULT_OUT_OF_MEMORY);
    }
    auto* entry = new (block) ENTRY();
    entry->link = this;
    entry->request = request;
    {
        KZSCOPEDLOCK hold(&lock_);
        entry->next = entries_;
        entries_ = entry;
    }
    *body = &request->fields;
    return KZResult_Set(result, KZRESULT_SUCCESS);
}

KZREPORT_ONLINE_LINK::ENTRY* KZREPORT_ONLINE_LINK::TakeCreated(KZFIELDLIST* body) {
    KZSCOPEDLOCK hold(&lock_);
    for (ENTRY* entry = entries_; entry != nullptr; entry = entry->next) {
        if (entry->state != KZREPORT_ENTRY_STATE::CREATED || &entry->request->fields != body) continue;
        entry->state = KZREPORT_ENTRY_STATE::RUNNING;
        return entry;
    }
    return nullptr;
}

KZRESULT* KZREPORT_ONLINE_LINK::Start(KZRESULT* result, KZFIELDLIST* body, KZREPORT_REQUEST_CALLBACK* callback,
                                      float timeout_seconds) {
    ENTRY* entry = body != nullptr ? TakeCreated(body) : nullptr;
    if (entry == nullptr) return KZResult_Set(result, KZRESULT_INVALID_PARAMETER);
    entry->report = callback;
    t_starting = entry;
    entry->request->Start(result, entry, timeout_seconds);
    t_starting = nullptr;
    // Once started, the entry belongs to the request's thread and the reaper.
    if (*result == KZRESULT_SUCCESS) return result;
    // Refused: the request completed on this thread and the caller keeps its callback.
    {
        KZSCOPEDLOCK hold(&lock_);
        for (ENTRY** link = &entries_; *link != nullptr; link = &(*link)->next) {
            if (*link != entry) continue;
            *link = entry->next;
            break;
        }
    }
    DeleteEntry(entry);
    return result;
}

KZREPORT_ONLINE_LINK* KZReport_GetDefaultServiceLink() {
    // Static storage, never torn down: reports may be raised while the program ends.
    static KZREPORT_ONLINE_LINK* const link = [] {
        alignas(KZREPORT_ONLINE_LINK) static unsigned char storage[sizeof(KZREPORT_ONLINE_LINK)];
        return new (storage) KZREPORT_ONLINE_LINK();
    }();
    return link;
}
