#include "kzlibrary/resource/kzresourcecontext_bytype.h"

#include "kzlibrary/resource/kzresourcecontext.h"
#include "kzlibrary/resource/kzresourcepackage.h"

void* ResourceContext_FindByType(KZSTATICCONTEXT_RESOURCE* resource, KZRESOURCECONTEXT* context,
                                 string_crc section_type) {
    if (!resource || !context) return nullptr;
    return context->GetResourceSection(resource, section_type, nullptr, nullptr);
}

void* ResourceContext_FindByType(KZSTATICCONTEXT_RESOURCE* resource, KZSTATICCONTEXT_FILE* package,
                                 string_crc section_type) {
    if (!resource || !package) return nullptr;
    return package->FindSectionData(resource, section_type);
}
