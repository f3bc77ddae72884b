#include "common/gamedataheap/gamedataheap.h"

#include <cstring>

#include "common/lockstep/lockstep.h"
#include "common/main/loadingthread.h"
#include "qbl/character/charactercache.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/kzonline/kzonline_heap.h"
#include "kzlibrary/report/kzdebugmessage.h"
#include "kzlibrary/resource/kzasynccontext.h"
#include "kzlibrary/system/kzmain_services.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

constexpr int32_t kSyncPoint = 1;
constexpr string_crc kTextureNameHash = 0x11B3A0CCu;
// Frames a freed texture is kept, so that the device is done with it.
constexpr uint32_t kTextureReapDelay = 5;
constexpr int kGameHeapSizeEntries = 14;
constexpr float kGameHeapFirstSizes[kGameHeapSizeEntries] = {
    106954752.0f, 106954752.0f, 106954752.0f, 106954752.0f, 106954752.0f, 106954752.0f, 106954752.0f,
    106954752.0f, 106954752.0f, 106954752.0f, 106954752.0f, 106954752.0f, 106954752.0f, 106954752.0f};
constexpr float kGameHeapSecondSizes[kGameHeapSizeEntries] = {};
constexpr int32_t kLoadingHeapSize = 0x4280000;
constexpr int32_t kPregameHeapSize = 0x27100000;

void ReportToChannel(const kzwchar* message, uint32_t) {
    KZReport_Printf(KZStringCrcConst("DATAHEAP"), message);
}

DATAHEAP_REPORT_SINK g_report_sink = ReportToChannel;

void Report(const kzwchar* message, uint32_t argument = 0) { g_report_sink(message, argument); }

void ZeroSlot(DATAHEAP_CONTEXT_SLOT* slot) { std::memset(static_cast<void*>(slot), 0, sizeof(*slot)); }

// Callbacks may create and destroy contexts, which rewrites the slot: call
// from a copy of the table.
void CallEveryCallback(const DATAHEAP_CONTEXT_SLOT* slot, int32_t result) {
    DATAHEAP_CONTEXT_SLOT copy = *slot;
    for (int32_t i = 0; i < copy.callback_count; ++i)
        if (copy.callbacks[i]) copy.callbacks[i](result, copy.callback_arguments[i]);
}

}  // namespace

DATAHEAP::DATAHEAP(const char* heap_name, int32_t heap_tag)
    : name(heap_name),
      tag(heap_tag),
      initialisation_count(0),
      sub_heaps{},
      first_size(0),
      second_size(0),
      next_free_position(0),
      current_position(0),
      slots{},
      texture_slots{},
      async_contexts{},
      cache_allocator(nullptr) {
    for (KZHEAP& heap : embedded_heaps) heap.ConstructNamed(0, nullptr, 0, u"DATAHEAP::DATAHEAP");
}

DATAHEAP::~DATAHEAP() {
    // Held contexts go through the normal release first, so their pending
    // requests are cancelled and their callbacks hear of it.
    while (IsInitialized()) Shutdown();
    for (int32_t i = SlotCount - 1; i >= 0; --i) {
        delete async_contexts[i];
        async_contexts[i] = nullptr;
    }
    for (int32_t i = SlotCount - 1; i >= 0; --i) static_contexts[i].Unload();
    for (DATAHEAP_TEXTURE_SLOT& slot : texture_slots) slot = {};
    allocator_list.Reset();
    Reset();
}

void DATAHEAP::Reset() {
    next_free_position = 0;
    current_position = 0;
    for (DATAHEAP_CONTEXT_SLOT& slot : slots) ZeroSlot(&slot);
    sub_heaps[0] = {};
    sub_heaps[1] = {};
}

