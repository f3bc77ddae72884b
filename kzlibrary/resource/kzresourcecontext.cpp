#include "kzlibrary/resource/kzresourcecontext.h"

#include <iterator>
#include <new>

#include "kzlibrary/core/kzring.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/resource/kzresourcepackage.h"
#include "kzlibrary/text/kzprintf.h"

namespace {

// Visits the contexts of a list (a directory's or a parent's child list) in
// order. The visitor answers true to stop.
template <class VISITOR>
bool VisitList(KZRESOURCECONTEXT_SENTINEL* head, VISITOR&& visit) {
    for (KZRESOURCECONTEXT_SENTINEL* link = head->next; link != head; link = link->next)
        if (visit(KZRESOURCECONTEXT::FromLink(link))) return true;
    return false;
}

// Name texts of hashes for memory reports. No text cache answers on this
// platform, so names print as their hash, as every name-text lookup does
// when its cache has no entry.
struct NAME_TEXT {
    explicit NAME_TEXT(string_crc hash) { KZString_PrintfNarrowNarrow(text, sizeof text, "0x%08x", KZFormatArgs(hash)); }
    char text[16];
};

}  // namespace

// ---------------------------------------------------------------------------
// Contexts

KZRESOURCECONTEXT::KZRESOURCECONTEXT()
    : local_handlers(nullptr),
      local_allocators(nullptr),
      global_handlers(nullptr),
      global_allocators(nullptr),
      name_hash(0),
      allocation_file_hash(0),
      allocation_line(0),
      package(nullptr) {}

KZRESOURCECONTEXT::~KZRESOURCECONTEXT() {
    while (HasChildren()) KZRing_Unlink(children.next);
    KZRing_Unlink(static_cast<KZRESOURCECONTEXT_SENTINEL*>(this));
}

bool KZRESOURCECONTEXT::IsEmpty() const {
    return !local_handlers && !local_allocators && !global_handlers && !global_allocators && !package;
}

void KZRESOURCECONTEXT::DetachAndUnloadChildren() {
    KZRing_Unlink(static_cast<KZRESOURCECONTEXT_SENTINEL*>(this));
    while (HasChildren()) {
        KZRESOURCECONTEXT* child = FromLink(children.next);
        KZRing_Unlink(static_cast<KZRESOURCECONTEXT_SENTINEL*>(child));
        child->Unload();
    }
}

KZSTATICCONTEXT_RESOURCE* KZRESOURCECONTEXT::FindResource(string_crc name, string_crc type,
                                                          KZRESOURCECONTEXT** out_context, int32_t* out_index) {
    *out_context = nullptr;
    *out_index = -1;
    KZSTATICCONTEXT_RESOURCE* record = nullptr;
    VisitList(&children, [&](KZRESOURCECONTEXT* child) {
        record = child->FindResource(name, type, out_context, out_index);
        return record != nullptr;
    });
    if (record || !package) return record;
    int32_t index = package->FindResourceIndex(name, type);
    if (index < 0) return nullptr;
    *out_index = index;
    *out_context = this;
    return package->GetResource(index);
}

KZSTATICCONTEXT_RESOURCE* KZRESOURCECONTEXT::FindResourceSimple(string_crc name, string_crc type,
                                                                KZRESOURCECONTEXT** out_context) {
    int32_t index;
    return FindResource(name, type, out_context, &index);
}

int32_t KZRESOURCECONTEXT::CountResources() {
    int32_t count = package ? package->GetResourceCount() : 0;
    VisitList(&children, [&](KZRESOURCECONTEXT* child) {
        count += child->CountResources();
        return false;
    });
    return count;
}

void* KZRESOURCECONTEXT::QueryResource(string_crc name, string_crc type, string_crc section,
                                       SECTION_CALLBACK callback, void* user_data) {
    KZRESOURCECONTEXT* found = nullptr;
    KZSTATICCONTEXT_RESOURCE* record = FindResourceSimple(name, type, &found);
    return record && found ? found->GetResourceSection(record, section, callback, user_data) : nullptr;
}

void* KZRESOURCECONTEXT::GetResourceSection(KZSTATICCONTEXT_RESOURCE* record, string_crc section,
                                            SECTION_CALLBACK callback, void* user_data) {
    void* data = package ? package->FindSectionData(record, section) : nullptr;
    if (data && callback) callback(data, section, this, record, user_data);
    return data;
}

