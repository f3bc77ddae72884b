#include "platform/http/plat_http.h"

#include <curl/curl.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace plat::http {

namespace {

// How often a transfer that waits for the network looks at its abort flag.
constexpr int kAbortPollMs = 50;
// A transfer that moves no byte for this long has stalled.
constexpr long kStalledSeconds = 30;
constexpr const char* kUserAgent = "kzonline/1.0";

bool LibraryReady() {
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] { ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
    return ready;
}

bool StartsWithNoCase(const char* text, size_t length, const char* prefix) {
    size_t prefix_length = std::strlen(prefix);
    if (length < prefix_length) return false;
    for (size_t i = 0; i < prefix_length; ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// Reads a decimal number without sign; false when none or it overflows.
bool ReadNumber(const char*& p, const char* end, uint64_t* value) {
    if (p == end || *p < '0' || *p > '9') return false;
    uint64_t v = 0;
    for (; p != end && *p >= '0' && *p <= '9'; ++p) {
        uint64_t digit = static_cast<uint64_t>(*p - '0');
        if (v > (UINT64_MAX - digit) / 10) return false;
        v = v * 10 + digit;
    }
    *value = v;
    return true;
}

struct Exchange {
    const Request* request;
    Reply reply;
    bool receiver_refused = false;
};

void TrimLine(const char*& begin, const char*& end) {
    while (begin != end && (*begin == ' ' || *begin == '\t')) ++begin;
    while (end != begin && (end[-1] == '\r' || end[-1] == '\n' || end[-1] == ' ' || end[-1] == '\t')) --end;
}

size_t OnHeader(char* data, size_t size, size_t count, void* context) {
    auto* exchange = static_cast<Exchange*>(context);
    size_t length = size * count;
    const char* begin = data;
    const char* end = data + length;
    TrimLine(begin, end);
    size_t line_length = static_cast<size_t>(end - begin);
    if (StartsWithNoCase(begin, line_length, "http/")) {
        // A new status line (after an interim 100 response): forget what came before.
        exchange->reply = Reply{};
        const char* space = static_cast<const char*>(std::memchr(begin, ' ', line_length));
        uint64_t status = 0;
        if (space && ReadNumber(++space, end, &status) && status < 1000) {
            exchange->reply.status_code = static_cast<int32_t>(status);
        }
    } else if (StartsWithNoCase(begin, line_length, "content-length:")) {
        const char* p = begin + std::strlen("content-length:");
        TrimLine(p, end);
        exchange->reply.has_content_length = ReadNumber(p, end, &exchange->reply.content_length) && p == end;
    } else if (StartsWithNoCase(begin, line_length, "content-range:")) {
        const char* p = begin + std::strlen("content-range:");
        TrimLine(p, end);
        ParseContentRange(p, static_cast<size_t>(end - p), &exchange->reply);
    }
    return length;
}

size_t OnBody(char* data, size_t size, size_t count, void* context) {
    auto* exchange = static_cast<Exchange*>(context);
    size_t length = size * count;
    const Request& request = *exchange->request;
    if (request.abort && request.abort->load()) return CURL_WRITEFUNC_ERROR;
    if (request.receiver && !request.receiver(request.receiver_context, exchange->reply, data, length)) {
        exchange->receiver_refused = true;
        return CURL_WRITEFUNC_ERROR;
    }
    exchange->reply.body_bytes += length;
    return length;
}

Status StatusOf(CURLcode code) {
    switch (code) {
        case CURLE_OK:
            return Status::Ok;
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
            return Status::BadAddress;
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
            return Status::ConnectFailed;
        case CURLE_SEND_ERROR:
        case CURLE_UPLOAD_FAILED:
            return Status::SendFailed;
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE:
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
        case CURLE_BAD_CONTENT_ENCODING:
            return Status::ReceiveFailed;
        case CURLE_OPERATION_TIMEDOUT:
            return Status::TimedOut;
        default:
            return Status::Failed;
    }
}

bool Configure(CURL* easy, const Request& request, const Body* body, Exchange* exchange, std::string* range,
               curl_slist** headers) {
    bool ok = true;
    auto set = [&](CURLoption option, auto value) { ok = ok && curl_easy_setopt(easy, option, value) == CURLE_OK; };
    set(CURLOPT_URL, request.url);
    set(CURLOPT_PROTOCOLS_STR, "https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "https");
    set(CURLOPT_FOLLOWLOCATION, 0L);
    set(CURLOPT_NOSIGNAL, 1L);
    // Verification is not a setting: it stays on whatever else is configured.
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    set(CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    const char* ca_file = std::getenv(kCaFileVariable);
    if (ca_file && *ca_file) set(CURLOPT_CAINFO, ca_file);
    // Loopback traffic never goes through a proxy taken from the environment.
    set(CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    set(CURLOPT_USERAGENT, kUserAgent);
    set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connect_timeout_ms));
    set(CURLOPT_TIMEOUT_MS, static_cast<long>(request.total_timeout_ms));
    set(CURLOPT_LOW_SPEED_LIMIT, 1L);
    set(CURLOPT_LOW_SPEED_TIME, kStalledSeconds);
    set(CURLOPT_HEADERFUNCTION, OnHeader);
    set(CURLOPT_HEADERDATA, static_cast<void*>(exchange));
    set(CURLOPT_WRITEFUNCTION, OnBody);
    set(CURLOPT_WRITEDATA, static_cast<void*>(exchange));
    if (body) {
        set(CURLOPT_POST, 1L);
        set(CURLOPT_POSTFIELDS, body->data ? body->data : static_cast<const void*>(""));
        set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size));
        std::string type = std::string("Content-Type: ") + (body->content_type ? body->content_type : "");
        // A type carrying a line break would smuggle a header of its own.
        if (type.find_first_of("\r\n") != std::string::npos) return false;
        *headers = curl_slist_append(nullptr, type.c_str());
        if (!*headers) return false;
        set(CURLOPT_HTTPHEADER, *headers);
        return ok;
    }
    if (request.range_count) {
        uint64_t last = request.range_first + request.range_count - 1;
        if (last < request.range_first) return false;
        *range = std::to_string(request.range_first) + "-" + std::to_string(last);
        set(CURLOPT_RANGE, range->c_str());
    }
    return ok;
}

bool IsHttpsAddress(const char* url) {
    return url && StartsWithNoCase(url, std::strlen(url), "https://") && url[8] != 0;
}

// Runs the exchange through a multi handle so that the abort flag is seen within
// kAbortPollMs even while nothing arrives.
CURLcode Perform(CURL* easy, const Request& request, bool* aborted) {
    CURLM* multi = curl_multi_init();
    if (!multi) return CURLE_OUT_OF_MEMORY;
    CURLcode result = CURLE_FAILED_INIT;
    if (curl_multi_add_handle(multi, easy) == CURLM_OK) {
        int running = 1;
        while (running) {
            if (curl_multi_perform(multi, &running) != CURLM_OK) break;
            if (!running) break;
            if (request.abort && request.abort->load()) {
                *aborted = true;
                break;
            }
            if (curl_multi_poll(multi, nullptr, 0, kAbortPollMs, nullptr) != CURLM_OK) break;
        }
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == easy) result = message->data.result;
        }
        curl_multi_remove_handle(multi, easy);
    }
    curl_multi_cleanup(multi);
    return result;
}

}  // namespace

