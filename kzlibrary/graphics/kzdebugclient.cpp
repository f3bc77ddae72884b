#include "kzlibrary/graphics/kzdebugclient.h"

#include <arpa/inet.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "kzlibrary/core/kzstringcrc_const.h"
#include "platform/net/plat_net.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint32_t kPlatformWord = KZStringCrcConst("WIN64");
constexpr uint32_t kDiscardPiece = 1024;
constexpr uint32_t kGoodbyeTextCapacity = 128;
constexpr uint32_t kMaxServiceName = 255;
constexpr kzwchar kTagDelimiter = u'|';
constexpr kzwchar kTagDelimiterStandIn = 0x00A6;
constexpr const char* kUnexpected = "Unexpected result from KZDEBUGSERVER";
constexpr const char* kUnreachable = "KZDEBUGSERVER cannot be reached";
constexpr const char* kMalformed = "Malformed request";
constexpr const char* kBrokenReply = "Broken reply from KZDEBUGSERVER";

KZDEBUGCLIENT g_client;

// Registers the process's client in the init list once the list exists.
struct REGISTRATION {
    REGISTRATION() { KZLibrary_RegisterInitFunction(KZLibrary_GetRecord(), &g_client, 2); }
} g_registration;

void PutBigEndian(uint8_t* at, uint32_t value) {
    at[0] = static_cast<uint8_t>(value >> 24);
    at[1] = static_cast<uint8_t>(value >> 16);
    at[2] = static_cast<uint8_t>(value >> 8);
    at[3] = static_cast<uint8_t>(value);
}

uint32_t GetBigEndian(const uint8_t* at) {
    return (uint32_t{at[0]} << 24) | (uint32_t{at[1]} << 16) | (uint32_t{at[2]} << 8) | at[3];
}

void WriteHeader(uint8_t* header, const uint8_t identifier[4], uint32_t payload) {
    std::memcpy(header, identifier, 4);
    PutBigEndian(header + 4, payload);
}

// Copies as much of the text as fits, always terminated (nothing for capacity 0).
void CopyText(char* out, uint32_t capacity, const char* text) {
    if (!out || capacity == 0) return;
    const size_t length = std::min<size_t>(std::strlen(text), capacity - 1);
    std::memcpy(out, text, length);
    out[length] = '\0';
}

bool ParseIpv4(const char* dotted, uint32_t* address) {
    in_addr parsed;
    if (!dotted || inet_pton(AF_INET, dotted, &parsed) != 1) return false;
    *address = ntohl(parsed.s_addr);
    return true;
}

void FormatIpv4(uint32_t address, char* out, size_t size) {
    in_addr value;
    value.s_addr = htonl(address);
    inet_ntop(AF_INET, &value, out, static_cast<socklen_t>(size));
}

}  // namespace

KZDEBUGCLIENT::RECONNECT_CALLBACK::RECONNECT_CALLBACK() : previous(this), next(this) {}

KZDEBUGCLIENT::RECONNECT_CALLBACK::~RECONNECT_CALLBACK() { Unlink(); }

void KZDEBUGCLIENT::RECONNECT_CALLBACK::Unlink() {
    previous->next = next;
    next->previous = previous;
    previous = next = this;
}

KZDEBUGCLIENT::KZDEBUGCLIENT() : socket_(new plat::net::TcpStream) {
    KZCriticalSection_Init(&request_lock_);
    KZCriticalSection_Init(&listener_lock_);
}

KZDEBUGCLIENT::~KZDEBUGCLIENT() {
    Disconnect();
    delete socket_;
    {
        KZSCOPEDLOCK hold(&listener_lock_);
        while (callbacks_.next != &callbacks_) callbacks_.next->Unlink();
    }
    KZCriticalSection_Delete(&listener_lock_);
    KZCriticalSection_Delete(&request_lock_);
}

