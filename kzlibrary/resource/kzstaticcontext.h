// The static context: loads a whole ".iff" resource package into memory.
//
// The header block (header, section table, resource pointer table, records) is
// read as one block whose references are self-relative plus one: a value v at
// field address a stands for a + v - 1, 0 for none. One relocation pass turns
// them into addresses. Each section comes from the allocator its allocation hash
// names; temporary sections are read per record, decoded, offered to the
// handlers and freed again when the load finishes.
//
// Packages also arrive from outside (downloads, content servers): the header
// block is checked against itself and the file before anything is relocated or
// read, and a package that breaks a rule fails its load.
#pragma once

#include <atomic>

#include "kzlibrary/resource/kzresourcecontext.h"
#include "kzlibrary/resource/kzresourcepackage.h"
#include "kzlibrary/thread/kzasyncthread.h"

class KZHEAPINTERFACE;
class KZJOBGRAPH;
class KZJOBGRAPH_JOB;
struct KZJOBGRAPH_BATCH;
class KZSTATICCONTEXT_HANDLER_REQUEST;

// The magic of a package: the class id of the static context.
constexpr uint32_t KZSTATICCONTEXT_MAGIC = 0x8FB3C1FBu;

class KZSTATICCONTEXT : public KZRESOURCECONTEXT {
    KZ_CLASS("KZSTATICCONTEXT", KZRESOURCECONTEXT)

    KZSTATICCONTEXT();
    ~KZSTATICCONTEXT() override;

    int Unload() override;
    // With a caller request and a job graph in use, encoded temporary slices
    // are decoded on the graph's workers and the handlers run on the
    // resource-handler thread: 1 then means the load is under way. The caller
    // request is completed once the load is over (its result word tells a
    // failure after the header was accepted); an early failure leaves it alone.
    // Otherwise everything runs on the calling thread.
    int Load(string_crc context_hash, const kzwchar* path, KZRESOURCEALLOCATOR_SENTINEL* local_allocators,
             KZRESOURCEALLOCATOR_SENTINEL* global_allocators, KZRESOURCEHANDLER_SENTINEL* local_handlers,
             KZRESOURCEHANDLER_SENTINEL* global_handlers, void* work_buffer, uint64_t work_size,
             int32_t mip_drop_count, string_crc file_hash, int line, KZASYNCTHREAD_REQUEST* caller) override;
    // Lists the records holding data in the section with their extents.
    void DumpResources(KZSTRINGBUFFER* report, KZSTATICCONTEXT_SECTION* section, int32_t section_index,
                       int32_t detail_level) override;

    // 1 after turning the block's table references into addresses, 0 when it
    // was relocated already. Record slots are left to the load.
    static int RelocatePackage(KZSTATICCONTEXT_FILE* package);
    // The reverse of RelocatePackage (slots included when they hold addresses):
    // the block as it is stored in a file. 0 when it was not relocated.
    static int PrepareHeaderForFile(KZSTATICCONTEXT_FILE* package);

    // The slice-size table entry (null outside a load or out of range).
    uint64_t* GetSliceSize(int32_t resource_index, int32_t section_index);
    // The handler pass, freeing of temporary sections and compaction of the
    // resource table; unloads when not ok. Answers the final ok.
    int FinishLoad(int ok, const kzwchar* path, int unused, int worker_safe_only);

