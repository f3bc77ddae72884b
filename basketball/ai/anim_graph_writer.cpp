#include "basketball/ai/anim_graph_writer.h"

#include <cstring>

#include "basketball/ai/anim_graph.h"

namespace {

size_t GraphWriter_AlignUp(size_t value, size_t alignment) { return (value + alignment - 1) / alignment * alignment; }

// A stored pointer: the target's distance from the field, plus one.
void GraphWriter_Link(std::vector<uint8_t>* out, size_t field, size_t target) {
    const uint64_t stored = static_cast<uint64_t>(target - field) + 1;
    std::memcpy(out->data() + field, &stored, sizeof(stored));
}

bool GraphWriter_CheckSlot(const ANIM_GRAPH_SOURCE_SLOT& slot, size_t slot_count, std::string* error) {
    if (slot.kind < -64 || slot.kind > 63 || slot.facing < 0 || slot.facing > 511) {
        *error = "a slot's kind or facing does not fit";
        return false;
    }
    if (slot.transitions.size() > 511) {
        *error = "a slot has more than 511 transitions";
        return false;
    }
    for (const ANIM_GRAPH_SOURCE_TRANSITION& transition : slot.transitions) {
        if (transition.target < 0 || static_cast<size_t>(transition.target) >= slot_count) {
            *error = "a transition leads to no slot";
            return false;
        }
        if (transition.windows.size() != 2u * (transition.triggerWord & 0xffu)) {
            *error = "a transition needs two window bytes a trigger";
            return false;
        }
    }
    return true;
}

}  // namespace

bool AnimGraph_MakeTriggerWord(int32_t count, int32_t spacing_frames, int32_t first_frame, int32_t blend_frames,
                               uint32_t* word) {
    if (count < 0 || count > 255 || spacing_frames < 1 || spacing_frames > 8 || first_frame < 0 || first_frame > 511 ||
        blend_frames < 0 || blend_frames > 63) {
        return false;
    }
    *word = static_cast<uint32_t>(count) | static_cast<uint32_t>(blend_frames) << 8 |
            static_cast<uint32_t>(spacing_frames - 1) << 14 | static_cast<uint32_t>(first_frame) << 17;
    return true;
}

bool AnimGraph_Write(const ANIM_GRAPH_SOURCE& source, std::vector<uint8_t>* out, std::string* error) {
    size_t transition_count = 0, window_bytes = 0;
    for (const ANIM_GRAPH_SOURCE_SLOT& slot : source.slots) {
        if (!GraphWriter_CheckSlot(slot, source.slots.size(), error)) return false;
        transition_count += slot.transitions.size();
        for (const ANIM_GRAPH_SOURCE_TRANSITION& transition : slot.transitions) window_bytes += transition.windows.size();
    }
    const size_t slots_at = GraphWriter_AlignUp(sizeof(ANIM_GRAPH), 16);
    const size_t transitions_at = slots_at + sizeof(ANIM_GRAPH_SLOT) * source.slots.size();
    const size_t windows_at = transitions_at + sizeof(ANIM_GRAPH_TRANSITION) * transition_count;
    out->assign(GraphWriter_AlignUp(windows_at + window_bytes, 16), 0);

    ANIM_GRAPH header{};
    header.slot_count = static_cast<int32_t>(source.slots.size());
    header.transition_count = static_cast<int32_t>(transition_count);
    std::memcpy(out->data(), &header, sizeof(header));
    if (!source.slots.empty()) GraphWriter_Link(out, offsetof(ANIM_GRAPH, slots), slots_at);
    if (transition_count) GraphWriter_Link(out, offsetof(ANIM_GRAPH, transitions), transitions_at);

    size_t next_transition = transitions_at, next_window = windows_at;
    for (size_t i = 0; i < source.slots.size(); ++i) {
        const ANIM_GRAPH_SOURCE_SLOT& slot = source.slots[i];
        const size_t slot_at = slots_at + sizeof(ANIM_GRAPH_SLOT) * i;
        ANIM_GRAPH_SLOT stored{};
        stored.name = slot.animation;
        stored.flags = slot.flags;
        stored.packed = (static_cast<uint32_t>(slot.kind) & 0x7fu) |
                        static_cast<uint32_t>(slot.transitions.size()) << 14 |
                        static_cast<uint32_t>(slot.facing) << 23;
        std::memcpy(out->data() + slot_at, &stored, sizeof(stored));
        if (!slot.transitions.empty()) {
            GraphWriter_Link(out, slot_at + offsetof(ANIM_GRAPH_SLOT, first_transition), next_transition);
        }
        for (const ANIM_GRAPH_SOURCE_TRANSITION& transition : slot.transitions) {
            ANIM_GRAPH_TRANSITION written{};
            written.condition = transition.idWord;
            written.timing = transition.triggerWord;
            written.flags = transition.flags & ~ANIM_GRAPH_KEYED_TARGET;
            written.state_flags = transition.chanceWord;
            std::memcpy(out->data() + next_transition, &written, sizeof(written));
            GraphWriter_Link(out, next_transition + offsetof(ANIM_GRAPH_TRANSITION, target),
                             slots_at + sizeof(ANIM_GRAPH_SLOT) * static_cast<size_t>(transition.target));
            if (!transition.windows.empty()) {
                GraphWriter_Link(out, next_transition + offsetof(ANIM_GRAPH_TRANSITION, windows_or_key), next_window);
                std::memcpy(out->data() + next_window, transition.windows.data(), transition.windows.size());
                next_window += transition.windows.size();
            }
            next_transition += sizeof(ANIM_GRAPH_TRANSITION);
        }
    }
    return true;
}
