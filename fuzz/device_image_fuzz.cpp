// Fuzzes the mounting of device images read from disk: whatever the bytes, the
// mount either keeps an image that passes its check or makes a new one, and the
// kept image is then listed, read and written as the game does. Every image the
// device leaves behind must pass the check again.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "kzlibrary/file/kzfile.h"
#include "kzlibrary/file/kzfilesystem.h"
#include "kzlibrary/file/kzhostfiledevice.h"
#include "kzlibrary/heap/kzheap.h"

namespace {

const std::string& Folder() {
    static const std::string folder = [] {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/device_image_fuzz_XXXXXX";
        return std::string(mkdtemp(pattern.data()) ? pattern : "/tmp");
    }();
    return folder;
}

void ReadEveryFile(KZFILE* module, const char* folder) {
    KZFILE_INFO* entries = nullptr;
    int32_t count = 0;
    KZRESULT result;
    std::string base = std::string("TMP:") + folder;
    if (*module->GetFolderInfoSimple(&result, nullptr, base.c_str(), &entries, &count) != KZRESULT_SUCCESS) return;
    for (int32_t i = 0; i < count; ++i) {
        std::string path = base + "/" + entries[i].name;
        void* data = nullptr;
        uint64_t size = 0;
        if (*module->ReadWholeFileSimple(&result, path.c_str(), nullptr, &data, &size, 0) == KZRESULT_SUCCESS) {
            KZHeap_Free(data);
        }
    }
    KZHeap_Free(entries);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16)) return 0;
    std::ofstream(Folder() + "/TMP.BIN", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    KZFILE module;
    KZWIN32FILEDEVICE host;
    KZFILESYSTEM image;
    KZRESULT result;
    KZWin32FileDevice_Init(&host, KZStringCrcConst("PLS:"), Folder().c_str());
    module.RegisterDevice(&result, &host);
    if (*image.Init(&result, KZStringCrcConst("TMP:"), nullptr, "PLS:TMP.BIN", 4096, 64, 0, &module) !=
        KZRESULT_SUCCESS) {
        return 0;
    }
    module.RegisterDevice(&result, &image);
    if (image.Check() != KZRESULT_SUCCESS) std::abort();
    ReadEveryFile(&module, "");
    module.WriteFileSimple(&result, "TMP:new/file", "fuzz", 0, 4);
    module.DeleteSimple(&result, "TMP:a");
    if (image.Check() != KZRESULT_SUCCESS) std::abort();
    return 0;
}
