#include "basketball/ai/matchups.h"

#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/court_queries.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/player_queries.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/specialevents/courtgeometry.h"
#include "common/ai/ai_clock.h"
#include "kzlibrary/core/kzcrc.h"

namespace {

constexpr int32_t kMatchupEveryoneOnTheHandlerRule = 10;
constexpr float kMatchupStaggerStep = 213.36f;
constexpr int32_t kMatchupStaggerEntries = 10;

AI_TEAM_AI_RECORD g_matchup_team_records[2];
AI_POSITION_RECORD g_matchup_positions[AI_MATCHUP_POSITIONS];
AI_POSITION_RECORD g_matchup_position_extras[AI_MATCHUP_POSITIONS];
float g_matchup_stagger[kMatchupStaggerEntries] = {0, 0, 0, 0, 0, 0, kMatchupStaggerStep, 0, -1, -1};
int32_t g_matchup_shared_word = 0;

AI_PLAYER* MatchupCourtPlayer(const AI_ACTOR* actor) {
    AI_PLAYER* player = KZ_Cast<AI_PLAYER>(const_cast<AI_ACTOR*>(actor));
    return player != nullptr && player->kind == AI_KIND_COURT_PLAYER && player->team != nullptr ? player : nullptr;
}

AI_TEAM_AI_RECORD* MatchupRecordOf(const AI_ACTOR* actor, int32_t* index) {
    AI_PLAYER* player = MatchupCourtPlayer(actor);
    if (player == nullptr) return nullptr;
    *index = AI_GetMatchupPositionIndex(player);
    return AiTeam_GetAiRecord(player->team);
}

double MatchupClockTime() {
    const AI_CLOCK* clock = AI_GetGameClock();
    return clock != nullptr ? clock->time : 0.0;
}

// The game ball's holder; null without a game ball.
AI_ACTOR* MatchupBallHandler() { return AI_GetGameBall() != nullptr ? AI_GetGameBallHandler() : nullptr; }

bool MatchupEveryoneOnTheHandler() { return GameType_GetRuleFlag(kMatchupEveryoneOnTheHandlerRule) != 0; }

void MatchupSetCurrent(AI_TEAM_AI_RECORD* record, int32_t index, AI_ACTOR* opponent) {
    if (record->current_matchup[index] != opponent) record->matchup_time[index] = 0.0f;
    record->current_matchup[index] = opponent;
}

}  // namespace

int32_t AI_GetMatchupPositionIndex(const AI_ACTOR* actor) {
    const AI_PLAYER* player = KZ_Cast<AI_PLAYER>(const_cast<AI_ACTOR*>(actor));
    if (player == nullptr) return -1;
    const int32_t index = player->position_slot - 1;
    return index < 0 ? 0 : index > 4 ? 4 : index;
}

void AiTeam_ResetAiRecords() {
    for (AI_TEAM_AI_RECORD& record : g_matchup_team_records) record = AI_TEAM_AI_RECORD{};
}

AI_TEAM_AI_RECORD* AiTeam_GetAiRecord(const AI_TEAM* team) {
    for (int32_t side = 0; side < 2; ++side)
        if (team != nullptr && AI_GetTeam(side) == team) return &g_matchup_team_records[side];
    return nullptr;
}

AI_ACTOR* AI_GetAssignedMatchup(const AI_ACTOR* actor) {
    int32_t index = 0;
    AI_TEAM_AI_RECORD* record = MatchupRecordOf(actor, &index);
    return record != nullptr ? record->default_matchup[index] : nullptr;
}

void AI_SetMatchup(AI_ACTOR* actor, AI_ACTOR* opponent) {
    int32_t index = 0;
    AI_TEAM_AI_RECORD* record = MatchupRecordOf(actor, &index);
    if (record != nullptr) MatchupSetCurrent(record, index, opponent);
}

AI_ACTOR* AI_GetMatchupOpponent(const AI_ACTOR* actor) {
    if (MatchupEveryoneOnTheHandler()) {
        AI_ACTOR* handler = MatchupBallHandler();
        if (actor != handler) return handler;
    }
    int32_t index = 0;
    AI_TEAM_AI_RECORD* record = MatchupRecordOf(actor, &index);
    return record != nullptr ? record->current_matchup[index] : nullptr;
}

