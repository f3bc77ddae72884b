// Web-service requests: the service manager keeps the table of service
// descriptions and the running requests; each request carries its settings and
// fields and runs its HTTPS exchange on a thread of its own
// ("ServiceRequestThread"), telling the caller through a callback.
//
// The request's owner deletes it with KZONLINE_SERVICE_MANAGER::DeleteRequest
// once it has completed (the delete waits for the request's thread), so a
// callback may live on its owner's stack.
#pragma once

#include <atomic>

#include "kzlibrary/core/kzbaseclass.h"
#include "kzlibrary/core/kzresult.h"
#include "kzlibrary/fieldlist/kzfieldlist.h"
#include "kzlibrary/heap/kzgeneralheap.h"
#include "kzlibrary/thread/kzcriticalsection.h"
#include "kzlibrary/thread/kzthread.h"

class KZONLINE_SERVICE_MANAGER;
namespace plat::http {
struct Reply;
}

// Result words of the request manager.
constexpr KZRESULT KZRESULT_SERVICE_NOT_FOUND = KZStringCrcConst("SERVICE_NOT_FOUND");
constexpr KZRESULT KZRESULT_REQUEST_ID_NOT_FOUND = KZStringCrcConst("REQUEST_ID_NOT_FOUND");
constexpr KZRESULT KZRESULT_INVALID_NAME = KZStringCrcConst("INVALID_NAME");
constexpr KZRESULT KZRESULT_IN_PROGRESS = KZStringCrcConst("IN_PROGRESS");
constexpr KZRESULT KZRESULT_QUIT_REQUESTED = KZStringCrcConst("QUIT_REQUESTED");
constexpr KZRESULT KZRESULT_URI_TOO_LONG = KZStringCrcConst("URI_TOO_LONG");
constexpr KZRESULT KZRESULT_ONLINE_UNSUPPORTED_PROTOCOL = 0xAFE16141u;
constexpr KZRESULT KZRESULT_ONLINE_NO_URI = 0xA04A27E1u;
constexpr KZRESULT KZRESULT_ONLINE_THREAD_NOT_STARTED = 0x9D5FDA04u;
constexpr KZRESULT KZRESULT_ONLINE_CALLBACK_NOT_IMPLEMENTED = 0x73AC8522u;
// Result words of the HTTPS transport.
constexpr KZRESULT KZRESULT_HTTP_CONNECT_FAILED = 0x609C4EB0u;
constexpr KZRESULT KZRESULT_HTTP_SEND_FAILED = 0xCC9AEC0Cu;
constexpr KZRESULT KZRESULT_HTTP_RECEIVE_FAILED = 0x9F6FC44Eu;
constexpr KZRESULT KZRESULT_HTTP_READ_FAILED = 0x973B493Bu;
constexpr KZRESULT KZRESULT_HTTP_STATUS_FAILED = 0x7A7A9C25u;

// Fields of the settings (a service description plus the request's own).
constexpr string_crc KZONLINE_SERVICE_NAME = KZStringCrcConst("SERVICE_NAME");
constexpr string_crc KZONLINE_PROTOCOL = KZStringCrcConst("PROTOCOL");
constexpr string_crc KZONLINE_REQUEST_TYPE = KZStringCrcConst("REQUEST_TYPE");
constexpr string_crc KZONLINE_PACKET_FORMAT = KZStringCrcConst("PACKET_FORMAT");
constexpr string_crc KZONLINE_URI = KZStringCrcConst("URI");
constexpr string_crc KZONLINE_HTTP_GET_OFFSET = KZStringCrcConst("HTTP_GET_OFFSET");
constexpr string_crc KZONLINE_HTTP_GET_SIZE = KZStringCrcConst("HTTP_GET_SIZE");
constexpr string_crc KZONLINE_PROTOCOL_HTTPS = KZStringCrcConst("HTTPS");
constexpr string_crc KZONLINE_PACKET_FORMAT_RAW = KZStringCrcConst("RAW");
// Packet formats of a POST: its fields leave serialised in that form, and the
// reply's body is read back into the fields in the same form.
constexpr string_crc KZONLINE_PACKET_FORMAT_JSON = KZStringCrcConst("JSON");
constexpr string_crc KZONLINE_PACKET_FORMAT_BINARY = KZStringCrcConst("FIELDLIST_BINARY");
// The largest reply body a POST reads back into its fields.
constexpr uint64_t KZONLINE_MAX_REPLY_BYTES = 1u << 20;
// Fields written into the request's fields when it ends.
constexpr string_crc KZONLINE_HTTP_RESULT = KZStringCrcConst("HTTP_RESULT");
constexpr string_crc KZONLINE_HTTP_CONTENT_LENGTH = KZStringCrcConst("HTTP_CONTENT_LENGTH");

