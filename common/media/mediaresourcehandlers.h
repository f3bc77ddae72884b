// The movie and string-table resources of the packages, registered by the
// global load (raw data, the third of the kind, is registered by the boot).
#pragma once

#include <cstdint>

#include "common/media/rawdataresourcehandler.h"

constexpr string_crc MOVIE_RESOURCE_TYPE = 0xC591E664u;
constexpr string_crc STRING_RESOURCE_TYPE = 0xF37C12D9u;

// A string table's data item: stored, `entries` is a self-relative offset
// from its own address plus one (0: none); set up, the entries' address.
struct STRING_RESOURCE {
    uint64_t count;
    uint64_t entries;
};
struct STRING_RESOURCE_ENTRY {
    string_crc key;
    string_crc category;
    uint32_t textId;
};
static_assert(sizeof(STRING_RESOURCE_ENTRY) == 12);

// Movies are opened when played: nothing to prepare.
class MOVIERESOURCE_HANDLER final : public MEDIA_RESOURCE_HANDLER {
    KZ_CLASS("MOVIERESOURCE_HANDLER", MEDIA_RESOURCE_HANDLER)

    MOVIERESOURCE_HANDLER() : MEDIA_RESOURCE_HANDLER(MOVIE_RESOURCE_TYPE) {}
    int Init(KZSTATICCONTEXT_RESOURCE*, KZSTATICCONTEXT_FILE*, KZRESOURCECONTEXT*) override { return 1; }
};

class STRING_RESOURCE_HANDLER final : public MEDIA_RESOURCE_HANDLER {
    KZ_CLASS("STRING_RESOURCE_HANDLER", MEDIA_RESOURCE_HANDLER)

    STRING_RESOURCE_HANDLER() : MEDIA_RESOURCE_HANDLER(STRING_RESOURCE_TYPE) {}
    // Turns the entries' link into an address; 0 without a data item or when
    // the entries would not lie inside the package's section.
    int Init(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE* package, KZRESOURCECONTEXT* context) override;
};

MOVIERESOURCE_HANDLER* Movie_GetResourceHandler();
STRING_RESOURCE_HANDLER* StringResource_GetHandler();
// Links both handlers into the global handler list.
void MediaResourceHandlers_Register();

// The string table's relocation inside the block [begin, end): false (item
// unchanged) when its entries would not lie inside it.
bool StringResource_Relocate(STRING_RESOURCE* item, const void* begin, const void* end);
