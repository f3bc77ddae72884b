// Test helper: a network file server on loopback that keeps its files in memory.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

#include "kzlibrary/core/kzresult.h"
#include "kzlibrary/file/kznetworkfileclient.h"
#include "platform/net/plat_net.h"

namespace kznetworkfile_testing {

inline uint32_t Word(const unsigned char* bytes) {
    return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

inline void PutWord(std::string* out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<char>(value >> shift));
}

inline void PutLong(std::string* out, uint64_t value) {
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

}  // namespace kznetworkfile_testing
