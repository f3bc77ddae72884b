// Raw data blocks in packages: a resource whose data item holds the block's
// byte size and a link to its bytes. The splash image and the roster bundle
// arrive this way.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kzlibrary/resource/kzresourcehandler.h"

class KZRESOURCECONTEXT;

// The data item (section "DRAM") of a raw-data resource. Stored, `data` is a
// self-relative offset from its own address, plus one (0: no bytes); once the
// handler has set the resource up it is the bytes' address.
struct RAWDATA_RESOURCE {
    uint64_t size;
    uint64_t data;
};
static_assert(sizeof(RAWDATA_RESOURCE) == 16);

constexpr string_crc RAWDATA_RESOURCE_TYPE = 0xB2B7D680u;  // "RDAT"

// What the media handlers share: never set up on a worker, set up the same
// with or without a context, nothing to undo.
class MEDIA_RESOURCE_HANDLER : public KZRESOURCEHANDLER {
    KZ_CLASS("MEDIA_RESOURCE_HANDLER", KZRESOURCEHANDLER)

    explicit MEDIA_RESOURCE_HANDLER(string_crc type) : KZRESOURCEHANDLER(type) {}
    int IsWorkerSafe(string_crc) override { return 0; }
    int InitInContext(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE* package, KZRESOURCECONTEXT* context,
                      int, int) override {
        return Init(record, package, context);
    }
    int DeinitSimple(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE* package) override {
        return Deinit(record, package, nullptr);
    }
    int Deinit(KZSTATICCONTEXT_RESOURCE*, KZSTATICCONTEXT_FILE*, KZRESOURCECONTEXT*) override { return 1; }
};

class RAWDATA_RESOURCE_HANDLER final : public MEDIA_RESOURCE_HANDLER {
    KZ_CLASS("RAWDATA_RESOURCE_HANDLER", MEDIA_RESOURCE_HANDLER)

    RAWDATA_RESOURCE_HANDLER() : MEDIA_RESOURCE_HANDLER(RAWDATA_RESOURCE_TYPE) {}
    // Turns the stored link into an address; 0 without a data item, or when
    // the bytes it names would not lie inside the package's sections.
    int Init(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE* package, KZRESOURCECONTEXT* context) override;
};

// The process's handler (not linked anywhere until someone links it).
RAWDATA_RESOURCE_HANDLER* RawData_GetHandler();
// Links the handler into the global handler list (again: a no-op move to the front).
void RawData_RegisterHandler();

// The handler's relocation of a data item lying in the memory block
// [begin, end): false (item unchanged) when the bytes it names would not lie
// inside that block.
bool RawData_Relocate(RAWDATA_RESOURCE* item, const void* begin, const void* end);

// Turns a self-relative link (plus one; 0 none) into the address of the
// `bytes` it names; false (link unchanged) when they would not lie inside the
// block [begin, end).
bool ResourceItem_RelocateLink(uint64_t* link, uint64_t bytes, const void* begin, const void* end);

// Shared by the handlers whose data items link into their own package: the
// record's data item (section "DRAM"), null when it has none; and the bounds
// of the package section holding an item of item_bytes, false when no section
// holds it or the item does not lie whole inside it.
void* ResourceItem_FindData(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE* package,
                            KZRESOURCECONTEXT* context);
bool ResourceItem_GetSection(const void* item, std::size_t item_bytes, KZSTATICCONTEXT_FILE* package,
                             KZRESOURCECONTEXT* context, const void** begin, const void** end);

// The bytes of a raw-data resource of the context (a zero name finds the first
// one): true with the address and size when the resource is set up and holds
// bytes; false (null, 0) otherwise.
bool RawData_Find(KZRESOURCECONTEXT* context, string_crc name_hash, const void** bytes, uint64_t* size);
