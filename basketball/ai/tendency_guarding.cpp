#include "basketball/ai/tendency_guarding.h"

#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_attributes.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/court_queries.h"
#include "basketball/ai/matchups.h"
#include "basketball/ai/mvs_state.h"
#include "basketball/ai/team_play.h"
#include "basketball/ai/team_play_services.h"
#include "basketball/ai/team_tendency_profile.h"
#include "basketball/ai/team_tendency_services.h"
#include "basketball/ai/team_tendency_tables.h"
#include "basketball/ai/teamai_phases.h"
#include "basketball/ai/tendency_recording.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "qbl/roster/ratings.h"

namespace {

constexpr float kGuardFrontcourtLine = 304.8f;
constexpr float kGuardReach = 365.76f;
constexpr float kGuardTimeLimit = 3.4028235e38f;
constexpr int32_t kGuardCountLimit = 2147483646;

// What the latest matchup pair and ball-handler start stored for the
// recorders.
struct GUARDING_MEMORY {
    AI_ACTOR* pair_opponent = nullptr;
    float pair_time = 0.0f;
    AI_PLAYER* handler = nullptr;
    float frontcourt_catch_time = 0.0f;
};
GUARDING_MEMORY g_guarding_memory;

bool GuardIsUserControlled(const AI_PLAYER* player) { return player->controller && player->controller->slot != -1; }

bool GuardLive() { return GameType_IsActive() && GameType_GetGameState() == GAME_STATE_LIVE; }

bool GuardHeldByMotionFlag(const AI_ACTOR* actor) { return actor->motion_data && (actor->motion_data->flags & 1u); }

int32_t GuardSpeedClass(const AI_ACTOR* actor) { return actor->motion_data ? actor->motion_data->speed_class : 0; }

float GuardFloorDistance(const AI_ACTOR* a, const AI_ACTOR* b) {
    return std::hypot(a->position.x - b->position.x, a->position.z - b->position.z);
}

// The recording team's profile, when the player is not excluded.
TEAM_TENDENCY_PROFILE* GuardRecordingProfile(const AI_PLAYER* player) {
    if (!player || AI_IsExcludedFromRecording(player)) return nullptr;
    return TendencyRec_GetRecordingProfile(player->team);
}

// Adds one to a counter that halves before it overflows.
void GuardBump(int32_t& counter) {
    if (counter > kGuardCountLimit - 1) counter /= 2;
    ++counter;
}

void GuardCountUserEvent(AI_PLAYER* player, int32_t event) {
    if (TendencyRec_IsRecordingUser(player)) TendencyRec_CountEvent(player, event);
}

}  // namespace

bool AI_IsPastFrontcourtLine(const AI_ACTOR* actor) {
    if (!actor) return false;
    return actor->position.z * TeamTendency_GetOffenseDirection() > kGuardFrontcourtLine;
}

bool AI_IsMidRangeFromBasket(const AI_ACTOR* actor) {
    if (!actor) return false;
    const float distance = AI_GetDistanceToAttackedBasket(actor);
    return distance > 365.76f && distance < 1005.84f;
}

float TendencyRec_GetRosterRating(AI_PLAYER* player, int32_t attribute) {
    if (!player) return 0.0f;
    if (player->roster_record) return static_cast<float>(Player_GetAttributeByIndex(player->roster_record, attribute));
    return AI_GetPlayerAttribute(player, attribute) * 100.0f;
}

int32_t TendencyRec_GetAttackerBand(AI_PLAYER* attacker) {
    const float rating = TendencyRec_GetRosterRating(attacker, 12);
    return rating >= 80.0f ? 0 : (rating < 60.0f ? 2 : 1);
}

int32_t TendencyRec_GradeForRating(float rating) {
    if (rating >= 90.0f) return 0;
    if (rating >= 80.0f) return 1;
    if (rating >= 70.0f) return 2;
    return 3;
}

