#include "kzlibrary/graphics/kzstatecache.h"

#include <cstring>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/heap/kzheap.h"

namespace {

bool Holds(const KZSTATECACHE_NODE* node, const void* description, uint32_t length)
{
    return node->length == length && std::memcmp(node->description, description, length) == 0;
}

KZSTATECACHE_NODE* NewNode(uint32_t crc, const void* description, uint32_t length)
{
    void* memory = KZ_ALLOCATE_ALIGNED(sizeof(KZSTATECACHE_NODE), alignof(KZSTATECACHE_NODE));
    if (!memory) return nullptr;
    auto* node = static_cast<KZSTATECACHE_NODE*>(memory);
    std::memset(node, 0, sizeof *node);
    node->crc = crc;
    node->length = length;
    std::memcpy(node->description, description, length);
    return node;
}

void FreeNode(KZSTATECACHE_NODE* node, void (*release)(uint64_t, void*), void* context)
{
    // Iterative over the chain, recursive over the trie (at most 33 deep).
    while (node) {
        FreeNode(node->child[0], release, context);
        FreeNode(node->child[1], release, context);
        KZSTATECACHE_NODE* next = node->next;
        if (release && node->device_object) release(node->device_object, context);
        KZHeap_Free(node);
        node = next;
    }
}

}  // namespace

KZSTATECACHE_NODE* KZStateCache_Find(KZSTATECACHE* cache, const void* description, uint32_t length, bool create)
{
    if (!cache || !description || length > KZSTATECACHE_MAX_DESCRIPTION) return nullptr;
    uint32_t crc = 0;
    KZCrc32_Update(&crc, description, length);
    KZSTATECACHE_NODE** link = &cache->root;
    for (uint32_t bit = 0; *link; ++bit) {
        KZSTATECACHE_NODE* node = *link;
        if (node->crc == crc) {
            KZSTATECACHE_NODE** chain = link;
            for (; *chain; chain = &(*chain)->next)
                if (Holds(*chain, description, length)) return *chain;
            if (!create) return nullptr;
            // The chain's later nodes carry no children: only the first node
            // of a CRC is part of the trie.
            *chain = NewNode(crc, description, length);
            return *chain;
        }
        link = &node->child[(crc >> (bit & 31)) & 1];
    }
    if (!create) return nullptr;
    *link = NewNode(crc, description, length);
    return *link;
}

void KZStateCache_Free(KZSTATECACHE* cache, void (*release)(uint64_t device_object, void* context), void* context)
{
    if (!cache) return;
    FreeNode(cache->root, release, context);
    cache->root = nullptr;
}
