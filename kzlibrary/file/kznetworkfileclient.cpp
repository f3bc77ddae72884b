#include "kzlibrary/file/kznetworkfileclient.h"

#include "kzlibrary/file/kzfiledevices.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <thread>

#include "kzlibrary/file/kzfile_heap.h"
#include "kzlibrary/file/kzhostfiledevice.h"
#include "kzlibrary/file/kzstream.h"
#include "kzlibrary/heap/kzheap.h"
#include "platform/net/plat_net.h"

namespace {

constexpr uint32_t kHello = KZStringCrcConst("HELLO");
constexpr uint32_t kGetFileInfo = KZStringCrcConst("GET_FILE_INFO");
constexpr uint32_t kGetFolderInfo = KZStringCrcConst("GET_FOLDER_INFO");
constexpr uint32_t kOpen = KZStringCrcConst("OPEN");
constexpr uint32_t kDelete = KZStringCrcConst("DELETE");
constexpr uint32_t kRename = KZStringCrcConst("RENAME");
constexpr uint32_t kRead = KZStringCrcConst("READ");
constexpr uint32_t kWrite = KZStringCrcConst("WRITE");
constexpr uint32_t kFolderKind = KZStringCrcConst("FOLDER");
constexpr KZRESULT kError = KZStringCrcConst("ERROR");
constexpr uint32_t kFurtherKindAttribute = 0x400;

// The name hashes of the access words, by word (0: none).
constexpr uint32_t kReadModes[] = {0, KZStringCrcConst("READ"), KZStringCrcConst("STREAM_READ"),
                                   KZStringCrcConst("NO_READ"), KZStringCrcConst("SHARE_READ")};
constexpr uint32_t kWriteModes[] = {0,
                                    KZStringCrcConst("WRITE"),
                                    KZStringCrcConst("WRITE_THROUGH"),
                                    KZStringCrcConst("APPEND_WRITE"),
                                    KZStringCrcConst("STREAM_WRITE"),
                                    KZStringCrcConst("NO_WRITE")};
constexpr uint32_t kCreateModes[] = {0, KZStringCrcConst("CREATE_IF_NOT_EXIST"), KZStringCrcConst("CREATE_NEW_ALWAYS"),
                                     KZStringCrcConst("NO_CREATE")};

template <size_t N>
uint32_t ModeHash(const uint32_t (&modes)[N], int32_t word) {
    return word > 0 && static_cast<size_t>(word) < N ? modes[word] : 0;
}

// A request under construction: big-endian words, then NUL-terminated texts.
class MESSAGE {
public:
    void Word(uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8) bytes_.push_back(static_cast<char>(value >> shift));
    }
    void Long(uint64_t value) {
        Word(static_cast<uint32_t>(value >> 32));
        Word(static_cast<uint32_t>(value));
    }
    void Text(const char* text) { bytes_.append(text ? text : "").push_back('\0'); }
    const char* data() const { return bytes_.data(); }
    uint64_t size() const { return bytes_.size(); }

private:
    std::string bytes_;
};

uint32_t TextLength(const char* text) { return static_cast<uint32_t>((text ? std::strlen(text) : 0) + 1); }

uint32_t LoadWord(const unsigned char* bytes) {
    return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

uint64_t LoadLong(const unsigned char* bytes) { return uint64_t{LoadWord(bytes)} << 32 | LoadWord(bytes + 4); }

// A request naming one path: command, header length 12, path length, path.
MESSAGE PathRequest(uint32_t command, const char* path) {
    MESSAGE message;
    message.Word(command);
    message.Word(12);
    message.Word(TextLength(path));
    message.Text(path);
    return message;
}

}  // namespace

KZNETWORKFILECLIENT::KZNETWORKFILECLIENT() { KZCriticalSection_Init(&lock_); }

KZNETWORKFILECLIENT::~KZNETWORKFILECLIENT() {
    KZNETWORKFILECLIENT::Unlink();
    KZCriticalSection_Delete(&lock_);
}