void KZDEBUGCLIENT::Init() {
    const char* host = std::getenv(KZDEBUGCLIENT_HOST_SETTING);
    if (!host || !SetServerAddress(host, KZDEBUGCLIENT_DEFAULT_PORT))
        SetServerAddress(KZDEBUGCLIENT_DEFAULT_HOST, KZDEBUGCLIENT_DEFAULT_PORT);
}

bool KZDEBUGCLIENT::IsConnected() { return g_client.GetConnectionState() == KZDEBUGCLIENT_CONNECTED; }

bool KZDEBUGCLIENT::SetServerAddress(const char* dotted, uint16_t port) {
    uint32_t address = 0;
    if (!ParseIpv4(dotted, &address)) return false;
    KZSCOPEDLOCK hold(&request_lock_);
    configured_address_ = address;
    configured_port_ = port;
    return true;
}

void KZDEBUGCLIENT::AddReconnectCallback(RECONNECT_CALLBACK* callback) {
    KZSCOPEDLOCK hold(&listener_lock_);
    callback->Unlink();
    callback->previous = callbacks_.previous;
    callback->next = &callbacks_;
    callbacks_.previous->next = callback;
    callbacks_.previous = callback;
}

void KZDEBUGCLIENT::RunReconnectCallbacks() {
    KZCriticalSection_Enter(&listener_lock_);
    for (RECONNECT_CALLBACK* callback = callbacks_.next; callback != &callbacks_;) {
        RECONNECT_CALLBACK* following = callback->next;
        // The lock is let go while a callback runs: it may make requests.
        KZCriticalSection_Leave(&listener_lock_);
        callback->Reconnected();
        KZCriticalSection_Enter(&listener_lock_);
        callback = following;
    }
    KZCriticalSection_Leave(&listener_lock_);
}

void KZDEBUGCLIENT::CloseSocket() {
    socket_->Close();
    state_.store(KZDEBUGCLIENT_DISCONNECTED);
}

int KZDEBUGCLIENT::Connect() {
    if (!KZ_DEVELOPMENT_LINKS) return 0;
    KZSCOPEDLOCK hold(&request_lock_);
    // A request made while greeting must not start another connection.
    if (connecting_) return 0;
    if (state_.load() == KZDEBUGCLIENT_CONNECTED) {
        if (current_address_ == configured_address_ && current_port_ == configured_port_) return 1;
        Disconnect();
    }
    current_address_ = configured_address_;
    current_port_ = configured_port_;
    if (!build_hash) build_hash = KZStringCrcConst(KZDEBUGCLIENT_BUILD_NAME);
    char address[INET_ADDRSTRLEN];
    FormatIpv4(current_address_, address, sizeof address);
    if (!socket_->Connect(address, current_port_, connect_timeout_ms).ok()) return 0;
    state_.store(KZDEBUGCLIENT_CONNECTED);

    uint8_t greeting[KZDEBUGCLIENT_HEADER_SIZE + 8];
    WriteHeader(greeting, KZDEBUGCLIENT_MESSAGE::GREETING, 8);
    PutBigEndian(greeting + 8, kPlatformWord);
    PutBigEndian(greeting + 12, build_hash);
    uint8_t reply_header[KZDEBUGCLIENT_HEADER_SIZE];
    char error[128];
    connecting_ = 1;
    const int greeted = Request(greeting, sizeof greeting, nullptr, KZDEBUGCLIENT_MESSAGE::GREETING_REPLY, nullptr, 0,
                                reply_header, error, sizeof error);
    connecting_ = 0;
    if (!greeted) {
        Disconnect();
        return 0;
    }
    RunReconnectCallbacks();
    return 1;
}

bool KZDEBUGCLIENT::Exchange(const uint8_t* message, uint32_t length, const uint8_t* body, uint32_t body_length,
                             uint8_t header[8]) {
    if (!socket_->SendAll(message, length, io_timeout_ms).ok()) return false;
    if (body_length && !socket_->SendAll(body, body_length, io_timeout_ms).ok()) return false;
    return socket_->ReceiveExact(header, KZDEBUGCLIENT_HEADER_SIZE, io_timeout_ms).ok();
}

