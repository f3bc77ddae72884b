// Resource handlers (initialise and release the resources of one type) and
// resource allocators (provide the memory of one package section), each kept
// in an intrusive list whose head is a sentinel.
#pragma once

#include "kzlibrary/core/kzbaseclass.h"
#include "kzlibrary/core/kzlibrary_lists.h"

class KZHEAPINTERFACE;
class KZRESOURCEALLOCATOR_SENTINEL;
class KZRESOURCECONTEXT;
class KZSTRINGBUFFER;
struct KZSTATICCONTEXT_FILE;
struct KZSTATICCONTEXT_RESOURCE;
struct KZSTATICCONTEXT_SECTION;

class KZRESOURCEHANDLER : public KZBASECLASS {
    KZ_CLASS("KZRESOURCEHANDLER", KZBASECLASS)

    explicit KZRESOURCEHANDLER(string_crc type = 0);
    // Leaves whatever list holds the handler.
    ~KZRESOURCEHANDLER() override;
    KZRESOURCEHANDLER(const KZRESOURCEHANDLER&) = delete;
    KZRESOURCEHANDLER& operator=(const KZRESOURCEHANDLER&) = delete;

    // Non-zero when resources of the type may be initialised on a worker
    // thread during a package load.
    virtual int IsWorkerSafe(string_crc type);
    virtual int Init(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE* package, KZRESOURCECONTEXT* context);
    // Initialises one resource; non-zero on success.
    virtual int InitInContext(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE* package,
                              KZRESOURCECONTEXT* context, int reserved0, int reserved1);
    virtual int DeinitSimple(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE* package);
    // Releases one resource: 1 when released, 0 when the caller must ask again later.
    virtual int Deinit(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE* package, KZRESOURCECONTEXT* context);
    // Appends details of one resource to a memory report.
    virtual void Describe(KZSTRINGBUFFER* report, KZSTATICCONTEXT_SECTION* section, int32_t section_index,
                          int32_t detail_level, KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE* package);

    void Unlink();

    string_crc type_hash;
    KZRESOURCEHANDLER* previous;
    KZRESOURCEHANDLER* next;
};

class KZRESOURCE_GLOBAL;

// The head of a handler list. The global list's head is the directory itself:
// the directory's operations are reached through it.
class KZRESOURCEHANDLER_SENTINEL : public KZRESOURCEHANDLER {
    KZ_CLASS("KZRESOURCEHANDLER_SENTINEL", KZRESOURCEHANDLER)

    KZRESOURCEHANDLER_SENTINEL() = default;
    // Lets go of the handlers still in the list.
    ~KZRESOURCEHANDLER_SENTINEL() override;

    // Puts the handler right behind the head (leaving any list it was in), so
    // that the handler registered last is found first.
    void RegisterHandler(KZRESOURCEHANDLER* handler);
    // Puts the handler at the end of the list, just before the head (leaving
    // any list it was in), so that handlers linked this way keep their order.
    void LinkBack(KZRESOURCEHANDLER* handler);
    // The first handler of the type in this list, or null.
    KZRESOURCEHANDLER* Find(string_crc type) const;

    // The directory's operations (declared with the directory, which they need).
    int LoadIntoContext(KZRESOURCECONTEXT* context, string_crc context_hash, const kzwchar* path,
                        string_crc parent_hash, KZRESOURCEHANDLER_SENTINEL* local_handlers,
                        KZRESOURCEALLOCATOR_SENTINEL* local_allocators, void* work_buffer, uint64_t work_size,
                        int32_t mip_drop_count, string_crc file_hash, int line);
    void UnloadContext(string_crc context_hash);
    KZSTATICCONTEXT_RESOURCE* LocateResource(string_crc context_hash, string_crc name_hash, string_crc type_hash,
                                             KZRESOURCECONTEXT** out_context);
    using SECTION_CALLBACK = void (*)(void* data, string_crc section_hash, KZRESOURCECONTEXT* context,
                                      KZSTATICCONTEXT_RESOURCE* record, void* user_data);
    void* FindResource(string_crc section_hash, string_crc context_hash, string_crc name_hash, string_crc type_hash,
                       SECTION_CALLBACK callback, void* user_data);

private:
    // The directory this head belongs to, or null for a plain list.
    KZRESOURCE_GLOBAL* Directory();
};

