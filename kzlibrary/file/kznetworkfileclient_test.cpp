#include "kzlibrary/file/kznetworkfileclient.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

#include "kzlibrary/file/kzfile.h"
#include "kzlibrary/file/kzfile_testing.h"
#include "kzlibrary/file/kzhostfiledevice.h"
#include "kzlibrary/file/kzstream.h"
#include "kzlibrary/heap/kzheap.h"
#include "platform/net/plat_net.h"

namespace {

uint32_t Word(const unsigned char* bytes) {
    return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

void PutWord(std::string* out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<char>(value >> shift));
}

void PutLong(std::string* out, uint64_t value) {
    PutWord(out, static_cast<uint32_t>(value >> 32));
    PutWord(out, static_cast<uint32_t>(value));
}

// A network file server on loopback that keeps its files in memory. It serves
// one connection, at most a hundred requests, and gives up after five seconds
// of silence.
class FAKE_SERVER {
public:
    std::map<std::string, std::string> files;
    std::vector<std::string> log;
    KZRESULT open_answer = KZRESULT_SUCCESS;
    bool cut_reads = false;
    uint32_t announced_records = 0;  // 0: the real count
    uint16_t port = 0;

    void Start() {
        ASSERT_TRUE(listener_.Listen("127.0.0.1", &port).ok());
        thread_ = std::thread([this] { Serve(); });
    }
    void Join() {
        if (thread_.joinable()) thread_.join();
    }
    ~FAKE_SERVER() { Join(); }

private:
    bool Receive(void* buffer, size_t count) { return stream_.ReceiveExact(buffer, count, 5000).ok(); }
    std::string Text(uint32_t length) {
        std::string text(length, '\0');
        if (!Receive(text.data(), length)) return "";
        return text.substr(0, text.find('\0'));
    }
    void Reply(const std::string& bytes) { stream_.SendAll(bytes.data(), bytes.size(), 5000); }
    void Result(KZRESULT result) {
        std::string reply;
        PutWord(&reply, result);
        Reply(reply);
    }

    void Serve() {
        ServeRequests();
        stream_.Close();  // a hang-up the client sees at once
    }
    void ServeRequests() {
        if (!listener_.Accept(&stream_, 5000).ok()) return;
        for (int request = 0; request < 100; ++request) {
            unsigned char head[8];
            if (!Receive(head, sizeof head)) return;
            uint32_t command = Word(head);
            std::vector<unsigned char> rest(Word(head + 4) - 8);
            if (!Receive(rest.data(), rest.size())) return;
            if (!Handle(command, rest.data())) return;
        }
    }

    bool Handle(uint32_t command, const unsigned char* header) {
        if (command == KZStringCrcConst("HELLO")) {
            std::string first = Text(Word(header));
            log.push_back("HELLO " + first + "|" + Text(Word(header + 4)));
            Result(KZRESULT_SUCCESS);
            return true;
        }
        uint32_t path_length = Word(header);
        std::string path = Text(path_length);
        if (command == KZStringCrcConst("GET_FILE_INFO")) {
            log.push_back("INFO " + std::to_string(path_length) + " " + path);
            std::string reply;
            bool found = files.count(path) != 0;
            PutWord(&reply, found ? KZRESULT_SUCCESS : KZRESULT_NOT_FOUND);
            PutWord(&reply, KZStringCrcConst("FILE"));
            PutLong(&reply, found ? files[path].size() : 0);
            PutLong(&reply, 0x0102030405060708ull);
            Reply(reply);
        } else if (command == KZStringCrcConst("GET_FOLDER_INFO")) {
            std::string reply;
            PutWord(&reply, KZRESULT_SUCCESS);
            PutWord(&reply, announced_records ? announced_records : static_cast<uint32_t>(files.size()));
            for (const auto& [name, bytes] : files) {
                std::string record;
                PutLong(&record, 77);
                PutWord(&record, static_cast<uint32_t>(bytes.size()));
                PutWord(&record, 1);
                PutWord(&record, 2);
                PutWord(&record, 0x092);
                PutWord(&record, 0);
                record += name;
                record.resize(KZNETWORKFILECLIENT_FOLDER_RECORD_SIZE, '\0');
                reply += record;
            }
            Reply(reply);
        } else if (command == KZStringCrcConst("OPEN")) {
            bool create = Word(header + 12) != KZStringCrcConst("NO_CREATE");
            log.push_back("OPEN " + path);
            KZRESULT answer = open_answer;
            if (answer == KZRESULT_SUCCESS && !create && !files.count(path)) answer = KZRESULT_NOT_FOUND;
            if (answer == KZRESULT_SUCCESS && Word(header + 12) == KZStringCrcConst("CREATE_NEW_ALWAYS")) {
                files[path].clear();
            }
            std::string reply;
            PutWord(&reply, answer);
            PutWord(&reply, 0);
            PutLong(&reply, answer == KZRESULT_SUCCESS ? files[path].size() : 0);
            Reply(reply);
        } else if (command == KZStringCrcConst("READ") || command == KZStringCrcConst("WRITE")) {
            uint64_t position = uint64_t{Word(header + 8)} << 32 | Word(header + 12);
            uint64_t count = uint64_t{Word(header + 16)} << 32 | Word(header + 20);
            std::string& bytes = files[path];
            if (command == KZStringCrcConst("WRITE")) {
                std::string data(count, '\0');
                if (!Receive(data.data(), count)) return false;
                if (bytes.size() < position + count) bytes.resize(position + count);
                bytes.replace(position, count, data);
                Result(KZRESULT_SUCCESS);
                return true;
            }
            std::string reply;
            PutWord(&reply, KZRESULT_SUCCESS);
            reply += bytes.substr(position, count);
            if (cut_reads) reply.resize(reply.size() / 2);
            Reply(reply);
            if (cut_reads) return false;  // and hang up
        } else if (command == KZStringCrcConst("DELETE")) {
            Result(files.erase(path) ? KZRESULT_SUCCESS : KZRESULT_NOT_FOUND);
        } else if (command == KZStringCrcConst("RENAME")) {
            std::string target = Text(Word(header + 4));
            log.push_back("RENAME " + path + ">" + target);
            files[target] = files[path];
            files.erase(path);
            Result(KZRESULT_SUCCESS);
        } else {
            return false;
        }
        return true;
    }

    plat::net::TcpListener listener_;
    plat::net::TcpStream stream_;
    std::thread thread_;
};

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