void KZRESOURCECONTEXT::AttachChild(KZRESOURCECONTEXT* child) {
    if (!child || child == this) return;
    KZRing_Unlink(static_cast<KZRESOURCECONTEXT_SENTINEL*>(child));
    KZRing_LinkAfter(static_cast<KZRESOURCECONTEXT_SENTINEL*>(child), &children);
}

void KZRESOURCECONTEXT::DescribeAddress(KZSTRINGBUFFER* report, const void* address, int32_t detail_level) {
    if (!package || !report) return;
    NAME_TEXT context_name(name_hash);
    if (package->HoldsHeaderAddress(address)) {
        KZStringBuffer_PrintfNarrowList(report, ",%s,CONTEXT_DATA", KZFormatArgs(context_name.text));
        return;
    }
    for (int32_t i = 0, count = package->GetSectionCount(); i < count; ++i) {
        KZSTATICCONTEXT_SECTION* section = package->GetSection(i);
        if (!KZStaticContextSection_HoldsAddress(section, address)) continue;
        NAME_TEXT section_name(section->allocation_hash);
        KZStringBuffer_PrintfNarrowList(report, ",%s,%s", KZFormatArgs(context_name.text, section_name.text));
        if (detail_level >= 2) DumpResources(report, section, i, detail_level);
        return;
    }
    DescribeOtherAddress(report);
}

void KZRESOURCECONTEXT::DescribeOtherAddress(KZSTRINGBUFFER*) {}

void KZRESOURCECONTEXT::DumpResources(KZSTRINGBUFFER*, KZSTATICCONTEXT_SECTION*, int32_t, int32_t) {}

KZSTATICCONTEXT_RESOURCE* KZRESOURCECONTEXT::FindInOwnPackage(string_crc name, string_crc type,
                                                              KZRESOURCECONTEXT** out_context) {
    // The first match in table order, so that a walk sees every match.
    int32_t index = package ? package->FindNextResourceIndex(-1, name, type) : -1;
    if (index < 0) return nullptr;
    *out_context = this;
    return package->GetResource(index);
}

KZSTATICCONTEXT_RESOURCE* KZRESOURCECONTEXT::FindResourceAfter(KZSTATICCONTEXT_RESOURCE* previous_record,
                                                               KZRESOURCECONTEXT* previous_context, string_crc name,
                                                               string_crc type, KZRESOURCECONTEXT** out_context) {
    *out_context = nullptr;
    if (!previous_record || !previous_context) return nullptr;
    if (KZSTATICCONTEXT_RESOURCE* record = previous_context->FindNextResource(previous_record, name, type)) {
        *out_context = previous_context;
        return record;
    }
    if (previous_context == this) return nullptr;
    for (KZRESOURCECONTEXT* sibling = NextChild(previous_context); sibling; sibling = NextChild(sibling))
        if (KZSTATICCONTEXT_RESOURCE* record = sibling->FindInOwnPackage(name, type, out_context)) return record;
    return FindInOwnPackage(name, type, out_context);
}

KZSTATICCONTEXT_RESOURCE* KZRESOURCECONTEXT::FindNextResource(KZSTATICCONTEXT_RESOURCE* previous_record,
                                                              string_crc name, string_crc type) {
    int32_t previous_index = package ? package->IndexOf(previous_record) : -1;
    if (previous_index < 0) return nullptr;
    return package->GetResource(package->FindNextResourceIndex(previous_index, name, type));
}

KZRESOURCECONTEXT* KZRESOURCECONTEXT::NextChild(KZRESOURCECONTEXT* context) {
    if (!context || context == this) return nullptr;
    KZRESOURCECONTEXT* found = nullptr;
    VisitList(&children, [&](KZRESOURCECONTEXT* child) {
        if (child == context) {
            KZRESOURCECONTEXT_SENTINEL* after = child->KZRESOURCECONTEXT_SENTINEL::next;
            found = after == &children ? nullptr : FromLink(after);
            return true;
        }
        found = child->NextChild(context);
        return found != nullptr;
    });
    return found;
}

KZRESOURCEALLOCATOR* KZRESOURCECONTEXT::FindAllocator(string_crc section) const {
    KZRESOURCEALLOCATOR* allocator = local_allocators ? local_allocators->Find(section) : nullptr;
    if (!allocator && global_allocators) allocator = global_allocators->Find(section);
    return allocator;
}

KZHEAPINTERFACE* KZRESOURCECONTEXT::FindHeap(string_crc section) const {
    KZRESOURCEALLOCATOR* allocator = FindAllocator(section);
    return allocator ? allocator->GetHeap() : nullptr;
}

