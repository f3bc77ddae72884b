#include "kzlibrary/resource/kzcontextset.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/file/kzfile.h"
#include "kzlibrary/resource/kzstaticcontext.h"
#include "kzlibrary/thread/kzasyncthread.h"

static_assert(KZCONTEXTSET_MAGIC == KZStringCrcConst("KZCONTEXTSET"));
static_assert(KZCONTEXTSET::ClassId == KZCONTEXTSET_MAGIC);

namespace {

constexpr uint32_t kContextSetFirstReadSize = 12;
constexpr uint64_t kMaxPathLength = 1024;
constexpr uint32_t kMaxAlignment = 0x10000;
// Where member loads say their memory was asked for.
constexpr string_crc kMemberLoadFileHash = 0xCB048090u;
constexpr int kMemberLoadLine = 369;

uint64_t RoundUp16(uint64_t value) { return (value + 15) & ~uint64_t{15}; }

uint64_t ContextSetAddress(const void* field, uint64_t value) {
    return value ? reinterpret_cast<uint64_t>(field) + value - 1 : 0;
}

struct EXTENT {
    uint64_t start;
    uint64_t end;
};

bool Overlaps(const EXTENT& a, const EXTENT& b) { return a.start < b.end && b.start < a.end; }

// The extent a stored reference names in the block (count elements of the
// size), false when it leaves the block or breaks the alignment.
bool ReferencedExtent(const KZCONTEXTSET_FILE* header, const uint64_t* field, uint64_t count, uint64_t element_size,
                      uint64_t alignment, EXTENT* extent) {
    const uint64_t block_size = header->header_size;
    const uint64_t field_offset =
        reinterpret_cast<const unsigned char*>(field) - reinterpret_cast<const unsigned char*>(header);
    if (count == 0) {
        *extent = {0, 0};
        return true;
    }
    if (*field == 0) return false;
    const uint64_t at = field_offset + (*field - 1);
    if (at < field_offset || at >= block_size || at % alignment != 0) return false;
    if (count > (block_size - at) / element_size) return false;
    *extent = {at, at + count * element_size};
    return true;
}

// A zero-terminated wide text starting in the block and ending inside it.
bool PathExtent(const KZCONTEXTSET_FILE* header, const uint64_t* field, EXTENT* extent) {
    if (!ReferencedExtent(header, field, 1, sizeof(kzwchar), alignof(kzwchar), extent)) return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(header);
    for (uint64_t at = extent->start; at + sizeof(kzwchar) <= header->header_size; at += sizeof(kzwchar)) {
        kzwchar unit;
        std::memcpy(&unit, bytes + at, sizeof unit);
        if (unit == 0) {
            extent->end = at + sizeof(kzwchar);
            return extent->end - extent->start <= kMaxPathLength * sizeof(kzwchar);
        }
    }
    return false;
}

}  // namespace

// ---------------------------------------------------------------------------
// The header block

KZCONTEXTSET_MEMBER* KZCONTEXTSET_FILE::GetMember(int32_t index) const {
    if (!relocated || index < 0 || index >= member_count || !member_table) return nullptr;
    return reinterpret_cast<KZCONTEXTSET_MEMBER*>(member_table) + index;
}

KZCONTEXTSET_MEMBER* KZCONTEXTSET_FILE::FindMember(string_crc member_hash) const {
    for (int32_t i = 0; relocated && i < member_count; ++i)
        if (KZCONTEXTSET_MEMBER* member = GetMember(i); member && member->name_hash == member_hash) return member;
    return nullptr;
}

