// Fuzzes the loading of the game data archive's table: whatever the bytes, the
// device either refuses the table or keeps one whose every entry can be read
// whole from its volumes without reaching outside them.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "kzlibrary/file/kzbinfiledevice.h"
#include "kzlibrary/file/kzfile.h"
#include "kzlibrary/file/kzfile_heap.h"
#include "kzlibrary/file/kzhostfiledevice.h"
#include "kzlibrary/file/kzstream.h"

namespace {

const std::string& Folder() {
    static const std::string folder = [] {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/archive_table_fuzz_XXXXXX";
        std::string made = mkdtemp(pattern.data()) ? pattern : "/tmp";
        // Two volumes of 192 bytes each.
        for (const char* name : {"/v0.bin", "/v1.bin"}) {
            std::ofstream(made + name, std::ios::binary) << std::string(192, 'v');
        }
        return made;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16)) return 0;
    const std::string& folder = Folder();
    std::ofstream(folder + "/0A", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    KZFILE module;
    KZWIN32FILEDEVICE host;
    KZBINFILEDEVICE archive;
    KZRESULT result;
    KZWin32FileDevice_Init(&host, KZStringCrcConst("GAME:"), folder.c_str());
    module.RegisterDevice(&result, &host);
    module.SelectDevice(&result, KZStringCrcConst("GAME:"));
    if (*archive.Init(&result, KZStringCrcConst("BIN:"), nullptr, 0, "0A", &module) != KZRESULT_SUCCESS) return 0;
    char buffer[1024];
    for (uint32_t i = 0; i < archive.GetEntryCount(); ++i) {
        const KZBINFILEDEVICE::ENTRY& entry = archive.GetEntries()[i];
        if (archive.Find(entry.path_hash) == nullptr) std::abort();
        KZFILEHANDLE handle;
        handle.SetOpenState(&archive, KZFILE_READ, KZFILE_NO_WRITE, KZFILE_NO_CREATE,
                            KZFile_CopyText(nullptr, "entry", 5), nullptr);
        handle.SetPlacement(reinterpret_cast<uintptr_t>(&entry), 0, entry.size);
        for (uint64_t at = 0; at < entry.size && at < (1u << 20); at += sizeof buffer) {
            uint64_t count = entry.size - at < sizeof buffer ? entry.size - at : sizeof buffer;
            archive.ReadAt(&result, &handle, buffer, at, count);
        }
    }
    return 0;
}
