#include "kzlibrary/graphics/kzdebugclient.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "kzlibrary/core/kzstringcrc_const.h"
#include "platform/net/plat_net.h"

#if KZ_DEVELOPMENT_LINKS

namespace {

using plat::net::TcpListener;
using plat::net::TcpStream;
using Bytes = std::vector<uint8_t>;

constexpr int kWaitMs = 5000;

Bytes Frame(const uint8_t id[4], const Bytes& payload) {
    Bytes bytes(id, id + 4);
    const uint32_t n = static_cast<uint32_t>(payload.size());
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<uint8_t>(n >> shift));
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return bytes;
}
Bytes Frame(const uint8_t id[4], const std::string& payload) { return Frame(id, Bytes(payload.begin(), payload.end())); }

// One side of a connection as the fake server sees it.
struct Peer {
    TcpStream* stream;
    // A whole message: header and payload; empty when the client sent none.
    Bytes ReadMessage() {
        Bytes header(8);
        if (!stream->ReceiveExact(header.data(), 8, kWaitMs).ok()) return {};
        const uint32_t n = (uint32_t{header[4]} << 24) | (header[5] << 16) | (header[6] << 8) | header[7];
        Bytes payload(n);
        if (n && !stream->ReceiveExact(payload.data(), n, kWaitMs).ok()) return {};
        header.insert(header.end(), payload.begin(), payload.end());
        return header;
    }
    void Send(const Bytes& bytes) { ASSERT_TRUE(stream->SendAll(bytes.data(), bytes.size(), kWaitMs).ok()); }
    // Reads the greeting and answers it.
    Bytes Greet() {
        Bytes greeting = ReadMessage();
        Send(Frame(KZDEBUGCLIENT_MESSAGE::GREETING_REPLY, Bytes{}));
        return greeting;
    }
    // Reads the goodbye (or nothing at all when the client hung up) and answers it.
    Bytes Farewell() {
        Bytes goodbye = ReadMessage();
        if (!goodbye.empty()) Send(Frame(KZDEBUGCLIENT_MESSAGE::GOODBYE, Bytes{}));
        return goodbye;
    }
};

// A debug server on 127.0.0.1 that runs one script per accepted connection,
// in order, on its own thread.
class FakeServer {
public:
    using Script = std::function<void(Peer&)>;
    explicit FakeServer(std::vector<Script> scripts) : scripts_(std::move(scripts)) {
        EXPECT_TRUE(listener_.Listen("127.0.0.1", &port_).ok());
        thread_ = std::thread([this] {
            for (Script& script : scripts_) {
                TcpStream stream;
                if (!listener_.Accept(&stream, kWaitMs).ok()) return;
                Peer peer{&stream};
                script(peer);
            }
        });
    }
    ~FakeServer() { Join(); }
    void Join() {
        if (thread_.joinable()) thread_.join();
    }
    uint16_t port() const { return port_; }

private:
    std::vector<Script> scripts_;
    TcpListener listener_;
    uint16_t port_ = 0;
    std::thread thread_;
};

class DebugClient : public ::testing::Test {
protected:
    void Use(const FakeServer& server) {
        ASSERT_TRUE(client.SetServerAddress("127.0.0.1", server.port()));
        client.io_timeout_ms = kWaitMs;
        client.request_deadline_ms = kWaitMs;
    }
    int ServicePortRequest(uint8_t* reply, uint32_t capacity, uint8_t header[8], char* error, uint32_t error_size) {
        const char name[] = "KZNetworkFileServer";
        uint8_t message[8];
        std::memcpy(message, KZDEBUGCLIENT_MESSAGE::SERVICE_PORT, 4);
        const uint32_t n = sizeof name;
        for (int i = 0; i < 4; ++i) message[4 + i] = static_cast<uint8_t>(n >> (24 - 8 * i));
        return client.Request(message, 8, reinterpret_cast<const uint8_t*>(name), KZDEBUGCLIENT_MESSAGE::SERVICE_PORT,
                              reply, capacity, header, error, error_size);
    }
    KZDEBUGCLIENT client;
};

