// Finding a loaded resource's data by the section it lives in.
#pragma once

#include "kzlibrary/core/kztypes.h"

class KZRESOURCECONTEXT;
struct KZSTATICCONTEXT_FILE;
struct KZSTATICCONTEXT_RESOURCE;

// The resource's data block in the section of that type ("DRAM", ...), or
// null. The context answers when given; handlers that are told only the
// package (unloads) ask the package directly.
void* ResourceContext_FindByType(KZSTATICCONTEXT_RESOURCE* resource, KZRESOURCECONTEXT* context,
                                 string_crc section_type);
void* ResourceContext_FindByType(KZSTATICCONTEXT_RESOURCE* resource, KZSTATICCONTEXT_FILE* package,
                                 string_crc section_type);
