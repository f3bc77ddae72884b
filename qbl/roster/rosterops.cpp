#include "qbl/roster/rosterops.h"

#include <algorithm>
#include <cstring>

#include "kzlibrary/math/kzmath.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/statrecords.h"

namespace {

constexpr int kYearStart[DRAFT_YEARS] = {0, 60, 120, 180, 240, 300};
constexpr uint32_t kCopiedPickFlags = (1u << 13) | (1u << 14);

DRAFTPICKDATA* PickAt(int64_t index) {
    if (index < 0) return nullptr;
    return static_cast<DRAFTPICKDATA*>(Roster_GetDraftPickByIndex(index));
}

int YearStart(int year) { return year >= 0 && year < DRAFT_YEARS ? kYearStart[year] : 0; }

bool IsOpenPickOf(const DRAFTPICKDATA* pick, const TEAMDATA* team) {
    return pick && pick->Owner == team && !pick->Player;
}

// A style field: which style word (1..4) and which bits.
struct STYLE_FIELD {
    int word;
    int low;
    int width;
};
constexpr STYLE_FIELD kStyleH[STYLE_FAMILY_H_COUNT] = {{2, 20, 5}, {2, 25, 5}, {3, 0, 5}, {3, 5, 5}};
constexpr STYLE_FIELD kStyleI[STYLE_FAMILY_I_COUNT] = {{1, 26, 6}, {4, 7, 6}, {4, 13, 6}, {4, 19, 6}};
constexpr STYLE_FIELD kStyleJ[STYLE_FAMILY_J_COUNT] = {{3, 10, 7}, {3, 17, 7}, {3, 24, 7}, {4, 0, 7}};

// Style words 1..4 sit at these byte offsets of the player record.
uint32_t* OpsStyleWord(PLAYERDATA* player, int word) {
    static constexpr size_t kOffsets[5] = {0, 700, 712, 716, 720};
    return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(player) + kOffsets[word]);
}

int GetStyle(const PLAYERDATA* player, const STYLE_FIELD* family, int count, int index) {
    if (!player || index < 0 || index >= count) return 0;
    const STYLE_FIELD& field = family[index];
    uint32_t word;
    memcpy(&word, OpsStyleWord(const_cast<PLAYERDATA*>(player), field.word), sizeof word);
    return static_cast<int>(Bits_Get(word, field.low, field.width));
}

void SetStyle(PLAYERDATA* player, const STYLE_FIELD* family, int count, int index, int value) {
    if (!player || index < 0 || index >= count) return;
    const STYLE_FIELD& field = family[index];
    uint32_t word;
    memcpy(&word, OpsStyleWord(player, field.word), sizeof word);
    Bits_Set(&word, field.low, field.width, static_cast<uint32_t>(value));
    memcpy(OpsStyleWord(player, field.word), &word, sizeof word);
}

constexpr int kGamePlanMeasure[GAMEPLAN_POSITIONS + 1] = {-1, 2,  3,  4,  8,  1,  5,  10, 11, 12, 13,
                                                         14, 15, 17, 16, 18, 19, 20, 21, 24, 23, 22};

float MinutesPerGame(int wins, int losses, int minutes) {
    int games = wins + losses;
    if (games == 0) return 48.0f;
    return static_cast<float>(minutes) / static_cast<float>(games);
}

}  // namespace

DRAFTPICKDATA* Roster_GetDraftPick(int i, int year) {
    if (i < 0) return nullptr;
    return PickAt(static_cast<int64_t>(i) + YearStart(year));
}

DRAFTPICKDATA* Roster_GetDraftPickByRound(int round, int pick, int year) {
    return PickAt(static_cast<int64_t>(round) * DRAFT_PICKS_PER_ROUND + pick + YearStart(year));
}

