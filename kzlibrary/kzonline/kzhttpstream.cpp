#include "kzlibrary/kzonline/kzhttpstream.h"

#include <cstring>
#include <new>

#include "kzlibrary/kzonline/kzonlineservice.h"
#include "kzlibrary/thread/kzevent.h"

namespace {

// Switches of the request's settings: no body is built, no session key is
// added to the address and a reply without a result field is not marked.
constexpr string_crc kNoBodySwitch = 0x4BC071B9u;
constexpr string_crc kNoSessionKeySwitch = 0xC04C1471u;
constexpr string_crc kNoResultSwitch = 0xCAC2F594u;
constexpr uint64_t kInFlightNone = 0;

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// Appends one character (or its %XX form) when it fits.
bool Put(char* out, uint64_t capacity, uint64_t* used, unsigned char c, bool encode) {
    static const char kHex[] = "0123456789ABCDEF";
    uint64_t need = encode ? 3 : 1;
    if (*used + need >= capacity) return false;
    if (encode) {
        out[(*used)++] = '%';
        out[(*used)++] = kHex[c >> 4];
        out[(*used)++] = kHex[c & 15];
    } else {
        out[(*used)++] = static_cast<char>(c);
    }
    out[*used] = 0;
    return true;
}

// A segment that is empty, "." or "..", or holds a character no file name on
// the server may carry, would address something else than a file below the base.
bool IsAcceptableSegment(const char* segment, uint64_t length) {
    if (length == 0) return false;
    if (length <= 2 && std::strncmp(segment, "..", length) == 0) return false;
    for (uint64_t i = 0; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(segment[i]);
        if (c < 0x20 || c == 0x7F || c == '?' || c == '#') return false;
    }
    return true;
}

}  // namespace

class KZHTTP_STREAM::KZHTTP_STREAM_CALLBACK : public KZONLINE_SERVICE_REQUEST::CALLBACK {
    KZ_CLASS("KZHTTP_STREAM::KZHTTP_STREAM_CALLBACK", KZONLINE_SERVICE_REQUEST::CALLBACK)

    explicit KZHTTP_STREAM_CALLBACK(KZHTTP_STREAM* owner) : stream(owner) { KZEvent_Create(&completed, 0); }
    ~KZHTTP_STREAM_CALLBACK() override { KZEvent_Close(&completed); }

    void Aim(void* to, uint64_t at, uint64_t count, std::atomic<int32_t>* cancel_word) {
        destination = static_cast<unsigned char*>(to);
        position = at;
        capacity = count;
        written = 0;
        cancel = cancel_word;
        checked = false;
        KZEvent_Reset(&completed);
    }

    // The reply must carry exactly the asked bytes: a ranged reply for this
    // very range, or a whole file (status 200) when the range starts the file.
    KZRESULT CheckPlace(const KZONLINE_SERVICE_REQUEST* request) const {
        if (request->http_status == 206) {
            bool same = request->has_content_range && request->range_first == position &&
                        request->range_last == position + capacity - 1;
            return same ? KZRESULT_SUCCESS : KZRESULT_HTTP_STREAM_RANGE_MISMATCH;
        }
        return request->http_status == 200 && position == 0 ? KZRESULT_SUCCESS : KZRESULT_HTTP_STREAM_RANGE_MISMATCH;
    }

    KZRESULT WriteReplyData(KZONLINE_SERVICE_REQUEST* request, const void* data, uint64_t size) override {
        if (!destination) return KZRESULT_HTTP_STREAM_NO_DESTINATION;
        if (!checked) {
            KZRESULT place = CheckPlace(request);
            if (place != KZRESULT_SUCCESS) return place;
            checked = true;
        }
        uint64_t taken = size <= capacity - written ? size : capacity - written;
        std::memcpy(destination + written, data, taken);
        written += taken;
        if (taken < size) return KZRESULT_HTTP_STREAM_BODY_TOO_LONG;
        return cancel && cancel->load() == 1 ? KZRESULT_QUIT_REQUESTED : KZRESULT_SUCCESS;
    }

