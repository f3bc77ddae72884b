#include "kzlibrary/text/kztextcache.h"

#include <cstddef>
#include <cstring>
#include <mutex>

#include "kzlibrary/graphics/kzdebugclient.h"
#include "kzlibrary/heap/kzdebugheap.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/text/kzformat.h"

struct KZTEXTCACHE::ENTRY {
    ENTRY* next;
    ENTRY* previous;
    ENTRY* children[2];  // [0] for a 1 bit, [1] for a 0 bit
    string_crc hash;
    kzwchar text[1];  // the text and its terminator run past the struct
};

namespace {

constexpr uint64_t kEntryHeader = offsetof(KZTEXTCACHE::ENTRY, text);

uint64_t EntryBytes(int32_t length) { return (kEntryHeader + uint64_t(length + 1) * 2 + 15) & ~uint64_t{15}; }

void StoreBigEndian(uint8_t* out, uint32_t value) {
    out[0] = uint8_t(value >> 24);
    out[1] = uint8_t(value >> 16);
    out[2] = uint8_t(value >> 8);
    out[3] = uint8_t(value);
}

// The link of the development tools; Linux builds never have one connected.
int DebugClientLink(const uint8_t*, kzwchar*, int32_t) { return 0; }

}  // namespace

static_assert(offsetof(KZTEXTCACHE::ENTRY, text) == 36, "entries keep the link's 36-byte header");

void KZTextCache_BuildRequest(string_crc hash, uint8_t request[16]) {
    uint32_t id = KZTEXTCACHE::RequestMessageId;
    std::memcpy(request, &id, 4);  // the machine's own byte order
    StoreBigEndian(request + 4, 8);
    StoreBigEndian(request + 8, hash);
    StoreBigEndian(request + 12, KZTEXTCACHE::ReplyCapacity);
}

int32_t KZString_CopyWideSwapped(kzwchar* destination, const kzwchar* source) {
    if (!destination) return 0;
    int32_t n = 0;
    if (source)
        for (; source[n]; ++n) destination[n] = static_cast<kzwchar>((source[n] >> 8) | (source[n] << 8));
    destination[n] = 0;
    return n;
}

KZTEXTCACHE::KZTEXTCACHE(void* region, uint64_t region_size, KZTEXTCACHE_LINK link) : link_(link) {
    KZCriticalSection_Init(&lock_);
    region_.Init();
    if (region) region_.AddRegion(region, region_size);
}

KZTEXTCACHE::~KZTEXTCACHE() { KZCriticalSection_Delete(&lock_); }

int KZTEXTCACHE::Fetch(string_crc hash, kzwchar* buffer, int32_t capacity) {
    if (!buffer || capacity <= 0) return 0;
    buffer[0] = 0;
    if (!link_) return 0;
    uint8_t request[16];
    KZTextCache_BuildRequest(hash, request);
    int32_t reply_capacity = capacity - 1 < ReplyCapacity ? capacity - 1 : ReplyCapacity;
    std::memset(buffer, 0, size_t(capacity) * 2);
    if (!link_(request, buffer, reply_capacity)) {
        buffer[0] = 0;
        return 0;
    }
    buffer[capacity - 1] = 0;  // a reply that fills the buffer still ends
    KZString_CopyWideSwapped(buffer, buffer);
    return 1;
}

KZTEXTCACHE::ENTRY** KZTEXTCACHE::FindSlot(string_crc hash) {
    ENTRY** slot = &root_;
    for (int bit = 0; bit < 32 && *slot && (*slot)->hash != hash; ++bit)
        slot = &(*slot)->children[(hash >> bit) & 1 ? 0 : 1];
    return slot;
}

void KZTEXTCACHE::Insert(ENTRY* entry) {
    if (!root_) {
        // The trie was dropped by an eviction: rebuild it from the list.
        for (ENTRY* e = oldest_; e; e = e->next) {
            if (e == entry) continue;
            e->children[0] = e->children[1] = nullptr;
            *FindSlot(e->hash) = e;
        }
    }
    entry->children[0] = entry->children[1] = nullptr;
    ENTRY** slot = FindSlot(entry->hash);
    if (*slot && *slot != entry) {
        // Same hash: the new entry takes the old one's place in the trie.
        entry->children[0] = (*slot)->children[0];
        entry->children[1] = (*slot)->children[1];
    }
    *slot = entry;
}

void KZTEXTCACHE::Unlink(ENTRY* entry) {
    (entry->previous ? entry->previous->next : oldest_) = entry->next;
    (entry->next ? entry->next->previous : newest_) = entry->previous;
    entry->next = entry->previous = nullptr;
}

void KZTEXTCACHE::PushNewest(ENTRY* entry) {
    entry->previous = newest_;
    entry->next = nullptr;
    (newest_ ? newest_->next : oldest_) = entry;
    newest_ = entry;
}

bool KZTEXTCACHE::EvictOldest() {
    ENTRY* entry = oldest_;
    if (!entry) return false;
    Unlink(entry);
    root_ = nullptr;
    int32_t length = 0;
    while (entry->text[length]) ++length;
    region_.Free(entry, EntryBytes(length));
    return true;
}

const kzwchar* KZTEXTCACHE::Lookup(string_crc hash) {
    if (hash == 0) return u"";
    KZSCOPEDLOCK hold(&lock_);
    ENTRY* entry = *FindSlot(hash);
    if (!entry) {
        kzwchar text[ReplyCapacity + 1];
        if (!Fetch(hash, text, ReplyCapacity + 1) || !text[0]) return nullptr;
        int32_t length = 0;
        while (text[length]) ++length;
        uint64_t granted = 0;
        void* block;
        while (!(block = region_.Allocate(EntryBytes(length), &granted, 16)))
            if (!EvictOldest()) return nullptr;
        entry = static_cast<ENTRY*>(block);
        entry->next = entry->previous = nullptr;
        entry->hash = hash;
        std::memcpy(entry->text, text, size_t(length + 1) * 2);
        Insert(entry);
        PushNewest(entry);
        return entry->text;
    }
    Unlink(entry);
    PushNewest(entry);
    return entry->text;
}

void KZTEXTCACHE::AppendText(KZSTRINGBUFFER* buffer, string_crc hash) {
    if (!buffer) return;
    // Held across the copy: another thread's lookup could evict the text.
    KZSCOPEDLOCK hold(&lock_);
    const kzwchar* text = Lookup(hash);
    if (text)
        buffer->AppendWideString(text);
    else
        buffer->Format(u"0x{0:x8}", KZFormatArgs(hash));
}

KZTEXTCACHE* KZTextCache_Get() {
    static KZTEXTCACHE* cache = [] {
        constexpr uint64_t kRegionBytes = 4096;
        KZHEAPINTERFACE* heap = KZDebugHeap_Get();
        void* region = heap ? KZHeap_AllocateFrom(kRegionBytes, heap, 0, KZ_FILE_HASH, __LINE__, 16, 0) : nullptr;
        if (!region) return static_cast<KZTEXTCACHE*>(nullptr);
        KZTEXTCACHE_LINK link = KZDEBUGCLIENT::IsConnected() ? DebugClientLink : nullptr;
        // Built once and never destroyed: texts handed out stay in its region.
        return new KZTEXTCACHE(region, kRegionBytes, link);
    }();
    return cache;
}
