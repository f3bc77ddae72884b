#include "common/media/rawdataresourcehandler.h"

#include "kzlibrary/resource/kzresourcecontext.h"
#include "kzlibrary/resource/kzresourcecontext_bytype.h"
#include "kzlibrary/resource/kzresourcepackage.h"

bool ResourceItem_RelocateLink(uint64_t* link, uint64_t bytes, const void* begin, const void* end) {
    if (!link) return false;
    if (*link == 0) return true;
    const uint64_t low = reinterpret_cast<uint64_t>(begin);
    const uint64_t high = reinterpret_cast<uint64_t>(end);
    // Unsigned arithmetic wraps exactly as the stored two's-complement offset
    // means; the range test below rejects every wrapped result.
    const uint64_t target = reinterpret_cast<uint64_t>(link) + *link - 1;
    if (target < low || target > high || bytes > high - target) return false;
    *link = target;
    return true;
}

bool RawData_Relocate(RAWDATA_RESOURCE* item, const void* begin, const void* end) {
    return item && ResourceItem_RelocateLink(&item->data, item->size, begin, end);
}

void* ResourceItem_FindData(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE* package,
                            KZRESOURCECONTEXT* context) {
    return context ? ResourceContext_FindByType(record, context, KZRESOURCE_SECTION::DRAM)
                   : ResourceContext_FindByType(record, package, KZRESOURCE_SECTION::DRAM);
}

bool ResourceItem_GetSection(const void* item, std::size_t item_bytes, KZSTATICCONTEXT_FILE* package,
                             KZRESOURCECONTEXT* context, const void** begin, const void** end) {
    const KZSTATICCONTEXT_FILE* owner = package ? package : (context ? context->package : nullptr);
    const KZSTATICCONTEXT_SECTION* section = KZStaticContext_FindSectionHolding(owner, item);
    if (!section) return false;
    const auto* first = reinterpret_cast<const unsigned char*>(section->memory_block);
    const unsigned char* last = first + section->size;
    // The item itself must lie whole inside the block before it is read.
    if (last - static_cast<const unsigned char*>(item) < static_cast<std::ptrdiff_t>(item_bytes)) return false;
    *begin = first;
    *end = last;
    return true;
}

int RAWDATA_RESOURCE_HANDLER::Init(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE* package,
                                   KZRESOURCECONTEXT* context) {
    auto* item = static_cast<RAWDATA_RESOURCE*>(ResourceItem_FindData(record, package, context));
    if (!item) return 0;
    // Set up once: the record keeps its address when asked again.
    if (record->initialised) return 1;
    const void* begin = nullptr;
    const void* end = nullptr;
    if (!ResourceItem_GetSection(item, sizeof(RAWDATA_RESOURCE), package, context, &begin, &end)) return 0;
    return RawData_Relocate(item, begin, end) ? 1 : 0;
}

RAWDATA_RESOURCE_HANDLER* RawData_GetHandler() {
    static RAWDATA_RESOURCE_HANDLER handler;
    return &handler;
}

void RawData_RegisterHandler() { KZResource_GetGlobal()->RegisterHandler(RawData_GetHandler()); }

bool RawData_Find(KZRESOURCECONTEXT* context, string_crc name_hash, const void** bytes, uint64_t* size) {
    *bytes = nullptr;
    *size = 0;
    if (!context) return false;
    KZRESOURCECONTEXT* holder = nullptr;
    KZSTATICCONTEXT_RESOURCE* record = context->FindResourceSimple(name_hash, RAWDATA_RESOURCE_TYPE, &holder);
    if (!record || !record->initialised) return false;
    auto* item = static_cast<RAWDATA_RESOURCE*>(
        ResourceContext_FindByType(record, holder ? holder : context, KZRESOURCE_SECTION::DRAM));
    if (!item || !item->data || !item->size) return false;
    *bytes = reinterpret_cast<const void*>(item->data);
    *size = item->size;
    return true;
}