bool ParseContentRange(const char* text, size_t length, Reply* reply) {
    const char* p = text;
    const char* end = text + length;
    reply->has_content_range = false;
    if (!StartsWithNoCase(p, length, "bytes ")) return false;
    p += 6;
    uint64_t first = 0, last = 0, total = 0;
    if (!ReadNumber(p, end, &first) || p == end || *p++ != '-' || !ReadNumber(p, end, &last) || p == end ||
        *p++ != '/' || last < first) {
        return false;
    }
    bool has_total = !(p + 1 == end && *p == '*');
    if (has_total && (!ReadNumber(p, end, &total) || p != end || last >= total)) return false;
    reply->has_content_range = true;
    reply->range_first = first;
    reply->range_last = last;
    reply->has_total = has_total;
    reply->total = has_total ? total : 0;
    return true;
}

namespace {

Outcome RunExchange(const Request& request, const Body* body) {
    Outcome outcome;
    if (!IsHttpsAddress(request.url)) {
        outcome.status = Status::BadAddress;
        return outcome;
    }
    if (request.abort && request.abort->load()) {
        outcome.status = Status::Aborted;
        return outcome;
    }
    if (!LibraryReady()) {
        outcome.status = Status::Failed;
        return outcome;
    }
    CURL* easy = curl_easy_init();
    if (!easy) {
        outcome.status = Status::Failed;
        return outcome;
    }
    Exchange exchange{&request, {}, false};
    std::string range;
    curl_slist* headers = nullptr;
    if (!Configure(easy, request, body, &exchange, &range, &headers)) {
        curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
        outcome.status = Status::BadAddress;
        return outcome;
    }
    bool aborted = false;
    CURLcode code = Perform(easy, request, &aborted);
    curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
    outcome.reply = exchange.reply;
    outcome.native_error = aborted ? 0 : static_cast<int>(code);
    if (aborted || (request.abort && request.abort->load() && code != CURLE_OK)) {
        outcome.status = Status::Aborted;
    } else if (exchange.receiver_refused) {
        outcome.status = Status::StoppedByReceiver;
    } else {
        outcome.status = StatusOf(code);
    }
    return outcome;
}

}  // namespace

Outcome Get(const Request& request) { return RunExchange(request, nullptr); }

Outcome Post(const Request& request, const Body& body) { return RunExchange(request, &body); }

}  // namespace plat::http