KZRESOURCEHANDLER* KZRESOURCECONTEXT::FindHandler(string_crc type) const {
    KZRESOURCEHANDLER* handler = local_handlers ? local_handlers->Find(type) : nullptr;
    if (!handler && global_handlers) handler = global_handlers->Find(type);
    return handler;
}

// ---------------------------------------------------------------------------
// Context lists

KZRESOURCECONTEXT* KZResource_FindContext(KZRESOURCECONTEXT_SENTINEL* list, string_crc context_hash) {
    KZRESOURCECONTEXT* found = nullptr;
    if (list)
        VisitList(list, [&](KZRESOURCECONTEXT* context) {
            if (context->name_hash == context_hash) found = context;
            return found != nullptr;
        });
    return found;
}

void KZResource_LinkContextFront(KZRESOURCECONTEXT_SENTINEL* list, KZRESOURCECONTEXT* context) {
    if (!list || !context) return;
    KZRing_Unlink(static_cast<KZRESOURCECONTEXT_SENTINEL*>(context));
    KZRing_LinkAfter(static_cast<KZRESOURCECONTEXT_SENTINEL*>(context), list);
}

// ---------------------------------------------------------------------------
// The directory

namespace {

struct CONFIGURED_SECTION {
    string_crc hash;
    uint32_t high_end;
    uint32_t temporary;
};

// The sections of heap_allocators[0..7], in table order.
constexpr CONFIGURED_SECTION kConfiguredSections[] = {
    {KZRESOURCE_SECTION::CONTEXT_DATA, 0, 0}, {KZRESOURCE_SECTION::CONTEXT_DATA_HIGH, 1, 0},
    {KZRESOURCE_SECTION::DRAM, 0, 0},         {KZRESOURCE_SECTION::DRAM_HIGH, 1, 0},
    {KZRESOURCE_SECTION::VRAM, 0, 0},         {KZRESOURCE_SECTION::VRAM_HIGH, 1, 0},
    {KZRESOURCE_SECTION::TEMP, 0, 1},         {KZRESOURCE_SECTION::DYNAMIC_UI, 0, 0},
};
constexpr int kFirstSpare = 8, kSecondSpare = 9;

// Each goes to the front of the list in turn. Only the first allocator of a
// hash is ever used, so the order would matter only for a doubled hash.
constexpr int kInsertionOrder[KZRESOURCE_GLOBAL::AllocatorCount] = {1, kFirstSpare, 5, 3, 0, kSecondSpare, 4, 2, 6, 7};

void DescribeTree(KZRESOURCECONTEXT* context, KZSTRINGBUFFER* report, const void* address, int32_t detail_level) {
    context->DescribeAddress(report, address, detail_level);
    VisitList(&context->children, [&](KZRESOURCECONTEXT* child) {
        DescribeTree(child, report, address, detail_level);
        return false;
    });
}

}  // namespace

KZRESOURCE_GLOBAL::KZRESOURCE_GLOBAL() : boot_time_init(this) {
    KZLibrary_RegisterInitFunction(KZLibrary_GetRecord(), &boot_time_init, 0);
}

KZRESOURCE_GLOBAL::~KZRESOURCE_GLOBAL() {
    KZHEAP_REPORT_HOOK current = KZHeap_GetReportHook();
    if (current.callback == ReportHook && current.user_data == this) KZHeap_SetReportHook(previous_report_hook);
    while (contexts.next != &contexts) KZRing_Unlink(contexts.next);
}

void KZRESOURCE_GLOBAL::BOOT_TIME_INIT::Init() {
    KZHEAP_REPORT_HOOK current = KZHeap_GetReportHook();
    // Run again, the directory must not chain its hook to itself.
    if (current.callback != ReportHook || current.user_data != directory) {
        directory->previous_report_hook = current;
        KZHeap_SetReportHook({ReportHook, directory});
    }
    KZHEAPINTERFACE* heap = KZHeap_GetGlobalHeap();
    for (int i = 0; i < static_cast<int>(std::size(kConfiguredSections)); ++i) {
        KZRESOURCEGLOBAL_HEAP_ALLOCATOR& allocator = directory->heap_allocators[i];
        allocator.section_hash = kConfiguredSections[i].hash;
        allocator.high_end = kConfiguredSections[i].high_end;
        allocator.temporary = kConfiguredSections[i].temporary;
        allocator.heap = heap;
    }
    for (int index : kInsertionOrder) directory->allocators.LinkFront(&directory->heap_allocators[index]);
}