float AI_GetMatchupTime(const AI_ACTOR* actor) {
    if (MatchupEveryoneOnTheHandler() && actor != MatchupBallHandler()) return 0.0f;
    int32_t index = 0;
    AI_TEAM_AI_RECORD* record = MatchupRecordOf(actor, &index);
    return record != nullptr ? record->matchup_time[index] : 0.0f;
}

AI_ACTOR* AI_GetPlayerMatchedAgainst(const AI_ACTOR* actor) {
    AI_PLAYER* player = MatchupCourtPlayer(actor);
    AI_TEAM* opponents = player != nullptr ? player->team->opponent : nullptr;
    if (opponents == nullptr) {
        // Without bound opponents, the other of the game's two teams.
        for (int32_t side = 0; side < 2 && player != nullptr; ++side)
            if (AI_GetTeam(side) != nullptr && AI_GetTeam(side) != player->team) opponents = AI_GetTeam(side);
    }
    AI_TEAM_AI_RECORD* record = AiTeam_GetAiRecord(opponents);
    if (record == nullptr) return nullptr;
    for (AI_PLAYER* other = opponents->player_lists[0]; other != nullptr; other = other->next_teammate)
        if (record->current_matchup[AI_GetMatchupPositionIndex(other)] == actor) return other;
    return nullptr;
}

void AI_TakeMatchup(AI_ACTOR* actor, AI_ACTOR* opponent) {
    AI_PLAYER* player = MatchupCourtPlayer(actor);
    if (player == nullptr) return;
    AI_TEAM_AI_RECORD* record = AiTeam_GetAiRecord(player->team);
    if (record == nullptr) return;
    const int32_t index = AI_GetMatchupPositionIndex(player);
    for (AI_PLAYER* mate = player->team->player_lists[0]; mate != nullptr; mate = mate->next_teammate) {
        const int32_t other = AI_GetMatchupPositionIndex(mate);
        if (mate == player || record->current_matchup[other] != opponent) continue;
        record->current_matchup[other] = nullptr;
        record->matchup_time[other] = 0.0f;
        g_matchup_positions[other].taken = 0;
    }
    if (record->current_matchup[index] != opponent) g_matchup_positions[index].taken_time = MatchupClockTime();
    MatchupSetCurrent(record, index, opponent);
    g_matchup_positions[index].taken = 1;
}

void AiTeam_MatchAllTo(AI_TEAM* team, AI_ACTOR* target) {
    AI_TEAM_AI_RECORD* record = AiTeam_GetAiRecord(team);
    if (record == nullptr) return;
    for (AI_PLAYER* player = team->player_lists[0]; player != nullptr; player = player->next_teammate) {
        if (player == target) continue;
        MatchupSetCurrent(record, AI_GetMatchupPositionIndex(player), target);
        const int32_t slot = player->position_slot;
        if (slot >= 0 && slot < kMatchupStaggerEntries)
            g_matchup_stagger[slot] = static_cast<float>(slot - 1) * kMatchupStaggerStep;
    }
}

void AiTeam_ResetMatchups(AI_TEAM* team) {
    AI_TEAM_AI_RECORD* record = AiTeam_GetAiRecord(team);
    if (record == nullptr) return;
    for (int32_t i = 0; i < AI_MATCHUP_POSITIONS; ++i) {
        record->current_matchup[i] = record->default_matchup[i];
        record->matchup_time[i] = 0.0f;
        record->matchup_words[i] = 0;
    }
    for (AI_PLAYER* player = team->player_lists[0]; player != nullptr; player = player->next_teammate)
        g_matchup_positions[AI_GetMatchupPositionIndex(player)].second_actor = nullptr;
}

void AiTeam_ValidateMatchups(AI_TEAM* team) {
    AI_TEAM_AI_RECORD* record = AiTeam_GetAiRecord(team);
    if (record == nullptr) return;
    // How often each opposing position is guarded.
    int32_t guarded[AI_MATCHUP_POSITIONS] = {};
    for (AI_PLAYER* player = team->player_lists[0]; player != nullptr; player = player->next_teammate) {
        const int32_t opponent = AI_GetMatchupPositionIndex(record->current_matchup[AI_GetMatchupPositionIndex(player)]);
        if (opponent >= 0) ++guarded[opponent];
    }
    const int32_t count = std::min(GameType_GetPlayersPerSide(), AI_MATCHUP_POSITIONS);
    for (int32_t i = 0; i < count; ++i) {
        if (guarded[i] != 1) {
            AiTeam_ResetMatchups(team);
            break;
        }
    }
    g_matchup_stagger[8] = -1.0f;
    g_matchup_stagger[9] = -1.0f;
}