    // resource count x section count sizes, [resource][section].
    uint64_t* slice_sizes;

private:
    int FailEarly();
    int ComputeSliceSizes();
    int AllocateSections(void* work_buffer);
    int ReadSections(void* work_buffer, uint64_t work_size, int32_t mip_drop_count,
                     KZSTATICCONTEXT_HANDLER_REQUEST* request, KZJOBGRAPH* graph, KZJOBGRAPH_BATCH* batch);
    int ReadTemporarySection(int32_t section_index, int32_t mip_drop_count);
    int ReadTemporarySectionForJobs(int32_t section_index, int32_t mip_drop_count,
                                    KZSTATICCONTEXT_HANDLER_REQUEST* request, KZJOBGRAPH* graph,
                                    KZJOBGRAPH_BATCH* batch);
    int FinishAsynchronously(int ok, const kzwchar* path, KZSTATICCONTEXT_HANDLER_REQUEST* request,
                             KZJOBGRAPH* graph, KZJOBGRAPH_BATCH* batch, KZASYNCTHREAD_REQUEST* caller);
    friend class KZSTATICCONTEXT_HANDLER_REQUEST;
    int ReadSection(KZSTATICCONTEXT_SECTION* section, KZRESOURCEALLOCATOR* allocator, void* work_buffer,
                    uint64_t work_size, int32_t mip_drop_count);
    int RunHandlerPass(int worker_safe_only);
    void FreeTemporarySections();
    void CompactResourceTable();
    void FreeSliceSizes();
};

// The second stage of an asynchronous load: waits on the resource-handler
// thread for the decode jobs and the group job (which initialises the
// worker-safe resources), then finishes the load and completes the caller.
class KZSTATICCONTEXT_HANDLER_REQUEST : public KZASYNCTHREAD_REQUEST {
    KZ_CLASS("KZSTATICCONTEXT_HANDLER_REQUEST", KZASYNCTHREAD_REQUEST)

    KZSTATICCONTEXT_HANDLER_REQUEST(KZSTATICCONTEXT* loading, KZASYNCTHREAD_REQUEST* caller_request,
                                    const kzwchar* package_path);
    ~KZSTATICCONTEXT_HANDLER_REQUEST() override;

    // Pending count 1 (the loader's own share) plus the group job when made.
    void Begin(KZJOBGRAPH_BATCH* batch, KZHEAPINTERFACE* job_heap);
    // 1, or 0 when the job could not be allocated.
    int AddDecodeJob(KZJOBGRAPH* graph, KZJOBGRAPH_BATCH* batch, uint64_t* slot, uint64_t* slice_size,
                     KZHEAPINTERFACE* decode_heap, uint8_t owned, int32_t mip_drop_count,
                     KZSTATICCONTEXT_RESOURCE* record);
    void Execute() override;
    static void RunDecodeJob(void* argument);
    static void RunGroupJob(void* argument);
    // One share of work done; the last one signals the done event.
    void FinishShare();

    KZSTATICCONTEXT* context;
    KZASYNCTHREAD_REQUEST* caller;
    const kzwchar* path;
    KZHEAPINTERFACE* heap;
    std::atomic<int32_t> pending;
    std::atomic<uint8_t> ok;
    KZEVENT done_event;
    KZJOBGRAPH_JOB* group_job;
};

// Ticks spent by handler requests waiting for their jobs, the wait in
// progress included.
uint64_t KZStaticContext_GetHandlerWaitTime();

// Opens a package file for reading. Wide paths are narrowed by their low
// bytes; a path with characters above 0x7F or of 1,024 characters or more is
// refused rather than opened under a different name.
bool KZResource_OpenPackageFile(KZFILEHANDLE* file, const kzwchar* path);

// Whether a header block as stored in a file (not relocated) is sound: sizes
// and counts fit the block, tables and records lie inside it without
// overlapping, slot counts stay within the section count, present slots lie in
// their sections in table order, and each section's stored bytes lie in the
// file and fit its room. Nothing is changed.
// Packages with a longer fixed header (streaming packages) pass their own magic
// and header size; structures_end, when given, receives the end of the last
// table or record.
bool KZStaticContext_ValidateHeader(const KZSTATICCONTEXT_FILE* package, uint64_t file_size,
                                    uint32_t magic = KZSTATICCONTEXT_MAGIC,
                                    uint64_t fixed_header_size = sizeof(KZSTATICCONTEXT_FILE),
                                    uint64_t* structures_end = nullptr);
