#include "basketball/ai/teamai_states.h"

#include <cmath>
#include <limits>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/ai_attributes.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/defense_slot.h"
#include "basketball/ai/game_situation.h"
#include "basketball/ai/matchup_plan.h"
#include "basketball/ai/matchups.h"
#include "basketball/ai/playcall_services.h"
#include "basketball/ai/teamai_state_services.h"
#include "common/ai/ai_calltrace.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/specialevents/courtgeometry.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/system/kzrandom.h"
#include "qbl/gamemodes/gamesetup.h"

namespace {

constexpr int32_t kStatesTrainingMode = 5;
constexpr int32_t kStatesRuleHalfCourt = 10;
constexpr int32_t kStatesRuleBackcourtValue = 15;
constexpr float kStatesInsideCourt = -91.44f;

void StatesEnterZone(AI_TEAM* team) { Matchup_ResetPlan(team, 0); }
void StatesEnterTrap(AI_TEAM* team) { Matchup_ResetPlan(team, 1); }
void StatesExitZone(AI_TEAM* /*team*/, int32_t /*new_state*/, int32_t /*caller*/, int32_t /*quiet*/) {
    ZoneDefense_ClearShared();
}

constexpr TEAMAI_STATE_DESCRIPTOR kStatesEmpty{};

TEAMAI_STATE_DESCRIPTOR StatesZone(uint32_t name, uint32_t flags, TEAMAI_STATE_EXTRA extra = nullptr) {
    return {name, name, StatesEnterZone, TeamAi_UpdateMatchupPlan, StatesExitZone, TeamAi_GetManPosition, extra, 0,
            flags};
}

const TEAMAI_STATE_DESCRIPTOR* StatesTable() {
    static const TEAMAI_STATE_DESCRIPTOR table[TEAMAI_STATE_COUNT] = {
        kStatesEmpty,
        {KZStringCrcConst("MAN"), KZStringCrcConst("MAN"), TeamAi_EnterBaseDefence, TeamAi_UpdateBaseDefence, nullptr,
         TeamAi_GetManPosition, nullptr, 0, 0x502},
        StatesZone(KZStringCrcConst("ZONE_23"), 0x107),
        StatesZone(KZStringCrcConst("ZONE_32"), 0x107),
        StatesZone(KZStringCrcConst("ZONE_131"), 0x107),
        StatesZone(KZStringCrcConst("ZONE_122"), 0x107),
        StatesZone(KZStringCrcConst("ZONE_212"), 0x107),
        StatesZone(KZStringCrcConst("BOX_AND_ONE"), 0x107, TeamAi_SwapZoneChasers),
        StatesZone(KZStringCrcConst("TRIANGLE_AND_TWO"), 0x187),
        {KZStringCrcConst("TRAP_A"), KZStringCrcConst("TRAP_A"), StatesEnterTrap, TeamAi_UpdateMatchupPlan,
         StatesExitZone, TeamAi_GetManPosition, nullptr, 0, 0x507},
        {KZStringCrcConst("TRAP_B"), KZStringCrcConst("TRAP_B"), StatesEnterTrap, TeamAi_UpdateMatchupPlan,
         StatesExitZone, TeamAi_GetManPosition, nullptr, 0, 0x507},
        {KZStringCrcConst("SITUATION_1"), KZStringCrcConst("SITUATION_1"), Situation_EnterDefenceState,
         Situation_UpdateDefenceState, nullptr, Situation_GetDefencePosition, nullptr, 1, 0x502},
        {KZStringCrcConst("SITUATION_2"), KZStringCrcConst("SITUATION_2"), Situation_EnterDefenceState,
         Situation_UpdateDefenceState, nullptr, Situation_GetDefencePosition, nullptr, 2, 0x612},
        {KZStringCrcConst("SITUATION_3"), KZStringCrcConst("SITUATION_3"), Situation_EnterDefenceState,
         Situation_UpdateDefenceState, nullptr, Situation_GetDefencePosition, nullptr, 3, 0x612},
        {KZStringCrcConst("PRESS_1"), KZStringCrcConst("PRESS_1"), TeamAi_EnterBaseDefence, TeamAi_UpdateBaseDefence,
         TeamAi_ExitPress, TeamAi_GetManPosition, nullptr, 1, 0x60b},
        {KZStringCrcConst("PRESS_2"), KZStringCrcConst("PRESS_2"), TeamAi_EnterBaseDefence, TeamAi_EndPressPastHalf,
         TeamAi_ExitPress, TeamAi_GetManPosition, nullptr, 2, 0x61b},
        {KZStringCrcConst("PRESS_3"), KZStringCrcConst("PRESS_3"), TeamAi_EnterBaseDefence, TeamAi_EndPressPastHalf,
         TeamAi_ExitPress, TeamAi_GetManPosition, nullptr, 3, 0x61b},
        kStatesEmpty,
        kStatesEmpty,
        kStatesEmpty,
        {KZStringCrcConst("TRANSITION"), KZStringCrcConst("TRANSITION"), TeamAi_EnterTransition,
         TeamAi_UpdateTransitionPickup, nullptr, TeamAi_GetManPosition, nullptr, 0, 0x40},
        {KZStringCrcConst("RESTART"), KZStringCrcConst("RESTART"), nullptr, nullptr, nullptr,
         TeamAi_GetRestartPosition, nullptr, 0, 0},
        {KZStringCrcConst("HALFCOURT"), KZStringCrcConst("HALFCOURT"), TeamAi_EnterBaseDefence,
         TeamAi_UpdateBaseDefence, nullptr, TeamAi_GetManPosition, nullptr, 0, 0},
    };
    return table;
}

struct STATES_GLOBALS {
    uint32_t flags = 0;
    int32_t value = 0;
    float leave_time[5] = {};
    float get_back_time[5] = {};
    float deepest_depth = -std::numeric_limits<float>::infinity();
    float deepest_time = 0.0f;
    AI_ACTOR* leader = nullptr;
    int32_t chasers[2] = {0, 1};
    int32_t chasing = 0;
};
STATES_GLOBALS g_states;

float StatesNow() { return Bhv_GetGameTime(); }

int32_t StatesPlayerCount(const AI_TEAM* team) {
    int32_t count = 0;
    for (AI_PLAYER* p = team ? team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE] : nullptr; p; p = p->next_teammate)
        ++count;
    return count;
}

