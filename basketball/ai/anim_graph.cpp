#include "basketball/ai/anim_graph.h"

#include <cstring>
#include <initializer_list>

#include "basketball/ai/anm_resources.h"
#include "common/ai/anm_animation.h"
#include "kzlibrary/core/kzlibrary_lists.h"
#include "kzlibrary/resource/kzresourcecontext.h"
#include "kzlibrary/resource/kzresourcepackage.h"

namespace {

constexpr string_crc kAnimationContext = 0xd78faef8u;  // "qbl_animations"
constexpr uint64_t kStyleEntrySize = 40;

// Walks every stored pointer of a graph in relocation order. `follow`
// answers a field's target (null for none) and may refuse it; the walk uses
// the answers to reach the arrays, so it runs on the stored form.
template <typename FOLLOW>
bool WalkPointers(ANIM_GRAPH* g, FOLLOW follow) {
    bool ok = true;
    auto array = [&](uint64_t* field, int32_t count, uint64_t entry_size) -> uint8_t* {
        // A counted array needs its storage; an empty one may have none.
        if (count < 0 || (count > 0 && !*field)) ok = false;
        return ok ? follow(field, entry_size * static_cast<uint64_t>(count), entry_size % 8 ? 4u : 8u, &ok) : nullptr;
    };
    uint8_t* slots = array(&g->slots, g->slot_count, sizeof(ANIM_GRAPH_SLOT));
    uint8_t* transitions = array(&g->transitions, g->transition_count, sizeof(ANIM_GRAPH_TRANSITION));
    array(&g->third, g->third_count, 4);
    uint8_t* sets = array(&g->blend_sets, g->blend_set_count, 16);
    uint8_t* members = array(&g->blend_members, g->blend_member_count, 24);
    uint8_t* pointer_entries = array(&g->pointer_entries, g->pointer_entry_count, 16);
    array(&g->keys, g->key_count, sizeof(ANIM_GRAPH_KEY));
    uint8_t* bodyup = array(&g->bodyup_entries, g->bodyup_count, 80);
    uint8_t* deny = array(&g->deny_entries, g->deny_count, 88);
    uint8_t* postup = array(&g->postup_entries, g->postup_count, 32);
    if (!ok) return false;
    for (int32_t i = 0; ok && i < g->slot_count; ++i) {
        auto* slot = reinterpret_cast<ANIM_GRAPH_SLOT*>(slots + i * sizeof(ANIM_GRAPH_SLOT));
        follow(&slot->blend_set, 16, 8, &ok);
        const uint64_t outgoing = (slot->packed >> 14) & 0x1ffu;
        if (outgoing && !slot->first_transition) ok = false;
        follow(&slot->first_transition, outgoing * sizeof(ANIM_GRAPH_TRANSITION), 8, &ok);
    }
    for (int32_t i = 0; ok && i < g->transition_count; ++i) {
        auto* t = reinterpret_cast<ANIM_GRAPH_TRANSITION*>(transitions + i * sizeof(ANIM_GRAPH_TRANSITION));
        follow(&t->target, sizeof(ANIM_GRAPH_SLOT), 8, &ok);
        if (!(t->flags & ANIM_GRAPH_KEYED_TARGET)) follow(&t->windows_or_key, 2u * (t->timing & 0xffu), 2, &ok);
    }
    for (int32_t i = 0; ok && i < g->blend_set_count; ++i) {
        uint8_t* set = sets + 16 * i;
        uint16_t member_count;
        std::memcpy(&member_count, set + 2, 2);
        if (member_count && !*reinterpret_cast<uint64_t*>(set + 8)) ok = false;
        follow(reinterpret_cast<uint64_t*>(set + 8), 24u * member_count, 8, &ok);
    }
    for (int32_t i = 0; ok && i < g->blend_member_count; ++i)
        follow(reinterpret_cast<uint64_t*>(members + 24 * i), sizeof(ANIM_GRAPH_SLOT), 8, &ok);
    const struct {
        uint8_t* base;
        int32_t count;
        uint64_t size;
        uint64_t pointee;
    } entry_arrays[] = {{pointer_entries, g->pointer_entry_count, 16, 1},
                        {bodyup, g->bodyup_count, 80, sizeof(ANIM_GRAPH_SLOT)},
                        {deny, g->deny_count, 88, sizeof(ANIM_GRAPH_SLOT)},
                        {postup, g->postup_count, 32, sizeof(ANIM_GRAPH_SLOT)}};
    for (const auto& entries : entry_arrays)
        for (int32_t i = 0; ok && i < entries.count; ++i)
            follow(reinterpret_cast<uint64_t*>(entries.base + entries.size * i), entries.pointee, entries.pointee > 1 ? 8u : 1u, &ok);
    for (int32_t list = 0; ok && list < ANIM_GRAPH_STYLE_LISTS; ++list) {
        uint8_t* styles = array(&g->style_lists[list], g->style_counts[list], kStyleEntrySize);
        for (int32_t i = 0; ok && i < g->style_counts[list]; ++i)
            for (int32_t p = 1; ok && p <= 4; ++p)
                follow(reinterpret_cast<uint64_t*>(styles + kStyleEntrySize * i + 8 * p), 1, 1, &ok);
    }
    return ok;
}

uint8_t* StoredTarget(uint64_t* field) {
    return *field ? reinterpret_cast<uint8_t*>(field) + (*field - 1) : nullptr;
}

const void* FindAnimationData(string_crc name, string_crc type) {
    for (string_crc context : {kAnimationContext, string_crc{0}})
        if (const void* found = KZResource_GetGlobal()->FindResource(KZRESOURCE_SECTION::DRAM, context, name, type,
                                                                     nullptr, nullptr))
            return found;
    return nullptr;
}

}  // namespace

