#include "kzlibrary/resource/kzasynccontext.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>

#include "kzlibrary/core/kzring.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/file/kzfile.h"
#include "kzlibrary/file/kzfilesection.h"
#include "kzlibrary/heap/kzheapinterface.h"
#include "kzlibrary/resource/kzresourcedata.h"
#include "kzlibrary/resource/kzresourcehandlerthread.h"
#include "kzlibrary/resource/kzstaticcontext.h"

static_assert(KZASYNCCONTEXT_MAGIC == KZStringCrcConst("KZASYNCCONTEXT"));

namespace {

constexpr uint32_t kFirstReadSize = 12;
constexpr uint32_t kMinBufferAlignment = 16;
// Where the two streaming references sit in the header.
constexpr uint64_t kStreamTableField = 0x30;
constexpr uint64_t kPathField = 0x38;

uint64_t ToAddress(const void* field, uint64_t value) {
    return value ? reinterpret_cast<uint64_t>(field) + value - 1 : 0;
}

bool IsAbsent(uint64_t slot) { return slot == KZSTATICCONTEXT_ABSENT_SLOT || slot == 0xFFFFFFFFu; }

// Present slots hold 1 while the record has no buffer of its own.
constexpr uint64_t kPresent = 1;
bool HoldsBuffer(uint64_t slot) { return slot > kPresent; }

// A self-relative reference found at field_offset, as an offset into the block.
bool ResolveInBlock(uint64_t field_offset, uint64_t value, uint64_t block_size, uint64_t alignment,
                    uint64_t* target) {
    if (value == 0) return false;
    uint64_t at = field_offset + (value - 1);
    if (at < field_offset || at >= block_size || at % alignment != 0) return false;
    *target = at;
    return true;
}

template <class T>
T ReadAt(const void* block, uint64_t at) {
    T value;
    std::memcpy(&value, static_cast<const unsigned char*>(block) + at, sizeof value);
    return value;
}


bool ValidatePath(const KZASYNCCONTEXT_FILE* package, uint64_t not_before) {
    uint64_t at;
    if (!ResolveInBlock(kPathField, package->package_path, package->header_size, 2,
                        &at) ||
        at < not_before) {
        return false;
    }
    for (; at + 2 <= package->header_size; at += 2)
        if (ReadAt<uint16_t>(package, at) == 0) return true;
    return false;
}

bool ValidateStreamInfo(const KZASYNCCONTEXT_FILE* package, uint64_t info_at, int32_t count, uint64_t file_size) {
    if (static_cast<uint64_t>(count) > (package->header_size - info_at) / sizeof(KZASYNCCONTEXT_STREAM_INFO))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        auto info = ReadAt<KZASYNCCONTEXT_STREAM_INFO>(package, info_at + i * sizeof(KZASYNCCONTEXT_STREAM_INFO));
        if (info.file_offset > file_size || info.stored_size > file_size - info.file_offset) return false;
    }
    return true;
}

}  // namespace

