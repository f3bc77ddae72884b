// Techniques and passes of effect bindings: selection, the active-pass list,
// choosing the pass a display list draws, and pass render states.
#include <algorithm>
#include <cstring>

#include "kzlibrary/effect/kzeffect.h"
#include "kzlibrary/effect/kzeffectbinding_internal.h"
#include "kzlibrary/effect/kzeffecthandle.h"
#include "kzlibrary/graphics/kzdisplaylist.h"

using namespace kzeffect_internal;

namespace {

// Render-state ids of the first render target.
constexpr uint32_t kAlphaBlendEnable = 0, kPassBlendOp = 8, kColorWriteEnable = 24, kDestBlend = 32, kSrcBlend = 56;

bool HasPass(const KZEFFECT_BINDING* binding) { return binding && binding->effect && binding->effect->pass_count > 0; }


// Low equal to high also holds when no technique is enabled; only a technique
// that really is the one enabled may skip the rebuild, or the pass areas would
// keep the old enable words.
bool IsOnlyEnabled(const KZEFFECT_BINDING* binding, int32_t index) {
    const KZEFFECT* effect = binding->effect;
    return binding->low_technique == binding->high_technique && binding->low_technique == index &&
           index < effect->technique_count && ReadWord(binding->data, effect->techniques[index].enable_offset) != 0;
}

template <typename VISIT>
void ForEachPass(KZEFFECT_BINDING* binding, VISIT visit) {
    for (int32_t t = 0; t < binding->effect->technique_count; ++t) {
        KZEFFECT_TECHNIQUE& technique = binding->effect->techniques[t];
        for (int32_t p = 0; p < technique.pass_count; ++p) {
            const KZEFFECT_HANDLE handle{&technique.passes[p], binding};
            visit(&handle);
        }
    }
}

}  // namespace

void KZEffectBinding_RebuildActivePasses(KZEFFECT_BINDING* binding) {
    if (!binding || !binding->effect || !binding->data) return;
    const KZEFFECT* effect = binding->effect;
    KZEFFECT_PASS_DATA* first = nullptr;
    KZEFFECT_PASS_DATA** tail = &first;
    int32_t low = 255, high = 0;
    for (int32_t t = 0; t < effect->technique_count; ++t) {
        const KZEFFECT_TECHNIQUE& technique = effect->techniques[t];
        const int32_t enable = ReadWord(binding->data, technique.enable_offset);
        if (enable) {
            low = std::min(low, t);
            high = std::max(high, t);
        }
        for (int32_t p = 0; p < technique.pass_count; ++p) {
            KZEFFECT_PASS_DATA* area = AreaOf(binding->data, &technique.passes[p]);
            area->technique_enable = enable;
            area->next = nullptr;
            if (enable && area->pass_mask) {
                *tail = area;
                tail = &area->next;
            }
        }
    }
    binding->high_technique = static_cast<uint8_t>(high);
    binding->low_technique = static_cast<uint8_t>(std::min(low, high));
    if (!first && binding->low_technique < effect->technique_count &&
        effect->techniques[binding->low_technique].pass_count > 0)
        first = AreaOf(binding->data, &effect->techniques[binding->low_technique].passes[0]);
    binding->active_passes = first;
}

void KZEffectBinding_SelectTechnique(KZEFFECT_BINDING* binding, string_crc id_hash) {
    if (!binding || !binding->effect || !binding->data) return;
    const KZEFFECT* effect = binding->effect;
    const int32_t only = binding->low_technique;
    if (IsOnlyEnabled(binding, only) && effect->techniques[only].name_hash == id_hash) {
        WriteWord(binding->data, effect->techniques[only].enable_offset, -1);
        return;
    }
    for (int32_t t = 0; t < effect->technique_count; ++t)
        WriteWord(binding->data, effect->techniques[t].enable_offset, effect->techniques[t].name_hash == id_hash ? -1 : 0);
    KZEffectBinding_RebuildActivePasses(binding);
}

void KZEffectBinding_SelectTechniqueByIndex(KZEFFECT_BINDING* binding, int32_t index) {
    if (!binding || !binding->effect || !binding->data) return;
    const KZEFFECT* effect = binding->effect;
    if (IsOnlyEnabled(binding, index)) {
        WriteWord(binding->data, effect->techniques[index].enable_offset, -1);
        return;
    }
    for (int32_t t = 0; t < effect->technique_count; ++t)
        WriteWord(binding->data, effect->techniques[t].enable_offset, t == index ? -1 : 0);
    KZEffectBinding_RebuildActivePasses(binding);
}

