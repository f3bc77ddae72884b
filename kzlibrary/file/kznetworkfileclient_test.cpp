#include "kzlibrary/file/kznetworkfileclient.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

#include "kzlibrary/file/kzfile.h"
#include "kzlibrary/file/kzfile_testing.h"
#include "kzlibrary/file/kzhostfiledevice.h"
#include "kzlibrary/file/kznetworkfileclient_testing.h"
#include "kzlibrary/file/kzstream.h"
#include "kzlibrary/heap/kzheap.h"
#include "platform/net/plat_net.h"

namespace {

using kznetworkfile_testing::FAKE_SERVER;

class NetworkFiles : public ::testing::Test {
protected:
    void SetUp() override {
        server_.Start();
        client_.connect_attempts = 1;
        client_.request_timeout_ms = 5000;
        ASSERT_EQ(*client_.Init(&result_, KZNETWORKFILECLIENT_NAME, "127.0.0.1", server_.port, "build/out"),
                  KZRESULT_SUCCESS);
        module_.RegisterDevice(&result_, &client_);
        module_.SelectDevice(&result_, KZNETWORKFILECLIENT_NAME);
    }
    void TearDown() override {
        client_.Unlink();  // hangs up, so the server's loop ends
        server_.Join();
    }

    FAKE_SERVER server_;
    KZFILE module_;
    KZNETWORKFILECLIENT client_;
    KZRESULT result_ = 0;
};

TEST_F(NetworkFiles, GreetsThenWritesAndReadsFilesByPath) {
    ASSERT_EQ(*module_.WriteFileSimple(&result_, "dir/x.txt", "remote", 0, 6), KZRESULT_SUCCESS);
    EXPECT_EQ(kzfile_testing::ReadWhole(&module_, "dir/x.txt", &result_), "remote");
    KZFILE_INFO info;
    ASSERT_EQ(*module_.GetFileInfoSimple(&result_, &info, "dir/x.txt"), KZRESULT_SUCCESS);
    EXPECT_EQ(info.size, 6u);
    EXPECT_EQ(info.time, 0x0102030405060708);
    EXPECT_STREQ(info.name, "dir/x.txt");
    EXPECT_EQ(info.attributes, 0u);
    EXPECT_EQ(*module_.DeleteSimple(&result_, "dir/x.txt"), KZRESULT_SUCCESS);
    EXPECT_EQ(*module_.DeleteSimple(&result_, "dir/x.txt"), KZRESULT_NOT_FOUND);
    client_.Unlink();
    server_.Join();
    ASSERT_GE(server_.log.size(), 4u);
    EXPECT_EQ(server_.log[0], "HELLO build/out|build/out/kznetworkfile.dbg");
    EXPECT_EQ(server_.log[1], "OPEN dir/x.txt.$") << "written under the temporary name";
    EXPECT_EQ(server_.log[2], "RENAME dir/x.txt.$>dir/x.txt");
}

TEST_F(NetworkFiles, AnOpenTheServerRefusesLeavesTheHandleUnbound) {
    server_.open_answer = KZRESULT_NOT_FOUND;
    KZFILEHANDLE handle;
    EXPECT_EQ(*module_.OpenSimple(&result_, &handle, "none", KZFILE_READ, KZFILE_NO_WRITE, KZFILE_NO_CREATE),
              KZRESULT_NOT_FOUND);
    EXPECT_EQ(handle.device, nullptr);
    EXPECT_EQ(handle.last_result, KZRESULT_NOT_FOUND);
    // Modes without a name are refused before anything is sent.
    EXPECT_EQ(*client_.Open(&result_, &handle, "x", 0, KZFILE_NO_WRITE, KZFILE_NO_CREATE), KZRESULT_INVALID_READ_MODE);
    EXPECT_EQ(*client_.Open(&result_, &handle, "x", KZFILE_READ, 9, KZFILE_NO_CREATE), KZRESULT_INVALID_WRITE_MODE);
    EXPECT_TRUE(client_.IsConnected());
}

TEST_F(NetworkFiles, AReadWhoseDataStopsEarlyFails) {
    server_.files["big.bin"] = std::string(100, 'b');
    server_.cut_reads = true;
    KZFILEHANDLE handle;
    ASSERT_EQ(*module_.OpenSimple(&result_, &handle, "big.bin", KZFILE_READ, KZFILE_NO_WRITE, KZFILE_NO_CREATE),
              KZRESULT_SUCCESS);
    char bytes[100];
    EXPECT_EQ(*handle.ReadAt(&result_, bytes, 0, 100), KZRESULT_NETWORK_FILE_RECEIVE_FAILED);
    EXPECT_FALSE(client_.IsConnected()) << "the stream's place is lost, so the link is dropped";
    EXPECT_EQ(*handle.ReadAt(&result_, bytes, 0, 1), KZRESULT_SOCKET_ERROR);
}

TEST_F(NetworkFiles, EmptyPathsGoWithTheirTerminator) {
    KZFILE_INFO info;
    EXPECT_EQ(*client_.GetFileInfo(&result_, &info, ""), KZRESULT_NOT_FOUND);
    client_.Unlink();
    server_.Join();
    EXPECT_EQ(server_.log.back(), "INFO 1 ");
}

TEST_F(NetworkFiles, FolderListingsAndTheirBound) {
    server_.files["a.iff"] = "aaaa";
    server_.files["b.iff"] = "b";
    KZFILE_INFO* entries = nullptr;
    int32_t count = 0;
    ASSERT_EQ(*client_.GetFolderInfo(&result_, nullptr, "data", &entries, &count), KZRESULT_SUCCESS);
    ASSERT_EQ(count, 2);
    EXPECT_STREQ(entries[0].name, "a.iff");
    EXPECT_EQ(entries[0].size, 4u);
    EXPECT_EQ(entries[0].time, 77);
    EXPECT_EQ(entries[0].words[0], 1u);
    EXPECT_EQ(entries[0].words[1], 2u);
    EXPECT_EQ(entries[1].attributes, 0x092u);
    KZHeap_Free(entries);
    server_.announced_records = KZNETWORKFILECLIENT_MAX_FOLDER_RECORDS + 1;
    EXPECT_EQ(*client_.GetFolderInfo(&result_, nullptr, "data", &entries, &count), KZRESULT_SOCKET_ERROR);
    EXPECT_EQ(entries, nullptr);
    EXPECT_FALSE(client_.IsConnected());
}

TEST(NetworkFileClient, AnAbsentServerIsGivenUpOnAfterItsAttempts) {
    uint16_t port = 0;
    {
        plat::net::TcpListener listener;
        ASSERT_TRUE(listener.Listen("127.0.0.1", &port).ok());
    }
    KZNETWORKFILECLIENT client;
    client.connect_attempts = 2;
    client.connect_retry_ms = 1;
    KZRESULT result;
    EXPECT_EQ(*client.Init(&result, KZNETWORKFILECLIENT_NAME, "127.0.0.1", port, "b"), KZRESULT_SOCKET_ERROR);
    EXPECT_EQ(*client.Init(&result, KZNETWORKFILECLIENT_NAME, "not-an-address", port, "b"), KZRESULT_SOCKET_ERROR);
    EXPECT_FALSE(client.IsConnected());
}

}  // namespace