bool KZAsyncContext_ValidateHeader(const KZASYNCCONTEXT_FILE* package, uint64_t file_size) {
    uint64_t structures_end = 0;
    if (!package || !KZStaticContext_ValidateHeader(package, file_size, KZASYNCCONTEXT_MAGIC,
                                                    sizeof(KZASYNCCONTEXT_FILE), &structures_end)) {
        return false;
    }
    const uint64_t block_size = package->header_size;
    if (package->resource_count == 0) return ValidatePath(package, structures_end);
    // The stream table is rewritten by relocation and the records by the load:
    // what is read afterwards (stream information, path) must lie beyond both.
    uint64_t table_at;
    if (!ResolveInBlock(kStreamTableField, package->stream_table, block_size, 8,
                        &table_at) ||
        table_at < structures_end || static_cast<uint64_t>(package->resource_count) > (block_size - table_at) / 8) {
        return false;
    }
    const uint64_t table_end = table_at + 8ull * package->resource_count;
    if (!ValidatePath(package, table_end)) return false;
    const uint64_t resources_at = offsetof(KZSTATICCONTEXT_FILE, resource_table) + package->resource_table - 1;
    for (int32_t j = 0; j < package->resource_count; ++j) {
        uint64_t entry_at = resources_at + 8ull * j;
        uint64_t record_at = entry_at + ReadAt<uint64_t>(package, entry_at) - 1;
        auto slot_count = ReadAt<int32_t>(package, record_at + offsetof(KZSTATICCONTEXT_RESOURCE, slot_count));
        if (slot_count == 0) continue;
        uint64_t stream_at = table_at + 8ull * j, info_at;
        if (!ResolveInBlock(stream_at, ReadAt<uint64_t>(package, stream_at), block_size, 8, &info_at) ||
            info_at < table_end || !ValidateStreamInfo(package, info_at, slot_count, file_size)) {
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// Relocation

int KZASYNCCONTEXT::RelocatePackage(KZASYNCCONTEXT_FILE* package) {
    if (!KZSTATICCONTEXT::RelocatePackage(package)) return 0;
    package->package_path = ToAddress(&package->package_path, package->package_path);
    package->stream_table = ToAddress(&package->stream_table, package->stream_table);
    auto* table = reinterpret_cast<uint64_t*>(package->stream_table);
    if (table)
        for (int32_t j = 0; j < package->resource_count; ++j) table[j] = ToAddress(&table[j], table[j]);
    return 1;
}

// ---------------------------------------------------------------------------
// The context

KZASYNCCONTEXT::STREAM_SLOT::STREAM_SLOT()
    : previous(this),
      next(this),
      record(nullptr),
      evicted_record(nullptr),
      callback(nullptr),
      user_data(nullptr),
      offsets(nullptr),
      queue_index(1),
      at_back(1),
      section_hash(0),
      temporary_section(-1),
      temporary_size(0),
      state(FREE) {
    read_request.queue_index = handler_request.queue_index = 1;
    read_request.at_back = handler_request.at_back = 1;
}

KZASYNCCONTEXT::KZASYNCCONTEXT()
    : stream_slot_count(0),
      global_thread(nullptr),
      handler_thread(nullptr),
      queue_at_back(1),
      queue_index(1),
      update(this),
      slot_pool(nullptr),
      update_registered(0),
      work_buffer(nullptr),
      work_size(0),
      mip_drop_count(0) {}

KZASYNCCONTEXT::~KZASYNCCONTEXT() { KZASYNCCONTEXT::Unload(); }

void KZASYNCCONTEXT::TakeThreads() {
    if (!global_thread) global_thread = KZAsyncThread_GetGlobal();
    if (!handler_thread) handler_thread = KZResourceHandler_GetAsyncThread();
}

bool KZASYNCCONTEXT::IsTemporary(int32_t section_index) const {
    return package->GetSection(section_index)->allocation_hash == KZRESOURCE_SECTION::TEMP;
}

uint64_t KZASYNCCONTEXT::SlotSize(int32_t section_index) const {
    const KZSTATICCONTEXT_SECTION* section = package->GetSection(section_index);
    const uint64_t alignment = std::max(section->alignment, kMinBufferAlignment);
    return (section->size + alignment - 1) / alignment * alignment;
}

const KZASYNCCONTEXT_STREAM_INFO* KZASYNCCONTEXT::StreamInfo(const KZSTATICCONTEXT_RESOURCE* record) const {
    const KZASYNCCONTEXT_FILE* header = StreamPackage();
    int32_t index = header ? header->IndexOf(record) : -1;
    if (index < 0 || !header->stream_table) return nullptr;
    return reinterpret_cast<const KZASYNCCONTEXT_STREAM_INFO*>(reinterpret_cast<uint64_t*>(header->stream_table)[index]);
}

int KZASYNCCONTEXT::Fail() {
    Unload();
    return 0;
}

int KZASYNCCONTEXT::Load(string_crc context_hash, const kzwchar* path,
                         KZRESOURCEALLOCATOR_SENTINEL* local_allocator_list,
                         KZRESOURCEALLOCATOR_SENTINEL* global_allocator_list,
                         KZRESOURCEHANDLER_SENTINEL* local_handler_list,
                         KZRESOURCEHANDLER_SENTINEL* global_handler_list, void* work, uint64_t work_bytes,
                         int32_t mip_drops, string_crc file_hash, int line, KZASYNCTHREAD_REQUEST* caller) {
    if (work_buffer || work_size || local_allocators || global_allocators || local_handlers || global_handlers ||
        package || slot_pool || update_registered) {
        return 0;
    }
    TakeThreads();
    if (stream_slot_count < 1) return 0;
    local_allocators = local_allocator_list;
    global_allocators = global_allocator_list;
    local_handlers = local_handler_list;
    global_handlers = global_handler_list;
    name_hash = context_hash;
    work_buffer = work;
    work_size = work_bytes;
    mip_drop_count = mip_drops;
    allocation_file_hash = file_hash;
    allocation_line = static_cast<uint32_t>(line);

    KZRESOURCEALLOCATOR* header_allocator = FindAllocator(KZRESOURCE_SECTION::CONTEXT_DATA);
    if (!header_allocator || !KZResource_OpenPackageFile(&file, path)) return Fail();
    const uint64_t file_size = file.GetSize();
    uint32_t first[3];
    KZRESULT result;
    if (*file.ReadAt(&result, first, 0, kFirstReadSize) != KZRESULT_SUCCESS || first[0] != KZASYNCCONTEXT_MAGIC ||
        first[1] < sizeof(KZASYNCCONTEXT_FILE) || first[1] > file_size) {
        return Fail();
    }
    auto* block = static_cast<KZASYNCCONTEXT_FILE*>(header_allocator->Allocate(first[1], 8, file_hash, line));
    if (!block) return Fail();
    // Owned by the context from here on: Unload gives it back.
    package = block;
    if (*file.ReadAt(&result, reinterpret_cast<unsigned char*>(block) + kFirstReadSize, kFirstReadSize,
                     first[1] - kFirstReadSize) != KZRESULT_SUCCESS) {
        return Fail();
    }
    std::memcpy(block, first, kFirstReadSize);
    if (!KZAsyncContext_ValidateHeader(block, file_size)) return Fail();
    RelocatePackage(block);
    for (int32_t j = 0; j < block->resource_count; ++j) {
        KZSTATICCONTEXT_RESOURCE* record = block->GetResource(j);
        record->slots_are_addresses = 1;
        for (int32_t i = 0; i < record->slot_count; ++i) record->Slots()[i] = IsAbsent(record->Slots()[i]) ? 0 : kPresent;
    }
    if (!AllocateSectionBlocks() || !BuildSlots()) return Fail();

    KZLibrary_RegisterUpdateFunction(KZLibrary_GetRecord(), &update, 0);
    update_registered = 1;
    file.Close(&result);
    if (caller) {
        queue_at_back = caller->at_back;
        queue_index = caller->queue_index;
        caller->Complete();
    }
    return 1;
}

int KZASYNCCONTEXT::AllocateSectionBlocks() {
    for (int32_t i = 0; i < package->section_count; ++i) {
        if (IsTemporary(i)) continue;
        KZSTATICCONTEXT_SECTION* section = package->GetSection(i);
        const uint64_t slot_size = SlotSize(i);
        if (slot_size < section->size || slot_size > UINT64_MAX / static_cast<uint64_t>(stream_slot_count)) return 0;
        if (slot_size == 0) continue;
        KZRESOURCEALLOCATOR* allocator = FindAllocator(section->allocation_hash);
        void* block = allocator ? allocator->Allocate(slot_size * stream_slot_count,
                                                      std::max(section->alignment, kMinBufferAlignment),
                                                      allocation_file_hash, static_cast<int>(allocation_line))
                                : nullptr;
        if (!block) return 0;
        section->memory_block = reinterpret_cast<uint64_t>(block);
    }
    return 1;
}

int KZASYNCCONTEXT::BuildSlots() {
    KZRESOURCEALLOCATOR* allocator = FindAllocator(KZRESOURCE_SECTION::CONTEXT_DATA);
    const uint64_t count = static_cast<uint64_t>(stream_slot_count);
    const uint64_t sections = static_cast<uint64_t>(package->section_count);
    const uint64_t slots_bytes = count * sizeof(STREAM_SLOT);
    if (count > UINT64_MAX / sizeof(STREAM_SLOT) || (sections && count > (UINT64_MAX - slots_bytes) / 8 / sections))
        return 0;
    slot_pool = allocator->Allocate(std::max<uint64_t>(slots_bytes + count * sections * 8, 8), 8,
                                    allocation_file_hash, static_cast<int>(allocation_line));
    if (!slot_pool) return 0;
    auto* slots = static_cast<STREAM_SLOT*>(slot_pool);
    auto* offsets = reinterpret_cast<uint64_t*>(static_cast<unsigned char*>(slot_pool) + slots_bytes);
    for (uint64_t k = 0; k < count; ++k) {
        STREAM_SLOT* slot = new (&slots[k]) STREAM_SLOT();
        slot->offsets = offsets + k * sections;
        for (uint64_t i = 0; i < sections; ++i) slot->offsets[i] = k * SlotSize(static_cast<int32_t>(i));
        slot->read_request.context = this;
        slot->read_request.slot = slot;
        slot->handler_request.read_request = &slot->read_request;
        KZRing_LinkBefore(slot, &slot_list);
    }
    return 1;
}

// ---------------------------------------------------------------------------
// Queries and the update pass (main thread)

void KZASYNCCONTEXT::MoveToBack(STREAM_SLOT* slot) {
    KZRing_Unlink(slot);
    KZRing_LinkBefore(slot, &slot_list);
}

void* KZASYNCCONTEXT::GetResourceSection(KZSTATICCONTEXT_RESOURCE* record, string_crc section_hash,
                                         SECTION_CALLBACK callback, void* user_data) {
    if (!package || !record) return nullptr;
    STREAM_SLOT* available = nullptr;
    for (STREAM_SLOT* slot = slot_list.next; slot != &slot_list; slot = slot->next) {
        if (slot->evicted_record == record) break;
        if (slot->record != record) continue;
        MoveToBack(slot);
        if (slot->GetState() != READY) return nullptr;
        void* data = package->FindSectionData(record, section_hash);
        if (callback) callback(data, section_hash, this, record, user_data);
        return data;
    }
    // Not held (or still being released): the least recently used slot, when
    // it can be had and the record belongs to this package.
    bool held_or_released = false;
    for (STREAM_SLOT* slot = slot_list.next; slot != &slot_list; slot = slot->next)
        held_or_released |= slot->evicted_record == record;
    if (!held_or_released && slot_list.next != &slot_list && StreamInfo(record)) {
        STREAM_SLOT* lru = slot_list.next;
        uint32_t state = lru->GetState();
        if (state == FREE || (state == READY && !lru->evicted_record)) available = lru;
    }
    if (!available) {
        if (callback) callback(nullptr, section_hash, this, record, user_data);
        return nullptr;
    }
    if (available->GetState() == READY) available->evicted_record = available->record;
    AssignSlot(available, record, section_hash, callback, user_data);
    return nullptr;
}

void KZASYNCCONTEXT::AssignSlot(STREAM_SLOT* slot, KZSTATICCONTEXT_RESOURCE* record, string_crc section_hash,
                                SECTION_CALLBACK callback, void* user_data) {
    slot->record = record;
    slot->section_hash = section_hash;
    slot->callback = callback;
    slot->user_data = user_data;
    slot->queue_index = queue_index;
    slot->at_back = queue_at_back;
    uint64_t* slots = record->Slots();
    for (int32_t i = 0; i < record->slot_count; ++i) {
        if (IsTemporary(i) || slots[i] == 0) continue;
        slots[i] = package->GetSection(i)->memory_block + slot->offsets[i];
    }
    slot->SetState(REQUESTED);
    MoveToBack(slot);
}

// A record out of its slot keeps no address into the slot's buffers, which
// the next resource overwrites.
void KZASYNCCONTEXT::ForgetRecordBuffers(KZSTATICCONTEXT_RESOURCE* record) {
    uint64_t* slots = record->Slots();
    for (int32_t i = 0; i < record->slot_count; ++i)
        if (!IsTemporary(i) && slots[i] != 0) slots[i] = kPresent;
}

void KZASYNCCONTEXT::DeinitRecord(KZSTATICCONTEXT_RESOURCE* record) {
    KZRESOURCEHANDLER* handler = FindHandler(record->type_hash);
    if (handler && record->initialised) handler->DeinitSimple(record, package);
    record->initialised = 0;
}

bool KZASYNCCONTEXT::ReleaseEvicted(STREAM_SLOT* slot, int simple) {
    KZSTATICCONTEXT_RESOURCE* evicted = slot->evicted_record;
    if (simple) {
        DeinitRecord(evicted);
    } else if (KZRESOURCEHANDLER* handler = FindHandler(evicted->type_hash); handler && evicted->initialised) {
        if (!handler->Deinit(evicted, package, this)) return false;
        evicted->initialised = 0;
    }
    ForgetRecordBuffers(evicted);
    slot->evicted_record = nullptr;
    return true;
}

void KZASYNCCONTEXT::UpdateStreams() {
    for (STREAM_SLOT* slot = slot_list.next; slot != &slot_list;) {
        STREAM_SLOT* following = slot->next;
        const uint32_t state = slot->GetState();
        if (state == LOADED || state == FAILED) {
            KZSTATICCONTEXT_RESOURCE* record = slot->record;
            void* data = state == LOADED ? package->FindSectionData(record, slot->section_hash) : nullptr;
            SECTION_CALLBACK callback = slot->callback;
            slot->callback = nullptr;
            if (state == LOADED) {
                slot->SetState(READY);
            } else {
                ForgetRecordBuffers(record);
                slot->record = nullptr;
                slot->SetState(FREE);
            }
            // Last: the callback may query again and move slots around.
            if (callback) callback(data, slot->section_hash, this, record, slot->user_data);
        } else if (state == REQUESTED) {
            if (!slot->evicted_record || ReleaseEvicted(slot, 0)) {
                slot->SetState(READING);
                if (!global_thread || global_thread->QueueRequest(&slot->read_request, slot->at_back,
                                                                  slot->queue_index) < 0) {
                    slot->SetState(FAILED);
                }
            }
        }
        slot = following;
    }
}

// ---------------------------------------------------------------------------
// The stream (global asynchronous thread, then the resource-handler thread)

int KZASYNCCONTEXT::ASYNCTHREADREQUEST::ReadSections() {
    KZSTATICCONTEXT_RESOURCE* record = slot->record;
    KZASYNCCONTEXT_FILE* header = context->StreamPackage();
    const int32_t count = record->slot_count;
    if (count == 0) return 1;
    const KZASYNCCONTEXT_STREAM_INFO* info = context->StreamInfo(record);
    if (!info) return 0;
    uint64_t* slots = record->Slots();
    for (int32_t i = 0; i < count; ++i) {
        if (info[i].stored_size == 0) continue;
        // Stored bytes for a section the record has no data in: nowhere to put them.
        if (slots[i] == 0) return 0;
        const KZSTATICCONTEXT_SECTION* section = header->GetSection(i);
        if (context->IsTemporary(i)) {
            KZRESOURCEALLOCATOR* temp = context->FindAllocator(KZRESOURCE_SECTION::TEMP);
            void* buffer = temp ? temp->Allocate(section->size, 1, context->allocation_file_hash,
                                                 static_cast<int>(context->allocation_line))
                                : nullptr;
            if (!buffer) return 0;
            slots[i] = reinterpret_cast<uint64_t>(buffer);
        }
        if (!HoldsBuffer(slots[i])) return 0;
        if (!context->file.device) {
            auto* path = reinterpret_cast<const kzwchar*>(header->package_path);
            if (!KZResource_OpenPackageFile(&context->file, path)) return 0;
        }
        KZRESULT result;
        void* destination = reinterpret_cast<void*>(slots[i]);
        // Bytes stored as they are need no inflation work buffer.
        if (info[i].stored_size == section->size) {
            if (*context->file.ReadAt(&result, destination, info[i].file_offset, section->size) != KZRESULT_SUCCESS)
                return 0;
        } else if (*File_ReadCompressed(&result, &context->file, destination, info[i].file_offset,
                                        info[i].stored_size, section->size, context->work_buffer,
                                        context->work_size) != KZRESULT_SUCCESS) {
            return 0;
        }
    }
    return 1;
}

void KZASYNCCONTEXT::ASYNCTHREADREQUEST::Execute() {
    const int ok = ReadSections();
    slot->SetState(INITIALISING);
    KZASYNCTHREAD* thread = context->handler_thread;
    if (ok && thread && thread->QueueRequest(&slot->handler_request, 1, KZASYNCTHREAD::QUEUE_LOW) >= 0) return;
    FinishStream(0);
}

void KZASYNCCONTEXT::ASYNCTHREADREQUEST::FinishStream(int ok) {
    KZSTATICCONTEXT_RESOURCE* record = slot->record;
    KZASYNCCONTEXT_FILE* header = context->StreamPackage();
    const int32_t count = record->slot_count;
    uint64_t* slots = record->Slots();
    KZRESOURCEALLOCATOR* temp = context->FindAllocator(KZRESOURCE_SECTION::TEMP);
    KZHEAPINTERFACE* heap = temp ? temp->GetHeap() : nullptr;
    for (int32_t i = 0; i < count && ok; ++i) {
        if (!context->IsTemporary(i) || !HoldsBuffer(slots[i]) || !heap) continue;
        void* bytes = reinterpret_cast<void*>(slots[i]);
        uint64_t size = header->GetSection(i)->size;
        if (KZResourceData_IsEncoded(bytes, size)) {
            uint8_t owned = 1;
            // Undecodable data would reach the handler as something it cannot read.
            if (!KZResourceData_Decode(&bytes, &size, heap, &owned, context->mip_drop_count, 1)) ok = 0;
            slots[i] = reinterpret_cast<uint64_t>(bytes);
        }
        if (slot->temporary_section < 0) {
            slot->temporary_section = i;
            slot->temporary_size = size;
        }
    }
    if (ok) {
        KZRESOURCEHANDLER* handler = context->FindHandler(record->type_hash);
        if (!handler) {
            record->slot_count = 0;
        } else {
            if (handler->InitInContext(record, header, context, 0, 0)) record->initialised = 1;
            else ok = 0;
        }
    }
    slot->temporary_section = -1;
    slot->temporary_size = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (!context->IsTemporary(i)) continue;
        if (!HoldsBuffer(slots[i])) continue;
        if (temp) temp->Free(reinterpret_cast<void*>(slots[i]));
        slots[i] = kPresent;
    }
    slot->SetState(ok ? LOADED : FAILED);
}

uint64_t KZASYNCCONTEXT::GetTemporarySize(const KZSTATICCONTEXT_RESOURCE* record, int32_t section_index) const {
    for (const STREAM_SLOT* slot = slot_list.next; slot != &slot_list; slot = slot->next)
        if (slot->record == record && slot->temporary_section == section_index) return slot->temporary_size;
    return 0;
}

// ---------------------------------------------------------------------------
// Unloading

void KZASYNCCONTEXT::CancelStreams() {
    TakeThreads();
    // The read request queues the handler request: cancel (or wait for) the
    // read first, so that no handler stage is queued behind our back.
    for (STREAM_SLOT* slot = slot_list.next; slot != &slot_list; slot = slot->next) {
        if (global_thread) global_thread->CancelRequest(&slot->read_request, 1);
        if (handler_thread) handler_thread->CancelRequest(&slot->handler_request, 1);
    }
    for (STREAM_SLOT* slot = slot_list.next; slot != &slot_list; slot = slot->next) {
        if (slot->evicted_record) ReleaseEvicted(slot, 1);
        const uint32_t state = slot->GetState();
        if (state == INITIALISING) slot->read_request.FinishStream(0);
        if ((state == LOADED || state == READY) && slot->record) DeinitRecord(slot->record);
        slot->record = nullptr;
        slot->callback = nullptr;
        slot->SetState(FREE);
    }
}

int KZASYNCCONTEXT::Unload() {
    DetachAndUnloadChildren();
    if (update_registered) {
        KZLibrary_RemoveUpdateFunction(KZLibrary_GetRecord(), &update);
        update_registered = 0;
    }
    CancelStreams();
    while (slot_list.next != &slot_list) {
        STREAM_SLOT* slot = slot_list.next;
        KZRing_Unlink(slot);
        slot->~STREAM_SLOT();
    }
    KZRESOURCEALLOCATOR* context_data = FindAllocator(KZRESOURCE_SECTION::CONTEXT_DATA);
    if (slot_pool && context_data) context_data->Free(slot_pool);
    slot_pool = nullptr;
    for (int32_t i = 0; package && i < package->GetSectionCount(); ++i) {
        KZSTATICCONTEXT_SECTION* section = package->GetSection(i);
        if (!section->memory_block) continue;
        KZRESOURCEALLOCATOR* allocator = FindAllocator(section->allocation_hash);
        if (allocator && allocator->Free(reinterpret_cast<void*>(section->memory_block))) section->memory_block = 0;
    }
    if (package && context_data && context_data->Free(package)) package = nullptr;
    package = nullptr;
    local_allocators = global_allocators = nullptr;
    local_handlers = global_handlers = nullptr;
    work_buffer = nullptr;
    work_size = 0;
    KZRESULT result;
    if (file.device) file.Close(&result);
    return 1;
}
