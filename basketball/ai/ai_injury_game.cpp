#include "basketball/ai/ai_injury_game.h"

#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_attributes.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/frame_services.h"
#include "basketball/ai/injurytypes.h"
#include "basketball/ai/player_queries.h"
#include "basketball/ai/rangemap.h"
#include "basketball/gameflow/gameclock.h"
#include "common/frontend/attractdemo.h"
#include "common/history/history_hooks.h"
#include "common/online/online.h"
#include "common/settings/gamesettings.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/featurecode/kzfeaturecode.h"
#include "kzlibrary/system/kzrandom.h"
#include "qbl/gamemodes/careermode.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/gamemodes/modesettings.h"
#include "qbl/roster/coach.h"
#include "qbl/roster/injuries.h"
#include "qbl/roster/team.h"

namespace {

AI_INJURY_GAME_DATA* g_InjuryData = nullptr;
int32_t g_TeamInjuryCounts[2] = {};

constexpr int32_t kInjuriesRule = 6;
constexpr int32_t kLivePlayState = 10;
constexpr int32_t kHistoryInjury = 19;
constexpr int32_t kHistoryInjuryReturn = 20;
constexpr int32_t kInjuryStoppageState = 16;
// Actor injury word bits.
constexpr uint32_t kOutBits = (1u << 0) | (1u << 1) | (1u << 9);
constexpr uint32_t kHurtBits = (1u << 7) | (1u << 8);
constexpr uint32_t kOutClearedBits = (1u << 2) | (1u << 3) | (1u << 7) | (1u << 8) | (1u << 10);
constexpr uint32_t kHurtClearedBits = (1u << 9) | (1u << 10);

class KZFEATURECODE_CARDSQUAD_INJURY_MULTIPLIER : public KZFEATURECODE_INSTANCE {
    KZ_CLASS("KZFEATURECODE_CARDSQUAD_INJURY_MULTIPLIER", KZFEATURECODE_INSTANCE)
    KZFEATURECODE_CARDSQUAD_INJURY_MULTIPLIER() {
        ConstructFloat(KZStringCrcConst("CARDSQUAD_INJURY_MULTIPLIER"), 1.333f);
    }
};
KZFEATURECODE_CARDSQUAD_INJURY_MULTIPLIER g_CardSquadInjuryMultiplier;

int32_t SideOf(const AI_TEAM* team) {
    if (!team) return -1;
    if (team == AI_GetTeam(0)) return 0;
    return team == AI_GetTeam(1) ? 1 : -1;
}

// A side belongs to a user when its players' roster team is user-controlled.
bool IsUserTeam(const AI_TEAM* team) {
    if (!team) return false;
    for (AI_PLAYER* player : team->player_lists)
        for (; player; player = player->next_teammate)
            if (player->roster_record && player->roster_record->Team)
                return Team_IsUserControlled(player->roster_record->Team);
    return false;
}

bool IsMarkedUnavailable(const AI_PLAYER* player) {
    return (player->injury_word & kOutBits) || player->evaluation_state == AI_INJURY_EVALUATION_OFF ||
           player->evaluation_state == AI_INJURY_EVALUATION_OUT;
}

// Somebody else on the team can come in for him. The player himself does not
// count: a team whose every other player is out cannot lose him too.
bool HasReplacement(const AI_PLAYER* injured) {
    for (AI_PLAYER* player : injured->team->player_lists) {
        for (; player; player = player->next_teammate) {
            if (player == injured || IsMarkedUnavailable(player)) continue;
            if (Player_CanPlay(player->roster_record, 0)) return true;
        }
    }
    return false;
}

// Practice and set-up mode 10 never injure; online, neither do the
// situation and short-court modes.
bool IsRefusedSetupMode() {
    const int mode = GameMode_GetSetupMode();
    if (mode == 10 || mode == 4) return true;
    const bool online = Online_GetMatchType() != ONLINE_MATCH_TYPE_NONE;
    return online && (mode == 5 || mode == 6 || mode == 12);
}

bool IsOpeningState(int32_t state) { return (state >= 1 && state <= 4) || state == 21; }

// Late in a period the injury stoppage would decide the game: 25 s in the
// first three periods, two minutes in the fourth and in overtime.
bool EnoughTimeLeft() {
    const float cut_off = GameClock_GetPeriod() >= 4 ? 120.0f : 25.0f;
    return GameClock_GetPeriodTimeLeft() > cut_off;
}

constexpr float kBaseRates[INJURY_GAME_TYPE_COUNT] = {0, 0, 0.00015f, 0, 0, 0,        0, 0, 0, 0.00036f, 0, 0,
                                                      0, 0, 0,        0, 0, 0, 0.00034f, 0, 0.00022f, 0, 0};
constexpr float kStaffFactors[13] = {2.0f, 1.85f, 1.75f, 1.65f, 1.5f, 1.25f, 1.0f, 0.95f, 0.9f, 0.85f, 0.8f, 0.75f, 0.7f};
constexpr float kDurabilityX[5] = {0.0f, 0.6f, 0.8f, 0.9f, 1.0f};
constexpr float kDurabilityY[5] = {2.1f, 1.45f, 0.95f, 0.65f, 0.45f};

float DurabilityCurve(float x) {
    if (x <= kDurabilityX[0]) return kDurabilityY[0];
    for (int i = 1; i < 5; ++i) {
        if (x <= kDurabilityX[i]) {
            float t = (x - kDurabilityX[i - 1]) / (kDurabilityX[i] - kDurabilityX[i - 1]);
            return kDurabilityY[i - 1] + t * (kDurabilityY[i] - kDurabilityY[i - 1]);
        }
    }
    return kDurabilityY[4];
}

// The medical staff's rating of the player's team, 0-12. Stored ratings run to
// 15; ratings past the table's end count as its best.
int32_t StaffRating(const AI_PLAYER* player) {
    const PLAYERDATA* record = player->roster_record;
    const COACHDATA* staff = record && record->Team ? Team_GetCoach(record->Team, 3, 0) : nullptr;
    return std::clamp(Coach_GetStaffRating(staff, 2), 0, 12);
}

// Body part, variant and weight of reactions 1-23. No animation content is
// authored for them yet, so every animation hash is the none id and every
// resource stays null.
struct REACTION_ROW {
    int32_t part, variant;
    float weight;
};
constexpr REACTION_ROW kReactionRows[AI_INJURY_REACTION_COUNT] = {
    {0, 0, 0.0f},     {20, 1, 0.012f}, {20, 0, 0.012f}, {20, 1, 0.012f}, {20, 0, 0.012f}, {20, 0, 0.012f},
    {20, 1, 0.012f},  {20, 1, 0.012f}, {20, 0, 0.012f}, {8, 2, 0.18f},   {8, 0, 0.18f},   {8, 2, 0.18f},
    {6, 0, 0.18f},    {16, 0, 0.09f},  {18, 0, 0.18f},  {18, 0, 0.18f},  {18, 0, 0.18f},  {9, 3, 0.18f},
    {9, 0, 0.18f},    {5, 0, 0.18f},   {5, 0, 0.18f},   {12, 0, 0.18f},  {12, 0, 0.18f},  {0, 0, 0.18f},
};

AI_INJURY_REACTION g_Reactions[AI_INJURY_REACTION_COUNT] = {};

void BuildReactions() {
    for (int32_t row = 0; row < AI_INJURY_REACTION_COUNT; ++row) {
        const REACTION_ROW& source = kReactionRows[row];
        g_Reactions[row] = {{0, 0}, {nullptr, nullptr}, source.part, source.variant, source.weight, -1};
    }
}

}  // namespace

