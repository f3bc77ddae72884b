#include "common/media/mediaresourcehandlers.h"

#include "common/media/rawdataresourcehandler.h"
#include "kzlibrary/resource/kzresourcecontext.h"
#include "kzlibrary/resource/kzresourcepackage.h"

bool StringResource_Relocate(STRING_RESOURCE* item, const void* begin, const void* end) {
    if (!item) return false;
    // A count whose entries overflow 64 bits can only be corrupt.
    if (item->count > UINT64_MAX / sizeof(STRING_RESOURCE_ENTRY)) return false;
    return ResourceItem_RelocateLink(&item->entries, item->count * sizeof(STRING_RESOURCE_ENTRY), begin, end);
}

int STRING_RESOURCE_HANDLER::Init(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE* package,
                                  KZRESOURCECONTEXT* context) {
    auto* item = static_cast<STRING_RESOURCE*>(ResourceItem_FindData(record, package, context));
    if (!item) return 0;
    if (record->initialised) return 1;  // set up once
    const void* begin = nullptr;
    const void* end = nullptr;
    if (!ResourceItem_GetSection(item, sizeof(STRING_RESOURCE), package, context, &begin, &end)) return 0;
    return StringResource_Relocate(item, begin, end) ? 1 : 0;
}

MOVIERESOURCE_HANDLER* Movie_GetResourceHandler() {
    static MOVIERESOURCE_HANDLER handler;
    return &handler;
}

STRING_RESOURCE_HANDLER* StringResource_GetHandler() {
    static STRING_RESOURCE_HANDLER handler;
    return &handler;
}

void MediaResourceHandlers_Register() {
    KZResource_GetGlobal()->RegisterHandler(StringResource_GetHandler());
    KZResource_GetGlobal()->RegisterHandler(Movie_GetResourceHandler());
}
