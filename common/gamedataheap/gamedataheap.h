// Game data heaps: named memory areas that own up to 128 resource contexts
// loaded by name and up to 4 textures.
//
// A context is asked for by its name hash and package file; a second ask for
// the same name shares the slot by reference count. Loads go through the
// loading thread; finished loads become active strictly in request order in
// Update, a synchronised one only once the lockstep machines meet. Everything
// runs on the main thread.
#pragma once

#include "kzlibrary/resource/kzheapallocatorlist.h"
#include "kzlibrary/resource/kzstaticcontext.h"

#include "kzlibrary/heap/kzgeneralheap.h"

class KZHEAPINTERFACE;
class KZASYNCCONTEXT;
class CHARACTER_CACHE_ALLOCATOR;
class CHARACTER_CACHE_ALLOCATOR_FACTORY;
struct KZRANDOM;

// (result, argument): 0 success; a load's failure word; 2 cancelled. An
// unload passes 0 unloaded, 1 failed, 2 a pending load was cancelled instead.
using DATAHEAP_CALLBACK = void (*)(int32_t result, void* argument);
// Where the heap's reports go (message, name hash or 0).
using DATAHEAP_REPORT_SINK = void (*)(const kzwchar* message, uint32_t argument);

// One of a data heap's two heaps: an embedded heap that takes its memory
// from its source heap, and a block attached to it (none so far) with the
// heap that block came from.
struct DATAHEAP_SUBHEAP {
    KZHEAPINTERFACE* heap;
    void* attached_block;
    KZHEAPINTERFACE* block_source;
};

struct DATAHEAP_CONTEXT_SLOT {
    static constexpr int CallbackCapacity = 32;

    string_crc name_hash;
    int32_t kind;
    int32_t state;
    int32_t reference_count;
    int32_t callback_count;
    DATAHEAP_CALLBACK callbacks[CallbackCapacity];
    void* callback_arguments[CallbackCapacity];
    int32_t destroy_requested;
    int32_t synchronised;
    KZSTATICCONTEXT* static_context;
    KZASYNCCONTEXT* async_context;

    // The slot's context of its kind.
    KZRESOURCECONTEXT* Context() const;
};

// The heap's own texture record until the graphics device takes over.
struct DATAHEAP_TEXTURE {
    uint32_t format;
    int32_t width;
    int32_t height;
    uint32_t options[2];
    string_crc name_hash;
};

struct DATAHEAP_TEXTURE_SLOT {
    DATAHEAP_TEXTURE* texture;
    DATAHEAP_TEXTURE embedded;
    uint32_t free_stamp;
    int32_t freed;
    uint32_t words[2];
};

class DATAHEAP {
public:
    static constexpr int SlotCount = 128;
    static constexpr int TextureSlotCount = 4;
    // Context slot states.
    enum : int32_t { FREE = 0, LOAD_REQUESTED = 1, LOADED = 2, AT_SYNC_POINT = 3, ACTIVE = 4 };

    DATAHEAP(const char* heap_name, int32_t heap_tag);
    ~DATAHEAP();
    DATAHEAP(const DATAHEAP&) = delete;
    DATAHEAP& operator=(const DATAHEAP&) = delete;

    // Counted: only the first call takes its arguments. The embedded heaps
    // take their memory from the sources (null: the global heap, then the
    // online heap; one embedded heap when both sources are the same), and the
    // cache allocator is built over them by the factory (null: the default).
    void Init(KZHEAPINTERFACE* first_source, KZHEAPINTERFACE* second_source, int32_t first_size_value,
              int32_t second_size_value, CHARACTER_CACHE_ALLOCATOR_FACTORY* factory = nullptr);
    // The sizes of the known heap (by identity); any other heap is reported
    // and stays uninitialised.
    void InitForHeap(KZHEAPINTERFACE* first_source, KZHEAPINTERFACE* second_source, int32_t index,
                     CHARACTER_CACHE_ALLOCATOR_FACTORY* factory = nullptr);
    // Tags the sub-heap with the data heap's tag and makes the source its
    // overflow heap; false (reported) when the sub-heap is no KZHEAP or is the
    // source itself.
    bool InitHeap(DATAHEAP_SUBHEAP* sub_heap, KZHEAPINTERFACE* source);
    void Shutdown();
    void Reset();

