#include "kzlibrary/kzonline/kzonlineservice.h"

#include <cstring>
#include <new>
#include <string>

#include <strings.h>

#include "kzlibrary/heap/kzheap.h"
#include "platform/http/plat_http.h"
#include "platform/sysinfo/plat_sysinfo.h"

namespace {

constexpr uint64_t kRequestStackBytes = 0x20000;
// The manager's heap takes memory from the global heap in steps of this size.
constexpr uint64_t kManagerHeapGrowth = 0x10000;

KZRESULT ResultOfTransport(plat::http::Status status) {
    switch (status) {
        case plat::http::Status::Ok:
            return KZRESULT_SUCCESS;
        case plat::http::Status::BadAddress:
            return KZRESULT_ONLINE_UNSUPPORTED_PROTOCOL;
        case plat::http::Status::ConnectFailed:
            return KZRESULT_HTTP_CONNECT_FAILED;
        case plat::http::Status::SendFailed:
            return KZRESULT_HTTP_SEND_FAILED;
        case plat::http::Status::ReceiveFailed:
            return KZRESULT_HTTP_RECEIVE_FAILED;
        case plat::http::Status::TimedOut:
            return KZRESULT_TIMEOUT;
        case plat::http::Status::Aborted:
        case plat::http::Status::StoppedByReceiver:
        case plat::http::Status::Failed:
            break;
    }
    return KZRESULT_HTTP_READ_FAILED;
}

bool IsSuccessStatus(int32_t status) { return status >= 200 && status <= 299; }

const char* ContentTypeOf(string_crc packet_format) {
    return packet_format == KZONLINE_PACKET_FORMAT_JSON ? "application/json" : "application/octet-stream";
}

}  // namespace

// --- KZONLINE_SERVICE_REQUEST::CALLBACK -------------------------------------

void KZONLINE_SERVICE_REQUEST::CALLBACK::OnRequestComplete(KZONLINE_SERVICE_REQUEST*, KZRESULT) {}

KZRESULT KZONLINE_SERVICE_REQUEST::CALLBACK::WriteReplyData(KZONLINE_SERVICE_REQUEST*, const void*, uint64_t) {
    return KZRESULT_ONLINE_CALLBACK_NOT_IMPLEMENTED;
}

// --- KZONLINE_SERVICE_REQUEST -----------------------------------------------

KZONLINE_SERVICE_REQUEST::KZONLINE_SERVICE_REQUEST(KZONLINE_SERVICE_MANAGER* manager, uint64_t id)
    : fields(manager->GetHeap()), settings(manager->GetHeap()), id_(id) {
    KZCriticalSection_Init(&lock_);
    thread_.request = this;
}

KZONLINE_SERVICE_REQUEST::~KZONLINE_SERVICE_REQUEST() {
    Abort(KZRESULT_QUIT_REQUESTED);
    thread_.Close();
    FreeBody();
    KZCriticalSection_Delete(&lock_);
}

bool KZONLINE_SERVICE_REQUEST::IsStopped() {
    KZSCOPEDLOCK hold(&lock_);
    return stopped_;
}

void KZONLINE_SERVICE_REQUEST::SetResultOnce(KZRESULT word) {
    if (result == 0) result = word;
}

KZRESULT KZONLINE_SERVICE_REQUEST::Abort(KZRESULT code) {
    KZSCOPEDLOCK hold(&lock_);
    if (abort_code_ == 0) abort_code_ = code;
    abort_flag_ = true;
    return abort_code_;
}

KZRESULT KZONLINE_SERVICE_REQUEST::CheckSettings() {
    if (settings.GetHash(KZONLINE_PROTOCOL) != KZONLINE_PROTOCOL_HTTPS) return KZRESULT_ONLINE_UNSUPPORTED_PROTOCOL;
    // GET downloads, POST sends the fields; any other verb is refused rather than sent wrongly.
    const char* verb = settings.GetString(KZONLINE_REQUEST_TYPE);
    if (!verb) return KZRESULT_NOT_SUPPORTED;
    posting_ = strcasecmp(verb, "POST") == 0;
    if (!posting_ && strcasecmp(verb, "GET") != 0) return KZRESULT_NOT_SUPPORTED;
    packet_format_ = settings.GetHash(KZONLINE_PACKET_FORMAT);
    if (posting_ && packet_format_ != KZONLINE_PACKET_FORMAT_JSON && packet_format_ != KZONLINE_PACKET_FORMAT_BINARY) {
        return KZRESULT_UNSUPPORTED_FORMAT;
    }
    const char* uri = settings.GetString(KZONLINE_URI);
    if (!uri) return KZRESULT_ONLINE_NO_URI;
    // An address that does not fit is refused: cutting it would fetch another file.
    size_t length = std::strlen(uri);
    if (length >= sizeof url_) return KZRESULT_URI_TOO_LONG;
    std::memcpy(url_, uri, length + 1);
    return KZRESULT_SUCCESS;
}