void AiTeam_ResetAiRecord(AI_TEAM* team) {
    AI_TEAM_AI_RECORD* record = AiTeam_GetAiRecord(team);
    if (record == nullptr) return;
    AI_ACTOR* defaults[AI_MATCHUP_POSITIONS];
    AI_ACTOR* current[AI_MATCHUP_POSITIONS];
    for (int32_t i = 0; i < AI_MATCHUP_POSITIONS; ++i) {
        defaults[i] = record->default_matchup[i];
        current[i] = record->current_matchup[i];
    }
    *record = AI_TEAM_AI_RECORD{};
    for (int32_t i = 0; i < AI_MATCHUP_POSITIONS; ++i) {
        record->default_matchup[i] = defaults[i];
        record->current_matchup[i] = current[i];
    }
}

int32_t AiTeam_GetTeamAiState(const AI_TEAM* team) {
    const AI_TEAM_AI_RECORD* record = AiTeam_GetAiRecord(team);
    return record != nullptr ? record->state : 0;
}

AI_POSITION_PLAN* AiTeam_GetPositionPlan(const AI_ACTOR* actor) {
    int32_t index = 0;
    AI_TEAM_AI_RECORD* record = MatchupRecordOf(actor, &index);
    return record != nullptr ? &record->plans[index] : nullptr;
}

void* AiTeam_GetPositionPlanObject(const AI_ACTOR* actor) {
    AI_POSITION_PLAN* plan = AiTeam_GetPositionPlan(actor);
    return plan != nullptr ? plan->plan_object : nullptr;
}

AI_ACTOR* AiTeam_GetPairActorA(const AI_TEAM* team) {
    const AI_TEAM_AI_RECORD* record = AiTeam_GetAiRecord(team);
    return record != nullptr ? record->pair_a : nullptr;
}

AI_ACTOR* AiTeam_GetPairActorB(const AI_TEAM* team) {
    const AI_TEAM_AI_RECORD* record = AiTeam_GetAiRecord(team);
    return record != nullptr ? record->pair_b : nullptr;
}

int32_t AiTeam_GetPlanWord(const AI_TEAM* team) {
    const AI_TEAM_AI_RECORD* record = AiTeam_GetAiRecord(team);
    return record != nullptr ? record->plan_word : 0;
}

AI_POSITION_RECORD* AiTeam_GetPositionRecord(const AI_ACTOR* actor) {
    const int32_t index = AI_GetMatchupPositionIndex(actor);
    return index >= 0 ? &g_matchup_positions[index] : nullptr;
}

AI_POSITION_RECORD* AiTeam_GetPositionExtra(const AI_ACTOR* actor) {
    const int32_t index = AI_GetMatchupPositionIndex(actor);
    return index >= 0 ? &g_matchup_position_extras[index] : nullptr;
}

void AiTeam_SetPositionActor(const AI_ACTOR* actor, AI_ACTOR* other) {
    AI_POSITION_RECORD* record = AiTeam_GetPositionRecord(actor);
    if (record != nullptr) record->actor = other;
}

void AiTeam_SetPositionSpot(const AI_ACTOR* actor, const KZVECTOR4& spot) {
    AI_POSITION_RECORD* record = AiTeam_GetPositionRecord(actor);
    if (record == nullptr) return;
    record->spot = spot;
    record->spot_time = static_cast<float>(MatchupClockTime());
}

void AiTeam_SetSharedWord(int32_t value) { g_matchup_shared_word = value; }
int32_t AiTeam_GetSharedWord() { return g_matchup_shared_word; }

float AiTeam_GetStagger(int32_t entry) {
    return entry >= 0 && entry < kMatchupStaggerEntries ? g_matchup_stagger[entry] : 0.0f;
}

AI_ACTOR* AI_GetSpecialDefender() {
    const AI_TEAM* offense = AI_GetOffenseTeam();
    for (int32_t side = 0; side < 2 && offense != nullptr; ++side) {
        AI_TEAM* team = AI_GetTeam(side);
        if (team == nullptr || team == offense) continue;
        const AI_TEAM_AI_RECORD* record = AiTeam_GetAiRecord(team);
        return record->state == 20 ? record->special_defender : nullptr;
    }
    return nullptr;
}

