// Committing effect bindings to a display list: external sources and
// expressions first, then either the binding's own block (bindings read in
// place) or a per-frame snapshot at the top of the list's memory, and the
// effect-pass command that carries it to the render thread.
#include <cstddef>
#include <cstring>

#include "kzlibrary/effect/kzeffect.h"
#include "kzlibrary/effect/kzeffecthandle.h"
#include "kzlibrary/graphics/kzdisplaylist.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

static_assert(KZEFFECT_PASS_COMMAND_OPCODE == KZDL_OP_EFFECT_PASS &&
              sizeof(KZEFFECT_PASS_COMMAND) == KZDL_SIZE_EFFECT_PASS);

namespace {

void (*g_state_maker)(KZEFFECT_PASS_DATA* area) = nullptr;

bool AnyChange(const KZEFFECT_BINDING* binding) {
    return (binding->values_changed | binding->samplers_changed | binding->states_changed) != 0;
}

// Clears the change bytes; changed render states get their missing device
// state objects.
void ClearChanges(KZEFFECT_BINDING* binding) {
    const bool states = binding->states_changed != 0;
    binding->values_changed = binding->samplers_changed = binding->states_changed = 0;
    if (!states || !g_state_maker || !binding->effect || !binding->data) return;
    for (int32_t p = 0; p < binding->effect->pass_count; ++p) {
        auto* area = reinterpret_cast<KZEFFECT_PASS_DATA*>(binding->data + binding->effect->passes[p].state_offset);
        for (uint32_t handle : area->device_states)
            if (!handle) {
                g_state_maker(area);
                break;
            }
    }
}

// The snapshot is written once and read by the render thread only: streaming
// stores keep it out of the game thread's cache.
void CopySnapshot(unsigned char* to, const unsigned char* from, uint32_t size) {
    uint32_t done = 0;
#if defined(__SSE2__)
    for (; done + 16 <= size; done += 16)
        _mm_stream_si128(reinterpret_cast<__m128i*>(to + done),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + done)));
    _mm_sfence();
#endif
    // The tail of a block whose size is not a multiple of 16: the rest of the
    // last unit is zero, never bytes past the block.
    if (done < size) std::memcpy(to + done, from + done, size - done);
}

}  // namespace

void KZDisplayList_SetEffectStateMaker(void (*make)(KZEFFECT_PASS_DATA* area)) { g_state_maker = make; }

const unsigned char* KZDISPLAYLIST_COMMON::CommitEffectBinding(KZEFFECT_BINDING* binding, const KZEFFECT_PASS* pass,
                                                               uint8_t* uploaded) {
    uint8_t upload = 0;
    if (flush_needed) FlushState();
    drawn = 1;
    current_effect_binding = binding;
    current_effect_pass = pass;
    if (!binding || !binding->data) {
        if (uploaded) *uploaded = 0;
        return binding ? binding->data : nullptr;
    }
    if (binding->flags & KZEFFECT_BINDING_HAS_EXTERNAL_SOURCES) {
        const int changed = KZEffect_ReadExternalSources(binding);
        binding->values_changed |= static_cast<uint8_t>(changed);
        if (changed && (binding->flags & KZEFFECT_BINDING_SOURCES_DRIVE_EXPRESSIONS))
            binding->flags |= KZEFFECT_BINDING_EXPRESSIONS_DIRTY;
    }
    if (binding->flags & KZEFFECT_BINDING_EXPRESSIONS_DIRTY) {
        binding->values_changed |= static_cast<uint8_t>(KZEffect_RunExpressions(binding));
        binding->flags &= static_cast<uint8_t>(~KZEFFECT_BINDING_EXPRESSIONS_DIRTY);
    }
    const bool same_frame = binding->frame_stamp == stamp;
    const bool changed = AnyChange(binding);
    // A second change within one frame: the render thread may still read the
    // block for the first commit, so the binding goes on by snapshots for good.
    if ((binding->flags & KZEFFECT_BINDING_IN_PLACE) && same_frame && changed)
        binding->flags &= static_cast<uint8_t>(~KZEFFECT_BINDING_IN_PLACE);
    const unsigned char* result = binding->data;
    if (binding->flags & KZEFFECT_BINDING_IN_PLACE) {
        if (!same_frame && changed) {
            upload = 1;
            ClearChanges(binding);
        }
        binding->snapshot_offset = 0;
    } else if (!changed && same_frame && binding->snapshot_offset) {
        result = buffer_start + binding->snapshot_offset;
    } else {
        upload = 1;
        ClearChanges(binding);
        const uint32_t size = binding->effect ? binding->effect->block_size : 0;
        const uint64_t rounded = (uint64_t{size} + 15) & ~uint64_t{15};
        uint8_t* snapshot = rounded ? AllocateTop(rounded, 16) : nullptr;
        if (snapshot) {
            std::memset(snapshot + size, 0, rounded - size);
            CopySnapshot(snapshot, binding->data, size);
            binding->snapshot_offset = static_cast<uint32_t>(snapshot - buffer_start);
            result = snapshot;
        } else {
            // No room (the list has overflowed and will not be drawn): the
            // command still names readable data.
            binding->snapshot_offset = 0;
        }
    }
    binding->frame_stamp = stamp;
    if (binding->effect) binding->effect->last_frame_stamp = stamp;
    if (uploaded) *uploaded = upload;
    return result;
}

void KZDISPLAYLIST_COMMON::SetEffectBinding(KZEFFECT_BINDING* binding, const KZEFFECT_PASS* pass) {
    uint8_t uploaded = 0;
    const unsigned char* data = CommitEffectBinding(binding, pass, &uploaded);
    // Commands are 4-byte aligned: the fields go in by bytes at the layout's offsets.
    uint8_t* command = WriteCommand(KZEFFECT_PASS_COMMAND_OPCODE, sizeof(KZEFFECT_PASS_COMMAND), 0);
    if (!command) return;
    KZDisplayList_PutPointer(command, offsetof(KZEFFECT_PASS_COMMAND, binding), binding);
    KZDisplayList_PutPointer(command, offsetof(KZEFFECT_PASS_COMMAND, pass), pass);
    KZDisplayList_PutPointer(command, offsetof(KZEFFECT_PASS_COMMAND, data), data);
    KZDisplayList_PutPointer(command, offsetof(KZEFFECT_PASS_COMMAND, declaration), pending_declaration);
    KZDisplayList_Put<uint32_t>(command, offsetof(KZEFFECT_PASS_COMMAND, uploaded), uploaded);
}

void KZDisplayList_WriteEffectPass(KZDISPLAYLIST_COMMON* list, KZEFFECT_BINDING* binding, const KZEFFECT_PASS* pass) {
    if (list) list->SetEffectBinding(binding, pass);
}