TEST_F(DebugClient, ConnectGreetsWithPlatformAndBuildAndConnectsOnce) {
    Bytes greeting, after;
    FakeServer server({[&](Peer& peer) {
        greeting = peer.Greet();
        after = peer.Farewell();  // the second Connect sends nothing
    }});
    Use(server);
    client.build_hash = 0x01020304;
    EXPECT_EQ(client.GetConnectionState(), KZDEBUGCLIENT_DISCONNECTED);
    ASSERT_EQ(client.Connect(), 1);
    EXPECT_EQ(client.GetConnectionState(), KZDEBUGCLIENT_CONNECTED);
    EXPECT_EQ(client.Connect(), 1);
    client.Disconnect();
    server.Join();
    const uint32_t win64 = KZStringCrcConst("WIN64");
    const Bytes expected = {0x2D, 0x5B, 0x2A, 0xEE, 0, 0, 0, 8,
                            uint8_t(win64 >> 24), uint8_t(win64 >> 16), uint8_t(win64 >> 8), uint8_t(win64),
                            1, 2, 3, 4};
    EXPECT_EQ(greeting, expected);
    EXPECT_EQ(after, Frame(KZDEBUGCLIENT_MESSAGE::GOODBYE, Bytes{}));
    EXPECT_EQ(client.GetConnectionState(), KZDEBUGCLIENT_DISCONNECTED);
    EXPECT_FALSE(KZDEBUGCLIENT::IsConnected());  // the process's own client was never asked
}

TEST_F(DebugClient, AGreetingAnsweredWithAnErrorLeavesTheClientDisconnected) {
    FakeServer server({[](Peer& peer) {
        peer.ReadMessage();
        peer.Send(Frame(KZDEBUGCLIENT_MESSAGE::ERROR_REPLY, "who are you"));
        peer.Farewell();
    }});
    Use(server);
    EXPECT_EQ(client.Connect(), 0);
    EXPECT_EQ(client.GetConnectionState(), KZDEBUGCLIENT_DISCONNECTED);
}

TEST_F(DebugClient, ServicePortRequestIs28BytesAndALongErrorIsCutButConsumed) {
    Bytes first, second;
    FakeServer server({[&](Peer& peer) {
        peer.Greet();
        first = peer.ReadMessage();
        peer.Send(Frame(KZDEBUGCLIENT_MESSAGE::ERROR_REPLY, std::string(3000, 'e')));
        second = peer.ReadMessage();
        peer.Send(Frame(KZDEBUGCLIENT_MESSAGE::SERVICE_PORT, Bytes{0xB1, 0x0F, 0xEE}));
        peer.Farewell();
    }});
    Use(server);
    uint8_t reply[2] = {};
    uint8_t header[8] = {};
    char error[16];
    EXPECT_EQ(ServicePortRequest(reply, 2, header, error, sizeof error), 0);
    EXPECT_EQ(std::string(error), std::string(15, 'e'));
    // The next reply starts at its header: the rest of the error was read.
    EXPECT_EQ(ServicePortRequest(reply, 2, header, error, sizeof error), 1);
    EXPECT_EQ((reply[0] << 8) | reply[1], 0xB10F);
    EXPECT_EQ(std::memcmp(header, KZDEBUGCLIENT_MESSAGE::SERVICE_PORT, 4), 0);
    EXPECT_EQ(header[7], 1);  // one byte dropped, big-endian
    client.Disconnect();
    server.Join();
    ASSERT_EQ(first.size(), 28u);
    uint32_t tag;
    std::memcpy(&tag, first.data(), 4);
    EXPECT_EQ(tag, 0xC012FA10u);
    EXPECT_EQ(first[7], 20);
    EXPECT_EQ(std::string(first.begin() + 8, first.end()), std::string("KZNetworkFileServer", 20));
    EXPECT_EQ(first, second);
}

