// One byte range of a file on the content-delivery server as a blocking call:
// an HTTPS GET through the request manager whose reply body goes straight into
// the caller's buffer. One stream serves one operation; it lives on the
// caller's stack and allocates from a small heap of its own.
#pragma once

#include <atomic>

#include "kzlibrary/core/kzresult.h"
#include "kzlibrary/heap/kzgeneralheap.h"

class KZONLINE_SERVICE_MANAGER;
class KZONLINE_SERVICE_REQUEST;

constexpr KZRESULT KZRESULT_NO_CDN = KZStringCrcConst("NO_CDN");
// The reply held more bytes than were asked for.
constexpr KZRESULT KZRESULT_HTTP_STREAM_BODY_TOO_LONG = 0x551697C6u;
constexpr KZRESULT KZRESULT_HTTP_STREAM_NO_DESTINATION = 0x939423F8u;
// The reply is not exactly the asked range: another place of the file, fewer
// bytes, or a whole file where a later range was asked.
constexpr KZRESULT KZRESULT_HTTP_STREAM_RANGE_MISMATCH = KZStringCrcConst("RANGE_MISMATCH");
// A path that cannot be a file's place on the server ("..", control characters, "?" ...).
constexpr KZRESULT KZRESULT_HTTP_STREAM_INVALID_PATH = KZStringCrcConst("INVALID_PATH");

class KZHTTP_STREAM {
public:
    class KZHTTP_STREAM_CALLBACK;
    static constexpr uint64_t kHeapBytes = 0x4000;

    // manager null: the process's request manager.
    explicit KZHTTP_STREAM(KZONLINE_SERVICE_MANAGER* manager = nullptr);
    ~KZHTTP_STREAM();
    KZHTTP_STREAM(const KZHTTP_STREAM&) = delete;
    KZHTTP_STREAM& operator=(const KZHTTP_STREAM&) = delete;

    // Fetches length bytes at offset of the file at path (below the content
    // server's base address) into the destination. While the request runs its
    // id is in *in_flight; a cancel word of 1 stops it (or keeps it from
    // starting: QUIT_REQUESTED). Both words may be null.
    KZRESULT* Get(KZRESULT* out, const char* path, void* destination, uint64_t offset, uint64_t length,
                  std::atomic<uint64_t>* in_flight, std::atomic<int32_t>* cancel);

    // The server's base address joined with the path, each path segment
    // percent-encoded; refused when the path holds an empty, "." or ".."
    // segment, a control character, "?" or "#", or when it does not fit.
    static KZRESULT BuildAddress(char* out, uint64_t capacity, const char* base, const char* path);

    KZRESULT result = 0;
    int32_t http_status = 200;
    // The file's length as the server reported it; 0 when it reported none.
    uint64_t content_length = 0;
    float timeout_seconds = 60.0f;

private:
    // The request's address, verb and range.
    static KZRESULT Prepare(KZONLINE_SERVICE_REQUEST* request, const char* path, uint64_t offset, uint64_t length);

    KZONLINE_SERVICE_MANAGER* manager_;
    KZHEAP heap_;
    KZHTTP_STREAM_CALLBACK* callback_ = nullptr;
    alignas(16) unsigned char buffer_[kHeapBytes];
};