KZRESULT KZONLINE_SERVICE_REQUEST::Fail(KZRESULT word) {
    {
        KZSCOPEDLOCK hold(&lock_);
        SetResultOnce(word);
    }
    Stop();
    return result;
}

KZRESULT* KZONLINE_SERVICE_REQUEST::Start(KZRESULT* out, CALLBACK* callback, float timeout_seconds) {
    KZRESULT check;
    {
        KZSCOPEDLOCK hold(&lock_);
        if (stopped_) return KZResult_Set(out, result);
        if (callback) {
            int32_t idle = 0;
            if (!callback->in_flight.compare_exchange_strong(idle, 1)) return KZResult_Set(out, KZRESULT_IN_PROGRESS);
        }
        callback_ = callback;
        check = abort_code_ ? abort_code_ : CheckSettings();
        if (check == KZRESULT_SUCCESS && posting_) check = PrepareBody();
        float milliseconds = timeout_seconds * 1000.0f;
        timeout_ms_ = milliseconds > 0.0f && milliseconds < 4.0e9f ? static_cast<uint32_t>(milliseconds) : 0;
    }
    if (check != KZRESULT_SUCCESS) return KZResult_Set(out, Fail(check));
    if (!KZThread_Start(&thread_, "ServiceRequestThread", 0, nullptr, KZTHREAD_PRIORITY_NORMAL, kRequestStackBytes, 0,
                        0)) {
        return KZResult_Set(out, Fail(KZRESULT_ONLINE_THREAD_NOT_STARTED));
    }
    return KZResult_Set(out, KZRESULT_SUCCESS);
}

int KZONLINE_SERVICE_REQUEST::THREAD::Run(int32_t, void*) {
    request->Transfer();
    return 0;
}

KZRESULT KZONLINE_SERVICE_REQUEST::PrepareBody() {
    FreeBody();
    KZRESULT serialised;
    fields.Serialize(&serialised, packet_format_, &body_, &body_size_, nullptr, fields.GetHeap());
    return serialised;
}

void KZONLINE_SERVICE_REQUEST::FreeBody() {
    if (body_) KZHeap_Free(body_);
    body_ = nullptr;
    body_size_ = 0;
    if (reply_) KZHeap_Free(reply_);
    reply_ = nullptr;
    reply_size_ = reply_capacity_ = 0;
}

// Called on the request's thread only, while the reply arrives.
static bool AppendReply(char** reply, uint64_t* size, uint64_t* capacity, KZHEAPINTERFACE* heap, const void* data,
                        uint64_t count) {
    if (count > KZONLINE_MAX_REPLY_BYTES - *size) return false;
    if (*size + count > *capacity) {
        uint64_t grown = *capacity ? *capacity : 4096;
        while (grown < *size + count) grown *= 2;
        auto* bigger = static_cast<char*>(heap->Allocate(grown, 16, 0, KZ_FILE_HASH, __LINE__));
        if (!bigger) return false;
        if (*size) std::memcpy(bigger, *reply, *size);
        if (*reply) KZHeap_Free(*reply);
        *reply = bigger;
        *capacity = grown;
    }
    std::memcpy(*reply + *size, data, count);
    *size += count;
    return true;
}

KZRESULT KZONLINE_SERVICE_REQUEST::ReadReplyFields() {
    fields.Clear();
    KZRESULT parsed;
    fields.Deserialize(&parsed, packet_format_, reply_, reply_size_);
    return parsed == KZRESULT_SUCCESS ? parsed : KZRESULT_INVALID_PACKET;
}

void KZONLINE_SERVICE_REQUEST::TakeReply(const plat::http::Reply& reply) {
    http_status = reply.status_code;
    content_length = reply.has_content_length ? reply.content_length : 0;
    has_content_range = reply.has_content_range;
    range_first = reply.range_first;
    range_last = reply.range_last;
    has_total_length = reply.has_total;
    total_length = reply.total;
}

