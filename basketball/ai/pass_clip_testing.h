// Test aid for passes played with the built clips: the catch rows and the
// pass table take their clips straight from a test package, which stays out
// of the resource directory (a world that ran with the package in the
// directory leaves the next world of the process different), and are
// emptied again after the test.
#pragma once

#include <cstdint>

#include "basketball/ai/anm_package_testing.h"
#include "basketball/ai/contact_anim.h"
#include "basketball/ai/pass_anim_table.h"

// False when an entry refused its clips.
inline bool PassClips_Prepare(ANM_TEST_PACKAGE& package) {
    auto clip = [&package](string_crc name) { return Anm_FindSingleActorAnimation(package.Context(), name); };
    int32_t count = 0;
    ContactAnimEntry* catches = ContactAnim_GetCatchTable(&count);
    for (int32_t i = 0; i < count; ++i) {
        if (!ContactAnim_PrepareEntry(&catches[i], clip(catches[i].animation_name), clip(catches[i].mirror_name),
                                      CONTACT_TOKEN_CATCH))
            return false;
    }
    PASS_ANIM_ENTRY* passes = Pass_GetAnimationTable(&count);
    for (int32_t i = 0; i < count; ++i) {
        if (!Pass_PrepareAnimationEntry(&passes[i], clip(passes[i].animation_name), clip(passes[i].mirror_name)))
            return false;
    }
    return true;
}

inline void PassClips_Release() {
    int32_t count = 0;
    ContactAnimEntry* catches = ContactAnim_GetCatchTable(&count);
    for (int32_t i = 0; i < count; ++i) {
        catches[i].animation = catches[i].mirror = nullptr;
        catches[i].last_used_frame = -1000000;
    }
    PASS_ANIM_ENTRY* passes = Pass_GetAnimationTable(&count);
    for (int32_t i = 0; i < count; ++i) passes[i].animation = passes[i].mirror = nullptr;
}
