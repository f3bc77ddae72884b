#include "kzlibrary/resource/kzstaticcontext.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/file/kzfile.h"
#include "kzlibrary/file/kzfilesection.h"
#include "kzlibrary/jobgraph/kzjobgraph.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/heap/kzheapinterface.h"
#include "kzlibrary/resource/kzpackedblock.h"
#include "kzlibrary/resource/kzresourcedata.h"
#include "kzlibrary/resource/kzresourcepackage.h"
#include "kzlibrary/text/kzprintf.h"
#include "kzlibrary/text/kzstringbuffer.h"
#include "kzlibrary/resource/kzresourcehandlerthread.h"
#include "kzlibrary/thread/kzasyncthread.h"
#include "kzlibrary/thread/kzticks.h"

static_assert(KZSTATICCONTEXT_MAGIC == KZStringCrcConst("KZSTATICCONTEXT"));

// A load that failed after the header was accepted (allocator, allocation, read).
constexpr KZRESULT KZSTATICCONTEXT_LOAD_FAILED = 0xEBA38033u;
// A load whose decoding or handler initialisation failed in the asynchronous stage.
constexpr KZRESULT KZSTATICCONTEXT_HANDLING_FAILED = 0x4F21AA5Bu;

namespace {

constexpr uint32_t kStaticFirstReadSize = 12;
constexpr uint64_t kStaticMaxPathLength = 1024;
constexpr uint32_t kMaxSectionAlignment = 0x10000;

// A self-relative reference as an address; 0 stays 0.
uint64_t StaticAddress(const void* field, uint64_t value) {
    return value ? reinterpret_cast<uint64_t>(field) + value - 1 : 0;
}
uint64_t ToReference(const void* field, uint64_t address) {
    return address ? address - reinterpret_cast<uint64_t>(field) + 1 : 0;
}

bool StaticIsAbsent(uint64_t slot) { return slot == KZSTATICCONTEXT_ABSENT_SLOT || slot == 0xFFFFFFFFu; }

const unsigned char* BlockBytes(const KZSTATICCONTEXT_FILE* package) {
    return reinterpret_cast<const unsigned char*>(package);
}

// A reference stored at the field's offset in the block, as an offset into the
// block; false when it points outside it or is not 8-aligned.
bool StaticResolveInBlock(uint64_t field_offset, uint64_t value, uint64_t block_size, uint64_t* target) {
    if (value == 0) return false;
    uint64_t at = field_offset + (value - 1);
    if (at < field_offset || at >= block_size || at % 8 != 0) return false;
    *target = at;
    return true;
}

struct STATIC_EXTENT {
    uint64_t start;
    uint64_t end;
};

bool FitsBlock(uint64_t start, uint64_t count, uint64_t element_size, uint64_t block_size) {
    return count <= (block_size - start) / element_size;
}

const KZSTATICCONTEXT_SECTION* StoredSection(const KZSTATICCONTEXT_FILE* package, uint64_t table, int32_t index) {
    return reinterpret_cast<const KZSTATICCONTEXT_SECTION*>(BlockBytes(package) + table) + index;
}

bool ValidateSections(const KZSTATICCONTEXT_FILE* package, uint64_t table, uint64_t file_size) {
    for (int32_t i = 0; i < package->section_count; ++i) {
        const KZSTATICCONTEXT_SECTION* section = StoredSection(package, table, i);
        const uint32_t alignment = section->alignment;
        if (alignment > kMaxSectionAlignment || (alignment & (alignment - 1)) != 0) return false;
        if (section->memory_block != 0) return false;
        if (section->size > UINT64_MAX - section->extra) return false;
        if (section->stored_size > section->size + section->extra) return false;
        if (section->file_offset > file_size || section->stored_size > file_size - section->file_offset) return false;
    }
    return true;
}

}  // namespace

