// Sampler slots of effect bindings: binding textures (with the texture's list
// of user slots under the one texture-binding lock), the list of slots that
// wait for the graphics device, and sampler states.
#include <cstring>

#include "kzlibrary/effect/kzeffect.h"
#include "kzlibrary/effect/kzeffectbinding_internal.h"
#include "kzlibrary/effect/kzeffecthandle.h"
#include "kzlibrary/graphics/kzrenderstate.h"
#include "kzlibrary/graphics/kztexture.h"
#include "kzlibrary/thread/kzcriticalsection.h"

using namespace kzeffect_internal;

namespace {

constexpr uint32_t kMagFilter = 4, kMinFilter = 5, kMinMipLevel = 8, kMaxMipLevel = 10;

// Slots that were given no texture before the device started: they take the
// default texture's settings when it starts.
KZEFFECT_SAMPLER_SLOT* g_waiting = nullptr;

// Rings with a head pointer; a slot outside any ring points at itself.
void JoinRing(KZEFFECT_SAMPLER_SLOT** head, KZEFFECT_SAMPLER_SLOT* slot) {
    if (!*head) {
        slot->next = slot->previous = slot;
        *head = slot;
        return;
    }
    KZEFFECT_SAMPLER_SLOT* first = *head;
    slot->next = first;
    slot->previous = first->previous;
    first->previous->next = slot;
    first->previous = slot;
}

void LeaveRing(KZEFFECT_SAMPLER_SLOT** head, KZEFFECT_SAMPLER_SLOT* slot) {
    if (slot->next == slot || !slot->next) {
        if (*head == slot) *head = nullptr;
    } else {
        slot->previous->next = slot->next;
        slot->next->previous = slot->previous;
        if (*head == slot) *head = slot->next;
    }
    slot->next = slot->previous = slot;
}

bool Linked(const KZEFFECT_SAMPLER_SLOT* slot) {
    return slot->next && (slot->next != slot || g_waiting == slot ||
                          (slot->texture && slot->texture->effect_slots == slot));
}

// The list a linked slot is in: its texture's, or the waiting list.
KZEFFECT_SAMPLER_SLOT** HeadOf(KZEFFECT_SAMPLER_SLOT* slot) {
    return slot->texture ? &slot->texture->effect_slots : &g_waiting;
}

void Unlink(KZEFFECT_SAMPLER_SLOT* slot) {
    if (Linked(slot)) LeaveRing(HeadOf(slot), slot);
    slot->next = slot->previous = slot;
}

// The binding owning the data block the slot lies in.
KZEFFECT_BINDING* OwnerOfSlot(KZEFFECT_SAMPLER_SLOT* slot) {
    return OwnerOf(reinterpret_cast<unsigned char*>(slot) - slot->sampler->block_offset);
}

KZTEXTURE* DefaultTextureOf(const KZEFFECT_TEXTURE_SLOT* sampler) {
    // Bits 1-5 of the sampler word choose the default texture.
    return KZTexture_GetDefault((sampler->packed >> 1) & 0x1F);
}

// The states the sampler leaves to the texture take the texture's settings
// (the default texture's when none is bound).
void TakeTextureSettings(KZEFFECT_SAMPLER_SLOT* slot) {
    const KZTEXTURE* texture = slot->texture ? slot->texture : DefaultTextureOf(slot->sampler);
    if (!texture) return;
    for (uint32_t state = 0; state < KZEFFECT_SAMPLER_STATE_COUNT; ++state)
        if (!(slot->sampler->state_mask & (1u << state)))
            slot->states[state] = KZBindingRecord_GetProperty(&texture->sampler_defaults, state);
}

// The slot's device view follows its texture and states; views are made by
// the executor from the slot itself, so there is nothing cached to drop here.
void RefreshDeviceView(KZEFFECT_SAMPLER_SLOT*) {}

void AdvanceLastUse(KZTEXTURE* texture, const KZEFFECT_BINDING* owner) {
    if (!texture || !owner) return;
    const int32_t stamp = owner->frame_stamp;
    if (IsLater(stamp, texture->fence.load(std::memory_order_relaxed)))
        texture->fence.store(stamp, std::memory_order_relaxed);
}

}  // namespace

bool kzeffect_internal::IsLive(const KZTEXTURE* texture) { return texture && !KZTexture_IsDestroyed(texture); }

void kzeffect_internal::InitSlot(KZEFFECT_SAMPLER_SLOT* slot, const KZEFFECT_TEXTURE_SLOT* sampler,
                                 KZEFFECT_BINDING* owner) {
    slot->next = slot->previous = slot;
    slot->sampler = sampler;
    slot->texture = nullptr;
    if (!slot->texture_hash) slot->texture_hash = sampler->texture_hash;
    if (!KZEffect_HasDeviceStarted())
        JoinRing(&g_waiting, slot);
    else
        TakeTextureSettings(slot);
    if (owner) owner->samplers_changed = 1;
    RefreshDeviceView(slot);
}