int32_t StatesResolve(const AI_TEAM* team, int32_t state) {
    if (GameMode_GetSetupMode() == kStatesTrainingMode && !Situation_HasFreeDefence()) return TEAMAI_STATE_BASE;
    if (GameType_GetRuleFlag(kStatesRuleHalfCourt)) return TEAMAI_STATE_HALFCOURT_RULES;
    const int32_t players = StatesPlayerCount(team);
    if (players == 1) return TEAMAI_STATE_BASE;
    if (players == 5) return state;
    const TEAMAI_STATE_DESCRIPTOR* descriptor = TeamAi_GetStateDescriptor(state);
    return descriptor && (descriptor->flags & TEAMAI_STATE_FIVE_PLAYERS) ? TEAMAI_STATE_BASE : state;
}

void StatesRunExit(AI_TEAM* team, AI_TEAM_AI_RECORD* record, int32_t new_state, int32_t caller, int32_t quiet) {
    const TEAMAI_STATE_DESCRIPTOR* current = TeamAi_GetStateDescriptor(record->state);
    if (!current) return;
    if (current->exit) current->exit(team, new_state, caller, quiet);
    if (current->flags & TEAMAI_STATE_KEEPS_DEFENCE_VALUE) record->saved_defence_value = Coach_GetDefenceValue(team);
}

void StatesRemember(AI_TEAM_AI_RECORD* record) {
    const TEAMAI_STATE_DESCRIPTOR* current = TeamAi_GetStateDescriptor(record->state);
    if (current && (current->flags & TEAMAI_STATE_REMEMBERED)) record->remembered_state = record->state;
}

