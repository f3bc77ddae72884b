#include "basketball/gameflow/gametips.h"

#include <algorithm>

#include "basketball/gameflow/gamestats_helpers.h"
#include "basketball/gameflow/teamtipstats.h"
#include "kzlibrary/system/kzrandom.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/gamemodes/gamesetup.h"

namespace {

// P, the team's possessions, and r = 1 / P (0 without possessions).
float TipsPossessions(const TEAM_TIP_STATS* r) { return static_cast<float>(GameStats_GetPossessionCount(r)); }
float TipsRate(const TEAM_TIP_STATS* r) {
    const float p = TipsPossessions(r);
    return p > 0.0f ? 1.0f / p : 0.0f;
}
// r capped: 1/20 from twenty possessions on.
float TipsCappedRate(const TEAM_TIP_STATS* r) { return TipsPossessions(r) >= 20.0f ? 1.0f / 20.0f : TipsRate(r); }

// Every condition that divides by P needs possessions first.
bool TipsHasPossessions(const TEAM_TIP_STATS* r) { return r && TipsRate(r) > 0.0f; }

// A count that is small and rare per possession: count < most and
// r x count < share.
bool TipsFewPerPossession(const TEAM_TIP_STATS* r, float count, float most, float share) {
    return TipsHasPossessions(r) && count < most && TipsRate(r) * count < share;
}

float TipsT(const TEAM_TIP_STATS* r, int i) { return static_cast<float>(r->tallies_t[i]); }

template <typename ARRAY>
float TipsSum(const ARRAY& values) {
    float sum = 0.0f;
    for (const auto& value : values) sum += static_cast<float>(value);
    return sum;
}

bool TipsAlways(const TEAM_TIP_STATS*) { return true; }
bool TipsNotInCareer(const TEAM_TIP_STATS*) { return !GameMode_IsCareerMode(); }

bool Condition02(const TEAM_TIP_STATS* r) { return TipsHasPossessions(r) && TipsRate(r) * r->measures_m[4] <= 2.0f; }
bool Condition03(const TEAM_TIP_STATS* r) { return TipsFewPerPossession(r, r->measures_m[8], 5.0f, 0.5f); }
bool Condition04(const TEAM_TIP_STATS* r) {
    if (!r) return false;
    if (r->tallies_t[17] == 0) return r->tallies_t[18] == 0;
    return TipsT(r, 18) / TipsT(r, 17) < 0.05f;
}
bool Condition05(const TEAM_TIP_STATS* r) { return TipsFewPerPossession(r, TipsSum(r->x), 10.0f, 0.5f); }
bool Condition09(const TEAM_TIP_STATS* r) { return TipsFewPerPossession(r, TipsT(r, 2), 7.0f, 0.5f); }
bool Condition10(const TEAM_TIP_STATS* r) { return TipsFewPerPossession(r, TipsT(r, 3), 7.0f, 0.5f); }
bool Condition11(const TEAM_TIP_STATS* r) { return TipsFewPerPossession(r, TipsT(r, 29), 5.0f, 0.2f); }
bool Condition12(const TEAM_TIP_STATS* r) { return TipsFewPerPossession(r, TipsT(r, 6), 10.0f, 0.5f); }
bool Condition14(const TEAM_TIP_STATS* r) {
    return TipsFewPerPossession(r, 4.0f * static_cast<float>(r->period_tally), 10.0f, 0.8f);
}
bool Condition31(const TEAM_TIP_STATS* r) { return TipsFewPerPossession(r, TipsT(r, 4), 4.0f, 0.05f); }
bool Condition32(const TEAM_TIP_STATS* r) {
    if (!TipsHasPossessions(r) || TipsSum(r->v) <= 25.0f) return false;
    const float w = TipsSum(r->w);
    return w <= 3.0f && TipsRate(r) * w < 1.0f;
}
// Rows 33-40: a tally of at most 4 and rare per possession.
template <int TALLY>
bool ConditionTallyAtMostFour(const TEAM_TIP_STATS* r) {
    return TipsHasPossessions(r) && r->tallies_t[TALLY] <= 4 && TipsRate(r) * TipsT(r, TALLY) < 0.6f;
}
bool Condition41(const TEAM_TIP_STATS* r) { return TipsFewPerPossession(r, TipsT(r, 21), 3.0f, 0.02f); }
bool Condition42(const TEAM_TIP_STATS* r) { return TipsFewPerPossession(r, TipsT(r, 22), 3.0f, 0.02f); }
bool Condition44(const TEAM_TIP_STATS* r) { return TipsFewPerPossession(r, TipsT(r, 24), 3.0f, 0.02f); }
bool Condition47(const TEAM_TIP_STATS* r) {
    if (!TipsHasPossessions(r)) return false;
    float count = 0.0f;
    for (const TIPSTATS_PLAY_ENTRY& entry : r->run_plays) {
        const int32_t kind = static_cast<int32_t>(static_cast<uint32_t>(entry.play) << 28) >> 28;
        if (entry.play != 0 && kind == 6) count += static_cast<float>(entry.count & 0xFF);
    }
    return TipsRate(r) * count <= 0.5f && count < 10.0f;
}
bool Condition49(const TEAM_TIP_STATS* r) {
    if (!TipsHasPossessions(r)) return false;
    for (int slot = 0; slot < GAMEMODE_USER_SLOTS; ++slot) {
        const int side = GameMode_GetUserSlotPreviousSide(slot);
        if ((side == 1 || side == 2) && GameMode_GetUserSlotPosition(slot) == 0) return false;
    }
    return TipsRate(r) * TipsT(r, 5) < 1.0f;
}
template <int WORD>
bool ConditionSlotTable(const TEAM_TIP_STATS* r) {
    float sum = 0.0f;
    for (const TIPSTATS_SLOT_ENTRY& entry : r->slot_table) sum += static_cast<float>(entry.words[WORD]);
    return TipsFewPerPossession(r, sum, 7.0f, 0.2f);
}
// Rows 59 and 60: a pair of zone-A columns over rows 0-6 of block 0.
template <int FIRST_COLUMN>
bool ConditionZoneAPair(const TEAM_TIP_STATS* r) {
    if (!TipsHasPossessions(r)) return false;
    float sum = 0.0f;
    for (int row = 0; row < 7; ++row) sum += r->zone_a[0][row][FIRST_COLUMN] + r->zone_a[0][row][FIRST_COLUMN + 1];
    return TipsRate(r) * sum < 1.0f && sum < 10.0f;
}
bool Condition61(const TEAM_TIP_STATS* r) { return GameTips_IsZoneAColumnQuiet(r, 4); }
bool Condition62(const TEAM_TIP_STATS* r) { return GameTips_IsZoneAColumnQuiet(r, 5) && GameTips_IsZoneAColumnQuiet(r, 6); }
// Without possessions r is 0, so this one may hold with P = 0.
bool Condition63(const TEAM_TIP_STATS* r) {
    if (!r) return false;
    return static_cast<float>(r->u0) + static_cast<float>(r->u1) >= 10.0f && r->tallies_t[0] < 15 &&
           TipsT(r, 0) * TipsRate(r) < 1.0f;
}
bool Condition65(const TEAM_TIP_STATS* r) {
    return TipsHasPossessions(r) && r->measures_m[7] < 4.0f && TipsRate(r) * r->measures_m[7] <= 0.2f;
}
bool Condition66(const TEAM_TIP_STATS* r) { return TipsHasPossessions(r) && TipsRate(r) * r->measures_m[6] <= 3.0f; }
template <int SUB_A, int SUB_B>
bool ConditionShotSubKinds(const TEAM_TIP_STATS* r) {
    if (!r) return false;
    const float shots = GameStats_CountShots(r);
    return shots > 5.0f &&
           (GameStats_CountShotsOfSubKind(r, SUB_A) + GameStats_CountShotsOfSubKind(r, SUB_B)) / shots > 0.9f;
}
bool Condition70(const TEAM_TIP_STATS* r) {
    return TipsHasPossessions(r) && r->tallies_t[15] <= 4 && TipsRate(r) * TipsT(r, 15) < 0.6f;
}
bool Condition71(const TEAM_TIP_STATS* r) { return TipsHasPossessions(r) && TipsRate(r) * r->measures_m[2] <= 2.0f; }
bool Condition72(const TEAM_TIP_STATS* r) { return TipsFewPerPossession(r, TipsT(r, 1), 10.0f, 0.2f); }

template <int COLUMN>
bool ConditionZoneC(const TEAM_TIP_STATS* r) {
    return GameTips_IsZoneCColumnQuiet(r, COLUMN);
}
template <int COLUMN>
bool ConditionZoneB(const TEAM_TIP_STATS* r) {
    return GameTips_IsZoneBColumnQuiet(r, COLUMN);
}
template <int ROW>
bool ConditionOfTeam(const TEAM_TIP_STATS* r) {
    return TipStats_TeamCondition(r, ROW);
}

// A column is quiet when its sum is small and rare per possession.
template <typename TABLE>
bool TipsColumnQuiet(const TEAM_TIP_STATS* r, const TABLE& table, int32_t column, int32_t columns, float most,
                     float share) {
    if (!TipsHasPossessions(r) || column < 0 || column >= columns) return false;
    float sum = 0.0f;
    for (const auto& block : table) {
        for (const auto& row : block) sum += row[column];
    }
    return sum <= most && TipsCappedRate(r) * sum < share;
}

constexpr int32_t N = -1;  // ends a category list

// clang-format off
constexpr GAMETIPS_ROW kGameTips[GAMETIPS_ROWS] = {
    /*  0 */ {nullptr, 0, GAMETIPS_NO_PICTURE, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0x00000000u},
    /*  1 */ {&ConditionOfTeam<1>, 2, GAMETIPS_NO_PICTURE, {14, 12, N}, 0xB3F6D507u},
    /*  2 */ {&Condition02, 4, GAMETIPS_NO_PICTURE, {15, N}, 0xA81AD310u},
    /*  3 */ {&Condition03, 1, GAMETIPS_NO_PICTURE, {2, N}, 0x86156C99u},
    /*  4 */ {&Condition04, 2, GAMETIPS_NO_PICTURE, {10, N}, 0x7C6E2906u},
    /*  5 */ {&Condition05, 2, GAMETIPS_NO_PICTURE, {8, N}, 0xD775CDE1u},
    /*  6 */ {&ConditionOfTeam<6>, 2, GAMETIPS_NO_PICTURE, {3, N}, 0xCE621F09u},
    /*  7 */ {&TipsNotInCareer, 0, 0x361B9712u, {N}, 0x149803AEu},
    /*  8 */ {&TipsAlways, 0, 0x9814782Fu, {N}, 0x607C52CEu},
    /*  9 */ {&Condition09, 1, GAMETIPS_NO_PICTURE, {3, N}, 0xFB2C03A3u},
    /* 10 */ {&Condition10, 1, GAMETIPS_NO_PICTURE, {3, N}, 0xC2BEF525u},
    /* 11 */ {&Condition11, 1, 0x90395B47u, {N}, 0x570F2567u},
    /* 12 */ {&Condition12, 1, GAMETIPS_NO_PICTURE, {3, N}, 0xAFDA944Cu},
    /* 13 */ {&TipsAlways, 0, GAMETIPS_NO_PICTURE, {12, 2, N}, 0xFE4D921Eu},
    /* 14 */ {&Condition14, 1, GAMETIPS_NO_PICTURE, {8, N}, 0x05C60688u},
    /* 15 */ {&ConditionZoneC<6>, 1, GAMETIPS_NO_PICTURE, {3, N}, 0xA94CA0CDu},
    /* 16 */ {&ConditionZoneC<12>, 1, GAMETIPS_NO_PICTURE, {3, N}, 0x682728A5u},
    /* 17 */ {&ConditionZoneC<13>, 1, GAMETIPS_NO_PICTURE, {3, N}, 0x1B722219u},
    /* 18 */ {&ConditionZoneC<0>, 2, GAMETIPS_NO_PICTURE, {3, N}, 0x73515686u},
    /* 19 */ {&ConditionZoneC<5>, 1, GAMETIPS_NO_PICTURE, {3, N}, 0x1AF6003Fu},
    /* 20 */ {&ConditionZoneC<8>, 2, GAMETIPS_NO_PICTURE, {3, N}, 0xE3CA4B02u},
    /* 21 */ {&ConditionZoneC<2>, 1, GAMETIPS_NO_PICTURE, {3, N}, 0x0A9CC6FCu},
    /* 22 */ {&ConditionZoneC<4>, 2, GAMETIPS_NO_PICTURE, {3, N}, 0x7CD1C137u},
    /* 23 */ {&ConditionZoneC<7>, 1, GAMETIPS_NO_PICTURE, {2, N}, 0x67A1D4BDu},
    /* 24 */ {&ConditionOfTeam<24>, 2, GAMETIPS_NO_PICTURE, {11, N}, 0x95C75A5Au},
    /* 25 */ {&ConditionOfTeam<25>, 3, GAMETIPS_NO_PICTURE, {13, N}, 0xBD6B5D98u},
    /* 26 */ {&ConditionOfTeam<26>, 3, GAMETIPS_NO_PICTURE, {10, 15, N}, 0x993594E8u},
    /* 27 */ {&ConditionOfTeam<27>, 4, GAMETIPS_NO_PICTURE, {10, 3, N}, 0x89D7E4DAu},
    /* 28 */ {&ConditionOfTeam<28>, 2, GAMETIPS_NO_PICTURE, {10, N}, 0x8DDE17E2u},
    /* 29 */ {&ConditionOfTeam<29>, 1, GAMETIPS_NO_PICTURE, {9, N}, 0xF64628BCu},
    /* 30 */ {&ConditionOfTeam<30>, 2, GAMETIPS_NO_PICTURE, {9, 10, 12, 13, 14, 15, N}, 0xD7D86797u},
    /* 31 */ {&Condition31, 1, GAMETIPS_NO_PICTURE, {8, N}, 0xB1B31ED2u},
    /* 32 */ {&Condition32, 2, GAMETIPS_NO_PICTURE, {2, 14, 3, 10, N}, 0x64638F8Fu},
    /* 33 */ {&ConditionTallyAtMostFour<8>, 1, GAMETIPS_NO_PICTURE, {10, 3, N}, 0x164F25E4u},
    /* 34 */ {&ConditionTallyAtMostFour<9>, 1, GAMETIPS_NO_PICTURE, {13, 2, 14, 10, 3, N}, 0x391C5565u},
    /* 35 */ {&ConditionTallyAtMostFour<10>, 1, GAMETIPS_NO_PICTURE, {14, 10, 3, N}, 0x4DA16B6Du},
    /* 36 */ {&ConditionTallyAtMostFour<7>, 1, GAMETIPS_NO_PICTURE, {13, 14, 10, 3, N}, 0xF62F8C9Cu},
    /* 37 */ {&ConditionTallyAtMostFour<11>, 1, GAMETIPS_NO_PICTURE, {14, 2, 10, 3, N}, 0x67BF6756u},
    /* 38 */ {&ConditionTallyAtMostFour<12>, 1, GAMETIPS_NO_PICTURE, {13, 2, 14, 10, 3, N}, 0xDF850653u},
    /* 39 */ {&ConditionTallyAtMostFour<13>, 1, GAMETIPS_NO_PICTURE, {14, 2, 10, 3, N}, 0xA569B706u},
    /* 40 */ {&ConditionTallyAtMostFour<14>, 1, GAMETIPS_NO_PICTURE, {13, 14, 10, 3, N}, 0x23F17798u},
    /* 41 */ {&Condition41, 0, 0x607BD47Eu, {N}, 0x7BC3854Du},
    /* 42 */ {&Condition42, 0, 0x89EFBAEEu, {N}, 0x23827E5Du},
    /* 43 */ {&TipsAlways, 0, 0x78EBBB53u, {N}, 0x5AD03B6Au},
    /* 44 */ {&Condition44, 0, 0xD2E7AFDAu, {N}, 0x9D086D8Au},
    /* 45 */ {&ConditionOfTeam<45>, 2, GAMETIPS_NO_PICTURE, {12, N}, 0x55F6B7EAu},
    /* 46 */ {&ConditionOfTeam<46>, 1, GAMETIPS_NO_PICTURE, {9, 3, N}, 0x8A3180BCu},
    /* 47 */ {&Condition47, 0, 0x78F8040Eu, {N}, 0xBB915AB7u},
    /* 48 */ {&TipsAlways, 0, 0x08F15380u, {N}, 0x72E98881u},
    /* 49 */ {&Condition49, 2, GAMETIPS_NO_PICTURE, {13, N}, 0xAA945355u},
    /* 50 */ {&ConditionSlotTable<0>, 1, GAMETIPS_NO_PICTURE, {2, N}, 0x77A3233Bu},
    /* 51 */ {&ConditionSlotTable<3>, 1, GAMETIPS_NO_PICTURE, {14, N}, 0x8CD8D168u},
    /* 52 */ {&ConditionOfTeam<52>, 2, GAMETIPS_NO_PICTURE, {2, N}, 0x58D8397Cu},
    /* 53 */ {&ConditionZoneB<7>, 1, GAMETIPS_NO_PICTURE, {2, 11, N}, 0x722FD7F2u},
    /* 54 */ {&ConditionZoneB<9>, 1, GAMETIPS_NO_PICTURE, {3, N}, 0xF0390DC9u},
    /* 55 */ {&ConditionZoneB<1>, 1, GAMETIPS_NO_PICTURE, {3, 2, 11, N}, 0x1F852184u},
    /* 56 */ {&ConditionZoneB<4>, 1, GAMETIPS_NO_PICTURE, {15, 2, N}, 0xF83C3AADu},
    /* 57 */ {&ConditionZoneB<10>, 1, GAMETIPS_NO_PICTURE, {3, N}, 0x3A5CC90Bu},
    /* 58 */ {&ConditionZoneB<0>, 1, GAMETIPS_NO_PICTURE, {3, 2, 11, N}, 0xE8E1E66Cu},
    /* 59 */ {&ConditionZoneAPair<0>, 2, GAMETIPS_NO_PICTURE, {2, 14, 10, 3, N}, 0xBA75C3B1u},
    /* 60 */ {&ConditionZoneAPair<2>, 2, GAMETIPS_NO_PICTURE, {2, 14, 10, 3, N}, 0x6261A030u},
    /* 61 */ {&Condition61, 1, GAMETIPS_NO_PICTURE, {2, 13, 14, 10, 3, N}, 0xC2580CE3u},
    /* 62 */ {&Condition62, 1, GAMETIPS_NO_PICTURE, {2, 14, 10, 3, N}, 0xAD894474u},
    /* 63 */ {&Condition63, 4, GAMETIPS_NO_PICTURE, {15, N}, 0xDFD9D541u},
    /* 64 */ {&ConditionOfTeam<64>, 2, GAMETIPS_NO_PICTURE, {14, 10, 3, N}, 0x37C56B4Cu},
    /* 65 */ {&Condition65, 1, GAMETIPS_NO_PICTURE, {11, 14, 3, N}, 0x106BF58Cu},
    /* 66 */ {&Condition66, 4, GAMETIPS_NO_PICTURE, {15, N}, 0x22D25783u},
    /* 67 */ {&TipsAlways, 0, 0x1EE4090Bu, {N}, 0xCA501215u},
    /* 68 */ {&ConditionShotSubKinds<1, 2>, 4, 0x367E1D1Du, {N}, 0xA8D263EAu},
    /* 69 */ {&ConditionShotSubKinds<5, 4>, 4, 0x271E68A1u, {N}, 0x3F9ADC9Fu},
    /* 70 */ {&Condition70, 1, GAMETIPS_NO_PICTURE, {14, 2, 11, 3, N}, 0xB1679873u},
    /* 71 */ {&Condition71, 4, GAMETIPS_NO_PICTURE, {14, N}, 0xE2B7F9E5u},
    /* 72 */ {&Condition72, 2, GAMETIPS_NO_PICTURE, {13, N}, 0x960E294Cu},
    /* 73 */ {&ConditionOfTeam<73>, 1, GAMETIPS_NO_PICTURE, {3, N}, 0xF2FD9FB1u},
    /* 74 */ {&ConditionOfTeam<74>, 2, GAMETIPS_NO_PICTURE, {11, N}, 0x159C7DD3u},
    /* 75 */ {&TipsAlways, 0, 0x1EE4090Bu, {N}, 0x620A24DEu},
    /* 76 */ {&ConditionOfTeam<76>, 4, 0x4D4D5B26u, {N}, 0x136E5A3Au},
};
// clang-format on

}  // namespace

