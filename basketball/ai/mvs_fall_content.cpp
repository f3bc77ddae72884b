#include "basketball/ai/mvs_fall_content.h"

#include "basketball/ai/anm_resources.h"
#include "basketball/ai/mvs_airborne_moves.h"
#include "basketball/ai/mvs_freefall.h"
#include "basketball/ai/mvs_getup.h"
#include "common/ai/anm_animation.h"
#include "kzlibrary/core/kzstringcrc_const.h"

namespace {

#define FALL_CLIP(NAME) KZStringCrcConst(NAME)

// Rows by fall kind; the flags hold the pose class in bits 0-2 and the
// movement bits that leave a row out while the actor moves that way.
FALL_ENTRY g_fall_contact_1[] = {
    {FALL_CLIP("fall_contact_back"), nullptr, 0, 0, 0x0u},
    {FALL_CLIP("fall_contact_side"), nullptr, 0, 0, 0x8u},
};
FALL_ENTRY g_fall_contact_2[] = {{FALL_CLIP("fall_contact_back"), nullptr, 0, 0, 0x0u}};
FALL_ENTRY g_fall_row_3[] = {{FALL_CLIP("fall_row_forward"), nullptr, 0, 0, 0u}};
FALL_ENTRY g_fall_row_4[] = {{FALL_CLIP("fall_row_back"), nullptr, 0, 0, 0u}};
// Entry 0 is never a style (style numbers start at 1).
FALL_ENTRY g_fall_style_5[] = {{FALL_CLIP("fall_style_a"), nullptr, 0, 0, 0u},
                               {FALL_CLIP("fall_style_a"), nullptr, 0, 0, 0u},
                               {FALL_CLIP("fall_style_b"), nullptr, 0, 0, 0u}};
FALL_ENTRY g_fall_row_6[] = {{FALL_CLIP("fall_to_basket"), nullptr, 0, 0, 0u}};
FALL_ENTRY g_fall_turn_7[] = {{FALL_CLIP("fall_turn"), nullptr, 0, 0, 1u}};
FALL_ENTRY g_fall_foot_8[] = {{FALL_CLIP("fall_foot"), nullptr, 0, 0, 3u}, {FALL_CLIP("fall_foot"), nullptr, 0, 0, 1u}};
FALL_ENTRY g_fall_hands_10[] = {{FALL_CLIP("fall_hands"), nullptr, 0, 0, 0u}};

struct FallContentRow {
    int32_t row;
    FALL_ENTRY* entries;
    int32_t count;
};
#define FALL_ROW(N, TABLE) {N, TABLE, static_cast<int32_t>(sizeof(TABLE) / sizeof(TABLE[0]))}
const FallContentRow kFallRows[] = {FALL_ROW(1, g_fall_contact_1), FALL_ROW(2, g_fall_contact_2),
                                    FALL_ROW(3, g_fall_row_3),     FALL_ROW(4, g_fall_row_4),
                                    FALL_ROW(5, g_fall_style_5),   FALL_ROW(6, g_fall_row_6),
                                    FALL_ROW(7, g_fall_turn_7),    FALL_ROW(8, g_fall_foot_8),
                                    FALL_ROW(10, g_fall_hands_10)};

MVS_ANIM_REF g_getups[MVS_GETUP_TABLE_SIZE] = {
    {FALL_CLIP("getup_kind_1")}, {FALL_CLIP("getup_kind_1")}, {FALL_CLIP("getup_kind_2")},
    {FALL_CLIP("getup_kind_3")}, {FALL_CLIP("getup_kind_4")}, {FALL_CLIP("getup_kind_5")},
};
MVS_INJURED_GETUP_ENTRY g_injured_getups[MVS_INJURED_GETUP_TABLE_SIZE] = {
    {{FALL_CLIP("injured_getup_left")}, {FALL_CLIP("injured_getup_left_mirror")}, 0x8000u | 0x2000u},
    {{FALL_CLIP("injured_getup_hobble")}, {0}, 0x10000u | 0x2000u | 0x4000u},
    {{FALL_CLIP("injured_getup_hobble")}, {0}, 0x8000u | 0x2000u | 0x4000u},
};
MVS_ANIM_REF g_idle = {FALL_CLIP("idle_default")};

// One airborne adjustment for the lists the dunk stick asks first.
AIRBORNE_MOVE_RECORD g_airborne_moves[1];

const char* const kFallContentNames[] = {
    "fall_contact_back", "fall_contact_side", "fall_contact_side_mirror", "fall_row_forward", "fall_row_back",
    "fall_style_a",      "fall_style_b",      "fall_to_basket",           "fall_turn",        "fall_foot",
    "fall_foot_mirror",  "fall_hands",        "fall_hands_mirror",        "getup_kind_1",     "getup_kind_2",
    "getup_kind_3",      "getup_kind_4",      "getup_kind_5",             "injured_getup_left",
    "injured_getup_left_mirror", "injured_getup_hobble", "idle_default", "air_adjust", "air_adjust_mirror",
};

void FallContentInstallAirborne() {
    AIRBORNE_MOVE_RECORD& record = g_airborne_moves[0];
    record = AIRBORNE_MOVE_RECORD{};
    record.animation = Anm_ResolveAnimationRef(FALL_CLIP("air_adjust"));
    record.mirrored_animation = Anm_ResolveAnimationRef(FALL_CLIP("air_adjust_mirror"));
    record.takeoff_speed = 300.0f;
    record.key_time = 0.4f;
    record.end_time = 0.6f;
    record.base_offset = KZVECTOR4{0, 180, 40, 0};
    Mvs_SetAirborneMoveList(0, g_airborne_moves, 1);
}

}  // namespace

void Mvs_InitFallContent() {
    for (const FallContentRow& row : kFallRows) Mvs_SetFallRow(row.row, row.entries, row.count);
    Mvs_LoadFallTables();
    Mvs_SetGetUpTables(g_getups, g_injured_getups, &g_idle);
    Mvs_PreloadFallAnimations();
    Mvs_PreloadInjuryAnimations();
    FallContentInstallAirborne();
}

void Mvs_ReleaseFallContent() {
    for (int32_t row = 0; row < FALL_ROW_COUNT; ++row) Mvs_SetFallRow(row, nullptr, 0);
    Mvs_SetGetUpTables(nullptr, nullptr, nullptr);
    for (int32_t list = 0; list < AIRBORNE_LIST_COUNT; ++list) Mvs_SetAirborneMoveList(list, nullptr, 0);
}

int32_t Mvs_GetFallContentNameCount() {
    return static_cast<int32_t>(sizeof(kFallContentNames) / sizeof(kFallContentNames[0]));
}

const char* Mvs_GetFallContentName(int32_t index) {
    return index >= 0 && index < Mvs_GetFallContentNameCount() ? kFallContentNames[index] : nullptr;
}
