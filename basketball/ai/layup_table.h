// The layup table: the layup moves a player can choose from, each naming an
// animation and carrying the values the layup selection compares with the
// situation. The world keeps the one table named "layuptable" while it runs.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/resource/kzresourcehandler.h"

constexpr string_crc LAYUP_TABLE_TYPE = 0xdbb33516u;  // "LayupTable"
constexpr string_crc LAYUP_TABLE_NAME = 0x552f19c2u;  // "layuptable"

struct ANM_ANIMATION;

// One move; bytes 40-111 hold the values prepared from the animation.
struct LAYUP_TABLE_ENTRY {
    string_crc animation_name;
    int32_t kind;  // 0 single-actor, 1-5 a participant of a multi-actor animation
    const ANM_ANIMATION* animation;
    uint32_t unused0;
    int32_t first_angle;
    int32_t second_angle;
    uint32_t move_flags;
    uint32_t flags;  // bits 0-7 authored, 8 and above added by the preparation
    uint32_t unused1;
    uint8_t prepared[72];
};
static_assert(sizeof(LAYUP_TABLE_ENTRY) == 112);

struct LAYUP_TABLE {
    int32_t count;
    int32_t reserved;
    uint64_t entries;  // self-relative (+1) in the stored form, then an address
};
static_assert(sizeof(LAYUP_TABLE) == 16);

class LAYUP_TABLE_RESOURCEHANDLER : public KZRESOURCEHANDLER {
    KZ_CLASS("LAYUP_TABLE_RESOURCEHANDLER", KZRESOURCEHANDLER)

    LAYUP_TABLE_RESOURCEHANDLER() : KZRESOURCEHANDLER(LAYUP_TABLE_TYPE) {}
    // Relocates the entry pointer; 0 for a missing item or a table whose
    // entries do not lie in it.
    int Init(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE* package, KZRESOURCECONTEXT* context) override;
};

LAYUP_TABLE_RESOURCEHANDLER* LayupTable_GetHandler();
void LayupTableResourceHandler_Register();
// At a game world's start: finds "layuptable" in any context and prepares
// its entries; null (and a world that starts normally) when there is none.
LAYUP_TABLE* LayupTable_Load();
void LayupTable_Unload();
LAYUP_TABLE* LayupTable_Get();
// Entries and count as stored; no table answers null and 0.
void LayupTable_GetEntries(LAYUP_TABLE* table, LAYUP_TABLE_ENTRY** entries, int32_t* count);
// Whether a stored table fits its item: the count is not negative and the
// entries lie inside.
bool LayupTable_Validate(const LAYUP_TABLE* table, uint64_t item_size);

// Move-item preparation of the layup entries (resolve the animation, compute
// its move values).
bool MoveItem_Resolve(LAYUP_TABLE_ENTRY* entry);
void MoveItem_Prepare(LAYUP_TABLE_ENTRY* entry);