    // The context of the name (shared when it exists already); null when the
    // heap is not initialised, the name is 0, every slot is in use or the
    // load could not be queued.
    KZSTATICCONTEXT* CreateContext(string_crc name, const char* file_name, bool synchronise,
                                   DATAHEAP_CALLBACK callback, void* argument, int32_t mip_drop_count,
                                   string_crc file_hash, int32_t line);
    // The streaming variant: the context serves its package through
    // stream_slot_count stream slots. Null also when the name is held by a
    // static context.
    KZASYNCCONTEXT* CreateAsyncContext(string_crc name, const char* file_name, int32_t stream_slot_count,
                                       bool synchronise, DATAHEAP_CALLBACK callback, void* argument,
                                       int32_t mip_drop_count, string_crc file_hash, int32_t line);
    void DestroyContext(string_crc name, DATAHEAP_CALLBACK callback, bool report_missing);
    DATAHEAP_CONTEXT_SLOT* FindContext(string_crc name, bool report_missing);
    void AddContextReference(DATAHEAP_CONTEXT_SLOT* slot, DATAHEAP_CALLBACK callback, void* argument);
    // The first free slot after the last one handed out, wrapping; null when all are busy.
    DATAHEAP_CONTEXT_SLOT* AllocateSlot();
    DATAHEAP_CONTEXT_SLOT* FindFreeContextSlot() { return AllocateSlot(); }

    bool IsInitialized() const { return initialisation_count > 0; }
    bool IsContextLoaded(string_crc name);
    bool IsBusy() const;
    HEAP_ALLOCATOR_LIST* GetAllocatorList() { return &allocator_list; }
    // The cache allocator built at initialisation (null before).
    CHARACTER_CACHE_ALLOCATOR* GetAllocator() { return cache_allocator; }

    void Update();

    DATAHEAP_TEXTURE* CreateTexture(uint32_t format, int32_t width, int32_t height, uint32_t option0,
                                    uint32_t option1, uint32_t word0, uint32_t word1);
    void FreeTexture(DATAHEAP_TEXTURE* texture);

    const char* name;
    int32_t tag;
    int32_t initialisation_count;
    DATAHEAP_SUBHEAP sub_heaps[2];
    KZHEAP embedded_heaps[2];
    HEAP_ALLOCATOR_LIST allocator_list;
    int32_t first_size;
    int32_t second_size;
    int32_t next_free_position;
    int32_t current_position;
    DATAHEAP_CONTEXT_SLOT slots[SlotCount];
    DATAHEAP_TEXTURE_SLOT texture_slots[TextureSlotCount];
    KZSTATICCONTEXT static_contexts[SlotCount];
    // Constructed the first time their slot streams.
    KZASYNCCONTEXT* async_contexts[SlotCount];
    CHARACTER_CACHE_ALLOCATOR* cache_allocator;

private:
    DATAHEAP_CONTEXT_SLOT* CreateSlot(int32_t kind, string_crc name, const char* file_name, bool synchronise,
                                      DATAHEAP_CALLBACK callback, void* argument, int32_t stream_slot_count,
                                      int32_t mip_drop_count, string_crc file_hash, int32_t line);
    static void CreateCallback(int32_t result, void* slot);
    static void DestroyCallback(int32_t result, void* slot);
    void StepActivation(DATAHEAP_CONTEXT_SLOT* slot);
    void ReapTextures();
    void DestroyTexture(DATAHEAP_TEXTURE_SLOT* slot);
};

// The heap behind a name hash used by data files ("GameDataHeap",
// "MenuDataHeap", "LoadingDataHeap", "PregameEnvironmentDataHeap"), or null.
DATAHEAP* DATAHEAP_FindByName(string_crc name);
DATAHEAP* DataHeap_GetGame();
DATAHEAP* DataHeap_GetLoading();
DATAHEAP* DataHeap_GetPregameEnvironment();
DATAHEAP* DataHeap_GetMenu();

// Null restores the report facility.
void DataHeap_SetReportSink(DATAHEAP_REPORT_SINK sink);
// The generator of the heaps' housekeeping draws (texture creation and
// reaping), kept apart from the game's so that game randomness does not
// depend on texture lifetimes.
KZRANDOM* DataHeap_GetHousekeepingRandom();
