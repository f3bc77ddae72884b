// The streaming context: serves the resources of a package too large to hold
// in memory at once. Load reads only the header block and prepares a fixed
// number of stream slots, each with one buffer per non-temporary section. A
// query assigns the resource to the least recently used slot and answers null;
// the read runs on the global asynchronous thread, the handler initialises the
// resource on the resource-handler thread, and the update pass hands the data
// to the asker's callback on the main thread.
//
// A slot's state is written by the three threads in turn (main: free ->
// requested -> reading, loaded -> ready, failed -> free; global thread:
// reading -> initialising; handler thread: initialising -> loaded/failed), so
// it is an atomic word written with release and read with acquire: whatever a
// thread wrote before handing the slot on is visible to the next one.
#pragma once

#include <atomic>

#include "kzlibrary/resource/kzresourcecontext.h"
#include "kzlibrary/resource/kzresourcepackage.h"
#include "kzlibrary/thread/kzasyncthread.h"

// The magic of a streaming package: the class id of the streaming context.
constexpr uint32_t KZASYNCCONTEXT_MAGIC = 0x1242B035u;

// The header of a streaming package: the static header, then the stream
// table (per record, a reference to its stream information) and the path by
// which the file is opened again for streaming (wide, zero-terminated).
struct KZASYNCCONTEXT_FILE : KZSTATICCONTEXT_FILE {
    uint64_t stream_table;
    uint64_t package_path;
};
static_assert(sizeof(KZASYNCCONTEXT_FILE) == 0x40);

// Where one section of one resource lies in the file (stored size 0: nothing to read).
struct KZASYNCCONTEXT_STREAM_INFO {
    uint64_t file_offset;
    uint64_t stored_size;
};

class KZASYNCCONTEXT : public KZRESOURCECONTEXT {
    KZ_CLASS("KZASYNCCONTEXT", KZRESOURCECONTEXT)

    enum SLOT_STATE : uint32_t { FREE = 0, REQUESTED = 1, READING = 2, INITIALISING = 3, LOADED = 4, READY = 5, FAILED = 6 };

    struct STREAM_SLOT;

    class ASYNCTHREADREQUEST : public KZASYNCTHREAD_REQUEST {
        KZ_CLASS("KZASYNCCONTEXT::ASYNCTHREADREQUEST", KZASYNCTHREAD_REQUEST)
        ASYNCTHREADREQUEST() : context(nullptr), slot(nullptr) {}
        // Reads the slot's record into the slot's buffers.
        void Execute() override;
        // Decodes and frees the temporary data, initialises the resource and
        // hands the slot to the main thread.
        void FinishStream(int ok);

        KZASYNCCONTEXT* context;
        STREAM_SLOT* slot;

    private:
        int ReadSections();
    };

    class HANDLER_REQUEST : public KZASYNCTHREAD_REQUEST {
        KZ_CLASS("KZASYNCCONTEXT::HANDLER_REQUEST", KZASYNCTHREAD_REQUEST)
        HANDLER_REQUEST() : read_request(nullptr) {}
        void Execute() override { read_request->FinishStream(1); }

        ASYNCTHREADREQUEST* read_request;
    };

    class UPDATE : public KZLIBRARY::UPDATE_FUNCTION {
        KZ_CLASS("KZASYNCCONTEXT::UPDATE", KZLIBRARY::UPDATE_FUNCTION)
        explicit UPDATE(KZASYNCCONTEXT* owner) : context(owner) {}
        void Update() override { context->UpdateStreams(); }

        KZASYNCCONTEXT* context;
    };

    struct STREAM_SLOT {
        STREAM_SLOT();