// The direction the defending team's opponents attack in.
float StatesOffenseDirection(const AI_TEAM* defending) {
    return -static_cast<float>(AiTeam_GetAttackDirection(defending));
}

float StatesFloorDistance(const KZVECTOR4& a, const KZVECTOR4& b) { return std::hypot(a.x - b.x, a.z - b.z); }

void StatesClearTrackers() {
    g_states.deepest_depth = -std::numeric_limits<float>::infinity();
    g_states.deepest_time = 0.0f;
    g_states.leader = nullptr;
}

int32_t StatesRestoreTarget(const AI_TEAM* team) {
    const AI_TEAM_AI_RECORD* record = AiTeam_GetAiRecord(team);
    if (!record || record->remembered_state == 0 || record->state != TEAMAI_STATE_TRANSITION ||
        record->requested_state != 0)
        return Coach_GetDefaultDefenceState(team);
    return record->remembered_state;
}

// The transition ends: to the base (or, when pressing, the half-court
// trap) when the ball is near the attacked end, else back to the state
// the team left.
void StatesLeaveTransition(AI_TEAM* team, float ball_depth, bool back) {
    StatesClearTrackers();
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    if (ball_depth >= court->BasketZ - 1066.8f && !back)
        TeamAi_SetState(team, TEAMAI_STATE_BASE, 0, 0);
    else if (ball_depth >= court->BasketZ - 1066.8f)
        TeamAi_SetState(team, 2, 0, 0);
    else
        TeamAi_SetState(team, StatesRestoreTarget(team), 0, 0);
}

}  // namespace

const TEAMAI_STATE_DESCRIPTOR* TeamAi_GetStateDescriptor(int32_t state) {
    return state >= 0 && state < TEAMAI_STATE_COUNT ? &StatesTable()[state] : nullptr;
}
uint32_t TeamAi_GetCurrentStateFlags() { return g_states.flags; }
int32_t TeamAi_GetCurrentStateValue() { return g_states.value; }
int32_t TeamAi_GetState(const AI_TEAM* team) { return AiTeam_GetTeamAiState(team); }

int32_t TeamAi_SetState(AI_TEAM* team, int32_t state, int32_t caller, int32_t quiet) {
    AI_TEAM_AI_RECORD* record = AiTeam_GetAiRecord(team);
    if (!record) return 0;
    StatesRunExit(team, record, state, caller, quiet);
    AI_PLAYER* possessor = AI_GetBallPossessorPlayer();
    DefenseSlot_ClearAll(possessor && (possessor->flags & 3u) == 0 ? possessor : nullptr);

    const int32_t resolved = StatesResolve(team, state);
    StatesRemember(record);
    record->state = resolved;
    const TEAMAI_STATE_DESCRIPTOR* descriptor = TeamAi_GetStateDescriptor(resolved);
    g_states.flags = descriptor ? descriptor->flags : 0;
    g_states.value = descriptor ? descriptor->value : 0;
    if (descriptor && descriptor->enter) descriptor->enter(team);
    if (descriptor && (descriptor->flags & TEAMAI_STATE_KEEPS_DEFENCE_VALUE)) record->saved_defence_value = 0;
    record->state_time = StatesNow();
    if (descriptor && (descriptor->flags & TEAMAI_STATE_SHOW_CALL) && !quiet)
        PlayCallOverlay_Show(descriptor->call, caller);
    return resolved;
}

int32_t TeamAi_SetRequestedState(AI_TEAM* team, int32_t state) {
    const int32_t entered = TeamAi_SetState(team, state, 1, 0);
    if (AI_TEAM_AI_RECORD* record = AiTeam_GetAiRecord(team)) record->requested_state = entered;
    return entered;
}

void TeamAi_RestoreState(AI_TEAM* team) { TeamAi_SetState(team, StatesRestoreTarget(team), 0, 0); }