bool KZStaticContext_ValidateHeader(const KZSTATICCONTEXT_FILE* package, uint64_t file_size, uint32_t magic,
                                    uint64_t fixed_header_size, uint64_t* structures_end) {
    if (!package || fixed_header_size < sizeof(KZSTATICCONTEXT_FILE)) return false;
    const uint64_t block_size = package->header_size;
    if (package->magic != magic || block_size < fixed_header_size ||
        block_size > file_size || package->relocated != 0 || package->section_count < 0 ||
        package->resource_count < 0) {
        return false;
    }
    std::vector<STATIC_EXTENT> extents{{0, fixed_header_size}};
    uint64_t sections = 0, resources = 0;
    if (package->section_count > 0) {
        if (!StaticResolveInBlock(offsetof(KZSTATICCONTEXT_FILE, section_table), package->section_table, block_size,
                            &sections) ||
            !FitsBlock(sections, package->section_count, sizeof(KZSTATICCONTEXT_SECTION), block_size)) {
            return false;
        }
        extents.push_back({sections, sections + package->section_count * sizeof(KZSTATICCONTEXT_SECTION)});
        if (!ValidateSections(package, sections, file_size)) return false;
    }
    if (package->resource_count > 0) {
        if (!StaticResolveInBlock(offsetof(KZSTATICCONTEXT_FILE, resource_table), package->resource_table, block_size,
                            &resources) ||
            !FitsBlock(resources, package->resource_count, 8, block_size)) {
            return false;
        }
        extents.push_back({resources, resources + package->resource_count * 8ull});
    }
    // Where the records sit, and the last present offset seen per section.
    std::vector<uint64_t> last_offset(static_cast<size_t>(package->section_count), 0);
    for (int32_t j = 0; j < package->resource_count; ++j) {
        uint64_t entry_offset = resources + 8ull * j;
        uint64_t value;
        std::memcpy(&value, BlockBytes(package) + entry_offset, 8);
        uint64_t record_at;
        if (!StaticResolveInBlock(entry_offset, value, block_size, &record_at) ||
            !FitsBlock(record_at, 1, sizeof(KZSTATICCONTEXT_RESOURCE), block_size)) {
            return false;
        }
        const auto* record = reinterpret_cast<const KZSTATICCONTEXT_RESOURCE*>(BlockBytes(package) + record_at);
        if (record->slot_count < 0 || record->slot_count > package->section_count || record->slots_are_addresses ||
            record->initialised) {
            return false;
        }
        uint64_t record_end = record_at + sizeof(KZSTATICCONTEXT_RESOURCE) + 8ull * record->slot_count;
        if (record_end > block_size) return false;
        extents.push_back({record_at, record_end});
        for (int32_t i = 0; i < record->slot_count; ++i) {
            uint64_t slot = record->Slots()[i];
            if (StaticIsAbsent(slot)) continue;
            // Data lies back to back in table order, so offsets never go down.
            if (slot > StoredSection(package, sections, i)->size || slot < last_offset[i]) return false;
            last_offset[i] = slot;
        }
    }
    // Relocation writes into every table and record: none may overlap another.
    std::sort(extents.begin(), extents.end(), [](const STATIC_EXTENT& a, const STATIC_EXTENT& b) { return a.start < b.start; });
    for (size_t k = 1; k < extents.size(); ++k)
        if (extents[k].start < extents[k - 1].end) return false;
    if (structures_end) *structures_end = extents.back().end;
    return true;
}

// ---------------------------------------------------------------------------
// Relocation

int KZSTATICCONTEXT::RelocatePackage(KZSTATICCONTEXT_FILE* package) {
    if (package->relocated) return 0;
    package->section_table = StaticAddress(&package->section_table, package->section_table);
    package->resource_table = StaticAddress(&package->resource_table, package->resource_table);
    auto* table = reinterpret_cast<uint64_t*>(package->resource_table);
    for (int32_t j = 0; j < package->resource_count; ++j) table[j] = StaticAddress(&table[j], table[j]);
    auto* sections = reinterpret_cast<KZSTATICCONTEXT_SECTION*>(package->section_table);
    for (int32_t i = 0; i < package->section_count; ++i)
        sections[i].memory_block = StaticAddress(&sections[i].memory_block, sections[i].memory_block);
    package->relocated = 1;
    return 1;
}

int KZSTATICCONTEXT::PrepareHeaderForFile(KZSTATICCONTEXT_FILE* package) {
    if (!package->relocated) return 0;
    auto* sections = reinterpret_cast<KZSTATICCONTEXT_SECTION*>(package->section_table);
    auto* table = reinterpret_cast<uint64_t*>(package->resource_table);
    for (int32_t j = 0; j < package->resource_count; ++j) {
        auto* record = reinterpret_cast<KZSTATICCONTEXT_RESOURCE*>(table[j]);
        if (!record || !record->slots_are_addresses) continue;
        for (int32_t i = 0; i < record->slot_count; ++i) {
            uint64_t& slot = record->Slots()[i];
            slot = slot ? slot - sections[i].memory_block : KZSTATICCONTEXT_ABSENT_SLOT;
        }
        record->slots_are_addresses = 0;
    }
    for (int32_t i = 0; i < package->section_count; ++i)
        sections[i].memory_block = ToReference(&sections[i].memory_block, sections[i].memory_block);
    for (int32_t j = 0; j < package->resource_count; ++j) table[j] = ToReference(&table[j], table[j]);
    package->resource_table = ToReference(&package->resource_table, package->resource_table);
    package->section_table = ToReference(&package->section_table, package->section_table);
    package->relocated = 0;
    return 1;
}

