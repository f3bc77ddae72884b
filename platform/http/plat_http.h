// HTTPS requests over libcurl, one synchronous exchange per call.
//
// Only https addresses are accepted and the server's certificate and host name
// are always verified, against the system's trusted certificates or the CA file
// named by KZPLAT_CA_FILE. Redirects are not followed. Every exchange is bounded
// in time and can be abandoned from another thread through its abort flag.
// Plain types only: each call answers a Status with the native CURLcode beside
// it, and the engine's web-service layer turns those into result words.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace plat::http {

enum class Status {
    Ok,             // a response arrived (whatever its HTTP status)
    BadAddress,     // refused before any traffic: not an https address, malformed, or a bad body type
    ConnectFailed,  // name lookup, connection, TLS handshake or certificate refused
    SendFailed,
    ReceiveFailed,  // the response was broken off or could not be read
    TimedOut,
    Aborted,        // the abort flag was raised
    StoppedByReceiver,  // the body receiver refused a piece
    Failed,         // everything else (library set-up included)
};

// What the server said about the response.
struct Reply {
    int32_t status_code = 0;
    bool has_content_length = false;
    uint64_t content_length = 0;
    // "Content-Range: bytes first-last/total"; has_total is false for "/*".
    bool has_content_range = false;
    uint64_t range_first = 0;
    uint64_t range_last = 0;
    bool has_total = false;
    uint64_t total = 0;
    uint64_t body_bytes = 0;  // bytes handed to the receiver
};

// Receives the body piece by piece; the reply's headers are complete by the
// first call. Answers false to stop the exchange (StoppedByReceiver).
using BodyReceiver = bool (*)(void* context, const Reply& reply, const void* data, size_t size);

struct Request {
    const char* url = nullptr;
    // "Range: bytes=range_first-(range_first + range_count - 1)" when range_count is not 0.
    uint64_t range_first = 0;
    uint64_t range_count = 0;
    BodyReceiver receiver = nullptr;  // null: the body is read and dropped
    void* receiver_context = nullptr;
    const std::atomic<bool>* abort = nullptr;  // may be null
    uint32_t connect_timeout_ms = 10000;
    uint32_t total_timeout_ms = 60000;  // 0: only the stalled-transfer limit applies
};

struct Outcome {
    Status status = Status::Ok;
    int native_error = 0;  // the CURLcode, 0 when the call refused on its own
    Reply reply;
    bool ok() const { return status == Status::Ok; }
};

// A GET of the address. Blocks the calling thread until the exchange ends.
Outcome Get(const Request& request);

// What a POST sends: the bytes (copied by nothing: they must outlive the call)
// under the named content type.
struct Body {
    const void* data = nullptr;
    size_t size = 0;
    const char* content_type = "application/octet-stream";
};

// A POST of the body to the address (the request's range is not sent). Blocks
// like Get; the reply's body reaches the request's receiver.
Outcome Post(const Request& request, const Body& body);

// Parses the value of a Content-Range header into the reply; false when it is
// not of the form "bytes first-last/total" or "bytes first-last/*" with
// first <= last < total.
bool ParseContentRange(const char* text, size_t length, Reply* reply);

// The environment variable naming the CA file that replaces the system's trusted certificates.
constexpr const char* kCaFileVariable = "KZPLAT_CA_FILE";

}  // namespace plat::http