namespace {

struct MatchupSpacingArea {
    float x_from, x_to, z_from, z_to;
};

// Distances from centre court: x mirrored, z toward the attacked basket.
constexpr MatchupSpacingArea kMatchupSpacingAreas[5] = {
    {0.0f, 304.8f, 822.96f, 1432.56f},      // the lane
    {396.24f, 762.0f, 0.0f, 1432.56f},
    {0.0f, 762.0f, 0.0f, 365.76f},
    {396.24f, 762.0f, -365.76f, 0.0f},
    {396.24f, 762.0f, -1432.56f, -365.76f},
};

}  // namespace

bool AI_IsInSpacingArea(const AI_ACTOR* actor) {
    const float x = std::fabs(actor->position.x);
    const float z = actor->position.z * static_cast<float>(AI_GetOffenseDirection());
    for (int32_t area = 0; area < 5; ++area) {
        const MatchupSpacingArea& a = kMatchupSpacingAreas[area];
        if (x < a.x_from || x > a.x_to || z < a.z_from || z > a.z_to) continue;
        if (area != 0) return true;
        const int state = Mvs_GetStateType(actor);
        return state == 34 || state == 35;
    }
    return false;
}

bool AI_IsOutsideDefensiveRange(const AI_ACTOR* actor) {
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    const float handler_margin = actor == MatchupBallHandler() ? 91.44f : 0.0f;
    if (std::fabs(actor->position.x) > court->HalfWidth - 243.84f - handler_margin) return true;
    const float z = actor->position.z * static_cast<float>(AI_GetOffenseDirection());
    const float back_off = Court_IsPointInOffensePaint(actor->position, 152.4f) ? 548.64f : 243.84f;
    return z > court->HalfLength - back_off - handler_margin;
}

float AI_GetHelpDelay(AI_ACTOR* actor) {
    const MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor);
    return data != nullptr && (data->qbl_flags & 0xC0u) != 0 ? 2.0f : -1.0f;
}

int32_t Actor_ClampSpacingToMatchup(AI_ACTOR* actor, KZVECTOR4* target, float margin) {
    // While the shot is in the air (the shooter's own shot state is not
    // told apart yet).
    AI_BALL* ball = AI_GetGameBall();
    if (ball == nullptr || ball->state != AIBALL_STATE_SHOT) return 0;
    AI_ACTOR* guard = AI_GetPlayerMatchedAgainst(actor);
    if (guard == nullptr && MatchupCourtPlayer(actor) != nullptr) {
        // No one guards him now: whoever is assigned to him by default.
        AI_PLAYER* player = MatchupCourtPlayer(actor);
        AI_TEAM* opponents = player->team->opponent;
        AI_TEAM_AI_RECORD* record = AiTeam_GetAiRecord(opponents);
        for (AI_PLAYER* other = opponents != nullptr ? opponents->player_lists[0] : nullptr;
             other != nullptr && record != nullptr; other = other->next_teammate)
            if (record->default_matchup[AI_GetMatchupPositionIndex(other)] == actor) guard = other;
    }
    if (guard == nullptr) return 0;
    const float direction = static_cast<float>(AI_GetOffenseDirection());
    const float limit = guard->position.z * direction - margin;
    if (target->z * direction > limit) target->z = limit * direction;
    return 1;
}

namespace {

AI_ACTOR* g_matchup_remembered_holder = nullptr;

// The guard-the-holder mode; the other modes come with the team AI.
const DEFENSE_MODE_DESCRIPTOR kDefenseModeGuardHolder = {
    KZStringCrcConst("GUARD_BALL_HOLDER"), 0, {&DefenseMode_StartGuardHolder, &DefenseMode_UpdateGuardHolder, &DefenseMode_ResetMatchups,
                     nullptr, nullptr}, 0, 0};
const DEFENSE_MODE_DESCRIPTOR* const kDefenseModeTable[DEFENSE_MODE_COUNT] = {&kDefenseModeGuardHolder};

const DEFENSE_MODE_DESCRIPTOR* DefenseModeAt(int32_t mode) {
    return mode >= 0 && mode < DEFENSE_MODE_COUNT ? kDefenseModeTable[mode] : nullptr;
}

bool DefenseModeHasFlag(int32_t mode, uint32_t bit) {
    const DEFENSE_MODE_DESCRIPTOR* descriptor = DefenseModeAt(mode);
    return descriptor != nullptr && (descriptor->flags & bit) != 0;
}

void DefenseModePointTeamAt(AI_TEAM* team, AI_ACTOR* holder) {
    g_matchup_remembered_holder = holder;
    if (holder != nullptr) AiTeam_MatchAllTo(team, holder);
}

}  // namespace