bool AnimGraph_Validate(const ANIM_GRAPH* graph, uint64_t item_size) {
    if (!graph || item_size < sizeof(ANIM_GRAPH)) return false;
    const auto* base = reinterpret_cast<const uint8_t*>(graph);
    return WalkPointers(const_cast<ANIM_GRAPH*>(graph), [&](uint64_t* field, uint64_t bytes, uint64_t align,
                                                           bool* ok) -> uint8_t* {
        if (!*field) return nullptr;
        // Only the stored form (odd offsets), targets inside the item and
        // aligned for what they hold.
        // Unsigned arithmetic: a wild offset wraps instead of overflowing.
        const uint64_t at = static_cast<uint64_t>(reinterpret_cast<const uint8_t*>(field) - base) + *field - 1;
        if (!(*field & 1) || at % align || at > item_size || bytes > item_size - at) {
            *ok = false;
            return nullptr;
        }
        return StoredTarget(field);
    });
}

void AnimGraph_Relocate(ANIM_GRAPH* graph) {
    WalkPointers(graph, [](uint64_t* field, uint64_t, uint64_t, bool*) -> uint8_t* {
        uint8_t* target = StoredTarget(field);
        *field = reinterpret_cast<uintptr_t>(target);
        return target;
    });
}

void AnimGraph_ResolveAnimations(ANIM_GRAPH* graph) {
    auto* slots = reinterpret_cast<ANIM_GRAPH_SLOT*>(static_cast<uintptr_t>(graph->slots));
    for (int32_t i = 0; i < graph->slot_count; ++i) {
        ANIM_GRAPH_SLOT& slot = slots[i];
        const bool multi = slot.flags & 1u;
        const bool named = slot.name && slot.name != ANM_NULL_NAME;
        const void* found = named ? FindAnimationData(slot.name, multi ? ANM_MULTI_ANIMATION_TYPE : ANM_ANIMATION_TYPE)
                                  : nullptr;
        if (multi) {
            slot.multi_animation = reinterpret_cast<uintptr_t>(found);
            // The first participant's animation, 24 bytes into the record.
            slot.animation = found ? *reinterpret_cast<const uint64_t*>(static_cast<const uint8_t*>(found) + 24) : 0;
        } else {
            slot.animation = reinterpret_cast<uintptr_t>(found);
        }
    }
}

void AnimGraph_FindKeyRange(const ANIM_GRAPH* graph, uint32_t key, const ANIM_GRAPH_KEY** first, int32_t* count) {
    *first = nullptr;
    *count = 0;
    const auto* keys = reinterpret_cast<const ANIM_GRAPH_KEY*>(static_cast<uintptr_t>(graph->keys));
    int32_t low = 0, high = graph->key_count;
    while (keys && low < high) {
        const int32_t middle = (low + high) >> 1;
        if (keys[middle].key > key) {
            high = middle;
        } else if (keys[middle].key < key) {
            low = middle + 1;
        } else {
            int32_t begin = middle, end = middle + 1;
            while (begin > 0 && keys[begin - 1].key == key) --begin;
            while (end < graph->key_count && keys[end].key == key) ++end;
            *first = keys + begin;
            *count = end - begin;
            return;
        }
    }
}

int ANIMGRAPHRESOURCEHANDLER::Init(KZSTATICCONTEXT_RESOURCE* record, KZSTATICCONTEXT_FILE*, KZRESOURCECONTEXT* context) {
    uint64_t size = 0;
    auto* graph = static_cast<ANIM_GRAPH*>(AnmResource_FindItem(record, context, &size));
    if (!AnimGraph_Validate(graph, size)) return 0;
    AnimGraph_Relocate(graph);
    return 1;
}

ANIMGRAPHRESOURCEHANDLER* AnimGraph_GetHandler() {
    static ANIMGRAPHRESOURCEHANDLER handler;
    return &handler;
}

void AnimGraphResourceHandler_Register() { KZResource_GetGlobal()->LinkBack(AnimGraph_GetHandler()); }

KZ_REGISTER_INIT_FUNCTION(AnimGraphResourceHandler_Register, 0);
