// Resource contexts and the global resource directory.
//
// A context owns one loaded package, has the name hash of an upper-case name
// ("GLOBAL"), may carry child contexts and answers queries by (name hash, type
// hash). The directory ties the global handler list, the global allocator list
// and the list of top-level contexts together. Queries search the directory's
// contexts newest first and, within a context, its children (newest first,
// each recursively) before its own package; the first hit wins.
//
// The lists carry no lock: loads and unloads are kept apart from concurrent
// queries by their callers, and lookups only read.
#pragma once

#include "kzlibrary/file/kzstream.h"
#include "kzlibrary/heap/kzheapreport.h"
#include "kzlibrary/resource/kzresourcehandler.h"

class KZASYNCTHREAD_REQUEST;

// The links of a context list. Contexts derive from it; a list head is a bare one.
struct KZRESOURCECONTEXT_SENTINEL {
    KZRESOURCECONTEXT_SENTINEL() : previous(this), next(this) {}
    KZRESOURCECONTEXT_SENTINEL(const KZRESOURCECONTEXT_SENTINEL&) = delete;
    KZRESOURCECONTEXT_SENTINEL& operator=(const KZRESOURCECONTEXT_SENTINEL&) = delete;

    KZRESOURCECONTEXT_SENTINEL* previous;
    KZRESOURCECONTEXT_SENTINEL* next;
};

class KZRESOURCECONTEXT : public KZBASECLASS, public KZRESOURCECONTEXT_SENTINEL {
    KZ_CLASS("KZRESOURCECONTEXT", KZBASECLASS)

    using SECTION_CALLBACK = KZRESOURCEHANDLER_SENTINEL::SECTION_CALLBACK;

    KZRESOURCECONTEXT();
    // Closes the file and leaves whatever list holds the context; children
    // still attached are let go (they are not unloaded).
    ~KZRESOURCECONTEXT() override;

    // Releases everything; returns 1.
    virtual int Unload() = 0;
    // Loads a package; 1 on success (or, with a caller request, while the
    // load goes on), 0 on failure. Refuses a context that is not empty.
    virtual int Load(string_crc context_hash, const kzwchar* path, KZRESOURCEALLOCATOR_SENTINEL* local_allocators,
                     KZRESOURCEALLOCATOR_SENTINEL* global_allocators, KZRESOURCEHANDLER_SENTINEL* local_handlers,
                     KZRESOURCEHANDLER_SENTINEL* global_handlers, void* work_buffer, uint64_t work_size,
                     int32_t mip_drop_count, string_crc file_hash, int line, KZASYNCTHREAD_REQUEST* caller) = 0;

    // The record, with the context whose package holds it and its index there
    // (null and -1 when nothing matches). A zero hash matches any.
    virtual KZSTATICCONTEXT_RESOURCE* FindResource(string_crc name_hash, string_crc type_hash,
                                                   KZRESOURCECONTEXT** out_context, int32_t* out_index);
    virtual KZSTATICCONTEXT_RESOURCE* FindResourceSimple(string_crc name_hash, string_crc type_hash,
                                                         KZRESOURCECONTEXT** out_context);
    virtual int32_t CountResources();
    virtual void* QueryResource(string_crc name_hash, string_crc type_hash, string_crc section_hash,
                                SECTION_CALLBACK callback, void* user_data);
    // The record's data in the section; the callback hears of data found.
    virtual void* GetResourceSection(KZSTATICCONTEXT_RESOURCE* record, string_crc section_hash,
                                     SECTION_CALLBACK callback, void* user_data);
    // Puts the child at the front of the child list (leaving any list it was in).
    virtual void AttachChild(KZRESOURCECONTEXT* child);
    // Memory report for one address: which part of the context holds it.
    virtual void DescribeAddress(KZSTRINGBUFFER* report, const void* address, int32_t detail_level);
    virtual void DescribeOtherAddress(KZSTRINGBUFFER* report);
    virtual void DumpResources(KZSTRINGBUFFER* report, KZSTATICCONTEXT_SECTION* section, int32_t section_index,
                               int32_t detail_level);
    // Walks every match: the next one after a previous record found in
    // previous_context (this context or one below it).
    virtual KZSTATICCONTEXT_RESOURCE* FindResourceAfter(KZSTATICCONTEXT_RESOURCE* previous_record,
                                                        KZRESOURCECONTEXT* previous_context, string_crc name_hash,
                                                        string_crc type_hash, KZRESOURCECONTEXT** out_context);
    // The first match after the previous record in the own package's table;
    // null when the previous record is not in it.
    virtual KZSTATICCONTEXT_RESOURCE* FindNextResource(KZSTATICCONTEXT_RESOURCE* previous_record,
                                                       string_crc name_hash, string_crc type_hash);
    // The sibling after the context in the child list (anywhere below this
    // context) that holds it; null when it is this, is last, or is not found.
    virtual KZRESOURCECONTEXT* NextChild(KZRESOURCECONTEXT* context);