const AI_INJURY_REACTION* AI_GetInjuryReaction(int32_t row) {
    return row >= 1 && row < AI_INJURY_REACTION_COUNT ? &g_Reactions[row] : nullptr;
}

// ---------------------------------------------------------------------------
// The event record.

void AI_CreateInjuryGameData() {
    if (!g_InjuryData) g_InjuryData = new AI_INJURY_GAME_DATA;
    BuildReactions();
}
void AI_DestroyInjuryGameData() {
    delete g_InjuryData;
    g_InjuryData = nullptr;
}
AI_INJURY_GAME_DATA* AI_GetInjuryGameData() { return g_InjuryData; }
bool AI_IsInjuryEventActive() { return g_InjuryData && g_InjuryData->active; }
AI_QBL_ACTOR* AI_GetInjuredActor() { return g_InjuryData ? g_InjuryData->injured_actor : nullptr; }
PLAYERDATA* AI_GetInjuredPlayer() { return g_InjuryData ? g_InjuryData->injured_player : nullptr; }
int32_t AI_GetInjuryEventValue() { return g_InjuryData ? g_InjuryData->event_value : 0; }

int32_t AI_GetTeamInjuryCount(int32_t side) { return side == 0 || side == 1 ? g_TeamInjuryCounts[side] : 0; }
void AI_ResetTeamInjuryCounts() { g_TeamInjuryCounts[0] = g_TeamInjuryCounts[1] = 0; }

