// User records of the online layer: one record per known user, the first
// embedded in the users object and further ones chained behind it; and the
// process-wide user-info document that publishes the primary user's id and name.
#pragma once

#include <cstdint>

#include "kzlibrary/thread/kzcriticalsection.h"

class KZHEAPINTERFACE;
struct JSON_VALUE_NODE;

constexpr int32_t KZUSER_NAME_CAPACITY = 128;
constexpr int32_t KZUSER_STATE_WORDS = 16;

struct KZUSER {
    uint64_t id;
    uint8_t flag;
    char name[KZUSER_NAME_CAPACITY];
    char second_name[KZUSER_NAME_CAPACITY];
    KZUSER* previous;  // the chain; a lone record links to itself
    KZUSER* next;
    KZHEAPINTERFACE* heap;
    int32_t is_local;
    uint32_t state[KZUSER_STATE_WORDS];
    KZCRITICALSECTION lock;
    int32_t lock_owner;  // -1 when free
    int32_t lock_count;
    void* items;  // per-user items, from the record's heap
    int32_t item_words[2];
    int32_t counter;
};

// Clears the record, links it to itself and initialises its lock; returns it.
KZUSER* KZUser_Init(KZUSER* user, KZHEAPINTERFACE* heap);
// Frees the item buffer, unlinks the record (leaving it linked to itself) and
// deletes its lock. The record's own memory stays.
void KZUser_Release(KZUSER* user);
// Links a record behind the first one.
void KZUser_Append(KZUSER* first, KZUSER* user);
// Releases and frees every record chained behind the first (from their heaps),
// then releases the first.
void KZUser_ReleaseList(KZUSER* first);
// A chained record allocated from the heap (null: the global heap); null when
// the heap refuses.
KZUSER* KZUser_Create(KZHEAPINTERFACE* heap);

// The user-info document, created on first use (null when that fails; the
// next call tries again). Lives as long as the process.
JSON_VALUE_NODE* KZUsers_GetInfoDocument();
// Writes the primary user's "PUID" (decimal) and "Name" into the document;
// a null name writes an empty one.
void KZUsers_PublishPrimaryUser(uint64_t id, const char* name);