void KZRESOURCE_GLOBAL::ReportHook(KZHEAPINTERFACE* heap, KZSTRINGBUFFER* report, const void* address,
                                   int32_t detail_level, void* user_data) {
    auto* directory = static_cast<KZRESOURCE_GLOBAL*>(user_data);
    if (detail_level >= 1)
        VisitList(&directory->contexts, [&](KZRESOURCECONTEXT* context) {
            DescribeTree(context, report, address, detail_level);
            return false;
        });
    KZHEAP_REPORT_HOOK previous = directory->previous_report_hook;
    if (previous.callback) previous.callback(heap, report, address, detail_level, previous.user_data);
}

KZRESOURCE_GLOBAL* KZResource_GetGlobal() {
    // Built on first use, also by static initialisers of other files, and
    // never torn down: global handlers leave its list during exit.
    alignas(KZRESOURCE_GLOBAL) static unsigned char storage[sizeof(KZRESOURCE_GLOBAL)];
    static KZRESOURCE_GLOBAL* directory = new (storage) KZRESOURCE_GLOBAL();
    return directory;
}

namespace {
// Builds the directory during static initialisation, so that its boot-time
// init joins the init list before the list runs.
[[maybe_unused]] KZRESOURCE_GLOBAL* const g_directory_at_start_up = KZResource_GetGlobal();
}  // namespace

// ---------------------------------------------------------------------------
// Directory operations, reached through its handler list head

KZRESOURCE_GLOBAL* KZRESOURCEHANDLER_SENTINEL::Directory() { return KZ_Cast<KZRESOURCE_GLOBAL>(this); }

int KZRESOURCEHANDLER_SENTINEL::LoadIntoContext(KZRESOURCECONTEXT* context, string_crc context_hash,
                                                const kzwchar* path, string_crc parent_hash,
                                                KZRESOURCEHANDLER_SENTINEL* local_handlers,
                                                KZRESOURCEALLOCATOR_SENTINEL* local_allocators, void* work_buffer,
                                                uint64_t work_size, int32_t mip_drop_count, string_crc file_hash,
                                                int line) {
    KZRESOURCE_GLOBAL* directory = Directory();
    if (!directory || !context) return 0;
    if (!context->Load(context_hash, path, local_allocators, &directory->allocators, local_handlers, directory,
                       work_buffer, work_size, mip_drop_count, file_hash, line, nullptr))
        return 0;
    KZRESOURCECONTEXT* parent = parent_hash ? KZResource_FindContext(&directory->contexts, parent_hash) : nullptr;
    if (parent && parent != context)
        parent->AttachChild(context);
    else
        KZResource_LinkContextFront(&directory->contexts, context);
    return 1;
}

void KZRESOURCEHANDLER_SENTINEL::UnloadContext(string_crc context_hash) {
    KZRESOURCE_GLOBAL* directory = Directory();
    KZRESOURCECONTEXT* context = directory ? KZResource_FindContext(&directory->contexts, context_hash) : nullptr;
    if (!context) return;
    KZRing_Unlink(static_cast<KZRESOURCECONTEXT_SENTINEL*>(context));
    context->Unload();
}

KZSTATICCONTEXT_RESOURCE* KZRESOURCEHANDLER_SENTINEL::LocateResource(string_crc context_hash, string_crc name,
                                                                     string_crc type,
                                                                     KZRESOURCECONTEXT** out_context) {
    KZRESOURCECONTEXT* found_in = nullptr;
    KZSTATICCONTEXT_RESOURCE* record = nullptr;
    if (KZRESOURCE_GLOBAL* directory = Directory()) {
        if (context_hash) {
            if (KZRESOURCECONTEXT* context = KZResource_FindContext(&directory->contexts, context_hash))
                record = context->FindResourceSimple(name, type, &found_in);
        } else {
            VisitList(&directory->contexts, [&](KZRESOURCECONTEXT* context) {
                record = context->FindResourceSimple(name, type, &found_in);
                return record != nullptr;
            });
        }
    }
    if (out_context) *out_context = record ? found_in : nullptr;
    return record;
}

void* KZRESOURCEHANDLER_SENTINEL::FindResource(string_crc section, string_crc context_hash, string_crc name,
                                               string_crc type, SECTION_CALLBACK callback, void* user_data) {
    KZRESOURCECONTEXT* context = nullptr;
    KZSTATICCONTEXT_RESOURCE* record = LocateResource(context_hash, name, type, &context);
    return record && context ? context->GetResourceSection(record, section, callback, user_data) : nullptr;
}