void kzeffect_internal::SetSlotTexture(KZEFFECT_SAMPLER_SLOT* slot, KZTEXTURE* texture, KZEFFECT_BINDING* owner) {
    if (!(texture && slot->texture == texture)) {
        AdvanceLastUse(slot->texture, owner);
        Unlink(slot);
        slot->texture = texture;
        if (texture)
            JoinRing(&texture->effect_slots, slot);
        else if (!KZEffect_HasDeviceStarted())
            JoinRing(&g_waiting, slot);
    }
    if (KZEffect_HasDeviceStarted()) TakeTextureSettings(slot);
    if (owner) owner->samplers_changed = 1;
}

void kzeffect_internal::DetachSlot(KZEFFECT_SAMPLER_SLOT* slot, KZEFFECT_BINDING* owner) {
    AdvanceLastUse(slot->texture, owner);
    Unlink(slot);
    slot->texture = nullptr;
}

void kzeffect_internal::DetachSlotsAndLinks(KZEFFECT_BINDING* binding) {
    const KZEFFECT* effect = binding->effect;
    if (!effect || !binding->data) return;
    {
        KZSCOPEDLOCK lock(KZTexture_GetBindingLock());
        for (int32_t s = 0; s < effect->slot_count; ++s) {
            KZEFFECT_SAMPLER_SLOT* slot = SlotOf(binding->data, &effect->slots[s]);
            if (slot->sampler) DetachSlot(slot, binding);
        }
    }
    for (int32_t p = 0; p < effect->parameter_count; ++p)
        if (KZEFFECT_PARAMETER_LINK* link = LinkOf(binding->data, &effect->parameters[p])) {
            LeaveList(link);
            link->source = nullptr;
        }
}

namespace {

void TakeDefaultsOfWaitingSlots() {
    KZSCOPEDLOCK lock(KZTexture_GetBindingLock());
    while (KZEFFECT_SAMPLER_SLOT* slot = g_waiting) {
        LeaveRing(&g_waiting, slot);
        TakeTextureSettings(slot);
        if (KZEFFECT_BINDING* owner = OwnerOfSlot(slot)) owner->samplers_changed = 1;
    }
}

}  // namespace

// Called by the registry when the device starts.
void KZEffect_TakeDefaultsOfWaitingSlots() { TakeDefaultsOfWaitingSlots(); }

void KZEffectBindingNode_DropTexture(KZEFFECT_SAMPLER_SLOT* slot, KZTEXTURE*) {
    if (!slot) return;
    // The texture may still be read by a frame that drew the binding: its
    // owner's waits for that frame before it lets the texture go.
    if (slot->sampler) AdvanceLastUse(slot->texture, OwnerOfSlot(slot));
    Unlink(slot);
    slot->texture = nullptr;
    if (slot->sampler)
        if (KZEFFECT_BINDING* owner = OwnerOfSlot(slot)) owner->samplers_changed = 1;
}

KZEFFECT_SAMPLER_SLOT* KZEffectBindingNode_Next(const KZEFFECT_SAMPLER_SLOT* slot) { return slot->next; }

void KZEffectBindingNode_MarkChanged(KZEFFECT_SAMPLER_SLOT* slot) {
    if (!slot || !slot->sampler) return;
    TakeTextureSettings(slot);
    if (KZEFFECT_BINDING* owner = OwnerOfSlot(slot)) owner->samplers_changed = 1;
}

// ---------------------------------------------------------------- binding textures

int KZEffect_SetSamplerTexture(const KZEFFECT_TEXTURE_SLOT* sampler, unsigned char* data, KZTEXTURE* texture) {
    if (!sampler || !data) return 0;
    if (!IsLive(texture)) texture = nullptr;
    KZEFFECT_SAMPLER_SLOT* slot = SlotOf(data, sampler);
    KZEFFECT_BINDING* owner = OwnerOf(data);
    KZSCOPEDLOCK lock(KZTexture_GetBindingLock());
    if (!slot->sampler) {
        const KZEFFECT_TEXTURE_SLOT* ring = sampler;
        do {
            InitSlot(SlotOf(data, ring), ring, owner);
            ring = ring->ring_next ? ring->ring_next : sampler;
        } while (ring != sampler);
    }
    if (slot->texture == texture) return 0;
    const KZEFFECT_TEXTURE_SLOT* ring = sampler;
    do {
        KZEFFECT_SAMPLER_SLOT* member = SlotOf(data, ring);
        SetSlotTexture(member, texture, owner);
        if (ring == sampler) RefreshDeviceView(member);
        ring = ring->ring_next ? ring->ring_next : sampler;
    } while (ring != sampler);
    return 1;
}

int KZEffectBinding_SetTextureByName(KZEFFECT_BINDING* binding, string_crc name_hash, KZTEXTURE* texture) {
    KZEFFECT_HANDLE handle;
    if (!KZEffectBinding_FindSampler(binding, name_hash, &handle) || !binding->data) return 0;
    binding->samplers_changed |= static_cast<uint8_t>(KZEffect_SetSamplerTexture(handle.Sampler(), binding->data, texture));
    return 1;
}