class KZRESOURCEALLOCATOR : public KZBASECLASS {
    KZ_CLASS("KZRESOURCEALLOCATOR", KZBASECLASS)

    explicit KZRESOURCEALLOCATOR(string_crc section = 0, uint32_t temporary = 0);
    ~KZRESOURCEALLOCATOR() override;
    KZRESOURCEALLOCATOR(const KZRESOURCEALLOCATOR&) = delete;
    KZRESOURCEALLOCATOR& operator=(const KZRESOURCEALLOCATOR&) = delete;

    // The heap behind the allocator (may be null).
    virtual KZHEAPINTERFACE* GetHeap();
    virtual void* Allocate(uint64_t size, uint32_t alignment, string_crc file_hash, int line);
    // 1 when the block was released.
    virtual int Free(void* block);

    void Unlink();

    string_crc section_hash;
    // Non-zero for sections needed only while a package is being initialised.
    uint32_t temporary;
    KZRESOURCEALLOCATOR* previous;
    KZRESOURCEALLOCATOR* next;
};

class KZRESOURCEALLOCATOR_SENTINEL : public KZRESOURCEALLOCATOR {
    KZ_CLASS("KZRESOURCEALLOCATOR_SENTINEL", KZRESOURCEALLOCATOR)

    KZRESOURCEALLOCATOR_SENTINEL() = default;
    // Lets go of the allocators still in the list.
    ~KZRESOURCEALLOCATOR_SENTINEL() override;

    void LinkFront(KZRESOURCEALLOCATOR* allocator);
    void LinkBack(KZRESOURCEALLOCATOR* allocator);
    // The first allocator of the section in this list, or null.
    KZRESOURCEALLOCATOR* Find(string_crc section) const;
};

// An allocator over a heap, placing blocks at the high end of free ranges when
// asked to.
class KZRESOURCEGLOBAL_HEAP_ALLOCATOR : public KZRESOURCEALLOCATOR {
    KZ_CLASS("KZRESOURCEGLOBAL_HEAP_ALLOCATOR", KZRESOURCEALLOCATOR)

    KZRESOURCEGLOBAL_HEAP_ALLOCATOR() = default;

    KZHEAPINTERFACE* GetHeap() override { return heap; }
    // Null without a heap.
    void* Allocate(uint64_t size, uint32_t alignment, string_crc file_hash, int line) override;
    int Free(void* block) override;

    uint32_t high_end = 0;
    KZHEAPINTERFACE* heap = nullptr;
};

// Shared by the heap-backed allocators: a block from the heap (null without
// one), and its return (a null block or heap touches nothing).
void* KZResourceAllocator_AllocateFromHeap(KZHEAPINTERFACE* heap, uint64_t size, uint32_t alignment, uint32_t flags,
                                           string_crc file_hash, int line);
void KZResourceAllocator_FreeToHeap(KZHEAPINTERFACE* heap, void* block);

// The start-up object of a global handler: at priority 0 of the init list it
// registers the handler in the global handler list; destroyed, it takes the
// handler out of the list again.
class KZRESOURCEHANDLER_REGISTRATION : public KZLIBRARY::INIT_FUNCTION {
    KZ_CLASS("KZRESOURCEHANDLER_REGISTRATION", KZLIBRARY::INIT_FUNCTION)

    // A null list means the directory's global handler list.
    explicit KZRESOURCEHANDLER_REGISTRATION(KZRESOURCEHANDLER* handler, KZRESOURCEHANDLER_SENTINEL* list = nullptr);
    ~KZRESOURCEHANDLER_REGISTRATION() override;
    void Init() override;

    KZRESOURCEHANDLER* handler;
    KZRESOURCEHANDLER_SENTINEL* list;
};