// ---------------------------------------------------------------------------
// The context

KZSTATICCONTEXT::KZSTATICCONTEXT() : slice_sizes(nullptr) {}

KZSTATICCONTEXT::~KZSTATICCONTEXT() { KZSTATICCONTEXT::Unload(); }

uint64_t* KZSTATICCONTEXT::GetSliceSize(int32_t resource_index, int32_t section_index) {
    if (!slice_sizes || !package || resource_index < 0 || section_index < 0 ||
        resource_index >= package->resource_count || section_index >= package->section_count) {
        return nullptr;
    }
    return slice_sizes + static_cast<int64_t>(resource_index) * package->section_count + section_index;
}

int KZSTATICCONTEXT::FailEarly() {
    Unload();
    return 0;
}

int KZSTATICCONTEXT::Load(string_crc context_hash, const kzwchar* path,
                          KZRESOURCEALLOCATOR_SENTINEL* local_allocator_list,
                          KZRESOURCEALLOCATOR_SENTINEL* global_allocator_list,
                          KZRESOURCEHANDLER_SENTINEL* local_handler_list,
                          KZRESOURCEHANDLER_SENTINEL* global_handler_list, void* work_buffer, uint64_t work_size,
                          int32_t mip_drop_count, string_crc file_hash, int line, KZASYNCTHREAD_REQUEST* caller) {
    if (!IsEmpty()) return 0;
    local_allocators = local_allocator_list;
    global_allocators = global_allocator_list;
    local_handlers = local_handler_list;
    global_handlers = global_handler_list;
    name_hash = context_hash;
    allocation_file_hash = file_hash;
    allocation_line = static_cast<uint32_t>(line);
    KZRESOURCEALLOCATOR* header_allocator = FindAllocator(KZRESOURCE_SECTION::CONTEXT_DATA);
    if (!header_allocator || !path) return FailEarly();

    if (!KZResource_OpenPackageFile(&file, path)) return FailEarly();
    KZRESULT result;
    const uint64_t file_size = file.GetSize();
    uint32_t first[3];
    if (*file.ReadAt(&result, first, 0, kStaticFirstReadSize) != KZRESULT_SUCCESS || first[0] != KZSTATICCONTEXT_MAGIC ||
        first[1] < sizeof(KZSTATICCONTEXT_FILE) || first[1] > file_size) {
        return FailEarly();
    }
    auto* block = static_cast<KZSTATICCONTEXT_FILE*>(header_allocator->Allocate(first[1], 8, file_hash, line));
    if (!block) return FailEarly();
    if (*file.ReadAt(&result, reinterpret_cast<unsigned char*>(block) + kStaticFirstReadSize, kStaticFirstReadSize,
                     first[1] - kStaticFirstReadSize) != KZRESULT_SUCCESS) {
        header_allocator->Free(block);
        return FailEarly();
    }
    std::memcpy(block, first, kStaticFirstReadSize);
    if (!KZStaticContext_ValidateHeader(block, file_size)) {
        header_allocator->Free(block);
        return FailEarly();
    }
    package = block;
    RelocatePackage(package);
    if (!ComputeSliceSizes()) return FailEarly();

    // With a caller and a job graph, decoding and handlers go asynchronous.
    KZJOBGRAPH* graph = caller ? KZJobGraph_GetGlobal() : nullptr;
    if (graph && graph->worker_count <= 0) graph = nullptr;
    KZJOBGRAPH_BATCH batch;
    KZSTATICCONTEXT_HANDLER_REQUEST* request = nullptr;
    int ok = 1;
    if (graph) {
        KZHEAPINTERFACE* heap = FindHeap(KZRESOURCE_SECTION::TEMP);
        if (!heap) heap = KZHeap_GetGlobalHeap();
        void* storage = KZHeap_AllocateFrom(sizeof(KZSTATICCONTEXT_HANDLER_REQUEST), heap, 0, file_hash, line,
                                            alignof(KZSTATICCONTEXT_HANDLER_REQUEST), 1);
        if (storage) {
            request = new (storage) KZSTATICCONTEXT_HANDLER_REQUEST(this, caller, path);
            request->Begin(&batch, heap);
        } else {
            ok = 0;
        }
    }
    if (ok) ok = AllocateSections(work_buffer);
    if (ok) ok = ReadSections(work_buffer, work_size, mip_drop_count, request, graph, &batch);
    file.Close(&result);
    if (!ok && caller && caller->result == KZRESULT_SUCCESS) caller->result = KZSTATICCONTEXT_LOAD_FAILED;
    if (request) return FinishAsynchronously(ok, path, request, graph, &batch, caller);
    ok = FinishLoad(ok, path, 0, 0);
    if (caller) caller->Complete();
    return ok;
}