bool KZContextSet_ValidateHeader(KZCONTEXTSET_FILE* header, uint64_t file_size) {
    if (!header || header->magic != KZCONTEXTSET_MAGIC || header->header_size < sizeof(KZCONTEXTSET_FILE) ||
        header->member_count < 0) {
        return false;
    }
    const uint32_t alignment = header->member_header_alignment;
    if (alignment > kMaxAlignment || (alignment & (alignment - 1)) != 0) return false;
    // The package rules hold for the part a set shares with a package.
    header->magic = KZSTATICCONTEXT_MAGIC;
    const bool package_ok = KZStaticContext_ValidateHeader(header, file_size);
    header->magic = KZCONTEXTSET_MAGIC;
    if (!package_ok) return false;

    // Everything relocation and loading write to, which the member table and
    // the paths must stay clear of (and the tables of one another).
    std::vector<EXTENT> written{{0, sizeof(KZCONTEXTSET_FILE)}};
    EXTENT extent;
    if (!ReferencedExtent(header, &header->section_table, static_cast<uint64_t>(header->section_count),
                          sizeof(KZSTATICCONTEXT_SECTION), 8, &extent)) {
        return false;
    }
    written.push_back(extent);
    if (!ReferencedExtent(header, &header->resource_table, static_cast<uint64_t>(header->resource_count), 8, 8,
                          &extent)) {
        return false;
    }
    written.push_back(extent);
    if (!ReferencedExtent(header, &header->member_table, static_cast<uint64_t>(header->member_count),
                          sizeof(KZCONTEXTSET_MEMBER), 8, &extent)) {
        return false;
    }
    written.push_back(extent);
    for (size_t a = 0; a < written.size(); ++a)
        for (size_t b = a + 1; b < written.size(); ++b)
            if (Overlaps(written[a], written[b])) return false;

    const auto* members = reinterpret_cast<const KZCONTEXTSET_MEMBER*>(reinterpret_cast<const unsigned char*>(header) +
                                                                        written.back().start);
    for (int32_t i = 0; i < header->member_count; ++i) {
        EXTENT path;
        if (!PathExtent(header, &members[i].path, &path)) return false;
        for (const EXTENT& other : written)
            if (Overlaps(path, other)) return false;
    }
    return true;
}

int KZContextSet_RelocateHeader(KZCONTEXTSET_FILE* header) {
    if (header->relocated || !KZSTATICCONTEXT::RelocatePackage(header)) return 0;
    header->member_table = ContextSetAddress(&header->member_table, header->member_table);
    auto* members = reinterpret_cast<KZCONTEXTSET_MEMBER*>(header->member_table);
    for (int32_t i = 0; members && i < header->member_count; ++i)
        members[i].path = ContextSetAddress(&members[i].path, members[i].path);
    return 1;
}

// ---------------------------------------------------------------------------
// The override allocator

void* KZCONTEXTSET::OVERRIDE_ALLOCATOR::Allocate(uint64_t size, uint32_t block_alignment, string_crc, int) {
    const uint64_t start = reinterpret_cast<uint64_t>(base);
    const uint64_t at = reinterpret_cast<uint64_t>(cursor);
    const uint64_t step = std::max<uint32_t>(block_alignment, 1);
    if (!base || at < start || at > UINT64_MAX - (step - 1)) return nullptr;
    const uint64_t aligned = (at + step - 1) / step * step;
    const uint64_t limit = start + capacity;
    if (aligned > limit || size > limit - aligned) return nullptr;
    cursor = reinterpret_cast<unsigned char*>(aligned + size);
    return reinterpret_cast<void*>(aligned);
}

// ---------------------------------------------------------------------------
// The set

KZCONTEXTSET::~KZCONTEXTSET() { KZCONTEXTSET::Unload(); }

int KZCONTEXTSET::Fail() {
    Unload();
    return 0;
}

int KZCONTEXTSET::Load(string_crc context_hash, const kzwchar* path, KZRESOURCEALLOCATOR_SENTINEL* local_allocator_list,
                       KZRESOURCEALLOCATOR_SENTINEL* global_allocator_list,
                       KZRESOURCEHANDLER_SENTINEL* local_handler_list,
                       KZRESOURCEHANDLER_SENTINEL* global_handler_list, void* work_buffer, uint64_t work_size,
                       int32_t, string_crc file_hash, int line, KZASYNCTHREAD_REQUEST* caller) {
    if (!IsEmpty() || current_member || scratch_buffer || member_header_block) return 0;
    name_hash = context_hash;
    local_allocators = local_allocator_list;
    global_allocators = global_allocator_list;
    local_handlers = local_handler_list;
    global_handlers = global_handler_list;
    scratch_buffer = work_buffer;
    scratch_size = work_size;
    allocation_file_hash = file_hash;
    allocation_line = static_cast<uint32_t>(line);
    if (!FindAllocator(KZRESOURCE_SECTION::CONTEXT_DATA) || !ReadHeader(path)) return Fail();

    bool reserves = true;
    for (int32_t i = 0; i < package->section_count; ++i) {
        const KZSTATICCONTEXT_SECTION* section = package->GetSection(i);
        if (section->allocation_hash == KZRESOURCE_SECTION::TEMP || section->lookup_hash == KZRESOURCE_SECTION::TEMP)
            reserves = false;
    }
    if (reserves && (!ReserveSections() || !BuildOverrides())) return Fail();
    KZRESULT result;
    const bool closed = *file.Close(&result) == KZRESULT_SUCCESS;
    if (caller) caller->Complete();
    return closed ? 1 : 0;
}

