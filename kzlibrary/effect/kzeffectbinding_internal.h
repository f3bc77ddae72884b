// Pieces shared by the effect-binding sources (not for other modules).
#pragma once

#include <cstring>

#include "kzlibrary/effect/kzeffect.h"
#include "kzlibrary/effect/kzeffecthandle.h"

namespace kzeffect_internal {

inline int32_t ReadWord(const unsigned char* data, uint32_t offset) {
    int32_t word;
    std::memcpy(&word, data + offset, sizeof word);
    return word;
}
inline void WriteWord(unsigned char* data, uint32_t offset, int32_t word) {
    std::memcpy(data + offset, &word, sizeof word);
}

// The binding named by a data block's owner word.
inline KZEFFECT_BINDING* OwnerOf(const unsigned char* data) {
    KZEFFECT_BINDING* owner;
    std::memcpy(&owner, data, sizeof owner);
    return owner;
}
inline void SetOwner(unsigned char* data, KZEFFECT_BINDING* owner) { std::memcpy(data, &owner, sizeof owner); }

inline KZEFFECT_SAMPLER_SLOT* SlotOf(unsigned char* data, const KZEFFECT_TEXTURE_SLOT* sampler) {
    return reinterpret_cast<KZEFFECT_SAMPLER_SLOT*>(data + sampler->block_offset);
}
inline KZEFFECT_PARAMETER_LINK* LinkOf(unsigned char* data, const KZEFFECT_PARAMETER* parameter) {
    return parameter->binding_offset ? reinterpret_cast<KZEFFECT_PARAMETER_LINK*>(data + parameter->binding_offset)
                                     : nullptr;
}
inline KZEFFECT_PASS_DATA* AreaOf(unsigned char* data, const KZEFFECT_PASS* pass) {
    return reinterpret_cast<KZEFFECT_PASS_DATA*>(data + pass->state_offset);
}
// The pass entry whose area lies at the area's position (areas lie in pass order).
inline const KZEFFECT_PASS* PassOfArea(const KZEFFECT_BINDING* binding, const KZEFFECT_PASS_DATA* area) {
    const KZEFFECT* effect = binding->effect;
    const auto offset = reinterpret_cast<const unsigned char*>(area) - binding->data;
    const auto index = (offset - static_cast<ptrdiff_t>(effect->pass_data_offset)) /
                       static_cast<ptrdiff_t>(sizeof(KZEFFECT_PASS_DATA));
    return index >= 0 && index < effect->pass_count ? &effect->passes[index] : nullptr;
}
// The shared-list node of a link (its first member).
inline KZEFFECT_PARAMETER_LIST* NodeOf(KZEFFECT_PARAMETER_LINK* link) {
    return reinterpret_cast<KZEFFECT_PARAMETER_LIST*>(link);
}
inline KZEFFECT_PARAMETER_LINK* LinkOfNode(KZEFFECT_PARAMETER_LIST* node) {
    return reinterpret_cast<KZEFFECT_PARAMETER_LINK*>(node);
}
inline bool InList(const KZEFFECT_PARAMETER_LINK* link) { return link->next != nullptr; }

// Link operations.
void LeaveList(KZEFFECT_PARAMETER_LINK* link);
// Inserts the link just before `at` (a list head or another member).
void JoinBefore(KZEFFECT_PARAMETER_LINK* link, KZEFFECT_PARAMETER_LIST* at);

// Samplers: a slot made fresh for its sampler (texture none, lists left
// alone); binding a texture into one slot (under the binding lock).
void InitSlot(KZEFFECT_SAMPLER_SLOT* slot, const KZEFFECT_TEXTURE_SLOT* sampler, KZEFFECT_BINDING* owner);
void SetSlotTexture(KZEFFECT_SAMPLER_SLOT* slot, KZTEXTURE* texture, KZEFFECT_BINDING* owner);
void DetachSlot(KZEFFECT_SAMPLER_SLOT* slot, KZEFFECT_BINDING* owner);
void DetachSlotsAndLinks(KZEFFECT_BINDING* binding);
bool IsLive(const KZTEXTURE* texture);

// Values: one parameter of one data block, with its change recorded.
int CopyValue(KZEFFECT_BINDING* target_binding, const KZEFFECT_PARAMETER* target, KZEFFECT_BINDING* source_binding,
              const KZEFFECT_PARAMETER* source);
void CopySampler(const KZEFFECT_HANDLE* target, const KZEFFECT_HANDLE* source, int exclude_source,
                 int exclude_target);

// Wrap-aware "a is later than b".
inline bool IsLater(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)) > 0; }

}  // namespace kzeffect_internal

// Slots given no texture before the device started take the default
// texture's settings.
void KZEffect_TakeDefaultsOfWaitingSlots();