    // Local lists first, then the global ones.
    KZRESOURCEALLOCATOR* FindAllocator(string_crc section_hash) const;
    KZHEAPINTERFACE* FindHeap(string_crc section_hash) const;
    KZRESOURCEHANDLER* FindHandler(string_crc type_hash) const;

    // Nothing loaded and no lists: what Load requires.
    bool IsEmpty() const;
    bool HasChildren() const { return children.next != &children; }
    // The context a link of a context list belongs to (never a list's head).
    static KZRESOURCECONTEXT* FromLink(KZRESOURCECONTEXT_SENTINEL* link) {
        return static_cast<KZRESOURCECONTEXT*>(link);
    }

    KZRESOURCECONTEXT_SENTINEL children;
    KZRESOURCEHANDLER_SENTINEL* local_handlers;
    KZRESOURCEALLOCATOR_SENTINEL* local_allocators;
    KZRESOURCEHANDLER_SENTINEL* global_handlers;
    KZRESOURCEALLOCATOR_SENTINEL* global_allocators;
    string_crc name_hash;
    string_crc allocation_file_hash;
    uint32_t allocation_line;
    KZSTATICCONTEXT_FILE* package;
    KZFILEHANDLE file;

protected:
    // For the unloads of the concrete contexts: leaves the list holding this
    // context and unloads every child first.
    void DetachAndUnloadChildren();

private:
    KZSTATICCONTEXT_RESOURCE* FindInOwnPackage(string_crc name_hash, string_crc type_hash,
                                               KZRESOURCECONTEXT** out_context);
};

// The global resource directory. Its handler list head is its base, so the
// directory's operations are called through that head.
class KZRESOURCE_GLOBAL : public KZRESOURCEHANDLER_SENTINEL {
    KZ_CLASS("KZRESOURCE_GLOBAL", KZRESOURCEHANDLER_SENTINEL)

    // Sets up the allocators and the memory-report hook, at priority 0 of
    // the init list.
    class BOOT_TIME_INIT : public KZLIBRARY::INIT_FUNCTION {
        KZ_CLASS("KZRESOURCE_GLOBAL::BOOT_TIME_INIT", KZLIBRARY::INIT_FUNCTION)
        explicit BOOT_TIME_INIT(KZRESOURCE_GLOBAL* owner) : directory(owner) {}
        void Init() override;
        KZRESOURCE_GLOBAL* directory;
    };

    static constexpr int AllocatorCount = 10;

    KZRESOURCE_GLOBAL();
    // Gives the memory-report hook back when it is still this directory's.
    ~KZRESOURCE_GLOBAL() override;

    // Every context of the directory and, below each, all its children.
    static void ReportHook(KZHEAPINTERFACE* heap, KZSTRINGBUFFER* report, const void* address, int32_t detail_level,
                           void* user_data);

    KZRESOURCEALLOCATOR_SENTINEL allocators;
    KZRESOURCECONTEXT_SENTINEL contexts;
    BOOT_TIME_INIT boot_time_init;
    KZHEAP_REPORT_HOOK previous_report_hook;
    // The eight configured sections in table order, then two spare entries.
    KZRESOURCEGLOBAL_HEAP_ALLOCATOR heap_allocators[AllocatorCount];
};

// The one directory of the process, built during static initialisation.
KZRESOURCE_GLOBAL* KZResource_GetGlobal();

// The first top-level context of the list with the hash, or null.
KZRESOURCECONTEXT* KZResource_FindContext(KZRESOURCECONTEXT_SENTINEL* list, string_crc context_hash);
// Puts the context at the front of the list (leaving any list it was in).
void KZResource_LinkContextFront(KZRESOURCECONTEXT_SENTINEL* list, KZRESOURCECONTEXT* context);