const DEFENSE_MODE_DESCRIPTOR* const* DefenseMode_GetTable() { return kDefenseModeTable; }

DEFENSE_MODE_CALLBACK DefenseMode_GetFourthCallback(int32_t mode) {
    const DEFENSE_MODE_DESCRIPTOR* descriptor = DefenseModeAt(mode);
    return descriptor != nullptr ? descriptor->callbacks[3] : nullptr;
}

uint32_t DefenseMode_GetSecondHash(int32_t mode) {
    const DEFENSE_MODE_DESCRIPTOR* descriptor = DefenseModeAt(mode);
    return descriptor != nullptr ? descriptor->second_hash : 0;
}

bool DefenseMode_HasBit2(int32_t mode) { return DefenseModeHasFlag(mode, 1u << 2); }
bool DefenseMode_HasBit4(int32_t mode) { return DefenseModeHasFlag(mode, 1u << 4); }
bool DefenseMode_HasBit8(int32_t mode) { return DefenseModeHasFlag(mode, 1u << 8); }

void DefenseMode_StartGuardHolder(AI_TEAM* team) {
    AI_TEAM_AI_RECORD* record = AiTeam_GetAiRecord(team);
    if (record == nullptr) return;
    for (int32_t i = 0; i < AI_MATCHUP_POSITIONS; ++i) {
        record->current_matchup[i] = nullptr;
        record->matchup_time[i] = 0.0f;
    }
    for (float& entry : g_matchup_stagger) entry = 0.0f;
    g_matchup_remembered_holder = nullptr;
    DefenseModePointTeamAt(team, MatchupBallHandler());
}

void DefenseMode_UpdateGuardHolder(AI_TEAM* team) { DefenseModePointTeamAt(team, MatchupBallHandler()); }

void DefenseMode_ResetMatchups(AI_TEAM* team) { AiTeam_ValidateMatchups(team); }

void DefenseMode_SpotAtActor(const AI_ACTOR* actor, KZVECTOR4* spot) {
    *spot = actor->position;
    Court_ClampPointToBounds(spot, -91.44f);
}

namespace {
int32_t g_matchup_global_word = 0;
}  // namespace

int32_t AiTeam_GetGlobalWord() { return g_matchup_global_word; }
void AiTeam_SetGlobalWord(int32_t value) { g_matchup_global_word = value; }

int32_t AI_GetDoubleTeamKind(AI_ACTOR* actor, AI_ACTOR* partner, int32_t kind) {
    AI_BALL* ball = AI_GetGameBall();
    if (kind == 0 && GameType_GetGameState() == 8 && ball != nullptr &&
        ball->body.position.z * static_cast<float>(AI_GetOffenseDirection()) > -182.88f)
        kind = 1;
    const MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor);
    if (data != nullptr && (data->qbl_flags & (1ull << 27)) != 0) return 3;
    if (partner != nullptr && Mvs_IsInBlockingMove(partner)) return 3;
    return kind;
}

float AI_GetCloseoutScale(const AI_CLOSEOUT_RECORD* record) {
    const MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(record->actor);
    if (Mvs_IsInBlockingMove(record->actor) || (data != nullptr && (data->qbl_flags & (1ull << 7)) != 0))
        return 0.0f;
    const float scale = 91.44f - record->value * 91.44f * 0.0021872264f;
    return std::clamp(scale, 0.0f, 91.44f) * record->factor;
}

bool AI_IsLaneClearOfTeammates(const AI_ACTOR* actor, const AI_ACTOR* other) {
    const AI_PLAYER* player = MatchupCourtPlayer(other);
    if (player == nullptr) return true;
    const float lane_limit = CourtGeometry_Get()->FreeThrowLineZ;
    for (AI_PLAYER* mate = player->team->player_lists[0]; mate != nullptr; mate = mate->next_teammate) {
        if (mate == player || (mate->position.x < 0.0f) != (actor->position.x < 0.0f)) continue;
        if (Mvs_GetStateType(mate) == 71) return false;
        if (Mvs_GetLaneHoldValue(mate) > 0.0f && std::fabs(mate->position.z) > lane_limit &&
            std::fabs(mate->position.x) < 426.72f)
            return false;
    }
    return true;
}