void TeamAi_ResetState(AI_TEAM* team) {
    if (GameMode_GetSetupMode() == kStatesTrainingMode && Situation_HasFixedDefence()) return;
    const int32_t preferred = Coach_GetPreferredDefenceState(team);
    const int32_t state =
        GameType_GetRuleFlag(5) || preferred == 0 ? Coach_GetDefaultDefenceState(team) : preferred;
    if (AI_TEAM_AI_RECORD* record = AiTeam_GetAiRecord(team)) {
        for (AI_POSITION_PLAN& plan : record->plans) plan.words[0] = plan.words[1] = plan.words[2] = 0;
    }
    TeamAi_SetState(team, state, 0, 0);
}

float TeamAi_LeaveState(AI_TEAM* team) {
    AI_TEAM_AI_RECORD* record = AiTeam_GetAiRecord(team);
    const float now = StatesNow();
    if (!record) return now;
    StatesRunExit(team, record, 0, 0, 0);
    StatesRemember(record);
    record->state = 0;
    record->state_time = now;
    return now;
}

void TeamAi_GetDefaultPosition(TEAMAI_POSITION_TARGET* target, AI_ACTOR* defender, AI_ACTOR* opponent) {
    target->opponent = opponent;
    const AI_QBL_ACTOR* qbl = defender ? defender->AsQblActor() : nullptr;
    const TEAMAI_STATE_DESCRIPTOR* descriptor =
        TeamAi_GetStateDescriptor(qbl ? AiTeam_GetTeamAiState(qbl->team) : 0);
    if (descriptor && descriptor->position) {
        descriptor->position(&target->point, defender, opponent, descriptor);
        return;
    }
    target->value = 0;
    target->point = defender ? defender->position : KZVECTOR4{0, 0, 0, 1};
    Court_ClampPointToBounds(&target->point, kStatesInsideCourt);
}

void TeamAi_CheckBackcourt(AI_TEAM* team, AI_ACTOR* actor) {
    if (GameType_GetRuleValue(kStatesRuleBackcourtValue) == 0) return;
    AI_TEAM_AI_RECORD* record = AiTeam_GetAiRecord(team);
    if (!record) return;
    record->backcourt_flag = 1;
    record->backcourt_actor = actor;
    const TEAMAI_STATE_DESCRIPTOR* current = TeamAi_GetStateDescriptor(record->state);
    const bool keeps = current && (current->flags & TEAMAI_STATE_KEEPS_DEFENCE_VALUE);
    const AI_BALL* ball = AI_GetGameBall();
    const bool attacked_side = ball && StatesOffenseDirection(team) * ball->body.position.z >= 0.0f;
    if (keeps || record->state == TEAMAI_STATE_TRANSITION || attacked_side) return;
    TeamAi_SetState(team, TEAMAI_STATE_BACKCOURT_PRESS, 0, 1);
}

void TeamAi_EnterTransition(AI_TEAM* team) {
    if (AI_TEAM_AI_RECORD* record = AiTeam_GetAiRecord(team))
        for (AI_POSITION_PLAN& plan : record->plans) plan.words[0] = plan.words[1] = plan.words[2] = 0;
    StatesClearTrackers();
    static const MATH_POINT kLeaveDelay[] = {{0.25f, 3.75f}, {0.75f, 2.25f}, {0.9f, 1.0f}};
    static const MATH_POINT kDepthFactor[] = {{457.2f, 1.0f}, {914.4f, 0.5f}, {1219.2f, 0.0f}};
    static const MATH_POINT kGetBack[] = {{0.25f, 4.25f}, {0.75f, 2.75f}, {0.9f, 1.0f}};
    const float now = StatesNow();
    const float direction = StatesOffenseDirection(team);
    const float basket = CourtGeometry_Get()->BasketZ;
    KZRANDOM* random = KZRandom_GetGlobal();
    for (AI_PLAYER* p = team ? team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE] : nullptr; p; p = p->next_teammate) {
        const int32_t slot = p->position_slot <= 1 ? 0 : (p->position_slot > 5 ? 4 : p->position_slot - 1);
        const float hustle = AI_GetPlayerAttribute(p, 37);
        const float depth = direction * p->position.z + basket;
        const float h = Math_LookupPiecewiseLinear(hustle, kLeaveDelay, 3) *
                        (0.5f * KZRandom_ToUnitFloat(KZRandom_Next(random)) + 0.5f);
        const float k = h >= 1.0f ? h : 1.0f;
        const float leave = k * Math_LookupPiecewiseLinear(depth, kDepthFactor, 3);
        g_states.leave_time[slot] = now + leave;
        const float get_back = Math_LookupPiecewiseLinear(hustle, kGetBack, 3) *
                               (0.3f * KZRandom_ToUnitFloat(KZRandom_Next(random)) + 0.7f);
        g_states.get_back_time[slot] = now + (leave > get_back ? leave : get_back);
    }
}