bool KZDEBUGCLIENT::Discard(uint64_t count) {
    uint8_t scratch[kDiscardPiece];
    while (count > 0) {
        const uint32_t piece = static_cast<uint32_t>(std::min<uint64_t>(count, kDiscardPiece));
        if (!socket_->ReceiveExact(scratch, piece, io_timeout_ms).ok()) return false;
        count -= piece;
    }
    return true;
}

bool KZDEBUGCLIENT::ReceiveInto(void* buffer, uint32_t capacity, uint32_t available, uint32_t* dropped) {
    const uint32_t kept = buffer ? std::min(capacity, available) : 0;
    *dropped = available - kept;
    if (kept && !socket_->ReceiveExact(buffer, kept, io_timeout_ms).ok()) return false;
    return Discard(*dropped);
}

int KZDEBUGCLIENT::Request(const uint8_t* message, uint32_t length, const uint8_t* body, const uint8_t expected[4],
                           void* reply, uint32_t reply_capacity, uint8_t reply_header[8], char* error_text,
                           uint32_t error_capacity) {
    if (error_text && error_capacity) error_text[0] = '\0';
    if (!KZ_DEVELOPMENT_LINKS) {
        CopyText(error_text, error_capacity, kUnreachable);
        return 0;
    }
    // The request must describe itself: a header, and no more bytes than its
    // payload length allows; the body (when given) holds the rest.
    if (!message || length < KZDEBUGCLIENT_HEADER_SIZE || !expected) {
        CopyText(error_text, error_capacity, kMalformed);
        return 0;
    }
    const uint64_t total = uint64_t{GetBigEndian(message + 4)} + KZDEBUGCLIENT_HEADER_SIZE;
    if (length > total || (!body && length != total) || total > KZDEBUGCLIENT_MAX_PAYLOAD) {
        CopyText(error_text, error_capacity, kMalformed);
        return 0;
    }
    const uint32_t body_length = body ? static_cast<uint32_t>(total - length) : 0;

    KZSCOPEDLOCK hold(&request_lock_);
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(request_deadline_ms);
    uint8_t header[KZDEBUGCLIENT_HEADER_SIZE];
    for (;;) {
        if (state_.load() == KZDEBUGCLIENT_CONNECTED && Exchange(message, length, body, body_length, header)) break;
        // The stream's place is lost: start again on a new connection, unless
        // this is the greeting of one being made.
        if (state_.load() == KZDEBUGCLIENT_CONNECTED) CloseSocket();
        if (connecting_ || Clock::now() >= deadline) {
            CopyText(error_text, error_capacity, kUnreachable);
            return 0;
        }
        while (state_.load() != KZDEBUGCLIENT_CONNECTED && !Connect()) {
            if (Clock::now() >= deadline) {
                CopyText(error_text, error_capacity, kUnreachable);
                return 0;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(1000));
        }
    }

    const uint32_t payload = GetBigEndian(header + 4);
    last_payload_length = payload;
    if (payload > KZDEBUGCLIENT_MAX_PAYLOAD) {
        CloseSocket();
        CopyText(error_text, error_capacity, kBrokenReply);
        return 0;
    }
    uint32_t dropped = 0;
    if (std::memcmp(header, KZDEBUGCLIENT_MESSAGE::ERROR_REPLY, 4) == 0) {
        const uint32_t room = error_text && error_capacity ? error_capacity - 1 : 0;
        const bool read = ReceiveInto(error_text, room, payload, &dropped);
        if (error_text && error_capacity) error_text[read ? payload - dropped : 0] = '\0';
        if (!read) CloseSocket();
        return 0;
    }
    if (std::memcmp(header, expected, 4) == 0) {
        if (!ReceiveInto(reply, reply_capacity, payload, &dropped)) {
            CloseSocket();
            CopyText(error_text, error_capacity, kBrokenReply);
            return 0;
        }
        if (reply_header) WriteHeader(reply_header, header, dropped);
        return 1;
    }
    if (!Discard(payload)) CloseSocket();
    CopyText(error_text, error_capacity, kUnexpected);
    return 0;
}