int KZSTATICCONTEXT::FinishAsynchronously(int ok, const kzwchar* path, KZSTATICCONTEXT_HANDLER_REQUEST* request,
                                          KZJOBGRAPH* graph, KZJOBGRAPH_BATCH* batch,
                                          KZASYNCTHREAD_REQUEST* caller) {
    request->FinishShare();
    KZASYNCTHREAD* thread = ok ? KZResourceHandler_GetAsyncThread() : nullptr;
    if (thread && thread->QueueRequest(request, 1, KZASYNCTHREAD::QUEUE_LOW) >= 0) {
        graph->SubmitBatch(batch, 1);
        return 1;
    }
    // Failed, or no handler thread: the jobs and the second stage run here.
    if (!ok) request->ok = 0;
    KZJobBatch_RunInline(batch);
    if (ok) {
        request->Execute();
        ok = request->ok;
    } else {
        FinishLoad(0, path, 0, 0);
        if (caller) caller->Complete();
    }
    request->~KZSTATICCONTEXT_HANDLER_REQUEST();
    KZHeap_Free(request);
    return ok;
}

int KZSTATICCONTEXT::ComputeSliceSizes() {
    KZRESOURCEALLOCATOR* temp = FindAllocator(KZRESOURCE_SECTION::TEMP);
    if (!temp) return 1;
    const int32_t sections = package->section_count, resources = package->resource_count;
    const uint64_t bytes = std::max<uint64_t>(8ull * sections * resources, 8);
    slice_sizes = static_cast<uint64_t*>(temp->Allocate(bytes, 8, allocation_file_hash, allocation_line));
    if (!slice_sizes) return 0;
    std::memset(slice_sizes, 0, bytes);
    for (int32_t i = 0; i < sections; ++i) {
        KZSTATICCONTEXT_SECTION* section = package->GetSection(i);
        KZRESOURCEALLOCATOR* allocator = FindAllocator(section->allocation_hash);
        if (!allocator || !allocator->temporary) continue;
        uint64_t end = section->size;
        // Walking backwards, each present slot ends where the next one starts.
        for (int32_t j = resources - 1; j >= 0; --j) {
            KZSTATICCONTEXT_RESOURCE* record = package->GetResource(j);
            if (i >= record->slot_count || StaticIsAbsent(record->Slots()[i])) continue;
            *GetSliceSize(j, i) = end - record->Slots()[i];
            end = record->Slots()[i];
        }
    }
    return 1;
}

int KZSTATICCONTEXT::AllocateSections(void* work_buffer) {
    int ok = 1;
    for (int32_t i = 0, count = package->section_count; i < count; ++i) {
        KZSTATICCONTEXT_SECTION* section = package->GetSection(i);
        KZRESOURCEALLOCATOR* allocator = FindAllocator(section->allocation_hash);
        void* block = nullptr;
        if (!allocator) {
            ok = 0;
        } else {
            const uint32_t alignment = std::max<uint32_t>(section->alignment, 1);
            const uint64_t bytes = work_buffer ? (section->size + 15) & ~uint64_t{15} : section->size + section->extra;
            block = allocator->Allocate(std::max<uint64_t>(bytes, 1),
                                        work_buffer ? (alignment + 15) & ~uint32_t{15} : alignment,
                                        allocation_file_hash, allocation_line);
            // Temporary sections are read as stored, record by record.
            if (allocator->temporary && section->stored_size != section->size) ok = 0;
        }
        section->memory_block = reinterpret_cast<uint64_t>(block);
        if (!block) ok = 0;
        for (int32_t j = 0; j < package->resource_count; ++j) {
            KZSTATICCONTEXT_RESOURCE* record = package->GetResource(j);
            record->slots_are_addresses = 1;
            if (i >= record->slot_count) continue;
            uint64_t& slot = record->Slots()[i];
            slot = StaticIsAbsent(slot) || !block ? 0 : section->memory_block + slot;
        }
    }
    return ok;
}

