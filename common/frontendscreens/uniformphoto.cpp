#include "common/frontendscreens/uniformphoto.h"

#include <cstdio>
#include <new>

#include "common/main/loadingthread.h"
#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzstring.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/heap/kzheapinterface.h"
#include "kzlibrary/resource/kzresourcecontext.h"
#include "kzlibrary/resource/kzresourcehandler.h"
#include "kzlibrary/resource/kzresourcepackage.h"
#include "kzlibrary/resource/kzstaticcontext.h"
#include "qbl/roster/rosterrecords.h"

namespace {

UniformPhotoSlot g_uniform_photo_slots[UNIFORM_PHOTO_SLOT_COUNT];
int32_t g_uniform_photo_loading = 0;

// The context's name hash, kept per slot so the photo can be found by it.
string_crc g_uniform_photo_context_hash[UNIFORM_PHOTO_SLOT_COUNT];

KZSTATICCONTEXT* UniformPhoto_NewContext() {
    void* block = KZHeap_GetGlobalHeap()->Allocate(sizeof(KZSTATICCONTEXT), alignof(KZSTATICCONTEXT), 0,
                                                   KZ_FILE_HASH, __LINE__);
    return block ? new (block) KZSTATICCONTEXT : nullptr;
}

void UniformPhoto_DeleteContext(KZSTATICCONTEXT* context) {
    context->~KZSTATICCONTEXT();
    KZHeap_GetGlobalHeap()->Free(context, KZ_FILE_HASH, __LINE__);
}

// Unloads the slot's package (a queued load of it is cancelled first) and
// frees its context.
void UniformPhoto_DropContext(int32_t slot) {
    UniformPhotoSlot& entry = g_uniform_photo_slots[slot];
    if (!entry.context) return;
    LOADING_THREAD* loader = LoadingThread_Get();
    // A cancelled load never completes: its completion would have ended the
    // one-load-at-a-time lock, so it ends here.
    if (loader->CancelContextRequest(entry.context)) g_uniform_photo_loading = 0;
    loader->UnloadAndWait(entry.context);
    UniformPhoto_DeleteContext(entry.context);
    entry.context = nullptr;
}

void UniformPhoto_ClearSlot(int32_t slot) {
    g_uniform_photo_slots[slot] = {};
    g_uniform_photo_context_hash[slot] = 0;
}

void UniformPhoto_OnLoaded(int32_t result, void* argument) {
    const auto slot = static_cast<int32_t>(reinterpret_cast<intptr_t>(argument));
    g_uniform_photo_loading = 0;
    if (slot < 0 || slot >= UNIFORM_PHOTO_SLOT_COUNT) return;
    UniformPhotoSlot& entry = g_uniform_photo_slots[slot];
    if (!entry.context) return;
    const bool failed = result != 0;
    entry.photo = failed ? nullptr
                         : KZResource_GetGlobal()->FindResource(KZRESOURCE_SECTION::DRAM,
                                                                g_uniform_photo_context_hash[slot], 0,
                                                                UNIFORM_PHOTO_RESOURCE_TYPE, nullptr, nullptr);
    entry.ready = failed ? 0 : 1;
}

void UniformPhoto_StartLoad(int32_t slot, const UNIFORMDATA* uniform) {
    UniformPhotoSlot& entry = g_uniform_photo_slots[slot];
    char file_name[64];
    char context_name[96];
    UniformPhoto_FormatFileName(uniform->UniformId, file_name, sizeof file_name);
    UniformPhoto_FormatContextName(file_name, context_name, sizeof context_name);
    entry.context = UniformPhoto_NewContext();
    if (!entry.context) return;
    g_uniform_photo_loading = 1;
    g_uniform_photo_context_hash[slot] = KZString_CrcNarrow(context_name, KZSTRING_WHOLE_TEXT);
    void* argument = reinterpret_cast<void*>(static_cast<intptr_t>(slot));
    if (!LoadingThread_Get()->LoadContext(entry.context, g_uniform_photo_context_hash[slot], file_name, nullptr,
                                          &UniformPhoto_OnLoaded, argument, nullptr)) {
        // Nothing was queued: the slot stays loading-without-photo for this
        // uniform (as a failed load does) and the next load may start.
        g_uniform_photo_loading = 0;
    }
}

}  // namespace

int32_t UniformPhoto_FormatFileName(uint32_t uniform_number, char* buffer, int32_t capacity) {
    return std::snprintf(buffer, static_cast<size_t>(capacity), "uniform_r%03u_1.iff", uniform_number);
}

int32_t UniformPhoto_FormatContextName(const char* file_name, char* buffer, int32_t capacity) {
    return std::snprintf(buffer, static_cast<size_t>(capacity), "UNIFORM_PHOTO_%s", file_name);
}

void* UniformPhoto_Request(int32_t slot, const UNIFORMDATA* uniform) {
    if (slot < 0 || slot >= UNIFORM_PHOTO_SLOT_COUNT || !uniform) return nullptr;
    UniformPhotoSlot& entry = g_uniform_photo_slots[slot];
    if (entry.context && entry.owner == uniform) return entry.ready ? entry.photo : nullptr;
    if (entry.release) return nullptr;
    if (entry.context) {
        // Another uniform's package: the frame update gives it up, and a later
        // request loads the new one.
        entry.release = 1;
        return nullptr;
    }
    entry.owner = uniform;
    if (g_uniform_photo_loading) return nullptr;
    UniformPhoto_StartLoad(slot, uniform);
    return nullptr;
}

void* Uniform_GetSwatchTexture(const UNIFORMDATA* uniform, int32_t slot) {
    if (!uniform || slot < 0 || slot >= UNIFORM_PHOTO_SLOT_COUNT) return nullptr;
    return UniformPhoto_Request(slot, uniform);
}

void UniformPhoto_Update() {
    for (int32_t slot = 0; slot < UNIFORM_PHOTO_SLOT_COUNT; ++slot) {
        if (!g_uniform_photo_slots[slot].release) continue;
        UniformPhoto_DropContext(slot);
        UniformPhoto_ClearSlot(slot);
    }
}

void UniformPhoto_ReleaseAll() {
    for (int32_t slot = 0; slot < UNIFORM_PHOTO_SLOT_COUNT; ++slot) {
        UniformPhoto_DropContext(slot);
        UniformPhoto_ClearSlot(slot);
    }
    g_uniform_photo_loading = 0;
}

const UniformPhotoSlot* UniformPhoto_GetSlot(int32_t slot) {
    return slot >= 0 && slot < UNIFORM_PHOTO_SLOT_COUNT ? &g_uniform_photo_slots[slot] : nullptr;
}

bool UniformPhoto_IsLoading() { return g_uniform_photo_loading != 0; }