int32_t TendencyRec_GetMatchupClass(AI_PLAYER* defender, AI_PLAYER* attacker) {
    return TendencyRec_GetAttackerBand(attacker) + 4 * TendencyRec_GradeForRating(TendencyRec_GetRosterRating(defender, 23));
}

bool TendencyRec_IsEligibleGuard(AI_PLAYER* defender) {
    if (!defender || GuardIsUserControlled(defender)) return false;
    AI_ACTOR* attacker = AI_GetMatchupOpponent(defender);
    if (!attacker || attacker != AI_GetGameBallHandler()) return false;
    if (GuardHeldByMotionFlag(defender) || GuardHeldByMotionFlag(attacker) || GuardSpeedClass(attacker) > 4) return false;
    return AI_IsPastFrontcourtLine(attacker) && GuardFloorDistance(defender, attacker) < kGuardReach;
}

void TendencyRec_AccumulateGuarding(AI_TEAM* defense, float frame_time) {
    TEAM_TENDENCY_PROFILE* profile = TendencyRec_GetRecordingProfile(defense);
    if (!profile || TeamTendency_IsTeamAiStopped(defense->opponent) || GameType_GetGameState() != GAME_STATE_LIVE) return;
    for (AI_PLAYER* d = defense->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; d; d = d->next_teammate) {
        if (GuardIsUserControlled(d) || AI_IsExcludedFromRecording(d) || !TendencyRec_IsEligibleGuard(d)) continue;
        TENDENCY_TIME_COUNT& entry = profile->matchups[TendencyRec_GetMatchupClass(d, TeamTendency_AsPlayer(AI_GetMatchupOpponent(d)))];
        if (entry.time + frame_time >= kGuardTimeLimit) {
            entry.time /= 2.0f;
            entry.count /= 2;
        }
        entry.time += frame_time;
    }
}

void TendencyRec_CountGuardEvent(AI_PLAYER* defender) {
    if (!defender) return;
    TEAM_TENDENCY_PROFILE* profile = TendencyRec_GetRecordingProfile(defender->team);
    if (!profile || TeamTendency_IsTeamAiStopped(defender->team->opponent) || GameType_GetGameState() != GAME_STATE_LIVE) return;
    if (!TendencyRec_IsEligibleGuard(defender)) return;
    TENDENCY_TIME_COUNT& entry = profile->matchups[TendencyRec_GetMatchupClass(defender, TeamTendency_AsPlayer(AI_GetMatchupOpponent(defender)))];
    if (entry.count > kGuardCountLimit) {
        entry.time /= 2.0f;
        entry.count /= 2;
    }
    ++entry.count;
}

void TeamPlay_AccumulateGuardClock(AI_TEAM* team) { TeamPlay_AccumulateGuardClockBy(team, AI_GetWorldClockLastStep()); }

void TeamPlay_AccumulateGuardClockBy(AI_TEAM* team, float frame_time) {
    TEAM_PLAY_STATE* state = TeamPlay_GetState(team);
    if (!state) return;
    for (AI_PLAYER* d = team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; d; d = d->next_teammate) {
        if (!TendencyRec_IsEligibleGuard(d)) continue;
        const int32_t matchup = TendencyRec_GetMatchupClass(d, TeamTendency_AsPlayer(AI_GetMatchupOpponent(d)));
        state->guard_clock[matchup / 4][matchup % 4] += frame_time;
    }
}