int KZSTATICCONTEXT::ReadSections(void* work_buffer, uint64_t work_size, int32_t mip_drop_count,
                                  KZSTATICCONTEXT_HANDLER_REQUEST* request, KZJOBGRAPH* graph,
                                  KZJOBGRAPH_BATCH* batch) {
    for (int32_t i = 0, count = package->section_count; i < count; ++i) {
        KZSTATICCONTEXT_SECTION* section = package->GetSection(i);
        KZRESOURCEALLOCATOR* allocator = FindAllocator(section->allocation_hash);
        int ok = !allocator->temporary ? ReadSection(section, allocator, work_buffer, work_size, mip_drop_count)
                 : request             ? ReadTemporarySectionForJobs(i, mip_drop_count, request, graph, batch)
                                       : ReadTemporarySection(i, mip_drop_count);
        if (!ok) return 0;
    }
    return 1;
}

int KZSTATICCONTEXT::ReadTemporarySectionForJobs(int32_t section_index, int32_t mip_drop_count,
                                                 KZSTATICCONTEXT_HANDLER_REQUEST* request, KZJOBGRAPH* graph,
                                                 KZJOBGRAPH_BATCH* batch) {
    KZSTATICCONTEXT_SECTION* section = package->GetSection(section_index);
    KZHEAPINTERFACE* heap = FindAllocator(section->allocation_hash)->GetHeap();
    KZRESULT result;
    if (*file.ReadAt(&result, reinterpret_cast<void*>(section->memory_block), section->file_offset, section->size) !=
        KZRESULT_SUCCESS) {
        return 0;
    }
    for (int32_t j = 0; j < package->resource_count; ++j) {
        KZSTATICCONTEXT_RESOURCE* record = package->GetResource(j);
        if (section_index >= record->slot_count || !record->Slots()[section_index]) continue;
        uint64_t* slice = GetSliceSize(j, section_index);
        if (KZResourceData_IsEncoded(reinterpret_cast<void*>(record->Slots()[section_index]), *slice) &&
            !request->AddDecodeJob(graph, batch, &record->Slots()[section_index], slice, heap, 0, mip_drop_count,
                                   record)) {
            return 0;
        }
    }
    return 1;
}

int KZSTATICCONTEXT::ReadTemporarySection(int32_t section_index, int32_t mip_drop_count) {
    KZSTATICCONTEXT_SECTION* section = package->GetSection(section_index);
    KZHEAPINTERFACE* heap = FindAllocator(section->allocation_hash)->GetHeap();
    uint64_t at = section->file_offset;
    for (int32_t j = 0; j < package->resource_count; ++j) {
        KZSTATICCONTEXT_RESOURCE* record = package->GetResource(j);
        if (section_index >= record->slot_count || !record->Slots()[section_index]) continue;
        uint64_t* slice = GetSliceSize(j, section_index);
        auto** data = reinterpret_cast<void**>(&record->Slots()[section_index]);
        KZRESULT result;
        if (*file.ReadAt(&result, *data, at, *slice) != KZRESULT_SUCCESS) return 0;
        at += *slice;
        // Data that cannot be decoded is not handed out raw: the load fails.
        uint8_t owned = 0;
        if (KZResourceData_IsEncoded(*data, *slice) &&
            !KZResourceData_Decode(data, slice, heap, &owned, mip_drop_count, 1)) {
            return 0;
        }
    }
    return 1;
}