const GAMETIPS_ROW* GameTips_GetTable() { return kGameTips; }

bool GameTips_IsZoneAColumnQuiet(const TEAM_TIP_STATS* record, int32_t column) {
    return record && TipsColumnQuiet(record, record->zone_a, column, 10, 4.0f, 0.2f);
}

bool GameTips_IsZoneBColumnQuiet(const TEAM_TIP_STATS* record, int32_t column) {
    return record && TipsColumnQuiet(record, record->zone_b, column, 12, 6.0f, 0.4f);
}

bool GameTips_IsZoneCColumnQuiet(const TEAM_TIP_STATS* record, int32_t column) {
    return record && TipsColumnQuiet(record, record->zone_c, column, 23, 10.0f, 0.6f);
}

bool GameTips_MayShow(const TEAM_TIP_STATS* record, int32_t period, float period_minutes, float draw) {
    if (!record || period <= 1 || period == record->last_tip_period) return false;
    if (GameStats_GetPossessionCount(record) < 2 || period_minutes <= 0.0f) return false;
    return draw >= 1.0f / period_minutes;
}

bool GameTips_WasShown(const TEAM_TIP_STATS* record, int32_t row) {
    return record && row >= 0 && row < GAMETIPS_ROWS && record->shown_tips[row] != 0;
}

void GameTips_MarkShown(TEAM_TIP_STATS* record, int32_t row, int32_t period) {
    if (!record || row <= 0 || row >= GAMETIPS_ROWS) return;
    record->shown_tips[row] = 1;
    record->last_tip_period = period;
}

// Scans the rows in order; an equal priority replaces the choice with
// chance 1/k, so each of k equals is as likely as the others.
int32_t GameTips_Choose(const TEAM_TIP_STATS* record, const GAMETIPS_ROW* rows, int32_t count, KZRANDOM* random) {
    if (!rows || !random) return 0;
    int32_t choice = 0, best_priority = -1, equals = 0;
    for (int32_t row = 1; row < std::min(count, GAMETIPS_ROWS); ++row) {
        const GAMETIPS_ROW& tip = rows[row];
        if (!tip.condition || GameTips_WasShown(record, row) || tip.priority < best_priority) continue;
        if (!tip.condition(record)) continue;
        if (tip.priority > best_priority) {
            choice = row;
            best_priority = tip.priority;
            equals = 1;
        } else if (KZRandom_ToUnitFloat(KZRandom_Next(random)) < 1.0f / static_cast<float>(++equals)) {
            choice = row;
        }
    }
    return choice;
}
