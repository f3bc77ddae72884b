// The development link: one TCP connection to a debug server on a developer's
// workstation, opened when a caller asks for it, over which modules send small
// requests (service ports, display texts) and read the replies.
//
// Every message and reply is an 8-byte header (a 4-byte identifier, then the
// payload length, big-endian) followed by the payload. Only development
// builds carry the link; release builds answer "not connected" everywhere.
// The server is on this machine unless a developer configures another host,
// and every wait has a deadline, so an absent or silent server never holds a
// caller for long.
#pragma once

#include <atomic>

#include "kzlibrary/core/kzlibrary_lists.h"
#include "kzlibrary/thread/kzcriticalsection.h"

namespace plat::net {
class TcpStream;
}

#if !defined(KZ_DEVELOPMENT_LINKS)
#if defined(NDEBUG)
#define KZ_DEVELOPMENT_LINKS 0
#else
#define KZ_DEVELOPMENT_LINKS 1
#endif
#endif

// Message identifiers, as the bytes appear on the wire.
namespace KZDEBUGCLIENT_MESSAGE {
constexpr uint8_t GREETING[4] = {0x2D, 0x5B, 0x2A, 0xEE};
constexpr uint8_t GREETING_REPLY[4] = {0x49, 0x1A, 0x88, 0xFA};
constexpr uint8_t GOODBYE[4] = {0xB1, 0x56, 0x30, 0x4D};
constexpr uint8_t TEXT_LOOKUP[4] = {0x2C, 0x0C, 0x97, 0xDB};
constexpr uint8_t SERVICE_PORT[4] = {0x10, 0xFA, 0x12, 0xC0};
constexpr uint8_t ERROR_REPLY[4] = {0x26, 0xC0, 0x7D, 0x55};
}  // namespace KZDEBUGCLIENT_MESSAGE

constexpr uint32_t KZDEBUGCLIENT_HEADER_SIZE = 8;
constexpr uint16_t KZDEBUGCLIENT_DEFAULT_PORT = 45321;
constexpr const char* KZDEBUGCLIENT_DEFAULT_HOST = "127.0.0.1";
// The environment variable a developer sets to reach a debug server elsewhere.
constexpr const char* KZDEBUGCLIENT_HOST_SETTING = "KZ_DEBUG_HOST";
// Replies announcing more payload than this are a broken peer, not data.
constexpr uint32_t KZDEBUGCLIENT_MAX_PAYLOAD = 16u << 20;
// Connection states.
constexpr int32_t KZDEBUGCLIENT_DISCONNECTED = 0;
constexpr int32_t KZDEBUGCLIENT_CONNECTED = 2;

class KZDEBUGCLIENT : public KZLIBRARY::INIT_FUNCTION {
    KZ_CLASS("KZDEBUGCLIENT", KZLIBRARY::INIT_FUNCTION)

    // Called after every successful connection, in list order.
    class RECONNECT_CALLBACK : public KZBASECLASS {
        KZ_CLASS("KZDEBUGCLIENT::RECONNECT_CALLBACK", KZBASECLASS)

        RECONNECT_CALLBACK();
        ~RECONNECT_CALLBACK() override;
        RECONNECT_CALLBACK(const RECONNECT_CALLBACK&) = delete;
        RECONNECT_CALLBACK& operator=(const RECONNECT_CALLBACK&) = delete;
        virtual void Reconnected() {}
        void Unlink();

        RECONNECT_CALLBACK* previous;
        RECONNECT_CALLBACK* next;
    };

    KZDEBUGCLIENT();
    // Says goodbye when connected.
    ~KZDEBUGCLIENT() override;

    // Reads the server's address from the host setting (loopback when unset).
    void Init() override;

    // The process's client is connected (state 2). No lock, no side effect.
    static bool IsConnected();

    int32_t GetConnectionState() const { return state_.load(); }
    // 1 when connected (already, or now), 0 otherwise.
    int Connect();
    // Sends the message (its first `length` bytes, then the rest of its
    // payload from body) and reads the reply. 1 when the reply carries the
    // expected identifier: its payload goes into the reply buffer (as much as
    // fits) and reply_header receives the identifier and, big-endian, the
    // number of payload bytes not copied. An error reply's text goes into
    // error_text (cut to its capacity - 1, always terminated); 0 then, and for
    // any other identifier or when the server stays unreachable past the
    // request deadline.
    int Request(const uint8_t* message, uint32_t length, const uint8_t* body, const uint8_t expected[4],
                void* reply, uint32_t reply_capacity, uint8_t reply_header[8], char* error_text,
                uint32_t error_capacity);
    // Says goodbye and closes the connection.
    void Disconnect();

    // The address Connect uses: a dotted IPv4 text and a port. False (and the
    // address kept) for anything but a numeric IPv4 address.
    bool SetServerAddress(const char* dotted, uint16_t port);
    void AddReconnectCallback(RECONNECT_CALLBACK* callback);

    // Requests the port of a named service of the server; false without one.
    bool GetServicePort(const char* service, uint16_t* port);
    // The display text of a name hash, in host order and terminated; tag
    // delimiters ('|') in the served text become U+00A6 so that a served text
    // cannot carry formatting tags. The characters written, or -1.
    int32_t LookupText(string_crc hash, kzwchar* text, uint32_t capacity);

    // Deadlines, in milliseconds.
    int32_t connect_timeout_ms = 2000;
    int32_t io_timeout_ms = 5000;
    int32_t request_deadline_ms = 10000;
    // Hash of the program's build name, sent in the greeting.
    string_crc build_hash = 0;
    // The payload length the last reply announced.
    uint32_t last_payload_length = 0;

private:
    bool Exchange(const uint8_t* message, uint32_t length, const uint8_t* body, uint32_t body_length,
                  uint8_t header[8]);
    bool Discard(uint64_t count);
    bool ReceiveInto(void* buffer, uint32_t capacity, uint32_t available, uint32_t* dropped);
    void CloseSocket();
    void RunReconnectCallbacks();
    void SayGoodbye();

    KZCRITICALSECTION request_lock_;
    KZCRITICALSECTION listener_lock_;
    RECONNECT_CALLBACK callbacks_;
    plat::net::TcpStream* socket_;
    std::atomic<int32_t> state_{KZDEBUGCLIENT_DISCONNECTED};
    uint32_t current_address_ = 0;
    uint16_t current_port_ = 0;
    uint32_t configured_address_ = 0x7F000001u;
    uint16_t configured_port_ = KZDEBUGCLIENT_DEFAULT_PORT;
    int32_t connecting_ = 0;
};

// The process's client (registered in the init list with priority 2).
KZDEBUGCLIENT* KZDebugClient_Get();
// The build name hashed into the greeting.
constexpr const char* KZDEBUGCLIENT_BUILD_NAME = "qbl";