int KZSTATICCONTEXT::ReadSection(KZSTATICCONTEXT_SECTION* section, KZRESOURCEALLOCATOR* allocator,
                                 void* work_buffer, uint64_t work_size, int32_t mip_drop_count) {
    auto* block = reinterpret_cast<unsigned char*>(section->memory_block);
    bool ok;
    if (!work_buffer && section->stored_size != section->size) {
        // Stored bytes at the end of the room, unpacked in place towards its
        // start: one read and no second buffer.
        const uint64_t room = section->size + section->extra;
        unsigned char* stored = block + room - section->stored_size;
        KZRESULT result;
        ok = *file.ReadAt(&result, stored, section->file_offset, section->stored_size) == KZRESULT_SUCCESS &&
             (section->stored_size > section->size ||
              KZResource_UnpackBlock(stored, section->stored_size, block, room, nullptr, 0) == section->size);
    } else {
        ok = File_ReadSection(&file, block, section->file_offset, section->stored_size, section->size, work_buffer,
                              work_size, nullptr, nullptr, mip_drop_count);
    }
    if (ok) return 1;
    if (allocator->Free(block)) section->memory_block = 0;
    return 0;
}

// ---------------------------------------------------------------------------
// Finishing and unloading

int KZSTATICCONTEXT::RunHandlerPass(int worker_safe_only) {
    int ok = 1;
    for (int32_t j = 0; j < package->resource_count; ++j) {
        KZSTATICCONTEXT_RESOURCE* record = package->GetResource(j);
        if (record->initialised) continue;
        bool takes_part = false;
        for (int32_t i = 0; i < record->slot_count && !takes_part; ++i)
            takes_part = record->Slots()[i] && package->GetSection(i)->lookup_hash != KZRESOURCE_SECTION::TEMP;
        if (!takes_part) continue;
        KZRESOURCEHANDLER* handler = FindHandler(record->type_hash);
        if (!handler) {
            record->slot_count = 0;
            continue;
        }
        if (worker_safe_only && !handler->IsWorkerSafe(record->type_hash)) continue;
        if (handler->InitInContext(record, package, this, 0, 0))
            record->initialised = 1;
        else
            ok = 0;
    }
    return ok;
}

void KZSTATICCONTEXT::FreeTemporarySections() {
    for (int32_t i = 0; i < package->section_count; ++i) {
        KZSTATICCONTEXT_SECTION* section = package->GetSection(i);
        KZRESOURCEALLOCATOR* allocator = FindAllocator(section->allocation_hash);
        if (!allocator || !allocator->temporary) continue;
        KZHEAPINTERFACE* heap = allocator->GetHeap();
        for (int32_t j = 0; j < package->resource_count; ++j) {
            KZSTATICCONTEXT_RESOURCE* record = package->GetResource(j);
            if (i >= record->slot_count) continue;
            uint64_t old = record->Slots()[i];
            record->Slots()[i] = 0;
            // A decoder may have replaced the slice with a buffer of its own.
            if (old && section->memory_block &&
                !KZStaticContextSection_HoldsAddress(section, reinterpret_cast<void*>(old))) {
                if (heap)
                    heap->Free(reinterpret_cast<void*>(old), allocation_file_hash, static_cast<int>(allocation_line));
                else
                    KZHeap_Free(reinterpret_cast<void*>(old));
            }
        }
        if (section->memory_block) allocator->Free(reinterpret_cast<void*>(section->memory_block));
        section->memory_block = 0;
    }
}

void KZSTATICCONTEXT::CompactResourceTable() {
    auto* table = reinterpret_cast<uint64_t*>(package->resource_table);
    int32_t kept = 0;
    for (int32_t j = 0; j < package->resource_count; ++j) {
        auto* record = reinterpret_cast<KZSTATICCONTEXT_RESOURCE*>(table[j]);
        bool has_data = false;
        for (int32_t i = 0; i < record->slot_count && !has_data; ++i) has_data = record->Slots()[i] != 0;
        if (has_data) table[kept++] = table[j];
    }
    package->resource_count = kept;
}

void KZSTATICCONTEXT::FreeSliceSizes() {
    if (!slice_sizes) return;
    KZRESOURCEALLOCATOR* temp = FindAllocator(KZRESOURCE_SECTION::TEMP);
    if (temp)
        temp->Free(slice_sizes);
    else
        KZHeap_Free(slice_sizes);
    slice_sizes = nullptr;
}

int KZSTATICCONTEXT::FinishLoad(int ok, const kzwchar*, int, int worker_safe_only) {
    if (!package) return 0;
    if (ok) ok = RunHandlerPass(worker_safe_only);
    if (worker_safe_only) return ok;
    FreeTemporarySections();
    CompactResourceTable();
    FreeSliceSizes();
    if (!ok) Unload();
    return ok;
}