// ---------------------------------------------------------------- sampler states

int KZEffectSamplerHandle_SetState(const KZEFFECT_HANDLE* sampler, uint32_t state, uint32_t value) {
    if (!sampler || !sampler->entry || !sampler->binding || !sampler->binding->data) return 0;
    const KZEFFECT_TEXTURE_SLOT* entry = sampler->Sampler();
    if (state >= KZEFFECT_SAMPLER_STATE_COUNT || !(entry->state_mask & (1u << state))) return 0;
    KZEFFECT_SAMPLER_SLOT* slot = SlotOf(sampler->binding->data, entry);
    const bool changed = slot->states[state] != value;
    slot->states[state] = value;
    if (changed) {
        if (state == kMinMipLevel || state == kMaxMipLevel || state == 15) RefreshDeviceView(slot);
        sampler->binding->samplers_changed = 1;
    }
    return 1;
}

int KZEffectSamplerHandle_SetMagFilter(const KZEFFECT_HANDLE* sampler, uint32_t value) {
    return KZEffectSamplerHandle_SetState(sampler, kMagFilter, value);
}

int KZEffectSamplerHandle_SetMinFilter(const KZEFFECT_HANDLE* sampler, uint32_t value) {
    return KZEffectSamplerHandle_SetState(sampler, kMinFilter, value);
}

int KZEffectSampler_SetProperty(const KZEFFECT_HANDLE* sampler, uint32_t state, uint32_t value) {
    return KZEffectSamplerHandle_SetState(sampler, state, value);
}

namespace {

int SetStateByName(KZEFFECT_BINDING* binding, string_crc name_hash, uint32_t state, uint32_t value) {
    KZEFFECT_HANDLE handle;
    if (!KZEffectBinding_FindSampler(binding, name_hash, &handle)) return 0;
    return KZEffectSamplerHandle_SetState(&handle, state, value);
}

}  // namespace

int KZEffectBinding_SetMinMipLevelByName(KZEFFECT_BINDING* binding, string_crc name_hash, uint32_t value) {
    return SetStateByName(binding, name_hash, kMinMipLevel, value);
}

int KZEffectBinding_SetMaxMipLevelByName(KZEFFECT_BINDING* binding, string_crc name_hash, uint32_t value) {
    return SetStateByName(binding, name_hash, kMaxMipLevel, value);
}

int KZEffectBinding_SetSamplerStateAll(KZEFFECT_BINDING* binding, uint32_t state, uint32_t value) {
    if (!binding || !binding->effect) return 0;
    int declared = 0;
    for (int32_t s = 0; s < binding->effect->slot_count; ++s) {
        const KZEFFECT_HANDLE handle{&binding->effect->slots[s], binding};
        declared |= KZEffectSamplerHandle_SetState(&handle, state, value);
    }
    return declared;
}

uint32_t KZEffectSamplerHandle_GetState(const KZEFFECT_HANDLE* sampler, uint32_t state) {
    if (!sampler || !sampler->entry || !sampler->binding || !sampler->binding->data ||
        state >= KZEFFECT_SAMPLER_STATE_COUNT)
        return 0;
    return SlotOf(sampler->binding->data, sampler->Sampler())->states[state];
}

void kzeffect_internal::CopySampler(const KZEFFECT_HANDLE* target, const KZEFFECT_HANDLE* source, int exclude_source,
                                    int exclude_target) {
    KZEFFECT_BINDING* binding = target->binding;
    const KZEFFECT_TEXTURE_SLOT* to = target->Sampler();
    const KZEFFECT_TEXTURE_SLOT* from = source->Sampler();
    binding->samplers_changed |= static_cast<uint8_t>(KZEffect_SetSamplerTexture(to, binding->data, nullptr));
    uint32_t states = static_cast<uint32_t>(to->state_mask) & from->state_mask;
    if (exclude_source) states &= ~static_cast<uint32_t>(from->state_mask);
    if (exclude_target) states &= ~static_cast<uint32_t>(to->state_mask);
    const KZEFFECT_SAMPLER_SLOT* source_slot = SlotOf(source->binding->data, from);
    for (uint32_t state = 0; state < KZEFFECT_SAMPLER_STATE_COUNT; ++state)
        if (states & (1u << state)) KZEffectSamplerHandle_SetState(target, state, source_slot->states[state]);
    binding->samplers_changed |=
        static_cast<uint8_t>(KZEffect_SetSamplerTexture(to, binding->data, source_slot->texture));
}

void KZEffectSamplerHandle_CopyFrom(const KZEFFECT_HANDLE* target, const KZEFFECT_HANDLE* source,
                                    int exclude_source_declared, int exclude_target_declared) {
    if (!target || !source || !target->entry || !source->entry || !target->binding || !source->binding ||
        !target->binding->data || !source->binding->data)
        return;
    CopySampler(target, source, exclude_source_declared, exclude_target_declared);
}