void DATAHEAP::Init(KZHEAPINTERFACE* first_source, KZHEAPINTERFACE* second_source, int32_t first_size_value,
                    int32_t second_size_value, CHARACTER_CACHE_ALLOCATOR_FACTORY* factory) {
    if (initialisation_count == 0) Reset();
    if (initialisation_count++ > 0) return;
    first_size = first_size_value;
    second_size = second_size_value;
    if (!first_source) first_source = KZHeap_GetGlobalHeap();
    if (!second_source) second_source = Online_GetHeap();
    // Memory of a data heap comes from its sources through its own heaps,
    // marked with its tag.
    sub_heaps[0] = {&embedded_heaps[0], nullptr, nullptr};
    sub_heaps[1] = {first_source == second_source ? &embedded_heaps[0] : &embedded_heaps[1], nullptr, nullptr};
    InitHeap(&sub_heaps[0], first_source);
    if (first_source != second_source) InitHeap(&sub_heaps[1], second_source);
    allocator_list.Build(sub_heaps[0].heap, sub_heaps[1].heap, static_cast<uint32_t>(tag) & KZHEAP_FLAG_TAG_MASK);
    if (!factory) factory = Character_GetDefaultCacheAllocatorFactory();
    cache_allocator = factory->Create(sub_heaps[0].heap, sub_heaps[1].heap);
}

bool DATAHEAP::InitHeap(DATAHEAP_SUBHEAP* sub_heap, KZHEAPINTERFACE* source) {
    KZHEAPINTERFACE* target = sub_heap->heap;
    KZHEAP* heap = target ? KZ_Cast<KZHEAP>(target) : nullptr;
    if (!heap || target == source) {
        Report(u"Heap being allocated with heap source the same as the heap target.");
        return false;
    }
    const uint32_t tag_bits = static_cast<uint32_t>(tag) & KZHEAP_FLAG_TAG_MASK;
    heap->default_flags.set_mask = (heap->default_flags.set_mask & ~KZHEAP_FLAG_TAG_MASK) | tag_bits;
    heap->default_flags.clear_mask =
        (heap->default_flags.clear_mask & ~KZHEAP_FLAG_TAG_MASK) | (tag_bits ? KZHEAP_FLAG_TAG_MASK : 0u);
    if (heap->fallback_heap && heap->fallback_heap != source) Report(u"heap overflow already set");
    heap->fallback_heap = source;
    return true;
}

void DATAHEAP::InitForHeap(KZHEAPINTERFACE* first_source, KZHEAPINTERFACE* second_source, int32_t index,
                           CHARACTER_CACHE_ALLOCATOR_FACTORY* factory) {
    if (this == DataHeap_GetGame() && index >= 0 && index < kGameHeapSizeEntries) {
        Init(first_source, second_source, static_cast<int32_t>(kGameHeapFirstSizes[index]),
             static_cast<int32_t>(kGameHeapSecondSizes[index]), factory);
    } else if (this == DataHeap_GetLoading()) {
        Init(first_source, second_source, kLoadingHeapSize, 0, factory);
    } else if (this == DataHeap_GetPregameEnvironment()) {
        Init(first_source, second_source, kPregameHeapSize, 0, factory);
    } else {
        Report(u"unrecognized data heap");
    }
}

void DATAHEAP::Shutdown() {
    if (initialisation_count <= 0) return;
    if (initialisation_count >= 2) {
        --initialisation_count;
        return;
    }
    for (DATAHEAP_CONTEXT_SLOT& slot : slots) {
        // Each destroy drops one reference; the count bounds the loop.
        for (int32_t guard = slot.reference_count; slot.state != FREE && guard >= 0; --guard)
            DestroyContext(slot.name_hash, nullptr, false);
    }
    for (DATAHEAP_TEXTURE_SLOT& slot : texture_slots)
        if (slot.texture) DestroyTexture(&slot);
    LoadingThread_Get()->manager.WaitForAll();
    --initialisation_count;
    if (cache_allocator) cache_allocator->Release();
    cache_allocator = nullptr;
    allocator_list.Reset();
    for (int i = 1; i >= 0; --i) {
        DATAHEAP_SUBHEAP& sub_heap = sub_heaps[i];
        if (sub_heap.attached_block && sub_heap.block_source) sub_heap.block_source->Free(sub_heap.attached_block, 0, 0);
        sub_heap.attached_block = nullptr;
        sub_heap.block_source = nullptr;
    }
    for (KZHEAP& heap : embedded_heaps) heap.fallback_heap = nullptr;
    initialisation_count = 0;
    Reset();
}