bool KZONLINE_SERVICE_REQUEST::ReceiveBody(void* context, const plat::http::Reply& reply, const void* data,
                                           size_t size) {
    auto* request = static_cast<KZONLINE_SERVICE_REQUEST*>(context);
    if (!request->receiving_) {
        request->TakeReply(reply);
        request->receiving_ = true;
    }
    // The page of an error status is not the asked data: it never reaches the callback.
    if (!IsSuccessStatus(reply.status_code)) return true;
    if (request->posting_) {
        if (AppendReply(&request->reply_, &request->reply_size_, &request->reply_capacity_, request->fields.GetHeap(), data,
                        size)) {
            return true;
        }
        KZSCOPEDLOCK hold(&request->lock_);
        request->SetResultOnce(KZRESULT_INVALID_PACKET);
        return false;
    }
    if (!request->callback_) return true;
    KZRESULT answer = request->callback_->WriteReplyData(request, data, size);
    if (answer == KZRESULT_SUCCESS) return true;
    KZSCOPEDLOCK hold(&request->lock_);
    request->SetResultOnce(answer);
    return false;
}

void KZONLINE_SERVICE_REQUEST::Transfer() {
    plat::http::Request exchange;
    exchange.url = url_;
    exchange.range_first = settings.GetInt64(KZONLINE_HTTP_GET_OFFSET);
    int64_t size = settings.GetS64(KZONLINE_HTTP_GET_SIZE);
    exchange.range_count = size > 0 ? static_cast<uint64_t>(size) : 0;
    exchange.receiver = ReceiveBody;
    exchange.receiver_context = this;
    exchange.abort = &abort_flag_;
    exchange.total_timeout_ms = timeout_ms_;
    plat::http::Outcome outcome;
    if (posting_) {
        exchange.range_count = 0;
        outcome = plat::http::Post(exchange, plat::http::Body{body_, body_size_, ContentTypeOf(packet_format_)});
    } else {
        outcome = plat::http::Get(exchange);
    }
    {
        KZSCOPEDLOCK hold(&lock_);
        TakeReply(outcome.reply);
        extended_error = static_cast<uint32_t>(outcome.native_error);
        if (outcome.ok() && !IsSuccessStatus(http_status)) {
            SetResultOnce(KZRESULT_HTTP_STATUS_FAILED);
        } else if (outcome.ok()) {
            SetResultOnce(posting_ && !abort_flag_ ? ReadReplyFields() : KZRESULT_SUCCESS);
        } else {
            SetResultOnce(ResultOfTransport(outcome.status));
        }
    }
    Stop();
}

void KZONLINE_SERVICE_REQUEST::Stop() {
    CALLBACK* callback;
    {
        KZSCOPEDLOCK hold(&lock_);
        if (stopped_) return;
        stopped_ = true;
        // A request broken off reports why, whatever the transfer ran into.
        if (abort_code_) result = abort_code_;
        KZRESULT ignored;
        fields.SetInt64(&ignored, KZONLINE_HTTP_RESULT, static_cast<uint64_t>(http_status > 0 ? http_status : 0));
        fields.SetInt64(&ignored, KZONLINE_HTTP_CONTENT_LENGTH, content_length);
        callback = callback_;
    }
    if (!callback) return;
    callback->in_flight = 0;
    callback->OnRequestComplete(this, result);
}

// --- KZONLINE_SERVICE_MANAGER -----------------------------------------------

struct KZONLINE_SERVICE_MANAGER::SERVICE {
    explicit SERVICE(KZHEAPINTERFACE* heap) : description(heap) {}
    SERVICE* next = nullptr;
    KZFIELDLIST description;
};

KZONLINE_SERVICE_MANAGER::KZONLINE_SERVICE_MANAGER() {
    heap_.ConstructNamed(0, KZHeap_GetGlobalHeap(), 0, u"KZOnlineServiceManager");
    heap_.minimum_growth = kManagerHeapGrowth;
    KZCriticalSection_Init(&request_lock_);
    KZCriticalSection_Init(&service_lock_);
}

