// Test helpers of the resource module: an in-memory loaded package, a context
// that "loads" such a package, a heap that records its calls and a handler
// that records its calls.
#pragma once

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/heap/kzheapinterface.h"
#include "kzlibrary/resource/kzresourcecontext.h"
#include "kzlibrary/resource/kzresourcepackage.h"

namespace kzresource_testing {

struct RECORD {
    string_crc name;
    string_crc type;
    // Data per section (by section index); nullopt = no data there.
    std::vector<std::optional<std::string>> data;
};

struct SECTION {
    string_crc allocation_hash;
    string_crc lookup_hash;
};

// A package as a load leaves it: references are addresses, every section has
// its block. Records keep the order given (callers list them by name hash).
class PACKAGE {
public:
    PACKAGE(std::vector<SECTION> sections, std::vector<RECORD> records, bool slots_are_addresses = true) {
        const size_t section_count = sections.size();
        const size_t record_size = sizeof(KZSTATICCONTEXT_RESOURCE) + 8 * section_count;
        const size_t sections_at = sizeof(KZSTATICCONTEXT_FILE);
        const size_t table_at = sections_at + sizeof(KZSTATICCONTEXT_SECTION) * section_count;
        const size_t records_at = table_at + 8 * records.size();
        header_.assign((records_at + record_size * records.size() + 7) / 8, 0);
        auto* base = reinterpret_cast<unsigned char*>(header_.data());

        blocks_.resize(section_count);
        std::vector<std::vector<uint64_t>> offsets(records.size(), std::vector<uint64_t>(section_count));
        for (size_t s = 0; s < section_count; ++s)
            for (size_t r = 0; r < records.size(); ++r) {
                const auto& data = s < records[r].data.size() ? records[r].data[s] : std::nullopt;
                offsets[r][s] = data ? blocks_[s].size() : KZSTATICCONTEXT_ABSENT_SLOT;
                if (data) blocks_[s] += *data;
            }
        for (std::string& block : blocks_) block.reserve(block.size() + 1);

        header()->magic = KZStringCrcConst("KZSTATICCONTEXT");
        header()->header_size = static_cast<uint32_t>(records_at + record_size * records.size());
        header()->relocated = 1;
        header()->section_count = static_cast<int32_t>(section_count);
        header()->section_table = reinterpret_cast<uint64_t>(base + sections_at);
        header()->resource_count = static_cast<int32_t>(records.size());
        header()->resource_table = reinterpret_cast<uint64_t>(base + table_at);
        for (size_t s = 0; s < section_count; ++s) {
            KZSTATICCONTEXT_SECTION* entry = header()->GetSection(static_cast<int32_t>(s));
            entry->allocation_hash = sections[s].allocation_hash;
            entry->lookup_hash = sections[s].lookup_hash;
            entry->size = blocks_[s].size();
            entry->memory_block = reinterpret_cast<uint64_t>(blocks_[s].data());
        }
        for (size_t r = 0; r < records.size(); ++r) {
            auto* record = reinterpret_cast<KZSTATICCONTEXT_RESOURCE*>(base + records_at + record_size * r);
            reinterpret_cast<uint64_t*>(base + table_at)[r] = reinterpret_cast<uint64_t>(record);
            record->name_hash = records[r].name;
            record->type_hash = records[r].type;
            record->slot_count = static_cast<int32_t>(section_count);
            record->slots_are_addresses = slots_are_addresses;
            for (size_t s = 0; s < section_count; ++s) {
                uint64_t offset = offsets[r][s];
                bool absent = offset == KZSTATICCONTEXT_ABSENT_SLOT;
                record->Slots()[s] = !slots_are_addresses ? offset
                                     : absent             ? 0
                                                          : reinterpret_cast<uint64_t>(blocks_[s].data() + offset);
            }
        }
    }
    PACKAGE(const PACKAGE&) = delete;
    PACKAGE& operator=(const PACKAGE&) = delete;

    KZSTATICCONTEXT_FILE* header() { return reinterpret_cast<KZSTATICCONTEXT_FILE*>(header_.data()); }
    KZSTATICCONTEXT_RESOURCE* record(int32_t index) { return header()->GetResource(index); }
    const char* block(size_t section) const { return blocks_[section].data(); }

private:
    std::vector<uint64_t> header_;
    std::vector<std::string> blocks_;
};

// One "DRAM" section; each record's DRAM data is its text.
inline std::vector<RECORD> DramRecords(std::initializer_list<std::tuple<string_crc, string_crc, const char*>> list) {
    std::vector<RECORD> records;
    for (const auto& [name, type, text] : list) records.push_back({name, type, {std::string(text)}});
    return records;
}
inline std::vector<SECTION> DramOnly() { return {{KZRESOURCE_SECTION::DRAM, KZRESOURCE_SECTION::DRAM}}; }

// The text a DRAM query found (the test packages keep text there), or "".
inline std::string TextAt(const void* data, size_t length) {
    return data ? std::string(static_cast<const char*>(data), length) : std::string();
}

// A context that loads a prepared package: Load takes the lists and the
// package, Unload lets go of them, unloading children first.
class TEST_CONTEXT : public KZRESOURCECONTEXT {
public:
    explicit TEST_CONTEXT(PACKAGE* prepared = nullptr) : prepared_(prepared) {}
    ~TEST_CONTEXT() override { Unload(); }

