#include "platform/net/plat_net.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <thread>

namespace {

using plat::net::Status;
using plat::net::TcpListener;
using plat::net::TcpStream;

TEST(PlatNet, LoopbackStreamMovesExactCounts) {
    TcpListener listener;
    uint16_t port = 0;
    ASSERT_TRUE(listener.Listen("127.0.0.1", &port).ok());
    ASSERT_NE(port, 0);
    TcpStream client;
    ASSERT_TRUE(client.Connect("127.0.0.1", port, 2000).ok());
    TcpStream server;
    ASSERT_TRUE(listener.Accept(&server, 2000).ok());

    std::string big(1 << 20, 'b');
    std::thread sender([&] { EXPECT_TRUE(client.SendAll(big.data(), big.size(), 5000).ok()); });
    std::string got(big.size(), '\0');
    EXPECT_TRUE(server.ReceiveExact(got.data(), got.size(), 5000).ok());
    sender.join();
    EXPECT_EQ(got, big);

    char byte;
    EXPECT_EQ(server.ReceiveExact(&byte, 1, 20).status, Status::TimedOut) << "nothing more was sent";
    client.Close();
    EXPECT_EQ(server.ReceiveExact(&byte, 1, 2000).status, Status::Closed);
    EXPECT_FALSE(server.SendAll("x", 1, 100).ok() && server.SendAll(big.data(), big.size(), 100).ok())
        << "the peer is gone";
}

TEST(PlatNet, AddressesAreNumericAndRefusalsAreReported) {
    TcpStream stream;
    EXPECT_EQ(stream.Connect("localhost", 80, 100).status, Status::BadAddress);
    EXPECT_EQ(stream.Connect(nullptr, 80, 100).status, Status::BadAddress);
    uint16_t port = 0;
    {
        TcpListener listener;
        ASSERT_TRUE(listener.Listen("127.0.0.1", &port).ok());
    }
    plat::net::Outcome refused = stream.Connect("127.0.0.1", port, 2000);
    EXPECT_EQ(refused.status, Status::Failed);
    EXPECT_EQ(refused.native_error, ECONNREFUSED);
    EXPECT_FALSE(stream.is_open());
    char byte;
    EXPECT_FALSE(stream.ReceiveExact(&byte, 1, 10).ok());
}

}  // namespace