int KZCONTEXTSET::ReadHeader(const kzwchar* path) {
    if (!KZResource_OpenPackageFile(&file, path)) return 0;
    KZRESULT result;
    const uint64_t file_size = file.GetSize();
    uint32_t first[3];
    if (*file.ReadAt(&result, first, 0, kContextSetFirstReadSize) != KZRESULT_SUCCESS || first[0] != KZCONTEXTSET_MAGIC ||
        first[1] < sizeof(KZCONTEXTSET_FILE) || first[1] > file_size) {
        return 0;
    }
    KZRESOURCEALLOCATOR* header_allocator = FindAllocator(KZRESOURCE_SECTION::CONTEXT_DATA);
    auto* block = static_cast<KZCONTEXTSET_FILE*>(
        header_allocator->Allocate(first[1], 8, allocation_file_hash, static_cast<int>(allocation_line)));
    if (!block) return 0;
    if (*file.ReadAt(&result, reinterpret_cast<unsigned char*>(block) + kContextSetFirstReadSize, kContextSetFirstReadSize,
                     first[1] - kContextSetFirstReadSize) != KZRESULT_SUCCESS) {
        header_allocator->Free(block);
        return 0;
    }
    std::memcpy(block, first, kContextSetFirstReadSize);
    if (!KZContextSet_ValidateHeader(block, file_size)) {
        header_allocator->Free(block);
        return 0;
    }
    package = block;
    KZContextSet_RelocateHeader(block);
    return 1;
}

int KZCONTEXTSET::ReserveSections() {
    for (int32_t i = 0; i < package->section_count; ++i) {
        KZSTATICCONTEXT_SECTION* section = package->GetSection(i);
        KZRESOURCEALLOCATOR* allocator = FindAllocator(section->allocation_hash);
        if (!allocator) return 0;
        uint64_t bytes = section->size + section->extra;
        if (scratch_buffer) {
            if (section->size > UINT64_MAX - 15) return 0;
            bytes = RoundUp16(section->size);
            section->alignment = static_cast<uint32_t>(RoundUp16(std::max<uint32_t>(section->alignment, 1)));
        }
        void* block = allocator->Allocate(std::max<uint64_t>(bytes, 1), std::max<uint32_t>(section->alignment, 1),
                                          allocation_file_hash, static_cast<int>(allocation_line));
        if (!block) return 0;
        section->memory_block = reinterpret_cast<uint64_t>(block);
    }
    return 1;
}

int KZCONTEXTSET::BuildOverrides() {
    KZRESOURCEALLOCATOR* header_allocator = FindAllocator(KZRESOURCE_SECTION::CONTEXT_DATA);
    const auto count = static_cast<uint64_t>(package->section_count) + 1;
    void* storage = header_allocator->Allocate(count * sizeof(OVERRIDE_ALLOCATOR), 8, allocation_file_hash,
                                               static_cast<int>(allocation_line));
    if (!storage) return 0;
    overrides = static_cast<OVERRIDE_ALLOCATOR*>(storage);
    for (uint64_t i = 0; i < count; ++i) new (&overrides[i]) OVERRIDE_ALLOCATOR();

    for (int32_t i = 0; i < package->section_count; ++i) {
        const KZSTATICCONTEXT_SECTION* section = package->GetSection(i);
        OVERRIDE_ALLOCATOR& bump = overrides[i];
        bump.section_hash = section->allocation_hash;
        bump.base = reinterpret_cast<unsigned char*>(section->memory_block);
        // Never more than was reserved: without a scratch buffer the block is
        // size + extra, which rounding the size up could exceed.
        const uint64_t reserved = scratch_buffer ? RoundUp16(section->size) : section->size + section->extra;
        bump.capacity = std::min(RoundUp16(section->size), reserved);
        bump.alignment = static_cast<uint32_t>(RoundUp16(std::max<uint32_t>(section->alignment, 1)));
        own_allocators.LinkFront(&bump);
    }

    const KZCONTEXTSET_FILE* header = SetFile();
    member_header_block = header_allocator->Allocate(std::max<uint64_t>(header->member_header_size, 1),
                                                     std::max<uint32_t>(header->member_header_alignment, 1),
                                                     allocation_file_hash, static_cast<int>(allocation_line));
    if (!member_header_block) return 0;
    OVERRIDE_ALLOCATOR& headers = overrides[count - 1];
    headers.section_hash = KZRESOURCE_SECTION::CONTEXT_DATA;
    headers.base = static_cast<unsigned char*>(member_header_block);
    headers.capacity = header->member_header_size;
    headers.alignment = header->member_header_alignment;
    own_allocators.LinkFront(&headers);
    return 1;
}