void KZNETWORKFILECLIENT::Unlink() {
    {
        KZSCOPEDLOCK hold(&lock_);
        delete connection_;
        connection_ = nullptr;
    }
    KZFILEDEVICE::Unlink();
}

bool KZNETWORKFILECLIENT::IsConnected() const { return connection_ && connection_->is_open(); }

KZRESULT KZNETWORKFILECLIENT::Exchange(const void* request, uint64_t request_size, const void* data, uint64_t data_size,
                                       void* reply, uint64_t reply_size, KZRESULT send_failure, KZRESULT unanswered) {
    if (!IsConnected()) return KZRESULT_SOCKET_ERROR;
    if (!connection_->SendAll(request, request_size, request_timeout_ms).ok() ||
        (data_size && !connection_->SendAll(data, data_size, request_timeout_ms).ok())) {
        connection_->Close();
        return send_failure;
    }
    // An incomplete reply never reads as success.
    auto* bytes = static_cast<unsigned char*>(reply);
    std::memset(bytes, 0, reply_size);
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<unsigned char>(unanswered >> (24 - 8 * i));
    if (!connection_->ReceiveExact(reply, reply_size, request_timeout_ms).ok()) {
        connection_->Close();
        return KZRESULT_NETWORK_FILE_RECEIVE_FAILED;
    }
    return LoadWord(bytes);
}

KZRESULT KZNETWORKFILECLIENT::ReceiveMore(void* buffer, uint64_t count, KZRESULT failure) {
    if (IsConnected() && connection_->ReceiveExact(buffer, count, request_timeout_ms).ok()) return KZRESULT_SUCCESS;
    if (connection_) connection_->Close();
    return failure;
}

KZRESULT* KZNETWORKFILECLIENT::Init(KZRESULT* out, string_crc name_hash, const char* address, uint16_t port,
                                    const char* build_folder) {
    KZSCOPEDLOCK hold(&lock_);
    KZRESULT named = SetNameHash(name_hash);
    if (named != KZRESULT_SUCCESS) return KZResult_Set(out, named);
    if (!connection_) connection_ = new (std::nothrow) plat::net::TcpStream;
    if (!connection_) return KZResult_Set(out, KZRESULT_OUT_OF_MEMORY);
    // A bounded number of attempts: a missing server must not hold the start-up.
    for (int32_t attempt = 0; attempt < std::max(connect_attempts, 1); ++attempt) {
        if (attempt) std::this_thread::sleep_for(std::chrono::milliseconds(connect_retry_ms));
        if (connection_->Connect(address, port, request_timeout_ms).ok()) break;
    }
    if (!connection_->is_open()) return KZResult_Set(out, KZRESULT_SOCKET_ERROR);
    std::string folder = build_folder ? build_folder : "";
    std::string log = folder + "/kznetworkfile.dbg";
    MESSAGE hello;
    hello.Word(kHello);
    hello.Word(16);
    hello.Word(TextLength(folder.c_str()));
    hello.Word(TextLength(log.c_str()));
    hello.Text(folder.c_str());
    hello.Text(log.c_str());
    unsigned char reply[4];
    return KZResult_Set(out, Exchange(hello.data(), hello.size(), nullptr, 0, reply, sizeof reply,
                                      KZRESULT_NETWORK_FILE_SEND_FAILED, kError));
}