    int Unload() override {
        DetachAndUnloadChildren();
        local_handlers = global_handlers = nullptr;
        local_allocators = global_allocators = nullptr;
        package = nullptr;
        ++unload_count;
        return 1;
    }

    int Load(string_crc context_hash, const kzwchar* path, KZRESOURCEALLOCATOR_SENTINEL* local_allocator_list,
             KZRESOURCEALLOCATOR_SENTINEL* global_allocator_list, KZRESOURCEHANDLER_SENTINEL* local_handler_list,
             KZRESOURCEHANDLER_SENTINEL* global_handler_list, void* work_buffer, uint64_t work_size,
             int32_t mip_drop_count, string_crc file_hash, int line, KZASYNCTHREAD_REQUEST*) override {
        if (!IsEmpty()) return 0;
        loaded_path = path ? std::u16string(path) : std::u16string();
        loaded_work = {work_buffer, work_size, mip_drop_count};
        if (fail_load) {
            Unload();
            return 0;
        }
        name_hash = context_hash;
        local_allocators = local_allocator_list;
        global_allocators = global_allocator_list;
        local_handlers = local_handler_list;
        global_handlers = global_handler_list;
        allocation_file_hash = file_hash;
        allocation_line = static_cast<uint32_t>(line);
        package = prepared_ ? prepared_->header() : nullptr;
        return 1;
    }

    void DumpResources(KZSTRINGBUFFER* report, KZSTATICCONTEXT_SECTION*, int32_t section_index,
                       int32_t detail_level) override {
        dumps.push_back({section_index, detail_level});
        (void)report;
    }
    void DescribeOtherAddress(KZSTRINGBUFFER*) override { ++other_address_count; }

    struct WORK {
        void* buffer;
        uint64_t size;
        int32_t mip_drop_count;
    };
    bool fail_load = false;
    int unload_count = 0;
    int other_address_count = 0;
    std::u16string loaded_path;
    WORK loaded_work{};
    std::vector<std::pair<int32_t, int32_t>> dumps;

private:
    PACKAGE* prepared_;
};

// A heap over the C library that records the flags of each allocation.
class RECORDING_HEAP : public KZHEAPINTERFACE {
public:
    void* AllocateBlock(uint64_t size, uint32_t alignment, uint32_t flags, string_crc file_hash, int line) override {
        allocations.push_back({size, alignment, flags, file_hash, line});
        return std::malloc(size ? size : 1);
    }
    void FreeBlock(void* block, string_crc, int) override {
        frees.push_back(block);
        std::free(block);
    }
    struct CALL {
        uint64_t size;
        uint32_t alignment;
        uint32_t flags;
        string_crc file_hash;
        int line;
    };
    std::vector<CALL> allocations;
    std::vector<void*> frees;
};

// A handler that counts its calls.
class COUNTING_HANDLER : public KZRESOURCEHANDLER {
public:
    explicit COUNTING_HANDLER(string_crc type) : KZRESOURCEHANDLER(type) {}
    int Init(KZSTATICCONTEXT_RESOURCE*, KZSTATICCONTEXT_FILE*, KZRESOURCECONTEXT* context) override {
        ++init_count;
        last_context = context;
        return 7;
    }
    int Deinit(KZSTATICCONTEXT_RESOURCE*, KZSTATICCONTEXT_FILE*, KZRESOURCECONTEXT* context) override {
        ++deinit_count;
        last_context = context;
        return 1;
    }
    int init_count = 0;
    int deinit_count = 0;
    KZRESOURCECONTEXT* last_context = reinterpret_cast<KZRESOURCECONTEXT*>(1);
};

// The allocators a package load needs ("CONTEXT_DATA", "DRAM", "TEMP"), over
// the global heap, linked into the list in that order.
inline void LinkLoadAllocators(KZRESOURCEGLOBAL_HEAP_ALLOCATOR (&allocators)[3], KZRESOURCEALLOCATOR_SENTINEL* list) {
    const string_crc hashes[3] = {KZRESOURCE_SECTION::CONTEXT_DATA, KZRESOURCE_SECTION::DRAM,
                                  KZRESOURCE_SECTION::TEMP};
    for (int k = 0; k < 3; ++k) {
        allocators[k].section_hash = hashes[k];
        allocators[k].temporary = hashes[k] == KZRESOURCE_SECTION::TEMP;
        allocators[k].heap = KZHeap_GetGlobalHeap();
        list->LinkBack(&allocators[k]);
    }
}

}  // namespace kzresource_testing
