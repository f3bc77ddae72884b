// Context sets: one load reserves the memory that the largest of a group of
// alternative packages (the members) needs; members are then loaded one at a
// time into that reservation, so switching members never fragments the heaps.
//
// The set file is a package header block followed by a member table: its
// sections are reservations (no section bytes are read) and each member entry
// names a member package by its path. Members see bump allocators over the
// reserved blocks in place of the real ones.
//
// Set files come from outside: the whole header block is checked against
// itself and the file before anything in it is relocated or used.
#pragma once

#include "kzlibrary/resource/kzresourcecontext.h"
#include "kzlibrary/resource/kzresourcepackage.h"

// The magic of a set file: the class id of the context set.
constexpr uint32_t KZCONTEXTSET_MAGIC = 0xA375045Bu;

struct KZCONTEXTSET_MEMBER {
    string_crc name_hash;
    uint32_t reserved;
    // The member package's path, a zero-terminated wide text in the header block.
    uint64_t path;
};
static_assert(sizeof(KZCONTEXTSET_MEMBER) == 16);

struct KZCONTEXTSET_FILE : KZSTATICCONTEXT_FILE {
    int32_t member_count;
    uint32_t reserved3;
    uint64_t member_table;
    uint64_t member_header_size;
    uint32_t member_header_alignment;
    uint32_t reserved4;

    // Null outside the table or before relocation.
    KZCONTEXTSET_MEMBER* GetMember(int32_t index) const;
    KZCONTEXTSET_MEMBER* FindMember(string_crc member_hash) const;
};
static_assert(sizeof(KZCONTEXTSET_FILE) == 0x50);

class KZCONTEXTSET : public KZRESOURCECONTEXT {
    KZ_CLASS("KZCONTEXTSET", KZRESOURCECONTEXT)

    // A bump allocator over one reserved block; members never free into it,
    // the next member simply starts again at the base.
    class OVERRIDE_ALLOCATOR : public KZRESOURCEALLOCATOR {
        KZ_CLASS("KZCONTEXTSET::OVERRIDE_ALLOCATOR", KZRESOURCEALLOCATOR)

        OVERRIDE_ALLOCATOR() = default;

        KZHEAPINTERFACE* GetHeap() override { return nullptr; }
        // The cursor rounded up to the alignment; null when the block would
        // run past base + capacity.
        void* Allocate(uint64_t size, uint32_t alignment, string_crc file_hash, int line) override;
        int Free(void*) override { return 1; }

        uint64_t capacity = 0;
        uint32_t alignment = 0;
        unsigned char* base = nullptr;
        unsigned char* cursor = nullptr;
    };

    KZCONTEXTSET() = default;
    ~KZCONTEXTSET() override;

    int Unload() override;
    // Reserves the members' memory; 1 or 0 (0 without touching a set that is
    // not empty). No member is loaded.
    int Load(string_crc context_hash, const kzwchar* path, KZRESOURCEALLOCATOR_SENTINEL* local_allocators,
             KZRESOURCEALLOCATOR_SENTINEL* global_allocators, KZRESOURCEHANDLER_SENTINEL* local_handlers,
             KZRESOURCEHANDLER_SENTINEL* global_handlers, void* work_buffer, uint64_t work_size,
             int32_t mip_drop_count, string_crc file_hash, int line, KZASYNCTHREAD_REQUEST* caller) override;
    // The set holds no resource data itself; its members answer through the
    // child list.
    void* QueryResource(string_crc, string_crc, string_crc, SECTION_CALLBACK, void*) override { return nullptr; }
    void* GetResourceSection(KZSTATICCONTEXT_RESOURCE*, string_crc, SECTION_CALLBACK, void*) override {
        return nullptr;
    }
    void DescribeOtherAddress(KZSTRINGBUFFER*) override {}
    void DumpResources(KZSTRINGBUFFER*, KZSTATICCONTEXT_SECTION*, int32_t, int32_t) override {}

    // Unloads the current member and loads the named one into the
    // reservations; the member's Load result, 0 for an unknown member. With
    // link set a loaded member becomes the set's first child.
    int LoadMember(string_crc member_hash, KZRESOURCECONTEXT* member, int link);
    void UnloadMember();
    void LinkMember();

    KZCONTEXTSET_FILE* SetFile() const { return static_cast<KZCONTEXTSET_FILE*>(package); }

    OVERRIDE_ALLOCATOR* overrides = nullptr;
    KZRESOURCEALLOCATOR_SENTINEL own_allocators;
    KZRESOURCECONTEXT* current_member = nullptr;
    void* scratch_buffer = nullptr;
    uint64_t scratch_size = 0;
    void* member_header_block = nullptr;

private:
    int Fail();
    int ReadHeader(const kzwchar* path);
    int ReserveSections();
    int BuildOverrides();
    void ReleaseOverrides();
    void FreeBlocks(KZRESOURCEALLOCATOR* header_allocator);
};

// 1 after turning the block's table references, the member table reference
// and every member's path reference into addresses; 0 when already relocated.
int KZContextSet_RelocateHeader(KZCONTEXTSET_FILE* header);

// Whether a set's header block as stored in a file is sound: the package rules,
// then a member table and member paths (terminated) inside the block, clear of
// everything relocation or loading writes, and a usable reservation alignment.
// The block is left as it was found.
bool KZContextSet_ValidateHeader(KZCONTEXTSET_FILE* header, uint64_t file_size);