    void OnRequestComplete(KZONLINE_SERVICE_REQUEST* request, KZRESULT outcome) override {
        if (outcome == KZRESULT_SUCCESS) {
            outcome = CheckPlace(request);
            // Fewer bytes than asked would leave the rest of the buffer as it was.
            if (outcome == KZRESULT_SUCCESS && written != capacity) outcome = KZRESULT_HTTP_STREAM_RANGE_MISMATCH;
        }
        stream->result = outcome;
        stream->http_status = request->http_status;
        if (request->has_total_length) {
            stream->content_length = request->total_length;
        } else if (request->http_status == 200) {
            stream->content_length = request->content_length;
        } else {
            stream->content_length = 0;
        }
        KZEvent_Signal(&completed, 0);
    }

    KZHTTP_STREAM* stream;
    unsigned char* destination = nullptr;
    uint64_t position = 0;
    uint64_t capacity = 0;
    uint64_t written = 0;
    std::atomic<int32_t>* cancel = nullptr;
    bool checked = false;
    KZEVENT completed;
};

KZHTTP_STREAM::KZHTTP_STREAM(KZONLINE_SERVICE_MANAGER* manager)
    : manager_(manager ? manager : OnlineServiceManager_Get()) {
    std::memset(buffer_, 0, sizeof buffer_);
    heap_.ConstructNamed(0, nullptr, 0, u"KZHTTP_STREAM::KZHTTP_STREAM");
    heap_.AddMemory(buffer_, sizeof buffer_, KZ_FILE_HASH, __LINE__, 0);
    void* storage = heap_.Allocate(sizeof(KZHTTP_STREAM_CALLBACK), alignof(KZHTTP_STREAM_CALLBACK), 0, KZ_FILE_HASH,
                                   __LINE__);
    if (storage) callback_ = new (storage) KZHTTP_STREAM_CALLBACK(this);
}

KZHTTP_STREAM::~KZHTTP_STREAM() {
    if (callback_) {
        callback_->~KZHTTP_STREAM_CALLBACK();
        heap_.Free(callback_, KZ_FILE_HASH, __LINE__);
    }
    heap_.RemoveMemory(buffer_, sizeof buffer_);
}

KZRESULT KZHTTP_STREAM::BuildAddress(char* out, uint64_t capacity, const char* base, const char* path) {
    if (!out || capacity == 0 || !base || !path) return KZRESULT_INVALID_PARAMETER;
    out[0] = 0;
    uint64_t used = 0;
    for (const char* p = base; *p; ++p) {
        if (!Put(out, capacity, &used, static_cast<unsigned char>(*p), false)) return KZRESULT_URI_TOO_LONG;
    }
    bool base_ends_folder = used > 0 && out[used - 1] == '/';
    while (IsSeparator(*path)) ++path;
    if (!*path) return KZRESULT_HTTP_STREAM_INVALID_PATH;
    if (!base_ends_folder && !Put(out, capacity, &used, '/', false)) return KZRESULT_URI_TOO_LONG;
    while (*path) {
        uint64_t length = 0;
        while (path[length] && !IsSeparator(path[length])) ++length;
        if (!IsAcceptableSegment(path, length)) return KZRESULT_HTTP_STREAM_INVALID_PATH;
        for (uint64_t i = 0; i < length; ++i) {
            unsigned char c = static_cast<unsigned char>(path[i]);
            if (!Put(out, capacity, &used, c, !IsUnreserved(c))) return KZRESULT_URI_TOO_LONG;
        }
        path += length;
        if (*path) {
            ++path;
            if (!Put(out, capacity, &used, '/', false)) return KZRESULT_URI_TOO_LONG;
            if (!*path) return KZRESULT_HTTP_STREAM_INVALID_PATH;
        }
    }
    return KZRESULT_SUCCESS;
}

