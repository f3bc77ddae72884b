// Test helpers of the file module: a writable in-memory device that logs every
// call, and a temporary host folder removed after the test.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/file/kzfile.h"
#include "kzlibrary/file/kzfiledevice.h"
#include "kzlibrary/file/kzstream.h"
#include "kzlibrary/heap/kzheap.h"

namespace kzfile_testing {

class LOGGING_DEVICE : public KZFILEDEVICE {
public:
    explicit LOGGING_DEVICE(const char* prefix) { SetNameHash(KZStringCrcConst(prefix)); }

    std::map<std::string, std::string> files;
    std::vector<std::string> log;
    KZRESULT rename_answer = KZRESULT_SUCCESS;
    KZRESULT close_answer = KZRESULT_SUCCESS;
    bool accept_any_path = true;
    bool present = true;
    bool media = true;
    bool formatted = true;

    bool IsDevicePresent() override { return present; }
    bool IsMediaPresent() override { return media; }
    bool IsFormatted() override { return formatted; }
    bool IsValidPath(const char* text) override { return accept_any_path && KZFILEDEVICE::IsValidPath(text); }

    KZRESULT* GetFileInfo(KZRESULT* out, KZFILE_INFO* info, const char* path) override {
        log.push_back(std::string("info:") + path);
        *info = {};
        auto found = files.find(path);
        if (found == files.end()) return KZResult_Set(out, KZRESULT_FILE_NOT_FOUND);
        info->size = found->second.size();
        return KZResult_Set(out, KZRESULT_SUCCESS);
    }
    KZRESULT* Open(KZRESULT* out, KZFILEHANDLE* handle, const char* path, int32_t, int32_t,
                   int32_t disposition) override {
        log.push_back(std::string("open:") + path);
        auto found = files.find(path);
        if (found == files.end() && disposition == KZFILE_NO_CREATE) {
            return KZResult_Set(out, FailHandle(handle, KZRESULT_FILE_NOT_FOUND, 2));
        }
        if (disposition == KZFILE_CREATE_NEW_ALWAYS || found == files.end()) files[path].clear();
        opened_.push_back(path);
        InitHandle(handle, opened_.size() - 1, 0, files[path].size());
        return KZResult_Set(out, KZRESULT_SUCCESS);
    }
    KZRESULT* ReadAt(KZRESULT* out, KZFILEHANDLE* handle, void* buffer, uint64_t position,
                     uint64_t count) override {
        const std::string& bytes = files[opened_[GetHandleCookie(handle)]];
        if (position + count > bytes.size()) return KZResult_Set(out, FailHandle(handle, KZRESULT_READ_ERROR, 0));
        bytes.copy(static_cast<char*>(buffer), count, position);
        return KZResult_Set(out, KZRESULT_SUCCESS);
    }
    KZRESULT* WriteAt(KZRESULT* out, KZFILEHANDLE* handle, const void* data, uint64_t position,
                      uint64_t count) override {
        std::string& bytes = files[opened_[GetHandleCookie(handle)]];
        if (bytes.size() < position + count) bytes.resize(position + count);
        bytes.replace(position, count, static_cast<const char*>(data), count);
        return KZResult_Set(out, KZRESULT_SUCCESS);
    }
    KZRESULT* CloseFile(KZRESULT* out, KZFILEHANDLE*) override {
        log.push_back("close");
        return KZResult_Set(out, close_answer);
    }
    KZRESULT* Delete(KZRESULT* out, const char* path) override {
        log.push_back(std::string("delete:") + path);
        return KZResult_Set(out, files.erase(path) ? KZRESULT_SUCCESS : KZRESULT_FILE_NOT_FOUND);
    }
    KZRESULT* CreateFolder(KZRESULT* out, const char* path) override {
        log.push_back(std::string("folder:") + path);
        return KZResult_Set(out, KZRESULT_SUCCESS);
    }
    KZRESULT* Rename(KZRESULT* out, const char* old_path, const char* new_path) override {
        log.push_back(std::string("rename:") + old_path + ">" + new_path);
        if (rename_answer != KZRESULT_SUCCESS) return KZResult_Set(out, rename_answer);
        auto found = files.find(old_path);
        if (found == files.end()) return KZResult_Set(out, KZRESULT_FILE_NOT_FOUND);
        std::string bytes = found->second;
        files.erase(found);
        files[new_path] = bytes;
        return KZResult_Set(out, KZRESULT_SUCCESS);
    }

    KZRESULT* ReservedPathOperation35(KZRESULT* out, const char* path, uint32_t value) override {
        log.push_back(std::string("op35:") + path + "=" + std::to_string(value));
        return KZResult_Set(out, KZRESULT_SUCCESS);
    }

private:
    std::vector<std::string> opened_;
};

// The whole file through the module, or "?" when it cannot be read (the result
// word is left in *result).
inline std::string ReadWhole(KZFILE* module, const char* path, KZRESULT* result) {
    void* data = nullptr;
    uint64_t size = 0;
    if (*module->ReadWholeFileSimple(result, path, nullptr, &data, &size, 0) != KZRESULT_SUCCESS) return "?";
    std::string bytes(static_cast<char*>(data), size);
    KZHeap_Free(data);
    return bytes;
}

// A fresh folder under $TMPDIR (or /tmp), removed with everything in it.
// A logging device registered and made current for the test's lifetime; the
// device current before comes back afterwards.
class CURRENT_DEVICE {
public:
    explicit CURRENT_DEVICE(const char* prefix) : device(prefix), prefix_(prefix) {
        KZRESULT result;
        KZFile_Get()->RegisterDevice(&result, &device);
        previous_ = KZFile_Get()->GetCurrentDevice();
        KZFile_Get()->SelectDevice(&result, KZStringCrcConst(prefix));
    }
    ~CURRENT_DEVICE() {
        KZRESULT result;
        KZFile_Get()->UnregisterDevice(&result, KZStringCrcConst(prefix_));
        KZFile_Get()->current_device = previous_;
    }
    CURRENT_DEVICE(const CURRENT_DEVICE&) = delete;
    CURRENT_DEVICE& operator=(const CURRENT_DEVICE&) = delete;

    LOGGING_DEVICE device;

private:
    const char* prefix_;
    KZFILEDEVICE* previous_ = nullptr;
};

class TEMP_FOLDER {
public:
    TEMP_FOLDER() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/kzfile_XXXXXX";
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~TEMP_FOLDER() {
        if (!path.empty()) std::filesystem::remove_all(path);
    }
    void Put(const std::string& relative, const std::string& bytes) const {
        std::filesystem::create_directories(std::filesystem::path(path + "/" + relative).parent_path());
        std::ofstream(path + "/" + relative, std::ios::binary) << bytes;
    }
    std::string Get(const std::string& relative) const {
        std::ifstream in(path + "/" + relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool Exists(const std::string& relative) const { return std::filesystem::exists(path + "/" + relative); }

    std::string path;
};

}  // namespace kzfile_testing