bool TeamPlay_FindDueGuard(AI_TEAM* team, AI_PLAYER** out_defender, AI_PLAYER** out_attacker) {
    const TEAM_TENDENCY_PROFILE* profile = TeamTendency_GetPlayingProfile(team);
    const TEAM_PLAY_STATE* state = TeamPlay_GetState(team);
    if (!profile || !state) return false;
    for (AI_PLAYER* d = team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; d; d = d->next_teammate) {
        if (GuardIsUserControlled(d) || Bhv_IsInSpecialState(d) || !TendencyRec_IsEligibleGuard(d)) continue;
        AI_PLAYER* attacker = TeamTendency_AsPlayer(AI_GetMatchupOpponent(d));
        const int32_t matchup = TendencyRec_GetMatchupClass(d, attacker);
        const TENDENCY_TIME_COUNT& entry = profile->matchups[matchup];
        const float rate = entry.time > 0.0f ? static_cast<float>(entry.count) / entry.time : 0.0f;
        if (rate * state->guard_clock[matchup / 4][matchup % 4] < 1.0f) continue;
        if (out_defender) *out_defender = d;
        if (out_attacker) *out_attacker = attacker;
        return true;
    }
    return false;
}

void TeamPlay_ResetGuardClock(AI_PLAYER* defender) {
    TEAM_PLAY_STATE* state = defender ? TeamPlay_GetState(defender->team) : nullptr;
    if (!state || !TendencyRec_IsEligibleGuard(defender)) return;
    const int32_t matchup = TendencyRec_GetMatchupClass(defender, TeamTendency_AsPlayer(AI_GetMatchupOpponent(defender)));
    state->guard_clock[matchup / 4][matchup % 4] = 0.0f;
}

float TendencyRec_GetGradeAverage(AI_PLAYER* player, float fallback) {
    const TEAM_TENDENCY_PROFILE* profile = player ? TeamTendency_GetPlayingProfile(player->team) : nullptr;
    if (!profile) return fallback;
    const TENDENCY_COUNT_SUM& grade = profile->attacker_grades[TendencyRec_GradeForRating(TendencyRec_GetRosterRating(player, 11))];
    return grade.count > 0 ? static_cast<float>(grade.sum) / static_cast<float>(grade.count) : fallback;
}

bool TendencyRec_IsRecordingUser(const AI_PLAYER* player) {
    return GuardRecordingProfile(player) && GuardLive() && GuardIsUserControlled(player);
}

void TendencyRec_CountUserEventA(AI_PLAYER* player) {
    if (TendencyRec_IsRecordingUser(player)) ++GuardRecordingProfile(player)->user_event_a;
}

void TendencyRec_CountUserEventB(AI_PLAYER* player) {
    if (TendencyRec_IsRecordingUser(player)) GuardBump(GuardRecordingProfile(player)->user_event_b);
}

void TendencyRec_CountUserEventByType(AI_PLAYER* player, int32_t type) {
    TEAM_TENDENCY_PROFILE* profile = GuardRecordingProfile(player);
    if (!profile || GameType_GetGameState() != GAME_STATE_LIVE || !GuardIsUserControlled(player)) return;
    if (type == 3) TendencyRec_CountEvent(player, 51);
    const int32_t index = type == 3 ? 0 : (type == 2 ? 1 : (type == 5 ? 2 : -1));
    if (index >= 0) GuardBump(profile->user_events_by_type[index]);
}

void TendencyRec_CountEvent13(AI_PLAYER* player, bool career_kind) {
    TEAM_TENDENCY_PROFILE* profile = GuardRecordingProfile(player);
    if (!profile || (career_kind && !GuardIsUserControlled(player))) return;
    const GAME_FLOW_STATE* flow = GameFlow_GetState();
    if (!flow || flow->offense != player->team) return;
    if (career_kind) TendencyRec_CountEvent(player, 13);
    int32_t* counters = profile->event13_counters;
    if (counters[0] > kGuardCountLimit - 1) {
        counters[0] /= 2;
        counters[1] /= 2;
    }
    ++counters[0];
}

void TendencyRec_OnMatchupPair(AI_PLAYER* defender, AI_PLAYER* attacker) {
    AI_PLAYER* opponent = TeamTendency_AsPlayer(attacker ? AI_GetMatchupOpponent(attacker) : nullptr);
    g_guarding_memory.pair_opponent = opponent;
    g_guarding_memory.pair_time = Bhv_GetGameTime();
    AI_ACTOR* handler = AI_GetGameBallHandler();
    if (opponent && opponent != handler && TendencyRec_IsRecordingUser(opponent)) TendencyRec_CountEvent(opponent, 56);
    if (TendencyRec_IsRecordingUser(defender)) TendencyRec_CountEvent(defender, opponent && opponent == handler ? 55 : 57);
}