KZRESULT* KZNETWORKFILECLIENT::GetFileInfo(KZRESULT* out, KZFILE_INFO* info, const char* path) {
    KZSCOPEDLOCK hold(&lock_);
    std::memset(info, 0, sizeof *info);
    MESSAGE request = PathRequest(kGetFileInfo, path);
    unsigned char reply[24];
    KZRESULT result = Exchange(request.data(), request.size(), nullptr, 0, reply, sizeof reply,
                               KZRESULT_NETWORK_FILE_SEND_FAILED, kError);
    if (result != KZRESULT_SUCCESS) return KZResult_Set(out, result);
    std::strncpy(info->name, path ? path : "", sizeof info->name - 1);
    info->size = LoadLong(reply + 8);
    info->time = static_cast<int64_t>(LoadLong(reply + 16));
    if (LoadWord(reply + 4) == kFolderKind) info->attributes = KZFILE_ATTRIBUTE_FOLDER;
    info->attributes &= ~kFurtherKindAttribute;
    return KZResult_Set(out, KZRESULT_SUCCESS);
}

KZRESULT* KZNETWORKFILECLIENT::GetFolderInfo(KZRESULT* out, KZHEAPINTERFACE* heap, const char* path,
                                             KZFILE_INFO** entries, int32_t* count) {
    KZSCOPEDLOCK hold(&lock_);
    *entries = nullptr;
    *count = 0;
    MESSAGE request = PathRequest(kGetFolderInfo, path);
    unsigned char reply[8];
    KZRESULT result = Exchange(request.data(), request.size(), nullptr, 0, reply, sizeof reply,
                               KZRESULT_NETWORK_FILE_SEND_FAILED, kError);
    if (result != KZRESULT_SUCCESS) return KZResult_Set(out, result);
    uint32_t records = LoadWord(reply + 4);
    // The count comes from the other side of a socket: bounded before it sizes anything.
    if (records > KZNETWORKFILECLIENT_MAX_FOLDER_RECORDS) {
        connection_->Close();
        return KZResult_Set(out, KZRESULT_SOCKET_ERROR);
    }
    auto* array = static_cast<KZFILE_INFO*>(KZ_FILE_ALLOCATE(heap, sizeof(KZFILE_INFO) * (records ? records : 1)));
    if (!array) {
        connection_->Close();
        return KZResult_Set(out, KZRESULT_OUT_OF_MEMORY);
    }
    unsigned char record[KZNETWORKFILECLIENT_FOLDER_RECORD_SIZE];
    for (uint32_t i = 0; i < records; ++i) {
        if (ReceiveMore(record, sizeof record, KZRESULT_SOCKET_ERROR) != KZRESULT_SUCCESS) {
            KZHeap_Free(array);
            return KZResult_Set(out, KZRESULT_SOCKET_ERROR);
        }
        KZFILE_INFO& info = array[i];
        std::memset(&info, 0, sizeof info);
        info.time = static_cast<int64_t>(LoadLong(record));
        info.size = LoadWord(record + 8);
        info.words[0] = LoadWord(record + 12);
        info.words[1] = LoadWord(record + 16);
        info.attributes = LoadWord(record + 20);
        std::memcpy(info.name, record + 28, 255);
    }
    *entries = array;
    *count = static_cast<int32_t>(records);
    return KZResult_Set(out, KZRESULT_SUCCESS);
}

KZRESULT* KZNETWORKFILECLIENT::Open(KZRESULT* out, KZFILEHANDLE* handle, const char* path, int32_t read_access,
                                    int32_t write_access, int32_t disposition) {
    KZSCOPEDLOCK hold(&lock_);
    uint32_t read = ModeHash(kReadModes, read_access);
    uint32_t write = ModeHash(kWriteModes, write_access);
    uint32_t create = ModeHash(kCreateModes, disposition);
    KZRESULT refusal = !read     ? KZRESULT_INVALID_READ_MODE
                       : !write  ? KZRESULT_INVALID_WRITE_MODE
                       : !create ? KZRESULT_INVALID_CREATE_MODE
                                 : KZRESULT_SUCCESS;
    if (refusal != KZRESULT_SUCCESS) return KZResult_Set(out, FailHandle(handle, refusal, 0));
    MESSAGE request;
    request.Word(kOpen);
    request.Word(24);
    request.Word(TextLength(path));
    request.Word(read);
    request.Word(write);
    request.Word(create);
    request.Text(path);
    unsigned char reply[16];
    KZRESULT result = Exchange(request.data(), request.size(), nullptr, 0, reply, sizeof reply,
                               KZRESULT_NETWORK_FILE_SEND_FAILED, kError);
    if (result != KZRESULT_SUCCESS) return KZResult_Set(out, FailHandle(handle, result, 0));
    InitHandle(handle, 0, 0, LoadLong(reply + 8));
    return KZResult_Set(out, KZRESULT_SUCCESS);
}