KZRESULT KZHTTP_STREAM::Prepare(KZONLINE_SERVICE_REQUEST* request, const char* path, uint64_t offset,
                                uint64_t length) {
    KZFIELDLIST& settings = request->settings;
    const char* base = settings.GetString(KZONLINE_URI);
    if (!base) return KZRESULT_NO_CDN;
    char address[256];
    KZRESULT built = BuildAddress(address, sizeof address, base, path);
    if (built != KZRESULT_SUCCESS) return built;
    KZRESULT set[8];
    settings.SetString(&set[0], KZONLINE_URI, address);
    settings.SetInt32(&set[1], KZONLINE_SERVICE_NAME, KZStringCrcConst("KZHTTP_STREAM"));
    settings.SetString(&set[2], KZONLINE_REQUEST_TYPE, "GET");
    settings.SetBool(&set[3], kNoBodySwitch, 1);
    settings.SetBool(&set[4], kNoSessionKeySwitch, 1);
    settings.SetBool(&set[5], kNoResultSwitch, 1);
    settings.SetInt64(&set[6], KZONLINE_HTTP_GET_OFFSET, offset);
    settings.SetS64(&set[7], KZONLINE_HTTP_GET_SIZE, static_cast<int64_t>(length));
    for (KZRESULT one : set) {
        if (one != KZRESULT_SUCCESS) return one;
    }
    return KZRESULT_SUCCESS;
}

KZRESULT* KZHTTP_STREAM::Get(KZRESULT* out, const char* path, void* destination, uint64_t offset, uint64_t length,
                             std::atomic<uint64_t>* in_flight, std::atomic<int32_t>* cancel) {
    http_status = 200;
    result = 0;
    if (cancel && cancel->load() == 1) return KZResult_Set(out, KZRESULT_QUIT_REQUESTED);
    if (!destination) return KZResult_Set(out, KZRESULT_HTTP_STREAM_NO_DESTINATION);
    if (!callback_) return KZResult_Set(out, KZRESULT_OUT_OF_MEMORY);
    // Without a range the server would send the whole file.
    if (length == 0) return KZResult_Set(out, KZRESULT_SUCCESS);
    if (offset + length < offset) return KZResult_Set(out, KZRESULT_INVALID_PARAMETER);
    // The request's settings are a copy of the content service's description,
    // so the base address stays whole whatever the service table does meanwhile.
    KZONLINE_SERVICE_REQUEST* request;
    manager_->CreateRequest(out, &request, KZONLINE_SERVICE_CDN_DOWNLOAD);
    if (*out == KZRESULT_SERVICE_NOT_FOUND) return KZResult_Set(out, KZRESULT_NO_CDN);
    if (*out != KZRESULT_SUCCESS) return out;
    KZRESULT prepared = Prepare(request, path, offset, length);
    if (prepared != KZRESULT_SUCCESS) {
        manager_->DeleteRequest(request);
        return KZResult_Set(out, prepared);
    }
    callback_->Aim(destination, offset, length, cancel);
    // The id is visible before the request starts, so a canceller that sees it
    // stops the request with its own reason even before the first byte. A cancel
    // raised while the id was not yet visible is caught here: the canceller
    // either sees the id or this test sees its flag.
    if (in_flight) in_flight->store(request->GetId());
    if (cancel && cancel->load() == 1) request->Abort(KZRESULT_QUIT_REQUESTED);
    request->Start(out, callback_, timeout_seconds);
    if (*out != KZRESULT_SUCCESS) {
        if (in_flight) in_flight->store(kInFlightNone);
        manager_->DeleteRequest(request);
        return out;
    }
    KZEvent_Wait(&callback_->completed, KZ_WAIT_FOREVER);
    if (in_flight) in_flight->store(kInFlightNone);
    manager_->DeleteRequest(request);
    return KZResult_Set(out, result);
}
