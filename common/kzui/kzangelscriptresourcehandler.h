// Compiled script modules in packages: resources of type "KZANGELSCRIPT"
// whose item starts with two links (module name, byte code) stored as
// self-relative offsets plus one (0: none), followed by the code's byte count.
// While the package is loaded the links hold plain addresses.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/resource/kzresourcehandler.h"

struct KZANGELSCRIPT_RESOURCE {
    uint64_t name;
    uint64_t code;
    uint32_t size;
};

constexpr string_crc KZANGELSCRIPT_RESOURCE_TYPE = KZStringCrcConst("KZANGELSCRIPT");

class KZANGELSCRIPT_RESOURCE_HANDLER : public KZRESOURCEHANDLER {
    KZ_CLASS("KZANGELSCRIPT_RESOURCE_HANDLER", KZRESOURCEHANDLER)

    KZANGELSCRIPT_RESOURCE_HANDLER() : KZRESOURCEHANDLER(KZANGELSCRIPT_RESOURCE_TYPE) {}

    // Turns the links into addresses; 0 without an item, or when a link (or
    // the code's bytes) would leave the package section holding the item.
    int Init(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE* package, KZRESOURCECONTEXT* context) override;
    // Turns the addresses back into links; 0 without an item.
    int Deinit(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE* package, KZRESOURCECONTEXT* context) override;
};

KZANGELSCRIPT_RESOURCE_HANDLER* KZAngelScript_GetResourceHandler();
// Links the handler in front of the global handler list.
void KZAngelScriptResourceHandler_Register();

// The relocation of one item lying in the memory block [begin, end): false
// (item unchanged) when a link or the code's bytes would leave the block.
bool KZAngelScript_ResolveResource(KZANGELSCRIPT_RESOURCE* item, const void* begin, const void* end);
// The reverse: each address becomes (address - field address + 1) again.
void KZAngelScript_UnresolveResource(KZANGELSCRIPT_RESOURCE* item);