TEST_F(DebugClient, ALongReplyFillsTheBufferAndTellsWhatWasDropped) {
    FakeServer server({[&](Peer& peer) {
        peer.Greet();
        peer.ReadMessage();
        peer.Send(Frame(KZDEBUGCLIENT_MESSAGE::SERVICE_PORT, Bytes(2500, 0x42)));
        peer.ReadMessage();
        peer.Send(Frame(KZDEBUGCLIENT_MESSAGE::TEXT_LOOKUP, Bytes{}));  // not what was asked
        peer.ReadMessage();
        peer.Send(Frame(KZDEBUGCLIENT_MESSAGE::SERVICE_PORT, Bytes{0, 80}));
        peer.Farewell();
    }});
    Use(server);
    uint8_t reply[10] = {};
    uint8_t header[8] = {};
    char error[8];
    ASSERT_EQ(ServicePortRequest(reply, sizeof reply, header, error, sizeof error), 1);
    EXPECT_EQ(reply[9], 0x42);
    EXPECT_EQ((header[4] << 24) | (header[5] << 16) | (header[6] << 8) | header[7], 2490);
    EXPECT_EQ(ServicePortRequest(reply, sizeof reply, header, error, sizeof error), 0);
    EXPECT_EQ(std::string(error), "Unexpec");
    uint16_t port = 0;
    EXPECT_TRUE(client.GetServicePort("KZNetworkFileServer", &port));
    EXPECT_EQ(port, 80);
}

TEST_F(DebugClient, TextsArriveBigEndianAndCannotCarryTags) {
    Bytes request;
    FakeServer server({[&](Peer& peer) {
        peer.Greet();
        request = peer.ReadMessage();
        peer.Send(Frame(KZDEBUGCLIENT_MESSAGE::TEXT_LOOKUP, Bytes{0, 'H', 0, '|', 0x01, 0x41, 0, 'i'}));
        peer.Farewell();
    }});
    Use(server);
    kzwchar text[3];
    EXPECT_EQ(client.LookupText(0xAABBCCDD, text, 3), 2);
    EXPECT_EQ(text[0], u'H');
    EXPECT_EQ(text[1], 0x00A6);
    EXPECT_EQ(text[2], 0);
    client.Disconnect();
    server.Join();
    EXPECT_EQ(request, (Bytes{0x2C, 0x0C, 0x97, 0xDB, 0, 0, 0, 8, 0xAA, 0xBB, 0xCC, 0xDD, 0, 0, 0, 3}));
}

TEST_F(DebugClient, ALostConnectionIsMadeAgainAndTheRequestSentAgain) {
    int greetings = 0;
    Bytes resent;
    FakeServer server({[&](Peer& peer) {
                           peer.Greet();
                           ++greetings;
                           peer.ReadMessage();  // then hang up without a reply
                       },
                       [&](Peer& peer) {
                           peer.Greet();
                           ++greetings;
                           resent = peer.ReadMessage();
                           peer.Send(Frame(KZDEBUGCLIENT_MESSAGE::SERVICE_PORT, Bytes{1, 2}));
                           peer.Farewell();
                       }});
    Use(server);
    uint16_t port = 0;
    EXPECT_TRUE(client.GetServicePort("KZReportGenerator", &port));
    EXPECT_EQ(port, 0x0102);
    client.Disconnect();
    server.Join();
    EXPECT_EQ(greetings, 2);
    EXPECT_EQ(resent.size(), 8u + 18u);
}

class ReconnectCounter : public KZDEBUGCLIENT::RECONNECT_CALLBACK {
public:
    void Reconnected() override { ++calls; }
    int calls = 0;
};

TEST_F(DebugClient, ReconnectCallbacksRunAfterEveryConnection) {
    FakeServer server({[](Peer& peer) {
                           peer.Greet();
                           peer.Farewell();
                       },
                       [](Peer& peer) {
                           peer.Greet();
                           peer.Farewell();
                       }});
    Use(server);
    ReconnectCounter first, second;
    client.AddReconnectCallback(&first);
    client.AddReconnectCallback(&second);
    ASSERT_EQ(client.Connect(), 1);
    client.Disconnect();
    ASSERT_EQ(client.Connect(), 1);
    client.Disconnect();
    EXPECT_EQ(first.calls, 2);
    EXPECT_EQ(second.calls, 2);
}

