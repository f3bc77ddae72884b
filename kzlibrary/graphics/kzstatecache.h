// Caches of device objects keyed by the bytes of their descriptions: a binary
// trie walked by the bits of the description's CRC-32, with a chain of nodes
// that share one CRC. Used for immutable state objects and for the views a
// texture has made. A cache does not lock: its owner does.
#pragma once

#include <cstdint>

constexpr uint32_t KZSTATECACHE_MAX_DESCRIPTION = 56;

struct KZSTATECACHE_NODE
{
    KZSTATECACHE_NODE* child[2];  // for a clear and a set bit
    KZSTATECACHE_NODE* next;      // another description of the same CRC
    uint32_t crc;
    uint32_t length;
    uint8_t description[KZSTATECACHE_MAX_DESCRIPTION];
    uint64_t device_object;       // raw handle, 0 until made
};

struct KZSTATECACHE
{
    KZSTATECACHE_NODE* root;
};

// The node holding the description; when missing and create is set, a new
// node with no device object (null when it cannot be allocated or the
// description is longer than a node holds).
KZSTATECACHE_NODE* KZStateCache_Find(KZSTATECACHE* cache, const void* description, uint32_t length, bool create);
// Frees every node, handing each device object to release first.
void KZStateCache_Free(KZSTATECACHE* cache, void (*release)(uint64_t device_object, void* context), void* context);
