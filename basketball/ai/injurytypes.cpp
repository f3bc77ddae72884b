#include "basketball/ai/injurytypes.h"

#include <cstdio>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzstring.h"
#include "kzlibrary/system/kzrandom.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/roster/rosterrecords.h"

namespace {

constexpr INJURY_BODY_PART kBodyParts[INJURY_BODY_PART_COUNT] = {
    {0.0437f}, {0.1196f}, {0.0358f}, {0.1172f}, {0.027f},  {0.0265f}, {0.0387f}, {0.0234f},
    {0.0808f}, {0.0162f}, {0.008f},  {0.0041f}, {0.0498f}, {0.0078f}, {0.0137f}, {0.0202f},
    {0.1188f}, {0.0237f}, {0.0308f}, {0.0375f}, {0.044f},  {0.0174f}, {0.0953f},
};

const INJURY_TUNING kTuning = {{
    {0.95f, 0.85f, 0.75f, 0.65f, 0.0f},
    {0.85f, 0.7f, 0.4f, 0.0f, -3.4028235e38f},
}};

// Rows until the injury content is loaded: type 0 is healthy; the others
// name themselves and hurt the part of their number modulo the part count,
// leaving the attribute untouched.
AI_INJURY_TYPE g_Types[INJURY_TYPE_COUNT];
bool g_TypesReady = false;

void EnsureTypes() {
    if (g_TypesReady) return;
    for (int type = 0; type < INJURY_TYPE_COUNT; ++type) {
        char name[32];
        snprintf(name, sizeof name, "INJURY_TYPE_%d", type);
        g_Types[type] = {KZString_CrcNarrow(name, KZSTRING_WHOLE_TEXT), 0,
                         static_cast<uint32_t>(type % INJURY_BODY_PART_COUNT), 1.0f};
    }
    g_TypesReady = true;
}

int SidedAttribute(int part) {
    switch (part) {
        case 9: return 45;
        case 13: return 47;
        case 16: return 49;
        case 18: return 51;
        case 20: return 53;
        case 21: return 55;
        default: return -1;
    }
}

}  // namespace

const INJURY_BODY_PART* Injury_GetBodyPart(int part) {
    if (part < 0 || part >= INJURY_BODY_PART_COUNT) return nullptr;
    return &kBodyParts[part];
}

bool Injury_IsTwoSidedPart(int part) { return part >= 9 && part <= 22; }

int Injury_GetDurabilityAttribute(int part, int side) {
    switch (part) {
        case 2: return 42;
        case 4: return 43;
        case 8: return 44;
        default: break;
    }
    int first = SidedAttribute(part);
    if (first < 0) return 36;
    if (side == 0) side = (KZRandom_Next(KZRandom_GetGlobal()) & 1) ? 2 : 1;
    return side == 2 ? first + 1 : first;
}

const AI_INJURY_TYPE* AI_GetInjuryType(int type) {
    if (type < 0 || type >= INJURY_TYPE_COUNT) return nullptr;
    EnsureTypes();
    return &g_Types[type];
}

void AI_SetInjuryType(int type, const AI_INJURY_TYPE& row) {
    if (type < 0 || type >= INJURY_TYPE_COUNT) return;
    EnsureTypes();
    g_Types[type] = row;
}

string_crc Injury_GetTypeHash(int type) {
    const AI_INJURY_TYPE* row = AI_GetInjuryType(type);
    return row ? row->NameHash : 0;
}

bool Injury_UsesSecondTable(int type) {
    if (type == 0) return true;
    const AI_INJURY_TYPE* row = AI_GetInjuryType(type);
    if (!row) return false;
    return (row->Flags & INJURY_FLAG_SECOND_TABLE) && !(row->Flags & INJURY_FLAG_OUT);
}

const INJURY_TUNING* Injury_GetTuning() { return &kTuning; }

float Injury_GetAttributeImpact(const PLAYERDATA* player, int slot, int attribute) {
    (void)attribute;
    if (!player || slot != 0) return 1.0f;
    int type = static_cast<int>(Bits_Get(player->PositionWord, 3, 8));
    if (type == 0) return 1.0f;
    const AI_INJURY_TYPE* row = AI_GetInjuryType(type);
    return row ? row->AttributeImpact : 1.0f;
}

int Injury_GetBadgeAdjustment(const PLAYERDATA*, int, int) { return 0; }

int Injury_GetAvailability(int type, int days, int elapsed_days) {
    if (type == 0) return 0;
    const AI_INJURY_TYPE* row = AI_GetInjuryType(type);
    if (row && (row->Flags & INJURY_FLAG_OUT)) return 4;
    float total = static_cast<float>(days + elapsed_days);
    float recovered = total > 0.0f ? 1.0f - static_cast<float>(days) / total : 1.0f;
    const float* table = kTuning.Thresholds[Injury_UsesSecondTable(type) ? 1 : 0];
    for (int state = 0; state < 5; ++state) {
        if (table[state] <= recovered) return state;
    }
    return 4;
}

bool GameMode_HasCalendar() {
    uint32_t kind = GameMode_GetKind();
    return (kind == GAMEMODE_FRANCHISE || kind == GAMEMODE_CAREERMODE) && GameMode_GetToday() != 0;
}