KZSTATICCONTEXT* DATAHEAP::CreateContext(string_crc context_name, const char* file_name, bool synchronise,
                                         DATAHEAP_CALLBACK callback, void* argument, int32_t mip_drop_count,
                                         string_crc file_hash, int32_t line) {
    DATAHEAP_CONTEXT_SLOT* slot =
        CreateSlot(0, context_name, file_name, synchronise, callback, argument, 0, mip_drop_count, file_hash, line);
    return slot ? slot->static_context : nullptr;
}

KZASYNCCONTEXT* DATAHEAP::CreateAsyncContext(string_crc context_name, const char* file_name,
                                             int32_t stream_slot_count, bool synchronise, DATAHEAP_CALLBACK callback,
                                             void* argument, int32_t mip_drop_count, string_crc file_hash,
                                             int32_t line) {
    DATAHEAP_CONTEXT_SLOT* slot = CreateSlot(1, context_name, file_name, synchronise, callback, argument,
                                             stream_slot_count, mip_drop_count, file_hash, line);
    return slot ? slot->async_context : nullptr;
}

KZRESOURCECONTEXT* DATAHEAP_CONTEXT_SLOT::Context() const {
    return kind == 1 ? static_cast<KZRESOURCECONTEXT*>(async_context) : static_context;
}

DATAHEAP_CONTEXT_SLOT* DATAHEAP::CreateSlot(int32_t kind, string_crc context_name, const char* file_name,
                                            bool synchronise, DATAHEAP_CALLBACK callback, void* argument,
                                            int32_t stream_slot_count, int32_t mip_drop_count, string_crc file_hash,
                                            int32_t line) {
    if (!IsInitialized()) {
        Report(u"Data heap never initialized.");
        if (callback) callback(1, argument);
        return nullptr;
    }
    if (context_name == 0) {
        Report(u"No name for contexd creation.");
        return nullptr;
    }
    if (DATAHEAP_CONTEXT_SLOT* shared = FindContext(context_name, false)) {
        AddContextReference(shared, callback, argument);
        // A name held by a context of the other kind answers null.
        return shared->kind == kind ? shared : nullptr;
    }
    DATAHEAP_CONTEXT_SLOT* slot = AllocateSlot();
    if (!slot) return nullptr;
    ZeroSlot(slot);
    const ptrdiff_t index = slot - slots;
    slot->name_hash = context_name;
    slot->kind = kind;
    slot->reference_count = 1;
    slot->state = LOAD_REQUESTED;
    slot->callback_count = 1;
    slot->callbacks[0] = callback;
    slot->callback_arguments[0] = argument;
    slot->synchronised = synchronise;
    if (kind == 1) {
        if (!async_contexts[index]) async_contexts[index] = new KZASYNCCONTEXT();
        slot->async_context = async_contexts[index];
        slot->async_context->stream_slot_count = stream_slot_count;
    } else {
        slot->static_context = &static_contexts[index];
    }
    if (!LoadingThread_Get()->LoadContext(slot->Context(), context_name, file_name, allocator_list.GetList(),
                                          CreateCallback, slot, mip_drop_count, nullptr, file_hash, line)) {
        // Nothing was queued: the slot must not wait for a completion that
        // never comes.
        Report(u"DATAHEAP: Context Creation Failed For %r (DestroyRequested=%d)\n", context_name);
        ZeroSlot(slot);
        if (callback) callback(1, argument);
        return nullptr;
    }
    return slot;
}

void DATAHEAP::AddContextReference(DATAHEAP_CONTEXT_SLOT* slot, DATAHEAP_CALLBACK callback, void* argument) {
    ++slot->reference_count;
    if (!callback) return;
    if (slot->callback_count < DATAHEAP_CONTEXT_SLOT::CallbackCapacity) {
        slot->callbacks[slot->callback_count] = callback;
        slot->callback_arguments[slot->callback_count] = argument;
        ++slot->callback_count;
    } else {
        Report(u"max context callbacks exceeded");
    }
    if (slot->state == ACTIVE) callback(0, argument);
}

