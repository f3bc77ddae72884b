// Texts behind name hashes, for diagnostics. The development link is asked
// for the text of a hash; the answers are kept in one small region, least
// recently used first out. Without a link every lookup fails and callers print
// the hash as a number.
#pragma once

#include "kzlibrary/core/kztypes.h"
#include "kzlibrary/heap/kzregionallocator.h"
#include "kzlibrary/thread/kzcriticalsection.h"

class KZSTRINGBUFFER;

// A request/reply link: sends the 16-byte request and fills the reply with up
// to capacity big-endian UTF-16 characters; 1 on success.
using KZTEXTCACHE_LINK = int (*)(const uint8_t request[16], kzwchar* reply, int32_t capacity);

class KZTEXTCACHE {
public:
    static constexpr uint32_t RequestMessageId = 0xDB970C2C;
    static constexpr int32_t ReplyCapacity = 1024;

    // The region must outlive the cache; a null link never answers.
    KZTEXTCACHE(void* region, uint64_t region_size, KZTEXTCACHE_LINK link);
    ~KZTEXTCACHE();
    KZTEXTCACHE(const KZTEXTCACHE&) = delete;
    KZTEXTCACHE& operator=(const KZTEXTCACHE&) = delete;

    // The text of a hash, or null; hash 0 gives the empty text. The text stays
    // valid only until a later lookup evicts it: copy it at once.
    const kzwchar* Lookup(string_crc hash);
    // Appends the text, or "0x" and eight hexadecimal digits without one.
    void AppendText(KZSTRINGBUFFER* buffer, string_crc hash);
    // Asks the link; 1 with the text in the buffer, 0 (buffer empty) otherwise.
    int Fetch(string_crc hash, kzwchar* buffer, int32_t capacity);

    // An entry in the region: links, trie children, hash, then the text.
    struct ENTRY;

private:
    ENTRY** FindSlot(string_crc hash);
    void Insert(ENTRY* entry);
    bool EvictOldest();
    void Unlink(ENTRY* entry);
    void PushNewest(ENTRY* entry);

    KZCRITICALSECTION lock_;
    KZREGIONALLOCATOR region_;
    KZTEXTCACHE_LINK link_;
    ENTRY* root_ = nullptr;
    ENTRY* oldest_ = nullptr;  // list in order of use, least recent first
    ENTRY* newest_ = nullptr;
};

// The global cache over 4,096 bytes of the debug heap, built on first use
// (null when it could not be built).
KZTEXTCACHE* KZTextCache_Get();

// Writes the 16-byte link request for a hash.
void KZTextCache_BuildRequest(string_crc hash, uint8_t request[16]);

// Copies zero-terminated 16-bit text swapping the bytes of every character;
// returns the number of characters.
int32_t KZString_CopyWideSwapped(kzwchar* destination, const kzwchar* source);