KZONLINE_SERVICE_MANAGER::~KZONLINE_SERVICE_MANAGER() {
    for (;;) {
        KZONLINE_SERVICE_REQUEST* request;
        {
            KZSCOPEDLOCK hold(&request_lock_);
            request = first_request_;
        }
        if (!request) break;
        request->Abort(KZRESULT_QUIT_REQUESTED);
        DeleteRequest(request);
    }
    ClearServices();
    KZCriticalSection_Delete(&service_lock_);
    KZCriticalSection_Delete(&request_lock_);
}

KZONLINE_SERVICE_REQUEST* KZONLINE_SERVICE_MANAGER::NewRequest() {
    void* storage = heap_.Allocate(sizeof(KZONLINE_SERVICE_REQUEST), alignof(KZONLINE_SERVICE_REQUEST), 0,
                                   KZ_FILE_HASH, __LINE__);
    if (!storage) return nullptr;
    KZSCOPEDLOCK hold(&request_lock_);
    auto* request = new (storage) KZONLINE_SERVICE_REQUEST(this, next_request_id_++);
    request->previous_ = last_request_;
    if (last_request_) {
        last_request_->next_ = request;
    } else {
        first_request_ = request;
    }
    last_request_ = request;
    return request;
}

KZRESULT* KZONLINE_SERVICE_MANAGER::CreateRequest(KZRESULT* out, KZONLINE_SERVICE_REQUEST** request,
                                                  string_crc service_name) {
    *request = nullptr;
    KZSCOPEDLOCK hold(&service_lock_);
    SERVICE* service = FindServiceLocked(service_name);
    if (!service) return KZResult_Set(out, KZRESULT_SERVICE_NOT_FOUND);
    KZONLINE_SERVICE_REQUEST* created = NewRequest();
    if (!created) return KZResult_Set(out, KZRESULT_OUT_OF_MEMORY);
    KZRESULT copied;
    if (*created->settings.Assign(&copied, &service->description) != KZRESULT_SUCCESS) {
        DeleteRequest(created);
        return KZResult_Set(out, copied);
    }
    *request = created;
    return KZResult_Set(out, KZRESULT_SUCCESS);
}

KZRESULT* KZONLINE_SERVICE_MANAGER::CreateRequestForUri(KZRESULT* out, KZONLINE_SERVICE_REQUEST** request,
                                                        string_crc service_name, const char* uri, string_crc protocol,
                                                        const char* verb, string_crc packet_format) {
    *request = nullptr;
    KZONLINE_SERVICE_REQUEST* created = NewRequest();
    if (!created) return KZResult_Set(out, KZRESULT_OUT_OF_MEMORY);
    KZFIELDLIST& settings = created->settings;
    KZRESULT results[5];
    settings.SetInt32(&results[0], KZONLINE_SERVICE_NAME, service_name);
    settings.SetInt32(&results[1], KZONLINE_PROTOCOL, protocol);
    settings.SetString(&results[2], KZONLINE_REQUEST_TYPE, verb);
    settings.SetInt32(&results[3], KZONLINE_PACKET_FORMAT, packet_format);
    settings.SetString(&results[4], KZONLINE_URI, uri);
    for (KZRESULT one : results) {
        if (one != KZRESULT_SUCCESS) {
            DeleteRequest(created);
            return KZResult_Set(out, KZRESULT_OUT_OF_MEMORY);
        }
    }
    *request = created;
    return KZResult_Set(out, KZRESULT_SUCCESS);
}

void KZONLINE_SERVICE_MANAGER::DeleteRequest(KZONLINE_SERVICE_REQUEST* request) {
    if (!request) return;
    // The thread ends first, so nothing of the request runs once it is unlinked.
    request->thread_.Close();
    {
        KZSCOPEDLOCK hold(&request_lock_);
        if (request->previous_) {
            request->previous_->next_ = request->next_;
        } else {
            first_request_ = request->next_;
        }
        if (request->next_) {
            request->next_->previous_ = request->previous_;
        } else {
            last_request_ = request->previous_;
        }
    }
    request->~KZONLINE_SERVICE_REQUEST();
    heap_.Free(request, KZ_FILE_HASH, __LINE__);
}

KZRESULT* KZONLINE_SERVICE_MANAGER::CancelRequest(KZRESULT* out, uint64_t request_id, KZRESULT reason) {
    KZSCOPEDLOCK hold(&request_lock_);
    for (KZONLINE_SERVICE_REQUEST* request = first_request_; request; request = request->next_) {
        if (request->id_ != request_id) continue;
        if (request->IsStopped()) break;
        request->Abort(reason);
        return KZResult_Set(out, KZRESULT_SUCCESS);
    }
    return KZResult_Set(out, KZRESULT_REQUEST_ID_NOT_FOUND);
}