DATAHEAP_CONTEXT_SLOT* DATAHEAP::AllocateSlot() {
    for (int32_t step = 0; step < SlotCount; ++step) {
        int32_t index = (next_free_position + step) % SlotCount;
        // A slot still being unloaded keeps its context until the unload is over.
        if (slots[index].state != FREE || slots[index].destroy_requested) continue;
        next_free_position = (index + 1) % SlotCount;
        return &slots[index];
    }
    return nullptr;
}

DATAHEAP_CONTEXT_SLOT* DATAHEAP::FindContext(string_crc context_name, bool report_missing) {
    for (DATAHEAP_CONTEXT_SLOT& slot : slots)
        if (slot.name_hash == context_name && !slot.destroy_requested) return &slot;
    if (report_missing) Report(u"DATAHEAP: Context not found for %r", context_name);
    return nullptr;
}

void DATAHEAP::CreateCallback(int32_t result, void* argument) {
    auto* slot = static_cast<DATAHEAP_CONTEXT_SLOT*>(argument);
    if (slot->state != LOAD_REQUESTED && !slot->destroy_requested) Report(u"Invalide context state");
    if (result == 0) {
        if (!slot->destroy_requested) slot->state = LOADED;
        return;
    }
    if (!slot->destroy_requested && result != 2)
        Report(u"DATAHEAP: Context Creation Failed For %r (DestroyRequested=%d)\n", slot->name_hash);
    DATAHEAP_CONTEXT_SLOT failed = *slot;
    ZeroSlot(slot);
    CallEveryCallback(&failed, result);
}

void DATAHEAP::DestroyCallback(int32_t result, void* argument) {
    auto* slot = static_cast<DATAHEAP_CONTEXT_SLOT*>(argument);
    DATAHEAP_CONTEXT_SLOT destroyed = *slot;
    ZeroSlot(slot);
    CallEveryCallback(&destroyed, result);
}

void DATAHEAP::DestroyContext(string_crc context_name, DATAHEAP_CALLBACK callback, bool report_missing) {
    if (!IsInitialized()) {
        if (callback) callback(1, nullptr);
        return;
    }
    if (context_name == 0) {
        Report(u"No name for contexd creation.");
        return;
    }
    DATAHEAP_CONTEXT_SLOT* slot = FindContext(context_name, report_missing);
    if (!slot || --slot->reference_count > 0) return;
    slot->destroy_requested = 1;
    bool at_current = slot == &slots[current_position];
    if (slot->state == AT_SYNC_POINT && !at_current) Report(u"Destroying context during sync");
    if (at_current && slot->synchronised) Lockstep_MarkSyncPointReached(kSyncPoint);
    slot->callback_count = 1;
    slot->callbacks[0] = callback;
    slot->state = FREE;
    LOADING_THREAD* loader = LoadingThread_Get();
    loader->unloaded = 0;
    loader->manager.UnloadContext(slot->Context(), LOADING_THREAD::RequestCallback, DestroyCallback, slot);
}

bool DATAHEAP::IsContextLoaded(string_crc context_name) {
    if (!IsInitialized()) return false;
    DATAHEAP_CONTEXT_SLOT* slot = FindContext(context_name, false);
    return slot && slot->state == ACTIVE;
}

bool DATAHEAP::IsBusy() const {
    for (const DATAHEAP_CONTEXT_SLOT& slot : slots)
        if ((slot.state != FREE && slot.state != ACTIVE) || slot.destroy_requested) return true;
    return false;
}

void DATAHEAP::StepActivation(DATAHEAP_CONTEXT_SLOT* slot) {
    int32_t start = slot->state;
    if (start == LOADED) {
        if (!slot->synchronised) {
            slot->state = AT_SYNC_POINT;
        } else if (Lockstep_IsSyncPointReached(kSyncPoint)) {
            Lockstep_StartSyncPoint(kSyncPoint);
            slot->state = AT_SYNC_POINT;
        }
    }
    if ((start == LOADED || start == AT_SYNC_POINT) && slot->state == AT_SYNC_POINT &&
        (!slot->synchronised || Lockstep_IsSyncPointReached(kSyncPoint))) {
        slot->state = ACTIVE;
        CallEveryCallback(slot, 0);
    }
}