void KZDEBUGCLIENT::SayGoodbye() {
    uint8_t goodbye[KZDEBUGCLIENT_HEADER_SIZE];
    WriteHeader(goodbye, KZDEBUGCLIENT_MESSAGE::GOODBYE, 0);
    uint8_t header[KZDEBUGCLIENT_HEADER_SIZE];
    if (!Exchange(goodbye, sizeof goodbye, nullptr, 0, header)) return;
    const uint32_t payload = GetBigEndian(header + 4);
    if (payload <= KZDEBUGCLIENT_MAX_PAYLOAD) Discard(payload);
}

void KZDEBUGCLIENT::Disconnect() {
    if (state_.load() != KZDEBUGCLIENT_CONNECTED) return;
    KZSCOPEDLOCK hold(&request_lock_);
    if (state_.load() != KZDEBUGCLIENT_CONNECTED) return;
    SayGoodbye();
    CloseSocket();
}

bool KZDEBUGCLIENT::GetServicePort(const char* service, uint16_t* port) {
    if (!service || !port) return false;
    const size_t name_length = std::strlen(service) + 1;
    if (name_length > kMaxServiceName + 1) return false;
    uint8_t message[KZDEBUGCLIENT_HEADER_SIZE];
    WriteHeader(message, KZDEBUGCLIENT_MESSAGE::SERVICE_PORT, static_cast<uint32_t>(name_length));
    uint8_t reply[2];
    uint8_t reply_header[KZDEBUGCLIENT_HEADER_SIZE];
    char error[kGoodbyeTextCapacity];
    if (!Request(message, sizeof message, reinterpret_cast<const uint8_t*>(service),
                 KZDEBUGCLIENT_MESSAGE::SERVICE_PORT, reply, sizeof reply, reply_header, error, sizeof error))
        return false;
    if (last_payload_length < sizeof reply) return false;
    *port = static_cast<uint16_t>((reply[0] << 8) | reply[1]);
    return true;
}

int32_t KZDEBUGCLIENT::LookupText(string_crc hash, kzwchar* text, uint32_t capacity) {
    if (!text || capacity == 0) return -1;
    uint8_t message[KZDEBUGCLIENT_HEADER_SIZE + 8];
    WriteHeader(message, KZDEBUGCLIENT_MESSAGE::TEXT_LOOKUP, 8);
    PutBigEndian(message + 8, hash);
    PutBigEndian(message + 12, capacity);
    const uint32_t room = (capacity - 1) * sizeof(kzwchar);
    uint8_t reply_header[KZDEBUGCLIENT_HEADER_SIZE];
    char error[kGoodbyeTextCapacity];
    // The units arrive big-endian into the caller's buffer and are turned in place.
    auto* bytes = reinterpret_cast<uint8_t*>(text);
    if (!Request(message, sizeof message, nullptr, KZDEBUGCLIENT_MESSAGE::TEXT_LOOKUP, bytes, room, reply_header,
                 error, sizeof error))
        return -1;
    const uint32_t units = std::min(last_payload_length, room) / sizeof(kzwchar);
    for (uint32_t i = 0; i < units; ++i) {
        const auto unit = static_cast<kzwchar>((bytes[2 * i] << 8) | bytes[2 * i + 1]);
        text[i] = unit == kTagDelimiter ? kTagDelimiterStandIn : unit;
    }
    text[units] = 0;
    return static_cast<int32_t>(units);
}

KZDEBUGCLIENT* KZDebugClient_Get() { return &g_client; }