int KZSTATICCONTEXT::Unload() {
    DetachAndUnloadChildren();
    if (package) {
        bool all_present = true;
        for (int32_t i = 0; i < package->GetSectionCount(); ++i) {
            KZSTATICCONTEXT_SECTION* section = package->GetSection(i);
            KZRESOURCEALLOCATOR* allocator = FindAllocator(section->allocation_hash);
            if (!section->memory_block && !(allocator && allocator->temporary)) all_present = false;
        }
        for (int32_t j = 0; all_present && j < package->GetResourceCount(); ++j) {
            KZSTATICCONTEXT_RESOURCE* record = package->GetResource(j);
            if (!record->initialised) continue;
            if (KZRESOURCEHANDLER* handler = FindHandler(record->type_hash)) {
                handler->DeinitSimple(record, package);
                record->initialised = 0;
            }
        }
        for (int32_t i = 0; i < package->GetSectionCount(); ++i) {
            KZSTATICCONTEXT_SECTION* section = package->GetSection(i);
            KZRESOURCEALLOCATOR* allocator = FindAllocator(section->allocation_hash);
            if (section->memory_block && allocator && allocator->Free(reinterpret_cast<void*>(section->memory_block)))
                section->memory_block = 0;
        }
        FreeSliceSizes();
        KZRESOURCEALLOCATOR* header_allocator = FindAllocator(KZRESOURCE_SECTION::CONTEXT_DATA);
        if (header_allocator && header_allocator->Free(package)) package = nullptr;
    }
    FreeSliceSizes();
    local_handlers = global_handlers = nullptr;
    local_allocators = global_allocators = nullptr;
    KZRESULT result;
    if (file.device) file.Close(&result);
    return 1;
}

// ---------------------------------------------------------------------------
// The asynchronous stage

namespace {

std::atomic<uint64_t> g_wait_start{0};
std::atomic<uint64_t> g_wait_total{0};

struct DECODE_WORK {
    KZSTATICCONTEXT_HANDLER_REQUEST* request;
    KZSTATICCONTEXT_RESOURCE* record;
    uint64_t* slot;
    uint64_t* slice_size;
    KZHEAPINTERFACE* heap;
    uint8_t owned;
    int32_t mip_drop_count;
};

void MarkHandlingFailed(KZASYNCTHREAD_REQUEST* caller) {
    if (caller && caller->result == KZRESULT_SUCCESS) caller->result = KZSTATICCONTEXT_HANDLING_FAILED;
}

}  // namespace

uint64_t KZStaticContext_GetHandlerWaitTime() {
    uint64_t start = g_wait_start.load();
    return g_wait_total.load() + (start ? KZSystem_GetTicks() - start : 0);
}

KZSTATICCONTEXT_HANDLER_REQUEST::KZSTATICCONTEXT_HANDLER_REQUEST(KZSTATICCONTEXT* loading,
                                                                 KZASYNCTHREAD_REQUEST* caller_request,
                                                                 const kzwchar* package_path)
    : context(loading), caller(caller_request), path(package_path), heap(nullptr), pending(0), ok(1),
      group_job(nullptr) {
    delete_when_finished = 1;
    keeps_slot = 0;
    at_back = 1;
    queue_index = KZASYNCTHREAD::QUEUE_LOW;
    result = KZRESULT_SUCCESS;
    KZEvent_Create(&done_event, 0);
    KZEvent_Signal(&done_event, 0);
}

KZSTATICCONTEXT_HANDLER_REQUEST::~KZSTATICCONTEXT_HANDLER_REQUEST() { KZEvent_Close(&done_event); }

void KZSTATICCONTEXT_HANDLER_REQUEST::Begin(KZJOBGRAPH_BATCH* batch, KZHEAPINTERFACE* job_heap) {
    heap = job_heap;
    pending = 1;
    KZEvent_Reset(&done_event);
    group_job = KZJobGraph_CreateJob(batch, RunGroupJob, this, nullptr, 0, job_heap);
    if (group_job) ++pending;
}