void KZEffectTechniqueHandle_SelectPass(const KZEFFECT_HANDLE* technique, string_crc id_hash) {
    if (!technique || !technique->entry || !technique->binding || !technique->binding->data) return;
    const KZEFFECT_TECHNIQUE* entry = technique->Technique();
    for (int32_t p = 0; p < entry->pass_count; ++p)
        AreaOf(technique->binding->data, &entry->passes[p])->pass_mask = entry->passes[p].name_hash == id_hash ? -1 : 0;
    KZEffectBinding_RebuildActivePasses(technique->binding);
}

const KZEFFECT_PASS* KZEffectBinding_SelectPass(const KZEFFECT_BINDING* binding, const KZDISPLAYLIST_COMMON* list) {
    if (!binding || !binding->effect || !binding->data) return nullptr;
    if (!list) return binding->active_passes ? PassOfArea(binding, binding->active_passes) : nullptr;
    if (!(list->technique_mask & binding->technique_mask)) return nullptr;
    for (const KZEFFECT_PASS_DATA* area = binding->active_passes; area; area = area->next)
        if ((area->pass_mask & list->pass_bits) && (area->technique_enable & list->technique_bits))
            return PassOfArea(binding, area);
    return nullptr;
}

const KZEFFECT_PASS* KZEffectBinding_GetPass(const KZEFFECT_BINDING* binding, const KZDISPLAYLIST_COMMON* list) {
    return KZEffectBinding_SelectPass(binding, list);
}

KZEFFECT_HANDLE KZEffectBinding_GetPassHandleForDisplayList(KZEFFECT_BINDING* binding,
                                                            const KZDISPLAYLIST_COMMON* list) {
    return {const_cast<KZEFFECT_PASS*>(KZEffectBinding_SelectPass(binding, list)), binding};
}

// ---------------------------------------------------------------- render states

int KZEffectPassHandle_SetState(const KZEFFECT_HANDLE* pass, uint32_t state, uint32_t value) {
    if (!pass || !pass->entry || !pass->binding || !pass->binding->data) return 0;
    // An id past the block names no state: nothing is written outside it.
    if (state >= KZEFFECT_RENDER_STATE_COUNT) return 0;
    KZEFFECT_PASS_DATA* area = AreaOf(pass->binding->data, pass->Pass());
    if (area->states[state] != value) {
        area->states[state] = value;
        // The device state objects made from the old values no longer apply.
        std::memset(area->device_states, 0, sizeof area->device_states);
        pass->binding->states_changed = 1;
    }
    return 1;
}

uint32_t KZEffectPassHandle_GetState(const KZEFFECT_HANDLE* pass, uint32_t state, int* flag) {
    if (flag) *flag = 1;
    if (!pass || !pass->entry || !pass->binding || !pass->binding->data || state >= KZEFFECT_RENDER_STATE_COUNT)
        return 0;
    return AreaOf(pass->binding->data, pass->Pass())->states[state];
}

int KZEffectPassHandle_SetBlendMode(const KZEFFECT_HANDLE* pass, int32_t mode) {
    struct BLEND {
        uint32_t enable, op, source, destination;
    };
    static constexpr BLEND kModes[4] = {{0, 1, 2, 1}, {1, 1, 5, 6}, {1, 1, 2, 2}, {1, 2, 2, 2}};
    if (mode < 0 || mode > 3) return 1;
    const BLEND& blend = kModes[mode];
    KZEffectPassHandle_SetState(pass, kAlphaBlendEnable, blend.enable);
    KZEffectPassHandle_SetState(pass, kPassBlendOp, blend.op);
    KZEffectPassHandle_SetState(pass, kSrcBlend, blend.source);
    KZEffectPassHandle_SetState(pass, kDestBlend, blend.destination);
    return 1;
}

int KZEffectBinding_SetStateAll(KZEFFECT_BINDING* binding, uint32_t state, uint32_t value) {
    if (!HasPass(binding)) return 0;
    ForEachPass(binding, [&](const KZEFFECT_HANDLE* pass) { KZEffectPassHandle_SetState(pass, state, value); });
    return 1;
}

int KZEffectBinding_SetBlendPresetAll(KZEFFECT_BINDING* binding, int32_t mode) {
    if (!HasPass(binding)) return 0;
    ForEachPass(binding, [&](const KZEFFECT_HANDLE* pass) { KZEffectPassHandle_SetBlendMode(pass, mode); });
    return 1;
}

int KZEffectBinding_SetColorWriteAll(KZEFFECT_BINDING* binding, int32_t channel, int enable) {
    if (!HasPass(binding)) return 0;
    ForEachPass(binding, [&](const KZEFFECT_HANDLE* pass) {
        uint32_t mask = KZEffectPassHandle_GetState(pass, kColorWriteEnable, nullptr);
        if (channel >= 0 && channel < 4) mask = enable ? mask | (1u << channel) : mask & ~(1u << channel);
        KZEffectPassHandle_SetState(pass, kColorWriteEnable, mask);
    });
    return 1;
}