        STREAM_SLOT* previous;
        STREAM_SLOT* next;
        ASYNCTHREADREQUEST read_request;
        HANDLER_REQUEST handler_request;
        KZSTATICCONTEXT_RESOURCE* record;
        KZSTATICCONTEXT_RESOURCE* evicted_record;
        SECTION_CALLBACK callback;
        void* user_data;
        uint64_t* offsets;
        int32_t queue_index;
        int32_t at_back;
        string_crc section_hash;
        // The length of the record's temporary data while its handler runs
        // (decoding changes it); section -1 when there is none.
        int32_t temporary_section;
        uint64_t temporary_size;
        std::atomic<uint32_t> state;

        uint32_t GetState() const { return state.load(std::memory_order_acquire); }
        void SetState(uint32_t value) { state.store(value, std::memory_order_release); }
    };

    KZASYNCCONTEXT();
    ~KZASYNCCONTEXT() override;

    int Unload() override;
    // Refuses a slot count below 1 and a context that is not empty. Completes
    // the caller request before answering 1; a failed load leaves it alone.
    int Load(string_crc context_hash, const kzwchar* path, KZRESOURCEALLOCATOR_SENTINEL* local_allocators,
             KZRESOURCEALLOCATOR_SENTINEL* global_allocators, KZRESOURCEHANDLER_SENTINEL* local_handlers,
             KZRESOURCEHANDLER_SENTINEL* global_handlers, void* work_buffer, uint64_t work_size,
             int32_t mip_drop_count, string_crc file_hash, int line, KZASYNCTHREAD_REQUEST* caller) override;
    // Null until the resource is ready in a slot; the callback hears of the
    // data (null: failed or all slots busy, ask again later).
    void* GetResourceSection(KZSTATICCONTEXT_RESOURCE* record, string_crc section_hash, SECTION_CALLBACK callback,
                             void* user_data) override;

    // The static relocation plus the path, the stream table and its entries;
    // 0 when already relocated.
    static int RelocatePackage(KZASYNCCONTEXT_FILE* package);
    // Once per update pass on the main thread.
    void UpdateStreams();
    void CancelStreams();

    KZASYNCCONTEXT_FILE* StreamPackage() const { return static_cast<KZASYNCCONTEXT_FILE*>(package); }
    // The length of a record's temporary data in the section while the
    // record's handler initialises it; 0 at any other time.
    uint64_t GetTemporarySize(const KZSTATICCONTEXT_RESOURCE* record, int32_t section_index) const;
    // The stream information of a record (null when it is not in the table).
    const KZASYNCCONTEXT_STREAM_INFO* StreamInfo(const KZSTATICCONTEXT_RESOURCE* record) const;

    int32_t stream_slot_count;
    KZASYNCTHREAD* global_thread;
    KZASYNCTHREAD* handler_thread;
    int32_t queue_at_back;
    int32_t queue_index;
    UPDATE update;
    STREAM_SLOT slot_list;
    void* slot_pool;
    int32_t update_registered;
    void* work_buffer;
    uint64_t work_size;
    int32_t mip_drop_count;

private:
    int Fail();
    void TakeThreads();
    int AllocateSectionBlocks();
    int BuildSlots();
    bool ReleaseEvicted(STREAM_SLOT* slot, int simple);
    void AssignSlot(STREAM_SLOT* slot, KZSTATICCONTEXT_RESOURCE* record, string_crc section_hash,
                    SECTION_CALLBACK callback, void* user_data);
    void MoveToBack(STREAM_SLOT* slot);
    void DeinitRecord(KZSTATICCONTEXT_RESOURCE* record);
    void ForgetRecordBuffers(KZSTATICCONTEXT_RESOURCE* record);
    bool IsTemporary(int32_t section_index) const;
    uint64_t SlotSize(int32_t section_index) const;
};

// Whether a streaming header block as stored in a file is sound: the static
// rules, plus a stream table that lies in the block clear of everything the
// relocation writes, stream information and path inside the block and stored
// bytes inside the file. Nothing is changed.
bool KZAsyncContext_ValidateHeader(const KZASYNCCONTEXT_FILE* package, uint64_t file_size);