int KZSTATICCONTEXT_HANDLER_REQUEST::AddDecodeJob(KZJOBGRAPH*, KZJOBGRAPH_BATCH* batch, uint64_t* slot,
                                                  uint64_t* slice_size, KZHEAPINTERFACE* decode_heap, uint8_t owned,
                                                  int32_t mip_drop_count, KZSTATICCONTEXT_RESOURCE* record) {
    auto* work = static_cast<DECODE_WORK*>(
        KZHeap_AllocateFrom(sizeof(DECODE_WORK), heap, 0, KZ_FILE_HASH, __LINE__, alignof(DECODE_WORK), 0));
    if (!work) return 0;
    *work = {this, record, slot, slice_size, decode_heap, owned, mip_drop_count};
    KZJOBGRAPH_JOB* job = KZJobGraph_CreateJob(batch, RunDecodeJob, work, nullptr, 1, heap);
    if (!job) {
        KZHeap_Free(work);
        return 0;
    }
    ++pending;
    if (group_job) job->AddSuccessor(group_job);
    return 1;
}

void KZSTATICCONTEXT_HANDLER_REQUEST::RunDecodeJob(void* argument) {
    auto* work = static_cast<DECODE_WORK*>(argument);
    KZSTATICCONTEXT_HANDLER_REQUEST* request = work->request;
    if (!KZResourceData_Decode(reinterpret_cast<void**>(work->slot), work->slice_size, work->heap, &work->owned,
                               work->mip_drop_count, 1)) {
        request->ok = 0;
    }
    KZHeap_Free(work);
    request->FinishShare();
}

void KZSTATICCONTEXT_HANDLER_REQUEST::RunGroupJob(void* argument) {
    auto* request = static_cast<KZSTATICCONTEXT_HANDLER_REQUEST*>(argument);
    if (request->ok) {
        int passed = request->context->RunHandlerPass(1);
        request->ok = static_cast<uint8_t>(passed);
        if (!passed) MarkHandlingFailed(request->caller);
    } else {
        MarkHandlingFailed(request->caller);
    }
    request->FinishShare();
}

void KZSTATICCONTEXT_HANDLER_REQUEST::FinishShare() {
    if (--pending == 0) KZEvent_Signal(&done_event, 0);
}

void KZSTATICCONTEXT_HANDLER_REQUEST::Execute() {
    const uint64_t start = KZSystem_GetTicks();
    g_wait_start = start;
    KZEvent_Wait(&done_event, KZ_WAIT_FOREVER);
    g_wait_total += KZSystem_GetTicks() - start;
    g_wait_start = 0;
    ok = static_cast<uint8_t>(context->FinishLoad(ok, nullptr, 0, 0));
    if (!ok) MarkHandlingFailed(caller);
    if (caller) caller->Complete();
}

// ---------------------------------------------------------------------------
// Memory reports

void KZSTATICCONTEXT::DumpResources(KZSTRINGBUFFER* report, KZSTATICCONTEXT_SECTION* section, int32_t section_index,
                                    int32_t detail_level) {
    if (!package || !section) return;
    const int32_t count = package->GetResourceCount();
    const uint64_t section_end = section->memory_block + section->size;
    for (int32_t j = 0; j < count; ++j) {
        KZSTATICCONTEXT_RESOURCE* record = package->GetResource(j);
        if (section_index >= record->slot_count || !record->Slots()[section_index]) continue;
        const uint64_t data = record->Slots()[section_index];
        uint64_t end = section_end;
        for (int32_t k = 0; k < count; ++k) {
            KZSTATICCONTEXT_RESOURCE* other = package->GetResource(k);
            if (section_index >= other->slot_count) continue;
            uint64_t at = other->Slots()[section_index];
            if (at > data && at < end) end = at;
        }
        KZStringBuffer_PrintfNarrowList(
            report, "\n%p,%u,0x%08x,0x%08x",
            KZFormatArgs(reinterpret_cast<const void*>(data), static_cast<uint32_t>(end - data), record->name_hash,
                         record->type_hash));
        if (detail_level >= 3)
            if (KZRESOURCEHANDLER* handler = FindHandler(record->type_hash))
                handler->Describe(report, section, section_index, detail_level, record, package);
    }
}

bool KZResource_OpenPackageFile(KZFILEHANDLE* file, const kzwchar* path) {
    if (!path) return false;
    char narrow[kStaticMaxPathLength];
    uint64_t length = 0;
    for (; path[length]; ++length) {
        if (length + 1 >= kStaticMaxPathLength || path[length] > 0x7F) return false;
        narrow[length] = static_cast<char>(path[length]);
    }
    narrow[length] = 0;
    KZRESULT result;
    return *KZFile_Get()->Open(&result, 0, file, narrow, KZFILE_READ, KZFILE_NO_WRITE, KZFILE_NO_CREATE) ==
           KZRESULT_SUCCESS;
}