DRAFTPICKDATA* Roster_FindIssuedDraftPick(const TEAMDATA* team, int round, int year) {
    for (int pick = 0; pick < DRAFT_PICKS_PER_ROUND; ++pick) {
        DRAFTPICKDATA* record = Roster_GetDraftPickByRound(round, pick, year);
        if (record && record->Issuer == team) return record;
    }
    return nullptr;
}

bool DraftPick_HasPlayer(const DRAFTPICKDATA* pick) { return pick && pick->Player; }
int DraftPick_GetNumber(const DRAFTPICKDATA* pick) { return static_cast<int>(Bits_Get(pick->Word, 0, 10)); }
void DraftPick_SetNumber(DRAFTPICKDATA* pick, int number) { Bits_Set(&pick->Word, 0, 10, static_cast<uint32_t>(number)); }
int DraftPick_GetRound(const DRAFTPICKDATA* pick) { return DraftPick_GetNumber(pick) / DRAFT_PICKS_PER_ROUND; }
int DraftPick_GetPickInRound(const DRAFTPICKDATA* pick) { return DraftPick_GetNumber(pick) % DRAFT_PICKS_PER_ROUND; }
int DraftPick_GetRoundNumber(const DRAFTPICKDATA* pick) { return DraftPick_GetRound(pick) + 1; }
int DraftPick_GetPickNumber(const DRAFTPICKDATA* pick) { return DraftPick_GetPickInRound(pick) + 1; }

void DraftPick_CopyFrom(const DRAFTPICKDATA* source, DRAFTPICKDATA* destination) {
    if (!source || !destination) return;
    destination->Owner = source->Owner;
    destination->Issuer = source->Issuer;
    destination->Player = source->Player;
    destination->Word = (destination->Word & ~kCopiedPickFlags) | (source->Word & kCopiedPickFlags);
}

void DraftPick_Reset(DRAFTPICKDATA* pick) {
    if (!pick) return;
    TEAMDATA* team = GameMode_GetTeam(DraftPick_GetPickInRound(pick));
    pick->Owner = team;
    pick->Issuer = team;
    pick->Word &= ~(1u << 13);
    pick->Player = nullptr;
}

int Team_CountOpenDraftPicks(const TEAMDATA* team) {
    int count = 0;
    for (int i = 0; i < DRAFT_OPEN_PICK_YEARS * DRAFT_PICKS_PER_YEAR; ++i)
        if (IsOpenPickOf(PickAt(i), team)) ++count;
    return count;
}

DRAFTPICKDATA* Team_GetOpenDraftPick(const TEAMDATA* team, int n) {
    for (int i = 0; i < DRAFT_OPEN_PICK_YEARS * DRAFT_PICKS_PER_YEAR; ++i) {
        DRAFTPICKDATA* pick = PickAt(i);
        if (IsOpenPickOf(pick, team) && n-- == 0) return pick;
    }
    return nullptr;
}

int Player_GetStyleH(const PLAYERDATA* p, int i) { return GetStyle(p, kStyleH, STYLE_FAMILY_H_COUNT, i); }
void Player_SetStyleH(PLAYERDATA* p, int i, int v) { SetStyle(p, kStyleH, STYLE_FAMILY_H_COUNT, i, v); }
int Player_GetStyleI(const PLAYERDATA* p, int i) { return GetStyle(p, kStyleI, STYLE_FAMILY_I_COUNT, i); }
void Player_SetStyleI(PLAYERDATA* p, int i, int v) { SetStyle(p, kStyleI, STYLE_FAMILY_I_COUNT, i, v); }
int Player_GetStyleJ(const PLAYERDATA* p, int i) { return GetStyle(p, kStyleJ, STYLE_FAMILY_J_COUNT, i); }
void Player_SetStyleJ(PLAYERDATA* p, int i, int v) { SetStyle(p, kStyleJ, STYLE_FAMILY_J_COUNT, i, v); }

bool StyleB_IsExcludedValue(int value) { return value >= 68 && value <= 74; }