TEST_F(DebugClient, AnUnreachableServerFailsWithinTheDeadline) {
    uint16_t port = 0;
    {
        TcpListener closed;  // a port nobody listens on any more
        ASSERT_TRUE(closed.Listen("127.0.0.1", &port).ok());
    }
    ASSERT_TRUE(client.SetServerAddress("127.0.0.1", port));
    client.request_deadline_ms = 100;
    client.connect_timeout_ms = 100;
    uint16_t service = 0;
    EXPECT_FALSE(client.GetServicePort("KZReportGenerator", &service));
    EXPECT_EQ(client.Connect(), 0);
    EXPECT_EQ(client.GetConnectionState(), KZDEBUGCLIENT_DISCONNECTED);
}

TEST_F(DebugClient, AReplyAnnouncingAHugePayloadDropsTheConnection) {
    FakeServer server({[&](Peer& peer) {
        peer.Greet();
        peer.ReadMessage();
        peer.Send(Bytes{0x10, 0xFA, 0x12, 0xC0, 0xFF, 0xFF, 0xFF, 0xFF});
    }});
    Use(server);
    uint16_t port = 0;
    EXPECT_FALSE(client.GetServicePort("KZNetworkFileServer", &port));
    EXPECT_EQ(client.GetConnectionState(), KZDEBUGCLIENT_DISCONNECTED);
}

TEST_F(DebugClient, MalformedRequestsAndAddressesAreRefused) {
    char error[64];
    uint8_t header[8];
    const uint8_t short_message[4] = {1, 2, 3, 4};
    EXPECT_EQ(client.Request(short_message, 4, nullptr, KZDEBUGCLIENT_MESSAGE::SERVICE_PORT, nullptr, 0, header, error,
                             sizeof error),
              0);
    EXPECT_EQ(std::string(error), "Malformed request");
    // Claims 4 payload bytes but is given 10, or leaves its payload out.
    const uint8_t too_long[18] = {0x10, 0xFA, 0x12, 0xC0, 0, 0, 0, 4};
    EXPECT_EQ(client.Request(too_long, 18, nullptr, KZDEBUGCLIENT_MESSAGE::SERVICE_PORT, nullptr, 0, header, error,
                             sizeof error),
              0);
    EXPECT_EQ(client.Request(too_long, 8, nullptr, KZDEBUGCLIENT_MESSAGE::SERVICE_PORT, nullptr, 0, header, error,
                             sizeof error),
              0);
    EXPECT_EQ(client.GetConnectionState(), KZDEBUGCLIENT_DISCONNECTED);  // nothing was sent
    EXPECT_FALSE(client.SetServerAddress("localhost", 1));
    EXPECT_FALSE(client.SetServerAddress("::1", 1));
    EXPECT_FALSE(client.SetServerAddress(nullptr, 1));
    uint16_t port;
    EXPECT_FALSE(client.GetServicePort(std::string(300, 'x').c_str(), &port));
    kzwchar text[1];
    EXPECT_EQ(client.LookupText(1, text, 0), -1);
}

TEST(DebugClientProcess, TheProcessClientIsAnInitFunctionOfPriority2OnLoopback) {
    KZDEBUGCLIENT* client = KZDebugClient_Get();
    EXPECT_EQ(client->priority, 2);
    bool listed = false;
    for (KZLIBRARY::INIT_FUNCTION* node = KZLibrary_FirstInitFunction(); node;
         node = KZLibrary_NextInitFunction(node))
        listed |= node == client;
    EXPECT_TRUE(listed);
    KZCLASSID id;
    EXPECT_EQ(*client->GetClassId(&id), KZStringCrcConst("KZDEBUGCLIENT"));
    EXPECT_NE(client->IsKindOf(KZLIBRARY::INIT_FUNCTION::ClassId), nullptr);
}

}  // namespace

#endif  // KZ_DEVELOPMENT_LINKS