// The content-delivery service.
constexpr string_crc KZONLINE_SERVICE_CDN_DOWNLOAD = KZStringCrcConst("CDN:DOWNLOAD");
// The environment variable that configures the content-delivery service's base
// address (an https address) when the manager is built.
constexpr const char* KZONLINE_CDN_URI_VARIABLE = "KZONLINE_CDN_URI";

class KZONLINE_SERVICE_REQUEST {
public:
    // Told how a request went. The request's thread runs both operations.
    // A GET hands its reply's body to WriteReplyData piece by piece; a POST
    // reads it back into the request's fields (in the service's packet
    // format) before OnRequestComplete, and a reply that does not parse fails
    // the request with INVALID_PACKET.
    class CALLBACK : public KZBASECLASS {
        KZ_CLASS("KZONLINE_SERVICE_REQUEST::CALLBACK", KZBASECLASS)

        virtual void OnRequestComplete(KZONLINE_SERVICE_REQUEST* request, KZRESULT result);
        // One piece of a successful GET reply's body; anything but SUCCESS ends
        // the exchange with that word as the result.
        virtual KZRESULT WriteReplyData(KZONLINE_SERVICE_REQUEST* request, const void* data, uint64_t size);

        // Set while the callback is attached to a request that has not completed.
        std::atomic<int32_t> in_flight{0};
    };

    KZONLINE_SERVICE_REQUEST(KZONLINE_SERVICE_MANAGER* manager, uint64_t id);
    ~KZONLINE_SERVICE_REQUEST();
    KZONLINE_SERVICE_REQUEST(const KZONLINE_SERVICE_REQUEST&) = delete;
    KZONLINE_SERVICE_REQUEST& operator=(const KZONLINE_SERVICE_REQUEST&) = delete;

    // SUCCESS when the exchange runs on the request's thread. Any other word:
    // the request has already completed (its callback was told on this thread),
    // except IN_PROGRESS (the callback is attached elsewhere; nothing happened).
    KZRESULT* Start(KZRESULT* out, CALLBACK* callback, float timeout_seconds);
    // Records the code (the first one stays) and breaks off the exchange.
    KZRESULT Abort(KZRESULT code);
    uint64_t GetId() const { return id_; }
    bool IsStopped();

    KZFIELDLIST fields;    // the body to send; a POST's reply fields afterwards
    KZFIELDLIST settings;  // which service, address, verb, packet format, range

    // What the server answered; complete before the first reply piece arrives.
    int32_t http_status = 0;
    uint64_t content_length = 0;
    bool has_content_range = false;
    uint64_t range_first = 0;
    uint64_t range_last = 0;
    bool has_total_length = false;
    uint64_t total_length = 0;
    KZRESULT result = 0;
    uint32_t extended_error = 0;

private:
    friend class KZONLINE_SERVICE_MANAGER;
    class THREAD : public KZTHREAD {
        KZ_CLASS("KZONLINE_SERVICE_REQUEST::THREAD", KZTHREAD)
        ~THREAD() override { Close(); }
        int Run(int32_t argument, void* user_data) override;
        KZONLINE_SERVICE_REQUEST* request = nullptr;
    };