void DATAHEAP::Update() {
    if (!IsInitialized()) return;
    // With all 128 slots requested the positions meet although the queue is
    // full: the slot at the current position then tells whether work is left.
    for (int32_t step = 0; step < SlotCount; ++step) {
        DATAHEAP_CONTEXT_SLOT* slot = &slots[current_position];
        bool settled = slot->state == FREE || slot->state == ACTIVE;
        if (current_position == next_free_position && settled) break;
        StepActivation(slot);
        if (slot->state != FREE && slot->state != ACTIVE) break;
        current_position = (current_position + 1) % SlotCount;
    }
    ReapTextures();
}

void DATAHEAP::ReapTextures() {
    uint32_t frame = Main_FrameCounter();
    for (DATAHEAP_TEXTURE_SLOT& slot : texture_slots)
        if (slot.texture && slot.freed && frame - slot.free_stamp > kTextureReapDelay) DestroyTexture(&slot);
}

void DATAHEAP::DestroyTexture(DATAHEAP_TEXTURE_SLOT* slot) {
    slot->embedded = {};
    slot->texture = nullptr;
    slot->free_stamp = 0;
    slot->freed = 0;
    KZRandom_Next(DataHeap_GetHousekeepingRandom());
}

DATAHEAP_TEXTURE* DATAHEAP::CreateTexture(uint32_t format, int32_t width, int32_t height, uint32_t option0,
                                          uint32_t option1, uint32_t word0, uint32_t word1) {
    if (!IsInitialized()) return nullptr;
    for (DATAHEAP_TEXTURE_SLOT& slot : texture_slots) {
        if (slot.texture) continue;
        slot.embedded = {format, width, height, {option0, option1}, kTextureNameHash};
        slot.texture = &slot.embedded;
        slot.free_stamp = 0;
        slot.freed = 0;
        slot.words[0] = word0;
        slot.words[1] = word1;
        KZRandom_Next(DataHeap_GetHousekeepingRandom());
        return slot.texture;
    }
    return nullptr;
}

void DATAHEAP::FreeTexture(DATAHEAP_TEXTURE* texture) {
    if (!IsInitialized()) return;
    for (DATAHEAP_TEXTURE_SLOT& slot : texture_slots) {
        if (!texture || slot.texture != texture) continue;
        slot.freed = 1;
        slot.free_stamp = Main_FrameCounter();
        return;
    }
    Report(u"not a dataheap texture?");
}

DATAHEAP* DataHeap_GetGame() {
    static DATAHEAP heap("GameDataHeap", 6);
    return &heap;
}

DATAHEAP* DataHeap_GetLoading() {
    static DATAHEAP heap("LoadingDataHeap", 3);
    return &heap;
}

DATAHEAP* DataHeap_GetPregameEnvironment() {
    static DATAHEAP heap("PregameEnvironmentHeap", 7);
    return &heap;
}

DATAHEAP* DataHeap_GetMenu() {
    static DATAHEAP heap("MenuHeap", 8);
    return &heap;
}

DATAHEAP* DATAHEAP_FindByName(string_crc heap_name) {
    switch (heap_name) {
        case KZStringCrcConst("MenuDataHeap"): return DataHeap_GetMenu();
        case KZStringCrcConst("GameDataHeap"): return DataHeap_GetGame();
        case KZStringCrcConst("LoadingDataHeap"): return DataHeap_GetLoading();
        case KZStringCrcConst("PregameEnvironmentDataHeap"): return DataHeap_GetPregameEnvironment();
        default: return nullptr;
    }
}

void DataHeap_SetReportSink(DATAHEAP_REPORT_SINK sink) { g_report_sink = sink ? sink : ReportToChannel; }

KZRANDOM* DataHeap_GetHousekeepingRandom() {
    static KZRANDOM state = [] {
        KZRANDOM seeded{};
        KZRandom_Seed(&seeded, 0x11B3A0CCu);
        return seeded;
    }();
    return &state;
}