void Player_ResetPreviousTeams(PLAYERDATA* player) {
    if (!player) return;
    for (int i = 0; i < 3; ++i) {
        player->PreviousTeamId[i] = 0xFFFF;
        player->PreviousTeamUntil[i] = 0;
    }
}

int Attribute_MapX(int index) {
    static constexpr int kTail[4] = {135, 133, 133, 133};
    if (index >= 0 && index <= 132) return index;
    return index >= 133 && index <= 136 ? kTail[index - 133] : 0;
}
int Attribute_MapY(int index) {
    static constexpr int kTail[3] = {136, 136, 133};
    if (index >= 0 && index <= 132) return index;
    return index >= 133 && index <= 135 ? kTail[index - 133] : 0;
}
bool Attribute_IsMapXPrimary(int index) { return index == 136 || Attribute_MapX(index) != 133; }

int Position_GetHudIndex(int index) {
    static constexpr int kHud[6] = {5, 0, 1, 2, 3, 4};
    return index >= 0 && index < 6 ? kHud[index] : 0;
}

float Rating_GetAdjustmentFactor(int kind, float a, int flag) {
    switch (kind) {
    case 1: return std::clamp(0.7f + (a - 3.0f) * 0.4f / 27.0f, 0.7f, 1.1f);
    case 2: return std::clamp(1.3f - (a - 3.0f) * 0.4f / 27.0f, 0.9f, 1.3f);
    case 6: return flag ? 0.6f : 1.0f;
    case 7: return flag ? 1.3f : 1.0f;
    case 8: return flag ? 1.0f : 0.75f;
    default: return 1.0f;
    }
}

float Rating_GetWeightedPowerSum(float f0, float f1, float f2, float x) {
    float sum = KZMath_Pow(f0, 1.1f) + KZMath_Pow(f1, 1.25f) + KZMath_Pow(f2, 1.4f);
    return sum * std::clamp(0.8f + 0.4f * x, 0.8f, 1.2f);
}

bool Franchise_IsListedKind(int kind) { return kind == 1 || kind == 2 || (kind >= 17 && kind <= 27); }

int GamePlan_GetMeasureGroup(int measure) {
    if (measure < 0) return -1;
    if (measure <= 9) return 0;
    if (measure >= 25) return 3;
    return (measure - 10) / 3 + 1;
}

int GamePlan_FindNextInGroup(int position, int group) {
    if (position > GAMEPLAN_POSITIONS || position < 0) return 0;
    if (position > 0) group = GamePlan_GetMeasureGroup(kGamePlanMeasure[position]);
    for (int next = position + 1; next <= GAMEPLAN_POSITIONS; ++next)
        if (GamePlan_GetMeasureGroup(kGamePlanMeasure[next]) == group) return next;
    return 0;
}

int GamePlan_FindPreviousInGroup(int position, int group) {
    if (position > GAMEPLAN_POSITIONS || position < 0) return 0;
    if (position == 0) {
        for (int p = GAMEPLAN_POSITIONS; p >= 1; --p)
            if (GamePlan_GetMeasureGroup(kGamePlanMeasure[p]) == group) return p;
        return 0;
    }
    group = GamePlan_GetMeasureGroup(kGamePlanMeasure[position]);
    for (int p = position - 1; p >= 1; --p)
        if (GamePlan_GetMeasureGroup(kGamePlanMeasure[p]) == group) return p;
    return 0;
}

float Team_GetMinutesPerGame(const TEAMDATA* team) {
    return MinutesPerGame(Team_GetCurrentStatField(team, 0), Team_GetCurrentStatField(team, 1),
                          Team_GetCurrentStatField(team, 19));
}

float Team_GetLastSeasonMinutesPerGame(const TEAMDATA* team) {
    return MinutesPerGame(Team_GetSeasonStatField(team, 0, 1, 0), Team_GetSeasonStatField(team, 1, 1, 0),
                          Team_GetSeasonStatField(team, 19, 1, 0));
}