    // Fails a request that could not start: the result, then Stop.
    KZRESULT Fail(KZRESULT word);
    KZRESULT CheckSettings();
    // Serialises the fields of a POST into its body, in the packet format.
    KZRESULT PrepareBody();
    void FreeBody();
    void Transfer();
    // Replaces the fields by the POST reply collected; INVALID_PACKET when it does not parse.
    KZRESULT ReadReplyFields();
    void Stop();
    void SetResultOnce(KZRESULT word);
    static bool ReceiveBody(void* context, const plat::http::Reply& reply, const void* data, size_t size);
    void TakeReply(const plat::http::Reply& reply);

    KZONLINE_SERVICE_REQUEST* next_ = nullptr;
    KZONLINE_SERVICE_REQUEST* previous_ = nullptr;
    uint64_t id_;
    CALLBACK* callback_ = nullptr;
    KZCRITICALSECTION lock_;
    KZRESULT abort_code_ = 0;
    std::atomic<bool> abort_flag_{false};
    bool stopped_ = false;
    bool receiving_ = false;
    uint32_t timeout_ms_ = 0;
    char url_[256] = {};
    bool posting_ = false;
    string_crc packet_format_ = 0;
    void* body_ = nullptr;
    uint64_t body_size_ = 0;
    char* reply_ = nullptr;
    uint64_t reply_size_ = 0;
    uint64_t reply_capacity_ = 0;
    bool reply_too_large_ = false;
    THREAD thread_;
};

class KZONLINE_SERVICE_MANAGER {
public:
    // Its own heap, named "KZOnlineServiceManager", grows from the global heap.
    KZONLINE_SERVICE_MANAGER();
    // Aborts what still runs and waits for it; requests must have been deleted.
    ~KZONLINE_SERVICE_MANAGER();
    KZONLINE_SERVICE_MANAGER(const KZONLINE_SERVICE_MANAGER&) = delete;
    KZONLINE_SERVICE_MANAGER& operator=(const KZONLINE_SERVICE_MANAGER&) = delete;

    // A request whose settings copy the service's description.
    KZRESULT* CreateRequest(KZRESULT* out, KZONLINE_SERVICE_REQUEST** request, string_crc service_name);
    // A request with exactly these settings (no table look-up).
    KZRESULT* CreateRequestForUri(KZRESULT* out, KZONLINE_SERVICE_REQUEST** request, string_crc service_name,
                                  const char* uri, string_crc protocol, const char* verb, string_crc packet_format);
    // Waits for the request's thread to end, unlinks and frees the request.
    void DeleteRequest(KZONLINE_SERVICE_REQUEST* request);
    // Breaks off the running request with that id; REQUEST_ID_NOT_FOUND when none runs.
    KZRESULT* CancelRequest(KZRESULT* out, uint64_t request_id, KZRESULT reason);

    // Replaces a description of the same SERVICE_NAME in place.
    KZRESULT AddService(const KZFIELDLIST_READ_ONLY* description);
    // The description stays valid until the services change.
    const KZFIELDLIST* FindService(string_crc service_name);
    KZRESULT ClearServices();
    // Adds the content-delivery service from KZONLINE_CDN_URI when it holds an
    // https address; SUCCESS, NOT_FOUND when unset, INVALID_PARAMETER otherwise.
    KZRESULT ConfigureFromEnvironment();

    KZHEAPINTERFACE* GetHeap() { return &heap_; }
    int32_t GetRequestCount();

private:
    struct SERVICE;
    KZONLINE_SERVICE_REQUEST* NewRequest();
    SERVICE* FindServiceLocked(string_crc service_name);

    KZHEAP heap_;
    KZCRITICALSECTION request_lock_;
    KZCRITICALSECTION service_lock_;
    KZONLINE_SERVICE_REQUEST* first_request_ = nullptr;
    KZONLINE_SERVICE_REQUEST* last_request_ = nullptr;
    SERVICE* services_ = nullptr;
    uint64_t next_request_id_ = 1;
};

// The process's request manager, built on first use (with the services of the environment).
KZONLINE_SERVICE_MANAGER* OnlineServiceManager_Get();