void AI_BeginInjuryStoppage() {
    if (!g_InjuryData) return;
    g_InjuryData->saved_game_state = GameType_GetGameState();
    GameType_SetGameState(kInjuryStoppageState);
    History_RecordActorEvent(kHistoryInjury, g_InjuryData->injured_actor);
}

// ---------------------------------------------------------------------------
// Returns from evaluation.

void AI_UpdatePlayerInjuryReturn(AI_PLAYER* player, float elapsed_game_time) {
    if (!player || player->evaluation_state != AI_INJURY_EVALUATION_OFF) return;
    if (player->return_time > elapsed_game_time) return;
    player->evaluation_state =
        Player_IsAvailable(player->roster_record) ? AI_INJURY_EVALUATION_CLEARED : AI_INJURY_EVALUATION_OUT;
    History_RecordActorEvent(kHistoryInjuryReturn, player);
}

void AI_UpdateInjuryReturns(float elapsed_game_time) {
    for (int32_t side = 0; side < 2; ++side) {
        AI_TEAM* team = AI_GetTeam(side);
        if (!team) continue;
        for (AI_PLAYER* player : team->player_lists)
            for (; player; player = player->next_teammate) AI_UpdatePlayerInjuryReturn(player, elapsed_game_time);
    }
}

// ---------------------------------------------------------------------------
// The questions.

bool AI_CanActorBeInjured(AI_PLAYER* player) {
    if (!player || !player->team) return false;
    if (!GameType_GetRuleFlag(kInjuriesRule) || IsRefusedSetupMode()) return false;
    if (Attract_IsDemoRunning()) return false;
    const PLAYERDATA* career_player = CareerMode_GetPlayerData();
    if (career_player && career_player == player->roster_record && GameMode_GetKind() == GAMEMODE_CAREERMODE)
        return false;
    const int32_t state = GameType_GetGameState();
    if (IsOpeningState(state) || state != kLivePlayState) return false;
    if (!EnoughTimeLeft() || AI_IsInjuryEventActive()) return false;
    const int32_t side = SideOf(player->team);
    const bool already_hurt = player->roster_record && Player_IsInjured(player->roster_record);
    if (AI_GetTeamInjuryCount(side) >= AI_GetMaxGameInjuries(player->team) && !already_hurt) return false;
    return HasReplacement(player);
}

int32_t AI_GetInjurySituationClass(const AI_ACTOR* actor) {
    switch (Mvs_GetStateType(actor)) {
        case 48: case 36: return 1;  // rebound, putback
        case 13: return 2;           // block
        case 21: case 22: case 37: return 3;  // dunk, layup, jump shot
        case 53: case 54: return 4;
        default: return 0;
    }
}

int32_t AI_GetMaxGameInjuries(const AI_TEAM* team) {
    const int setting = IsUserTeam(team) ? ModeSettings_GetUserInjuryFrequency() : ModeSettings_GetCPUInjuryFrequency();
    return static_cast<float>(setting) >= AI_GetInjuryTuning()[1] * 100.0f ? 4 : 3;
}

// ---------------------------------------------------------------------------
// The roll.

float Injury_GetDurability(AI_PLAYER* player, int32_t type, int32_t side) {
    if (type < 0 || type >= INJURY_GAME_TYPE_COUNT) return 0.0f;
    if (!AI_IsBodyPartSided(type) || side == 1 || side == 2)
        return AI_GetPlayerAttribute(player, AI_GetBodyPartDurabilityAttribute(type, side == 2 ? 2 : 1));
    return 0.5f * (AI_GetPlayerAttribute(player, AI_GetBodyPartDurabilityAttribute(type, 1)) +
                   AI_GetPlayerAttribute(player, AI_GetBodyPartDurabilityAttribute(type, 2)));
}

