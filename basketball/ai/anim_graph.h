// Animation graphs: move sets of animation slots, the transitions between
// them, blend sets and a sorted key index naming families of candidate
// slots. Loaded as "animgraph" resources and relocated once in place.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/resource/kzresourcehandler.h"

struct ANM_ANIMATION;
struct ANM_MULTI_ANIMATION;

constexpr string_crc ANIM_GRAPH_TYPE = 0x0d53d4b3u;  // "animgraph"
constexpr int32_t ANIM_GRAPH_STYLE_LISTS = 8;

struct ANIM_GRAPH_SLOT {
    uint64_t multi_animation;  // written by the reference resolution
    uint64_t animation;        // written by the reference resolution
    uint64_t blend_set;
    uint64_t first_transition;
    string_crc name;
    uint32_t reserved;
    uint32_t flags;   // bit 0: the name is a multi-actor animation
    uint32_t packed;  // group bits 7-13, transition count 14-22, facing 23-31 (1/511 turn)
};
static_assert(sizeof(ANIM_GRAPH_SLOT) == 48);

struct ANIM_GRAPH_TRANSITION {
    uint64_t target;
    uint64_t windows_or_key;  // a key when bit 16 of flags is set
    uint32_t condition;
    uint32_t timing;
    uint32_t flags;
    uint32_t state_flags;
};
static_assert(sizeof(ANIM_GRAPH_TRANSITION) == 32);
constexpr uint32_t ANIM_GRAPH_KEYED_TARGET = 1u << 16;

struct ANIM_GRAPH_KEY {
    uint32_t key;
    int32_t value_a;
    int32_t value_b;
    uint16_t slot;
    uint16_t reserved;
    uint32_t side;
};
static_assert(sizeof(ANIM_GRAPH_KEY) == 20);

struct ANIM_GRAPH {
    uint64_t slots;
    uint64_t transitions;
    uint64_t third;
    uint64_t blend_sets;
    uint64_t blend_members;
    uint64_t pointer_entries;
    uint64_t bodyup_entries;
    uint64_t deny_entries;
    uint64_t postup_entries;
    uint64_t style_lists[ANIM_GRAPH_STYLE_LISTS];
    uint64_t keys;
    int32_t slot_count;
    int32_t transition_count;
    int32_t third_count;
    int32_t blend_set_count;
    int32_t blend_member_count;
    int32_t pointer_entry_count;
    int32_t bodyup_count;
    int32_t deny_count;
    int32_t postup_count;
    int32_t style_counts[ANIM_GRAPH_STYLE_LISTS];
    int32_t key_count;
};
static_assert(sizeof(ANIM_GRAPH) == 216);

// Whether a stored (not yet relocated) graph lies in its item: counts not
// negative, every array and every pointer's target inside, transition
// targets on slots.
bool AnimGraph_Validate(const ANIM_GRAPH* graph, uint64_t item_size);
void AnimGraph_Relocate(ANIM_GRAPH* graph);
void AnimGraph_ResolveAnimations(ANIM_GRAPH* graph);
// The run of key-index entries with the key: its first entry and length.
void AnimGraph_FindKeyRange(const ANIM_GRAPH* graph, uint32_t key, const ANIM_GRAPH_KEY** first, int32_t* count);

class ANIMGRAPHRESOURCEHANDLER : public KZRESOURCEHANDLER {
    KZ_CLASS("ANIMGRAPHRESOURCEHANDLER", KZRESOURCEHANDLER)

    ANIMGRAPHRESOURCEHANDLER() : KZRESOURCEHANDLER(ANIM_GRAPH_TYPE) {}
    int Init(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE* package, KZRESOURCECONTEXT* context) override;
};
ANIMGRAPHRESOURCEHANDLER* AnimGraph_GetHandler();
void AnimGraphResourceHandler_Register();