float TeamAi_GetTransitionLeaveTime(int32_t slot_index) {
    return slot_index >= 0 && slot_index < 5 ? g_states.leave_time[slot_index] : 0.0f;
}
float TeamAi_GetTransitionGetBackTime(int32_t slot_index) {
    return slot_index >= 0 && slot_index < 5 ? g_states.get_back_time[slot_index] : 0.0f;
}
void TeamAi_SetTransitionLeader(AI_ACTOR* leader) { g_states.leader = leader; }

bool TeamAi_MayLeaveForBasket(AI_ACTOR* defender, AI_ACTOR* carrier, const KZVECTOR4& target, bool force) {
    if (!defender) return false;
    const float direction = StatesOffenseDirection(defender->AsQblActor() ? defender->AsQblActor()->team : nullptr);
    const KZVECTOR4 basket{0.0f, 0.0f, direction * CourtGeometry_Get()->BasketZ, 1.0f};
    const float g = StatesFloorDistance(defender->position, basket);
    if (g < 304.8f) return false;
    AI_PLAYER* possessor = AI_GetBallPossessorPlayer();
    const bool carrier_has_ball = carrier && carrier == possessor;
    auto* player = static_cast<AI_QBL_ACTOR*>(defender)->AsPlayer();
    const int32_t slot = player ? (player->position_slot <= 1 ? 0 : (player->position_slot > 5 ? 4 : player->position_slot - 1)) : 0;
    if (defender != g_states.leader && !carrier_has_ball && StatesNow() < g_states.get_back_time[slot]) return false;
    if (g > 548.64f && (!carrier_has_ball || Actor_GetDistanceSquaredTo(carrier, basket) > 1486448.5f)) {
        const float bx = basket.x - defender->position.x;
        const float bz = basket.z - defender->position.z;
        const float length = std::hypot(bx, bz);
        const float tx = target.x - defender->position.x;
        const float tz = target.z - defender->position.z;
        const float projection = length > 0.0f ? (tx * bx + tz * bz) / length : 0.0f;
        const float depth_gain = direction * (target.z - defender->position.z);
        if (!((projection > depth_gain ? projection : depth_gain) > 0.0f)) return false;
    }
    const bool flagged = defender->controller && (defender->controller->flags & 1u);
    return force || g > (flagged ? 914.4f : 762.0f);
}

int32_t TeamAi_CheckTransitionEnd(AI_TEAM* team) {
    AI_TEAM_AI_RECORD* record = AiTeam_GetAiRecord(team);
    const AI_BALL* ball = AI_GetGameBall();
    if (!record || !ball) return 0;
    KZVECTOR4 ball_point = ball->body.position;
    const AI_QBL_ACTOR* holder = ball->holder ? static_cast<AI_QBL_ACTOR*>(ball->holder) : nullptr;
    if (holder) {
        if (holder->team == team) return 1;
        ball_point = holder->position;
    }
    const bool back = record->state == 14 || record->state == 15 || record->state == 16;
    const float direction = StatesOffenseDirection(team);
    const float e = direction * ball_point.z;
    if (ball->state == AIBALL_STATE_SHOT || ball->state == AIBALL_STATE_MISSED) {
        StatesLeaveTransition(team, e, back);
        return 1;
    }
    if (!holder && ball->state != AIBALL_STATE_PASS) return 0;
    const bool standing = holder && !(holder->speed > 0.0f);
    const float now = StatesNow();
    const float depth = standing ? e + 60.96f : e;
    if (depth >= g_states.deepest_depth) {
        g_states.deepest_depth = depth;
        g_states.deepest_time = now;
    }
    const KZVECTOR4 basket{0.0f, 0.0f, direction * CourtGeometry_Get()->BasketZ, 1.0f};
    bool all_back = true;
    for (AI_PLAYER* p = team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; p; p = p->next_teammate) {
        const bool computer = !p->controller || p->controller->slot < 0;
        if (Actor_GetDistanceSquaredTo(p, basket) > 728359.8f && computer) return 0;
        if (direction * p->position.z < g_states.deepest_depth) all_back = false;
    }
    const TRANSITION_ENTRY* plan = Transition_GetEntries();
    if (!all_back && plan[5].words[1] != 7) {
        const float allowed = 1.5f - std::fabs(e - g_states.deepest_depth) / 914.4f;
        if (now - g_states.deepest_time < allowed) return 0;
    }
    StatesLeaveTransition(team, e, back);
    return 1;
}