float Injury_GetChance(AI_PLAYER* player, float base_rate, int32_t type, int32_t side) {
    if (base_rate <= 0.0f || !player) return 0.0f;
    const float quarter = static_cast<float>(GameSettings_GetQuarterLength());
    const float activity = AI_GetInjuryTuning()[134 + AI_GetInjurySituationClass(player)];
    const float durability = DurabilityCurve(Injury_GetDurability(player, type, side));
    const int setting =
        IsUserTeam(player->team) ? ModeSettings_GetUserInjuryFrequency() : ModeSettings_GetCPUInjuryFrequency();
    const float frequency = RangeMap2_Evaluate(RANGE_MAP2{0.0f, 0.5f, 0.5f, 1.0f, 1.0f, 20.0f}, setting * 0.01f);
    const float staff = kStaffFactors[StaffRating(player)];
    float mode = 1.0f;
    if (GameMode_GetKind() == GAMEMODE_CARDSQUADMODE)
        mode = KZFeatureCode_GetList()->GetFloat(KZStringCrcConst("CARDSQUAD_INJURY_MULTIPLIER"));
    const float chance = durability * base_rate * activity * frequency * staff * mode * 6.0f / std::max(quarter, 5.0f);
    return std::clamp(chance, 0.0f, 1.0f);
}

int32_t Injury_Roll(int32_t* out_type, AI_PLAYER* player) {
    if (!out_type || !AI_CanActorBeInjured(player)) return 0;
    float chances[INJURY_GAME_TYPE_COUNT] = {};
    float total = 0.0f;
    for (int32_t type = 0; type < INJURY_GAME_TYPE_COUNT; ++type) {
        chances[type] = Injury_GetChance(player, kBaseRates[type], type, 0);
        total += chances[type];
    }
    float draw = KZRandom_ToUnitFloat(KZRandom_Next(AI_GetRandomStreamA()));
    if (total <= draw) return 0;
    for (int32_t type = 0; type < INJURY_GAME_TYPE_COUNT; ++type) {
        draw -= chances[type];
        if (draw < 0.0f) {
            *out_type = type;
            return 1;
        }
    }
    return 0;
}

int32_t Injury_RecordOnActor(AI_PLAYER* player, PLAYERDATA* record) {
    if (!player || !record) return 0;
    const int mode = GameMode_GetSetupMode();
    if ((mode == 4 || mode == 10 || mode == 12) && GameMode_GetKind() != GAMEMODE_FRANCHISE) {
        Player_SetInjuryType(record, 0, 0);
        Player_SetInjuryDuration(record, 0, 0);
        Player_SetInjuryState(record, 0, 0);
        return 0;
    }
    const int32_t type = Player_GetInjuryType(record, 0);
    if (type == 0) return 0;
    uint32_t word = (player->injury_word & ~(0xFFu << 11)) | (static_cast<uint32_t>(type) << 11);
    if (Player_GetAvailability(record, 0) == AVAILABILITY_OUT)
        word = (word & ~kOutClearedBits) | kOutBits;
    else
        word = (word & ~kHurtClearedBits) | kHurtBits;
    player->injury_word = word;
    const int32_t side = SideOf(player->team);
    if (side >= 0) ++g_TeamInjuryCounts[side];
    return type;
}

void Injury_BuildDurabilityRecord(INJURY_DURABILITY_RECORD* record, AI_PLAYER* player) {
    if (!record) return;
    auto value = [player](int32_t attribute) {
        const float scaled = std::nearbyint(AI_GetPlayerAttribute(player, attribute) * 100.0f);
        return static_cast<int32_t>(std::clamp(scaled, 25.0f, 99.0f));
    };
    for (int32_t type = 0; type < INJURY_GAME_TYPE_COUNT; ++type) {
        int32_t* row = record->values[type];
        row[0] = row[1] = row[2] = 0;
        const int32_t first = AI_GetBodyPartDurabilityAttribute(type, 1);
        const int32_t second = AI_GetBodyPartDurabilityAttribute(type, 2);
        if (AI_IsBodyPartSided(type)) {
            row[1] = value(first);
            row[2] = value(second);
        } else {
            // An unsided part with two attributes takes one of them at random.
            const bool pick_second = first != second && KZRandom_ToUnitFloat(KZRandom_Next(AI_GetRandomStreamA())) >= 0.5f;
            row[0] = value(pick_second ? second : first);
        }
    }
}

bool Player_CanPlay(const PLAYERDATA* record, int32_t day_offset) {
    // The record keeps one injury, whose state holds for whichever day is asked.
    (void)day_offset;
    return record && Player_GetAvailability(record, 0) != AVAILABILITY_OUT;
}