int KZCONTEXTSET::LoadMember(string_crc member_hash, KZRESOURCECONTEXT* member, int link) {
    const KZCONTEXTSET_FILE* header = SetFile();
    const KZCONTEXTSET_MEMBER* entry = header ? header->FindMember(member_hash) : nullptr;
    if (!entry || !member) return 0;
    UnloadMember();
    for (KZRESOURCEALLOCATOR* allocator = own_allocators.next; allocator != &own_allocators;
         allocator = allocator->next) {
        auto* bump = static_cast<OVERRIDE_ALLOCATOR*>(allocator);
        bump->cursor = bump->base;
    }
    KZRESOURCEALLOCATOR_SENTINEL* local_list = overrides ? &own_allocators : local_allocators;
    KZRESOURCEALLOCATOR_SENTINEL* global_list = overrides ? &own_allocators : global_allocators;
    const int loaded = member->Load(member_hash, reinterpret_cast<const kzwchar*>(entry->path), local_list,
                                    global_list, local_handlers, global_handlers, scratch_buffer, scratch_size, 0,
                                    kMemberLoadFileHash, kMemberLoadLine, nullptr);
    current_member = member;
    if (loaded && link) LinkMember();
    return loaded;
}

void KZCONTEXTSET::UnloadMember() {
    if (!current_member) return;
    current_member->Unload();
    current_member = nullptr;
}

void KZCONTEXTSET::LinkMember() {
    if (current_member) AttachChild(current_member);
}

void KZCONTEXTSET::ReleaseOverrides() {
    if (!overrides) return;
    while (own_allocators.previous != &own_allocators) {
        auto* bump = static_cast<OVERRIDE_ALLOCATOR*>(own_allocators.previous);
        bump->Unlink();
        bump->section_hash = 0;
        bump->base = bump->cursor = nullptr;
        bump->capacity = 0;
        bump->alignment = 0;
    }
}

void KZCONTEXTSET::FreeBlocks(KZRESOURCEALLOCATOR* header_allocator) {
    if (member_header_block && header_allocator->Free(member_header_block)) member_header_block = nullptr;
    if (overrides) {
        for (int32_t i = 0; i <= package->section_count; ++i) overrides[i].~OVERRIDE_ALLOCATOR();
        // Destroyed either way: a block the allocator keeps is not used again.
        header_allocator->Free(overrides);
        overrides = nullptr;
    }
    if (header_allocator->Free(package)) package = nullptr;
}

int KZCONTEXTSET::Unload() {
    DetachAndUnloadChildren();
    UnloadMember();
    if (package) {
        for (int32_t i = 0; i < package->GetSectionCount(); ++i) {
            KZSTATICCONTEXT_SECTION* section = package->GetSection(i);
            KZRESOURCEALLOCATOR* allocator = FindAllocator(section->allocation_hash);
            if (section->memory_block && allocator && allocator->Free(reinterpret_cast<void*>(section->memory_block)))
                section->memory_block = 0;
        }
        ReleaseOverrides();
        if (KZRESOURCEALLOCATOR* header_allocator = FindAllocator(KZRESOURCE_SECTION::CONTEXT_DATA))
            FreeBlocks(header_allocator);
    }
    local_handlers = global_handlers = nullptr;
    local_allocators = global_allocators = nullptr;
    scratch_buffer = nullptr;
    scratch_size = 0;
    KZRESULT result;
    if (file.device) file.Close(&result);
    return 1;
}