int32_t TeamAi_EndPressPastHalf(AI_TEAM* team) {
    const AI_BALL* ball = AI_GetGameBall();
    if (!ball || StatesOffenseDirection(team) * ball->body.position.z <= 182.88f) return 0;
    TeamAi_RestoreState(team);
    return 1;
}

void TeamAi_SetZoneChasers(int32_t first, int32_t second) {
    g_states.chasers[0] = first;
    g_states.chasers[1] = second;
}
void TeamAi_GetZoneChasers(int32_t* first, int32_t* second, int32_t* chasing) {
    *first = g_states.chasers[0];
    *second = g_states.chasers[1];
    *chasing = g_states.chasing;
}

void TeamAi_SwapZoneChasers(AI_ACTOR* actor, int32_t /*unused*/, const KZVECTOR4& ball) {
    const GAME_FLOW_STATE* flow = GameFlow_GetState();
    AI_TEAM* defense = flow ? flow->defense : nullptr;
    if (!actor || !defense || static_cast<AI_QBL_ACTOR*>(actor)->team == defense) return;
    const AI_PLAYER* p = AiTeam_GetPlayerAtSlot(defense, g_states.chasers[0] + 1);
    const AI_PLAYER* q = AiTeam_GetPlayerAtSlot(defense, g_states.chasers[1] + 1);
    if (!p || !q) return;
    if (StatesFloorDistance(ball, p->position) + 91.44f > StatesFloorDistance(ball, q->position)) {
        g_states.chasing = g_states.chasers[0];
        const int32_t swap = g_states.chasers[0];
        g_states.chasers[0] = g_states.chasers[1];
        g_states.chasers[1] = swap;
    }
}

uint32_t TeamAi_GetStateFlags(int32_t state) {
    const TEAMAI_STATE_DESCRIPTOR* descriptor = TeamAi_GetStateDescriptor(state);
    return descriptor ? descriptor->flags : 0;
}

// The reset's pass is traced so that its order can be checked with the
// world's start.
void TeamAi_EnterStateForReset(AI_TEAM* team, int32_t state) {
    AiTrace_Record("TeamAi_EnterStateForReset", static_cast<float>(state));
    AI_TEAM_AI_RECORD* record = AiTeam_GetAiRecord(team);
    const TEAMAI_STATE_DESCRIPTOR* descriptor = TeamAi_GetStateDescriptor(state);
    if (!record || !descriptor) return;
    record->state = state;
    if (descriptor->enter) descriptor->enter(team);
}

void TeamAi_ExitStateForReset(AI_TEAM* team, int32_t state) {
    AiTrace_Record("TeamAi_ExitStateForReset", static_cast<float>(state));
    AI_TEAM_AI_RECORD* record = AiTeam_GetAiRecord(team);
    const TEAMAI_STATE_DESCRIPTOR* descriptor = TeamAi_GetStateDescriptor(state);
    if (!record || !descriptor) return;
    if (descriptor->exit) descriptor->exit(team, 0, 0, 1);
    record->state = 0;
}