void TendencyRec_OnCatchRecord(AI_PLAYER* player, bool held_ball) {
    if (!player) return;
    if (!held_ball) TendencyRec_CountPairEvent(player->team, 1, player);
    if (AI_IsPastFrontcourtLine(player)) g_guarding_memory.frontcourt_catch_time = Bhv_GetGameTime();
}

void TendencyRec_OnBallHandlerStart(AI_PLAYER* player) {
    if (!player || GameType_GetGameState() != GAME_STATE_LIVE) return;
    g_guarding_memory.handler = player;
    if (AI_IsExcludedFromRecording(player)) return;
    const bool records = TendencyRec_GetRecordingProfile(player->team) != nullptr;
    const bool past_line = AI_IsPastFrontcourtLine(player);
    if (past_line && records) TendencyRec_MarkEvent(player->team, player);
    if ((past_line || TeamTendency_IsTeamAiStopped(player->team)) && records) TendencyRec_CountEvent(player, 58);
}

void TendencyRec_ForwardDefenderEvent(AI_PLAYER* player) {
    if (GuardRecordingProfile(player) && GuardIsUserControlled(player)) TendencyRec_CountEvent4(player);
}

void TendencyRec_ForwardPairEvent(AI_PLAYER* player, int32_t index) {
    if (GuardRecordingProfile(player)) TendencyRec_CountPairEvent(player->team, index, player);
}

void TendencyRec_ForwardUserEvent(AI_PLAYER* player, int32_t type) {
    if (GuardRecordingProfile(player) && GuardIsUserControlled(player)) TendencyRec_CountSlotKind(player->team, player, type);
}

void TendencyRec_ForwardCatchPair(AI_PLAYER* passer, AI_PLAYER* receiver, int32_t type) {
    if (GuardRecordingProfile(passer)) TendencyRec_CountTypeA(passer->team, passer, type);
    if (GuardRecordingProfile(receiver)) TendencyRec_CountTypeB(receiver->team, receiver, type);
}

void TendencyRec_ForwardShotClass(AI_PLAYER* shooter) {
    if (GuardRecordingProfile(shooter) && GameType_GetGameState() == GAME_STATE_LIVE) TendencyRec_SetShotClass(shooter, true);
}

void TendencyRec_ForwardPositionCount(AI_PLAYER* player) {
    if (GuardRecordingProfile(player)) TendencyRec_CountPosition(player->team, std::clamp(player->position_slot, 0, 6));
}

void TendencyRec_ForwardEvent48(AI_PLAYER* player) {
    if (player && TendencyRec_GetRecordingProfile(player->team) && GuardIsUserControlled(player))
        TendencyRec_CountEvent48(player);
}

void TendencyRec_CountEvent50(AI_PLAYER* player) { GuardCountUserEvent(player, 50); }
void TendencyRec_CountEvent52(AI_PLAYER* player) { GuardCountUserEvent(player, 52); }
void TendencyRec_CountEvent53(AI_PLAYER* player) { GuardCountUserEvent(player, 53); }
void TendencyRec_CountEvent54(AI_PLAYER* player) { GuardCountUserEvent(player, 54); }

void TendencyRec_CountEvent20(AI_PLAYER* player) {
    if (TendencyRec_IsRecordingUser(player)) TendencyRec_AddEventValue(player, 20, 1.0f);
}

void TendencyRec_CountEvents19And21(AI_PLAYER* player, bool flag) {
    if (!TendencyRec_IsRecordingUser(player)) return;
    if (flag) TendencyRec_AddEventValue(player, 19, 1.0f);
    TendencyRec_AddEventValue(player, 21, 1.0f);
}
