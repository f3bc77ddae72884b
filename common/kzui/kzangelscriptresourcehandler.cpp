#include "common/kzui/kzangelscriptresourcehandler.h"

#include "common/media/rawdataresourcehandler.h"
#include "kzlibrary/resource/kzresourcecontext.h"
#include "kzlibrary/resource/kzresourcepackage.h"

namespace {

// The address a stored link names; false when it leaves [low, high - bytes].
bool LinkTarget(const uint64_t* field, uint64_t bytes, uint64_t low, uint64_t high, uint64_t* target) {
    // Unsigned arithmetic wraps exactly as the stored two's-complement offset
    // means; the range test rejects every wrapped result.
    const uint64_t address = reinterpret_cast<uint64_t>(field) + *field - 1;
    if (address < low || address > high || bytes > high - address) return false;
    *target = address;
    return true;
}

}  // namespace

bool KZAngelScript_ResolveResource(KZANGELSCRIPT_RESOURCE* item, const void* begin, const void* end) {
    if (!item) return false;
    const uint64_t low = reinterpret_cast<uint64_t>(begin);
    const uint64_t high = reinterpret_cast<uint64_t>(end);
    uint64_t name = 0, code = 0;
    // The name needs at least its terminating byte inside the block.
    if (item->name && !LinkTarget(&item->name, 1, low, high, &name)) return false;
    if (item->code && !LinkTarget(&item->code, item->size, low, high, &code)) return false;
    item->name = name;
    item->code = code;
    return true;
}

void KZAngelScript_UnresolveResource(KZANGELSCRIPT_RESOURCE* item) {
    if (!item) return;
    if (item->name) item->name = item->name - reinterpret_cast<uint64_t>(&item->name) + 1;
    if (item->code) item->code = item->code - reinterpret_cast<uint64_t>(&item->code) + 1;
}

int KZANGELSCRIPT_RESOURCE_HANDLER::Init(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE* package,
                                         KZRESOURCECONTEXT* context) {
    auto* item = static_cast<KZANGELSCRIPT_RESOURCE*>(ResourceItem_FindData(record, package, context));
    if (!item) return 0;
    // Set up once: the record keeps its addresses when asked again.
    if (record->initialised) return 1;
    const void* begin = nullptr;
    const void* end = nullptr;
    if (!ResourceItem_GetSection(item, sizeof(KZANGELSCRIPT_RESOURCE), package, context, &begin, &end)) return 0;
    return KZAngelScript_ResolveResource(item, begin, end) ? 1 : 0;
}

int KZANGELSCRIPT_RESOURCE_HANDLER::Deinit(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE* package,
                                           KZRESOURCECONTEXT* context) {
    auto* item = static_cast<KZANGELSCRIPT_RESOURCE*>(ResourceItem_FindData(record, package, context));
    if (!item) return 0;
    if (record->initialised) KZAngelScript_UnresolveResource(item);
    return 1;
}

KZANGELSCRIPT_RESOURCE_HANDLER* KZAngelScript_GetResourceHandler() {
    static KZANGELSCRIPT_RESOURCE_HANDLER handler;
    return &handler;
}

void KZAngelScriptResourceHandler_Register() {
    KZResource_GetGlobal()->RegisterHandler(KZAngelScript_GetResourceHandler());
}
