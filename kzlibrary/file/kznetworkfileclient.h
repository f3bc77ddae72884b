// A development file device, "kznfs:", whose files live on a network file
// server of the development tools.
//
// Every operation is one request on a TCP connection: a header of big-endian
// words, the path, and a reply that starts with a big-endian result word. The
// server keeps no open-file state; every request names its file by path. One
// lock per client keeps the replies of two threads apart. The link is made only
// when a developer asks for it, and every wait on it has a deadline.
#pragma once

#include "kzlibrary/file/kzfiledevice.h"

namespace plat::net {
class TcpStream;
}

// The device's name hash.
constexpr string_crc KZNETWORKFILECLIENT_NAME = 0xE79686C7u;

// Result words of the client.
constexpr KZRESULT KZRESULT_NETWORK_FILE_SEND_FAILED = 0xD6475759u;
constexpr KZRESULT KZRESULT_NETWORK_FILE_WRITE_SEND_FAILED = 0xE0F00B51u;
constexpr KZRESULT KZRESULT_NETWORK_FILE_RECEIVE_FAILED = 0x2996A5CAu;
constexpr KZRESULT KZRESULT_NETWORK_FILE_WRITE_NO_REPLY = 0x6C160465u;
constexpr KZRESULT KZRESULT_SOCKET_ERROR = KZStringCrcConst("SOCKET_ERROR");

// The most folder records a listing may announce.
constexpr uint32_t KZNETWORKFILECLIENT_MAX_FOLDER_RECORDS = 65536;
constexpr uint64_t KZNETWORKFILECLIENT_FOLDER_RECORD_SIZE = 288;

class KZFILE;
// Mounts "DEBUG:" for a run without the archive: over the network file
// server's debug folder when the network-files option is on and a server is
// named, else over the development debug folder (FileDevices_MountDebug).
KZRESULT* KZNetworkFileClient_MountDebug(KZRESULT* out, int32_t network_files, KZFILE* module = nullptr);

class KZNETWORKFILECLIENT : public KZFILEDEVICE {
    KZ_CLASS("KZNETWORKFILECLIENT", KZFILEDEVICE)

    KZNETWORKFILECLIENT();
    ~KZNETWORKFILECLIENT() override;

    // Closes the connection and leaves the device list.
    void Unlink() override;
    KZRESULT* GetFileInfo(KZRESULT* out, KZFILE_INFO* info, const char* path) override;
    KZRESULT* GetFolderInfo(KZRESULT* out, KZHEAPINTERFACE* heap, const char* path, KZFILE_INFO** entries,
                            int32_t* count) override;
    KZRESULT* Open(KZRESULT* out, KZFILEHANDLE* handle, const char* path, int32_t read_access, int32_t write_access,
                   int32_t disposition) override;
    KZRESULT* Delete(KZRESULT* out, const char* path) override;
    KZRESULT* Rename(KZRESULT* out, const char* old_path, const char* new_path) override;
    KZRESULT* ReadAt(KZRESULT* out, KZFILEHANDLE* handle, void* buffer, uint64_t position, uint64_t count) override;
    KZRESULT* WriteAt(KZRESULT* out, KZFILEHANDLE* handle, const void* data, uint64_t position,
                      uint64_t count) override;

    // Connects to the server at a numeric address and greets it with the build
    // folder. Connecting is tried a bounded number of times.
    virtual KZRESULT* Init(KZRESULT* out, string_crc name_hash, const char* address, uint16_t port,
                           const char* build_folder);

    bool IsConnected() const;
    int32_t connect_attempts = 5;
    int32_t connect_retry_ms = 1000;
    int32_t request_timeout_ms = 10000;

private:
    // Sends the request (and the data after it), then receives the fixed reply
    // part; answers the reply's result word or the transfer's failure. A failed
    // transfer drops the connection: the stream's place in it is lost.
    KZRESULT Exchange(const void* request, uint64_t request_size, const void* data, uint64_t data_size, void* reply,
                      uint64_t reply_size, KZRESULT send_failure, KZRESULT unanswered);
    KZRESULT ReceiveMore(void* buffer, uint64_t count, KZRESULT failure);

    KZCRITICALSECTION lock_;
    plat::net::TcpStream* connection_ = nullptr;
};