int32_t KZONLINE_SERVICE_MANAGER::GetRequestCount() {
    KZSCOPEDLOCK hold(&request_lock_);
    int32_t count = 0;
    for (KZONLINE_SERVICE_REQUEST* request = first_request_; request; request = request->next_) ++count;
    return count;
}

KZONLINE_SERVICE_MANAGER::SERVICE* KZONLINE_SERVICE_MANAGER::FindServiceLocked(string_crc service_name) {
    for (SERVICE* service = services_; service; service = service->next) {
        if (service->description.GetHash(KZONLINE_SERVICE_NAME) == service_name) return service;
    }
    return nullptr;
}

KZRESULT KZONLINE_SERVICE_MANAGER::AddService(const KZFIELDLIST_READ_ONLY* description) {
    string_crc name = description ? description->GetHash(KZONLINE_SERVICE_NAME) : 0;
    if (name == 0) return KZRESULT_INVALID_NAME;
    KZSCOPEDLOCK hold(&service_lock_);
    KZRESULT copied;
    if (SERVICE* existing = FindServiceLocked(name)) return *existing->description.Assign(&copied, description);
    void* storage = heap_.Allocate(sizeof(SERVICE), alignof(SERVICE), 0, KZ_FILE_HASH, __LINE__);
    if (!storage) return KZRESULT_OUT_OF_MEMORY;
    auto* service = new (storage) SERVICE(&heap_);
    if (*service->description.Assign(&copied, description) != KZRESULT_SUCCESS) {
        service->~SERVICE();
        heap_.Free(service, KZ_FILE_HASH, __LINE__);
        return copied;
    }
    SERVICE** tail = &services_;
    while (*tail) tail = &(*tail)->next;
    *tail = service;
    return KZRESULT_SUCCESS;
}

const KZFIELDLIST* KZONLINE_SERVICE_MANAGER::FindService(string_crc service_name) {
    KZSCOPEDLOCK hold(&service_lock_);
    SERVICE* service = FindServiceLocked(service_name);
    return service ? &service->description : nullptr;
}

KZRESULT KZONLINE_SERVICE_MANAGER::ClearServices() {
    KZSCOPEDLOCK hold(&service_lock_);
    while (SERVICE* service = services_) {
        services_ = service->next;
        service->~SERVICE();
        heap_.Free(service, KZ_FILE_HASH, __LINE__);
    }
    return KZRESULT_SUCCESS;
}

KZRESULT KZONLINE_SERVICE_MANAGER::ConfigureFromEnvironment() {
    std::string uri;
    if (!plat::GetEnvironmentVariable(KZONLINE_CDN_URI_VARIABLE, &uri) || uri.empty()) return KZRESULT_NOT_FOUND;
    if (uri.compare(0, 8, "https://") != 0 || uri.size() == 8) return KZRESULT_INVALID_PARAMETER;
    KZFIELDLIST description(&heap_);
    KZRESULT results[4];
    description.SetInt32(&results[0], KZONLINE_SERVICE_NAME, KZONLINE_SERVICE_CDN_DOWNLOAD);
    description.SetInt32(&results[1], KZONLINE_PROTOCOL, KZONLINE_PROTOCOL_HTTPS);
    description.SetInt32(&results[2], KZONLINE_PACKET_FORMAT, KZONLINE_PACKET_FORMAT_RAW);
    description.SetString(&results[3], KZONLINE_URI, uri.c_str());
    for (KZRESULT one : results) {
        if (one != KZRESULT_SUCCESS) return one;
    }
    return AddService(&description);
}

KZONLINE_SERVICE_MANAGER* OnlineServiceManager_Get() {
    // Built in static storage and never torn down: requests may still be
    // deleted by other objects' destructors at exit.
    static KZONLINE_SERVICE_MANAGER* const manager = [] {
        alignas(KZONLINE_SERVICE_MANAGER) static unsigned char storage[sizeof(KZONLINE_SERVICE_MANAGER)];
        auto* built = new (storage) KZONLINE_SERVICE_MANAGER();
        built->ConfigureFromEnvironment();
        return built;
    }();
    return manager;
}