KZRESULT* KZNETWORKFILECLIENT::Delete(KZRESULT* out, const char* path) {
    KZSCOPEDLOCK hold(&lock_);
    MESSAGE request = PathRequest(kDelete, path);
    unsigned char reply[4];
    return KZResult_Set(out, Exchange(request.data(), request.size(), nullptr, 0, reply, sizeof reply,
                                      KZRESULT_NETWORK_FILE_SEND_FAILED, kError));
}

KZRESULT* KZNETWORKFILECLIENT::Rename(KZRESULT* out, const char* old_path, const char* new_path) {
    KZSCOPEDLOCK hold(&lock_);
    MESSAGE request;
    request.Word(kRename);
    request.Word(16);
    request.Word(TextLength(old_path));
    request.Word(TextLength(new_path));
    request.Text(old_path);
    request.Text(new_path);
    unsigned char reply[4];
    return KZResult_Set(out, Exchange(request.data(), request.size(), nullptr, 0, reply, sizeof reply,
                                      KZRESULT_NETWORK_FILE_SEND_FAILED, kError));
}

namespace {

// READ and WRITE share their header: path length, a reserved word, position, count.
MESSAGE TransferRequest(uint32_t command, const char* path, uint64_t position, uint64_t count) {
    MESSAGE message;
    message.Word(command);
    message.Word(32);
    message.Word(TextLength(path));
    message.Word(0);
    message.Long(position);
    message.Long(count);
    message.Text(path);
    return message;
}

}  // namespace

KZRESULT* KZNETWORKFILECLIENT::ReadAt(KZRESULT* out, KZFILEHANDLE* handle, void* buffer, uint64_t position,
                                      uint64_t count) {
    KZSCOPEDLOCK hold(&lock_);
    MESSAGE request = TransferRequest(kRead, handle->GetDevicePath(), position, count);
    unsigned char reply[4];
    KZRESULT result = Exchange(request.data(), request.size(), nullptr, 0, reply, sizeof reply,
                               KZRESULT_NETWORK_FILE_SEND_FAILED, kError);
    // The data goes straight into the caller's buffer.
    if (result == KZRESULT_SUCCESS) result = ReceiveMore(buffer, count, KZRESULT_NETWORK_FILE_RECEIVE_FAILED);
    return KZResult_Set(out, result == KZRESULT_SUCCESS ? result : FailHandle(handle, result, 0));
}

KZRESULT* KZNETWORKFILECLIENT::WriteAt(KZRESULT* out, KZFILEHANDLE* handle, const void* data, uint64_t position,
                                       uint64_t count) {
    KZSCOPEDLOCK hold(&lock_);
    MESSAGE request = TransferRequest(kWrite, handle->GetDevicePath(), position, count);
    unsigned char reply[4];
    KZRESULT result = Exchange(request.data(), request.size(), data, count, reply, sizeof reply,
                               KZRESULT_NETWORK_FILE_WRITE_SEND_FAILED, KZRESULT_NETWORK_FILE_WRITE_NO_REPLY);
    return KZResult_Set(out, result == KZRESULT_SUCCESS ? result : FailHandle(handle, result, 0));
}

KZRESULT* KZNetworkFileClient_MountDebug(KZRESULT* out, int32_t network_files, KZFILE* module) {
    return FileDevices_MountDebug(out, network_files, module);
}
