#include "platform/sync/plat_sysheap.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <unistd.h>

namespace plat {

namespace {

// Sits directly before each block. The last byte stays 0 so that code reading
// "the byte before a block" as a heap index finds no heap.
struct BlockHeader {
    BlockHeader* previous;
    BlockHeader* next;
    size_t size;
    uint32_t offset;  // from the start of the C library's allocation to the block
    uint8_t unused[3];
    uint8_t zero_byte;
};
static_assert(sizeof(BlockHeader) == 32);

struct BlockList {
    std::mutex mutex;
    BlockHeader* first = nullptr;
    BlockHeader* last = nullptr;
    size_t count = 0;
};

BlockList& List() {
    static BlockList list;
    return list;
}

BlockHeader* HeaderOf(const void* block) {
    return reinterpret_cast<BlockHeader*>(const_cast<char*>(static_cast<const char*>(block))) - 1;
}

// No request above the user address space of the machine can succeed; refusing
// it here keeps absurd sizes away from the C library.
constexpr size_t kLargestRequest = size_t{1} << 47;

size_t EffectiveAlignment(size_t alignment) {
    size_t a = 16;
    while (a < alignment && a != 0) a <<= 1;
    return a;
}

void Link(BlockHeader* header) {
    BlockList& list = List();
    std::lock_guard<std::mutex> hold(list.mutex);
    header->next = nullptr;
    header->previous = list.last;
    if (list.last)
        list.last->next = header;
    else
        list.first = header;
    list.last = header;
    ++list.count;
}

void Unlink(BlockHeader* header) {
    BlockList& list = List();
    std::lock_guard<std::mutex> hold(list.mutex);
    if (header->previous)
        header->previous->next = header->next;
    else
        list.first = header->next;
    if (header->next)
        header->next->previous = header->previous;
    else
        list.last = header->previous;
    --list.count;
}

bool ReadFirstNumber(const char* path, const char* key, uint64_t* value) {
    FILE* file = std::fopen(path, "r");
    if (!file) return false;
    char line[256];
    bool found = false;
    size_t key_length = key ? std::strlen(key) : 0;
    while (std::fgets(line, sizeof line, file)) {
        if (key && std::strncmp(line, key, key_length) != 0) continue;
        unsigned long long number = 0;
        if (std::sscanf(line + key_length, " %llu", &number) == 1) {
            *value = number;
            found = true;
        }
        break;
    }
    std::fclose(file);
    return found;
}

}  // namespace

void* SysHeapAllocate(size_t size, size_t alignment) {
    if (size == 0 || size > kLargestRequest) return nullptr;
    size_t a = EffectiveAlignment(alignment);
    if (a == 0 || a > kLargestRequest) return nullptr;
    size_t offset = (sizeof(BlockHeader) + a - 1) & ~(a - 1);
    if (size > SIZE_MAX - offset || offset > UINT32_MAX) return nullptr;
    void* raw = nullptr;
    if (posix_memalign(&raw, a, offset + size) != 0) return nullptr;
    char* block = static_cast<char*>(raw) + offset;
    BlockHeader* header = HeaderOf(block);
    std::memset(header, 0, sizeof *header);
    header->size = size;
    header->offset = static_cast<uint32_t>(offset);
    Link(header);
    return block;
}

void SysHeapFree(void* block) {
    if (!block) return;
    BlockHeader* header = HeaderOf(block);
    Unlink(header);
    std::free(static_cast<char*>(block) - header->offset);
}

void* SysHeapReallocate(void* block, size_t size, size_t alignment) {
    if (!block) return SysHeapAllocate(size, alignment);
    if (size == 0) {
        SysHeapFree(block);
        return nullptr;
    }
    void* moved = SysHeapAllocate(size, alignment);
    if (!moved) return nullptr;
    size_t old_size = HeaderOf(block)->size;
    std::memcpy(moved, block, old_size < size ? old_size : size);
    SysHeapFree(block);
    return moved;
}

size_t SysHeapBlockSize(const void* block) { return block ? HeaderOf(block)->size : 0; }

size_t SysHeapBlockCount() {
    BlockList& list = List();
    std::lock_guard<std::mutex> hold(list.mutex);
    return list.count;
}

bool SysHeapWalkNext(SysHeapWalkEntry* entry) {
    BlockList& list = List();
    std::lock_guard<std::mutex> hold(list.mutex);
    BlockHeader* next = entry->block ? HeaderOf(entry->block)->next : list.first;
    if (!next) {
        *entry = {};
        return false;
    }
    entry->block = next + 1;
    entry->size = next->size;
    entry->free = false;
    return true;
}

bool MemoryStatus(uint64_t* used_virtual_bytes, uint64_t* available_physical_bytes) {
    long page = sysconf(_SC_PAGESIZE);
    uint64_t virtual_pages = 0;
    uint64_t available_kib = 0;
    if (page <= 0 || !ReadFirstNumber("/proc/self/statm", nullptr, &virtual_pages) ||
        !ReadFirstNumber("/proc/meminfo", "MemAvailable:", &available_kib))
        return false;
    if (used_virtual_bytes) *used_virtual_bytes = virtual_pages * static_cast<uint64_t>(page);
    if (available_physical_bytes) *available_physical_bytes = available_kib * 1024;
    return true;
}

}  // namespace plat
