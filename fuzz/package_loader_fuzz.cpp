// Fuzzes the package loader.
//
// The input is a package file served from an in-memory device. It is loaded
// through allocators that refuse blocks above a few MiB (a package may ask for
// any size; asking is allowed, getting is not), with a handler for one type.
// A load may fail; one that succeeds must answer its queries and unload.
#include <cstdint>
#include <string>

#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/file/kzfile.h"
#include "kzlibrary/file/kzfile_testing.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/resource/kzresourcepackage.h"
#include "kzlibrary/resource/kzstaticcontext.h"

namespace {

constexpr uint64_t kLargestBlock = 8u << 20;

class CAPPED_ALLOCATOR : public KZRESOURCEALLOCATOR {
public:
    CAPPED_ALLOCATOR(string_crc section, uint32_t is_temporary) : KZRESOURCEALLOCATOR(section, is_temporary) {}
    void* Allocate(uint64_t size, uint32_t alignment, string_crc file_hash, int line) override {
        if (size > kLargestBlock) return nullptr;
        return KZHeap_Allocate(size, file_hash, line, alignment, 0);
    }
    int Free(void* block) override {
        KZHeap_Free(block);
        return 1;
    }
};

class POINTER_HANDLER : public KZRESOURCEHANDLER {
public:
    POINTER_HANDLER() : KZRESOURCEHANDLER(KZStringCrcConst("TXTR")) {}
    int InitInContext(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE* package, KZRESOURCECONTEXT*, int,
                      int) override {
        // Touches every byte handed over, so that a slot outside its block shows.
        uint32_t sum = 0;
        for (int32_t i = 0; i < record->slot_count; ++i) {
            const KZSTATICCONTEXT_SECTION* section = package->GetSection(i);
            const uint64_t at = record->Slots()[i];
            if (at && at < section->memory_block + section->size) sum += *reinterpret_cast<const unsigned char*>(at);
        }
        return sum != 0xFFFFFFFF;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kzfile_testing::LOGGING_DEVICE device("FUZZPKG:");
    device.files["input.iff"].assign(reinterpret_cast<const char*>(data), size);
    KZRESULT result;
    KZFile_Get()->RegisterDevice(&result, &device);

    CAPPED_ALLOCATOR header(KZRESOURCE_SECTION::CONTEXT_DATA, 0), dram(KZRESOURCE_SECTION::DRAM, 0),
        temp(KZRESOURCE_SECTION::TEMP, 1);
    KZRESOURCEALLOCATOR_SENTINEL allocators;
    allocators.LinkBack(&header);
    allocators.LinkBack(&dram);
    allocators.LinkBack(&temp);
    POINTER_HANDLER handler;
    KZRESOURCEHANDLER_SENTINEL handlers;
    handlers.RegisterHandler(&handler);
    {
        KZSTATICCONTEXT context;
        if (context.Load(KZStringCrcConst("FUZZ"), u"FUZZPKG:input.iff", &allocators, nullptr, &handlers, nullptr,
                         nullptr, 0, -1, 0, __LINE__, nullptr)) {
            const int32_t count = context.CountResources();
            for (int32_t j = 0; j < count; ++j) {
                KZSTATICCONTEXT_RESOURCE* record = context.package->GetResource(j);
                KZRESOURCECONTEXT* holder = nullptr;
                int32_t index = -1;
                context.FindResource(record->name_hash, record->type_hash, &holder, &index);
                context.GetResourceSection(record, KZRESOURCE_SECTION::DRAM, nullptr, nullptr);
            }
        }
        context.Unload();
    }
    KZFile_Get()->UnregisterDevice(&result, KZStringCrcConst("FUZZPKG:"));
    return 0;
}
