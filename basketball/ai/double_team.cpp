#include "basketball/ai/double_team.h"

#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_attributes.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/actor_queries.h"
#include "basketball/ai/bhv_help.h"
#include "basketball/ai/bhv_defense_classes.h"
#include "basketball/ai/bhv_doubleteam.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/court_placement_services.h"
#include "basketball/ai/court_queries.h"
#include "basketball/ai/defense_help_plan.h"
#include "basketball/ai/defense_helpers.h"
#include "basketball/ai/defense_slot.h"
#include "basketball/ai/double_team_services.h"
#include "basketball/ai/game_situation.h"
#include "basketball/ai/guard_adjust.h"
#include "basketball/ai/matchup_plan_services.h"
#include "basketball/ai/matchups.h"
#include "basketball/ai/mvs_motion_record.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/rangemap.h"
#include "basketball/ai/teamai_defense.h"
#include "basketball/ai/teamai_states.h"
#include "basketball/gametypes/gametype.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

constexpr int32_t kDoubleTeamLiveState = 10;
constexpr int32_t kDoubleTeamPostUpType = 34;
constexpr int32_t kDoubleTeamTransitionMode = 20;
constexpr float kDoubleTeamFarFromBasket = 426.72f;
constexpr float kDoubleTeamFarFromBasketEntering = 518.16f;
constexpr float kDoubleTeamNoBallRecheck = 0.15f;
constexpr float kDoubleTeamPassRecheck = 0.5f;
constexpr float kDoubleTeamCallRecheck = 0.7f;
constexpr float kDoubleTeamOpenManDistance = 243.84f;
constexpr float kDoubleTeamPostReach = 731.52f;
constexpr float kDoubleTeamPostReachTrapped = 822.96f;
constexpr float kDoubleTeamPostClose = 304.8f;
constexpr float kDoubleTeamNearestMargin = 243.84f;
constexpr uint32_t kDoubleTeamQuietFlags = 0x4u | 0x8u;
constexpr uint32_t kDoubleTeamPlanUnusable = 0x1000u;
constexpr uint32_t kDoubleTeamMotionAttackFlags = 0x40u | 0x80u;

DOUBLE_TEAM_RECORD g_double_team;
TRAP_STATE g_trap;
AI_ACTOR* g_double_team_last_doubled[2] = {nullptr, nullptr};

int32_t DoubleTeamSideOf(const AI_TEAM* team) {
    for (int32_t side = 0; side < 2; ++side)
        if (team != nullptr && AI_GetTeam(side) == team) return side;
    return -1;
}

int32_t DoubleTeamPlayerCount(const AI_TEAM* team) {
    int32_t count = 0;
    for (AI_PLAYER* player = team ? team->player_lists[0] : nullptr; player; player = player->next_teammate) ++count;
    return count;
}

AI_QBL_ACTOR* DoubleTeamQbl(AI_ACTOR* actor) { return actor ? actor->AsQblActor() : nullptr; }

float DoubleTeamFloorDistance(const KZVECTOR4& a, const KZVECTOR4& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

float DoubleTeamFloorDistanceSquared(const KZVECTOR4& a, const KZVECTOR4& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return dx * dx + dz * dz;
}

bool DoubleTeamIsPostingUp(const AI_ACTOR* actor) { return Guard_GetStateType(actor) == kDoubleTeamPostUpType; }

uint32_t DoubleTeamFlagWord(const AI_TEAM* team) {
    const AI_TEAM_AI_RECORD* record = AiTeam_GetAiRecord(team);
    return record ? static_cast<uint32_t>(record->flag_word) : 0u;
}

// The defender of the defending team whose matchup is the possessor.
AI_ACTOR* DoubleTeamDefenderOf(AI_ACTOR* possessor) { return AI_GetPlayerMatchedAgainst(possessor); }

// Piecewise linear over (x, y) points, holding the end values outside.
float DoubleTeamCurve(const float (*points)[2], int32_t count, float x) {
    if (x <= points[0][0]) return points[0][1];
    for (int32_t i = 1; i < count; ++i) {
        if (x > points[i][0]) continue;
        const float span = points[i][0] - points[i - 1][0];
        const float t = span > 0.0f ? (x - points[i - 1][0]) / span : 1.0f;
        return points[i - 1][1] + t * (points[i][1] - points[i - 1][1]);
    }
    return points[count - 1][1];
}

// Openness map of the threshold: an open helper lowers it.
float DoubleTeamOpennessShift(float openness) {
    static constexpr RANGE_MAP2 kOpennessCurve{0.5f, 0.0f, 0.7f, -0.1f, 0.9f, -0.3f};
    return RangeMap2_Evaluate(kOpennessCurve, openness);
}

float DoubleTeamHelperOpenness(AI_ACTOR* helper, AI_ACTOR* possessor) {
    const float to_ball = DoubleTeamFloorDistance(helper->position, possessor->position);
    AI_ACTOR* man = AI_GetMatchupOpponent(helper);
    const float from_man = man ? DoubleTeamFloorDistance(helper->position, man->position) : kDoubleTeamOpenManDistance;
    if (to_ball + from_man <= 0.0f) return 0.0f;
    return std::clamp(from_man / (to_ball + from_man), 0.0f, 1.0f);
}

bool DoubleTeamAnyHelpCommit(const AI_TEAM* team) {
    for (AI_PLAYER* player = team ? team->player_lists[0] : nullptr; player; player = player->next_teammate)
        if (Bhv_GetTopAs<BHV_HELPCOMMIT>(player) != nullptr) return true;
    return false;
}

bool DoubleTeamIsUserWithSlot(AI_ACTOR* actor) {
    AI_QBL_ACTOR* qbl = DoubleTeamQbl(actor);
    AI_PLAYER* player = qbl ? qbl->AsPlayer() : nullptr;
    return player != nullptr && Bhv_IsUserDriven(qbl) && player->position_slot > 0;
}

void DoubleTeamEndBehaviours() {
    for (int32_t side = 0; side < 2; ++side) {
        AI_TEAM* team = AI_GetTeam(side);
        for (AI_PLAYER* player = team ? team->player_lists[0] : nullptr; player; player = player->next_teammate) {
            if (BHV_DOUBLETEAM* behaviour = Bhv_FindAs<BHV_DOUBLETEAM>(player)) behaviour->stop = 1;
            Help_DropRecords(player, DOUBLE_TEAM_HELP_KIND);
        }
    }
}

bool DoubleTeamPlanUsable(int32_t kind, int32_t state) {
    if (kind < 0 || kind >= DEFENSE_HELP_KINDS || state == DOUBLE_TEAM_USER_CALL) return false;
    const DEFENSE_HELP_RESULT* result = DefenseHelp_GetResult(kind);
    const DEFENSE_HELP_SET* set = DefenseHelp_GetSet(kind);
    if (result == nullptr || set == nullptr) return false;
    return (result->flags & kDoubleTeamPlanUnusable) == 0 && set->actors[2] != nullptr;
}

// The possessor's opponents: the bound team, else the other of the two.
AI_TEAM* DoubleTeamDefenceOf(AI_ACTOR* possessor) {
    AI_QBL_ACTOR* qbl = DoubleTeamQbl(possessor);
    AI_TEAM* own = qbl ? qbl->team : nullptr;
    if (own == nullptr) return nullptr;
    if (own->opponent != nullptr) return own->opponent;
    return AI_GetTeam(0) == own ? AI_GetTeam(1) : AI_GetTeam(0);
}

void DoubleTeamClearFields() {
    g_double_team.team = nullptr;
    g_double_team.trapped = nullptr;
    g_double_team.trapperA = nullptr;
    g_double_team.trapperB = nullptr;
    g_double_team.userHelper = nullptr;
    g_double_team.nextCheck = 0.0f;
    g_double_team.userDoublerCooldown = 0.0f;
    g_double_team.spareTime = 0.0f;
}

void DoubleTeamUpdateBallFar(AI_ACTOR* possessor) {
    if (possessor == nullptr) {
        g_double_team.ballFar = 1;
        return;
    }
    const float limit = g_double_team.ballFar ? kDoubleTeamFarFromBasket : kDoubleTeamFarFromBasketEntering;
    g_double_team.ballFar =
        !DoubleTeamIsPostingUp(possessor) && AI_GetDistanceToOffenseBasket(possessor->position) >= limit ? 1 : 0;
}

void DoubleTeamCheckForCall(AI_TEAM* team, AI_ACTOR* possessor, float now) {
    if (possessor == nullptr) {
        g_double_team.nextCheck = now + kDoubleTeamNoBallRecheck;
        return;
    }
    const AI_BALL* ball = AI_GetGameBall();
    if (ball != nullptr && ball->state == AIBALL_STATE_PASS)
        g_double_team.nextCheck = std::min(g_double_team.nextCheck, now + kDoubleTeamPassRecheck);
    if (now <= g_double_team.nextCheck) {
        if (AI_ACTOR* doubler = DoubleTeam_FindUserDoubler(possessor, team))
            DoubleTeam_StartCall(DOUBLE_TEAM_USER_CALL, possessor, doubler);
        return;
    }
    if (GameSituation_IsHoldSubState()) return;
    DEFENSE_HELP_SET rotation{};
    if (AI_ACTOR* helper = DoubleTeam_ChooseSecondTrapper(team, DoubleTeamDefenderOf(possessor), possessor, &rotation)) {
        const float desire = Def_GetDoubleTeamDesire(team, possessor, helper);
        const float threshold =
            1.0f - Roster_GetTrapTendency(team) + DoubleTeamOpennessShift(DoubleTeamHelperOpenness(helper, possessor));
        if (desire >= threshold) {
            DoubleTeam_StartCall(DOUBLE_TEAM_TEAM_CALL, possessor, nullptr);
            g_double_team.nextCheck = now + kDoubleTeamCallRecheck;
            return;
        }
    }
    const int32_t possessor_class = DoubleTeamIsUserWithSlot(possessor) ? 4 : DoubleTeam_GetPossessorClass(team, possessor);
    g_double_team.nextCheck = now + DoubleTeam_GetRecheckDelay(possessor_class);
}

void DoubleTeamUpdateCall(AI_TEAM* team, float now) {
    if (g_double_team.trapped == nullptr) {
        DoubleTeam_End();
        return;
    }
    if (now < g_double_team.nextCheck && g_double_team.state == DOUBLE_TEAM_TEAM_CALL) return;
    const AI_QBL_ACTOR* trapped = DoubleTeamQbl(g_double_team.trapped);
    const bool holds_ball = AI_GetGameBallHoldingPlayer() == g_double_team.trapped;
    if (holds_ball && trapped && trapped->team == AI_GetOffenseTeam()) {
        g_double_team.nextCheck = now + 1.0f;
        DoubleTeam_TryEngage(g_double_team.trapped, team);
        return;
    }
    DoubleTeam_End();
}

void DoubleTeamUpdateEngaged(AI_TEAM* team, AI_ACTOR* possessor) {
    AI_QBL_ACTOR* first = DoubleTeamQbl(g_double_team.trapperA);
    AI_QBL_ACTOR* second = DoubleTeamQbl(g_double_team.trapperB);
    if (first && second && g_double_team.trapped && g_double_team.trapped == possessor) {
        if (Help_HasRecord(first, DOUBLE_TEAM_HELP_KIND) || Help_HasRecord(second, DOUBLE_TEAM_HELP_KIND)) return;
        if (Bhv_HasDoubleTeam(first, 0) && Bhv_HasDoubleTeam(second, 0)) {
            if ((DoubleTeamFlagWord(team) & kDoubleTeamQuietFlags) == 0) DoubleTeam_ReleaseStale(team, first);
            return;
        }
    }
    DoubleTeam_End();
}

}  // namespace

DOUBLE_TEAM_RECORD* DoubleTeam_GetRecord() { return &g_double_team; }
TRAP_STATE* Trap_GetState() { return &g_trap; }

AI_ACTOR* DoubleTeam_GetLastDoubled(const AI_TEAM* team) {
    const int32_t side = DoubleTeamSideOf(team);
    return side >= 0 ? g_double_team_last_doubled[side] : nullptr;
}

void DoubleTeam_ResetAll() {
    g_double_team = DOUBLE_TEAM_RECORD{};
    g_trap = TRAP_STATE{};
    g_double_team_last_doubled[0] = g_double_team_last_doubled[1] = nullptr;
}

// The behaviours' view of the record: the state and the second trapper of
// the team that doubles (0 and none for the other team).
int32_t TeamAi_GetDoubleTeamState(const AI_TEAM* team) {
    return team != nullptr && team == g_double_team.team ? g_double_team.state : 0;
}

AI_ACTOR* TeamAi_GetDoubleTeamSecond(const AI_TEAM* team) {
    return team != nullptr && team == g_double_team.team ? g_double_team.trapperB : nullptr;
}

void TeamAi_SetDoubleTeam(const AI_TEAM* team, int32_t state, AI_ACTOR* second) {
    if (team == nullptr) return;
    g_double_team.team = const_cast<AI_TEAM*>(team);
    g_double_team.state = state;
    g_double_team.trapperB = second;
}

// ---- the trigger

int32_t DoubleTeam_GetPossessorClass(const AI_TEAM* team, const AI_ACTOR* possessor) {
    int32_t setting = 0;
    for (int32_t directive = 0; directive < 2 && setting == 0; ++directive)
        setting = Coach_GetDoubleTeamSetting(team, directive, possessor);
    // Setting 1 is the coach's "never double him": its own class, so that the
    // desire refuses him and the long re-check applies.
    switch (setting) {
    case 1: return 1;
    case 2: return 4;
    case 3: return g_double_team.ballFar ? 3 : 2;
    default: return 0;
    }
}

float DoubleTeam_GetRecheckDelay(int32_t possessor_class) {
    static constexpr float kDelays[5] = {3.0f, 100.0f, 0.2f, 0.1f, 0.1f};
    return kDelays[std::clamp(possessor_class, 0, 4)];
}

float DoubleTeam_PostDesire(AI_ACTOR* possessor) {
    if (possessor == nullptr) return -1.0f;
    const float distance = AI_GetDistanceToOffenseBasket(possessor->position);
    const float reach = possessor == g_double_team.trapped ? kDoubleTeamPostReachTrapped : kDoubleTeamPostReach;
    if (distance > reach) return -1.0f;
    if (distance < kDoubleTeamPostClose) return 2.0f;
    // Project tuning: a post player with his back to the basket and one
    // working toward it are the ones worth sending a second man at. The
    // facing term runs 0 (facing the basket) to 1 (back to it); the movement
    // term -0.5..0.5 with his speed toward the basket over 304.8 cm/s.
    const uint32_t facing = Mvs_GetActorDirection(possessor) & 0xFFFFu;
    const uint32_t to_basket = AI_GetHeadingToOffenseBasket(possessor->position);
    const int32_t off = std::abs(AI_AngleDifference(facing, to_basket));
    const float back_to_basket = static_cast<float>(off) / 32768.0f;
    KZVECTOR4 toward{};
    AI_GetVectorToAttackedBasket(possessor, &toward);
    const float length = std::sqrt(toward.x * toward.x + toward.z * toward.z);
    const float speed_in =
        length > 0.0f ? (possessor->velocity.x * toward.x + possessor->velocity.z * toward.z) / length : 0.0f;
    const float movement = 0.5f * std::clamp(speed_in / 304.8f, -1.0f, 1.0f);
    return std::clamp(0.5f + back_to_basket + movement, 0.0f, 2.0f);
}

float Def_GetDoubleTeamDesire(AI_TEAM* team, AI_ACTOR* possessor, AI_ACTOR* helper) {
    const int32_t players = DoubleTeamPlayerCount(team);
    if (players > 1 && (g_double_team.state == DOUBLE_TEAM_TEAM_CALL || g_double_team.state == DOUBLE_TEAM_USER_CALL))
        return 2.0f;
    const int32_t possessor_class = DoubleTeam_GetPossessorClass(team, possessor);
    if (players <= 2 || Coach_GetDefensiveMode(team) == kDoubleTeamTransitionMode) return -1.0f;
    if (possessor == DoubleTeam_GetLastDoubled(team) && possessor_class == 0) return -1.0f;
    if ((DoubleTeamFlagWord(team) & kDoubleTeamQuietFlags) != 0) return -1.0f;
    if (DoubleTeam_IsHelpTooFar(DoubleTeamDefenderOf(possessor), helper, possessor)) return -1.0f;
    if (DoubleTeamAnyHelpCommit(team)) return -1.0f;
    switch (possessor_class) {
    case 1: return -1.0f;
    case 2: return DoubleTeam_PostDesire(possessor);
    case 3: {
        const MVS_MOTION_RECORD* motion = Mvs_GetMotionRecord(possessor);
        return motion && (motion->current.flags & kDoubleTeamMotionAttackFlags) ? 2.0f : -1.0f;
    }
    case 4: return 2.0f;
    default: return DoubleTeam_GetValue(team, possessor, helper);
    }
}

void DoubleTeam_StartCall(int32_t state, AI_ACTOR* possessor, AI_ACTOR* user_helper) {
    if (g_double_team.state != DOUBLE_TEAM_NONE) {
        if (state == DOUBLE_TEAM_USER_CALL) g_double_team.userHelper = user_helper;
        return;
    }
    DoubleTeamClearFields();
    g_double_team.state = state;
    g_double_team.team = DoubleTeamDefenceOf(possessor);
    g_double_team.trapped = possessor;
    if (state == DOUBLE_TEAM_USER_CALL) g_double_team.userHelper = user_helper;
}

void TeamAi_UpdateDoubleTeam(AI_TEAM* team) {
    if (team == nullptr) return;
    AI_PLAYER* possessor = AI_GetBallPossessorPlayer();
    if (GameType_GetGameState() != kDoubleTeamLiveState || (possessor && possessor->team == team)) {
        DoubleTeam_End();
        return;
    }
    DoubleTeamUpdateBallFar(possessor);
    const int32_t side = DoubleTeamSideOf(team);
    if (side >= 0 && g_double_team_last_doubled[side] != possessor) g_double_team_last_doubled[side] = nullptr;
    const float now = Bhv_GetGameTime();
    switch (g_double_team.state) {
    case DOUBLE_TEAM_NONE: DoubleTeamCheckForCall(team, possessor, now); break;
    case DOUBLE_TEAM_TEAM_CALL:
    case DOUBLE_TEAM_USER_CALL: DoubleTeamUpdateCall(team, now); break;
    default: DoubleTeamUpdateEngaged(team, possessor); break;
    }
}

// ---- engagement and release

AI_ACTOR* DoubleTeam_TryEngage(AI_ACTOR* possessor, AI_TEAM* team) {
    if (possessor == nullptr || team == nullptr) return nullptr;
    AI_ACTOR* defender = DoubleTeamDefenderOf(possessor);
    DEFENSE_HELP_SET rotation{};
    AI_ACTOR* second = DoubleTeam_ChooseSecondTrapper(team, defender, possessor, &rotation);
    if (g_double_team.userHelper && g_double_team.userHelper != defender) second = g_double_team.userHelper;
    if (defender == nullptr || second == nullptr) return nullptr;
    DoubleTeam_Engage(possessor, defender, second, &rotation);
    return second;
}

AI_ACTOR* DoubleTeam_ChooseSecondTrapper(AI_TEAM* team, AI_ACTOR* defender, AI_ACTOR* possessor,
                                         DEFENSE_HELP_SET* out) {
    if (possessor == nullptr || out == nullptr) return nullptr;
    if (defender == nullptr) defender = DoubleTeam_FindNearestDefender(possessor, nullptr);
    if (defender == nullptr) return nullptr;
    AI_ACTOR* helper = g_double_team.userHelper;
    if (helper != nullptr && helper != defender) {
        // A user's helper leaves his own spot: the rotation behind him is his.
        DefenseHelp_FindRotationFor(team, defender, helper, 2, out);
        out->actors[0] = possessor;
        out->actors[1] = defender;
        out->actors[2] = helper;
        return helper;
    }
    int32_t kind = Defense_IsPaintClear(possessor) ? 3 : DefenseHelp_GetCurrentKind();
    if (!DoubleTeamPlanUsable(kind, g_double_team.state)) kind = kind == 2 ? 3 : 2;
    if (DoubleTeamPlanUsable(kind, g_double_team.state)) {
        *out = *DefenseHelp_GetSet(kind);
        out->actors[1] = defender;
        return out->actors[2];
    }
    if ((TeamAi_GetCurrentStateFlags() & TEAMAI_STATE_MAY_DOUBLE) == 0) return nullptr;
    AI_QBL_ACTOR* possessor_actor = DoubleTeamQbl(possessor);
    AI_ACTOR* nearest = AI_GetNearestOpponent(possessor_actor, DoubleTeamQbl(defender));
    *out = DEFENSE_HELP_SET{{possessor, defender, nearest, nullptr, nullptr}};
    return nearest;
}

AI_ACTOR* DoubleTeam_FindNearestDefender(AI_ACTOR* possessor, const AI_ACTOR* skip) {
    AI_QBL_ACTOR* qbl = DoubleTeamQbl(possessor);
    AI_TEAM* defence = qbl && qbl->team ? qbl->team->opponent : nullptr;
    AI_ACTOR* best = nullptr;
    float best_distance = 0.0f;
    for (AI_PLAYER* player = defence ? defence->player_lists[0] : nullptr; player; player = player->next_teammate) {
        if (player == skip || Defense_GetManDistanceClass(player) >= 3) continue;
        const float distance = DoubleTeamFloorDistanceSquared(player->position, possessor->position);
        if (best == nullptr || distance < best_distance) {
            best = player;
            best_distance = distance;
        }
    }
    return best;
}

int32_t DoubleTeam_Engage(AI_ACTOR* possessor, AI_ACTOR* defender, AI_ACTOR* second, const DEFENSE_HELP_SET* rotation) {
    const int32_t slot = TeamAi_GetActorPositionSlot(defender);
    const DEFENSE_SLOT_STATE* slot_state = DefenseSlot_GetState(slot);
    if (slot_state == nullptr || slot_state->reference_actor != possessor) return slot;
    CoachSatisfaction_ForEachActor(22);
    CoachSatisfaction_ForEachActor(23);
    const int32_t user_flag = g_double_team.state == DOUBLE_TEAM_USER_CALL ? 1 : 0;
    Help_AddRecord(DoubleTeamQbl(defender), DOUBLE_TEAM_HELP_KIND, possessor, user_flag);
    Help_AddRecord(DoubleTeamQbl(second), DOUBLE_TEAM_HELP_KIND, possessor, user_flag);
    if (rotation != nullptr) {
        // The chain behind the second trapper: each entry takes the man the
        // entry before it leaves.
        AI_ACTOR* const* entry = rotation->actors;
        if (entry[2] && entry[0]) DefenseSlot_SetAssignment(TEAMAI_HELP_ROTATE, DoubleTeamQbl(entry[2]), entry[0]);
        if (entry[3] && entry[2])
            DefenseSlot_SetAssignment(TEAMAI_HELP_ROTATE, DoubleTeamQbl(entry[3]), AI_GetMatchupOpponent(entry[2]));
        if (entry[4] && entry[3])
            DefenseSlot_SetAssignment(TEAMAI_HELP_ROTATE, DoubleTeamQbl(entry[4]), AI_GetMatchupOpponent(entry[3]));
    }
    g_double_team.state = user_flag ? DOUBLE_TEAM_ENGAGED_USER : DOUBLE_TEAM_ENGAGED_TEAM;
    g_double_team.team = DoubleTeamDefenceOf(possessor);
    g_double_team.trapped = possessor;
    g_double_team.trapperA = defender;
    g_double_team.trapperB = second;
    const AI_QBL_ACTOR* defender_actor = DoubleTeamQbl(defender);
    const int32_t side = DoubleTeamSideOf(defender_actor ? defender_actor->team : nullptr);
    if (side >= 0) g_double_team_last_doubled[side] = possessor;
    return -1;
}

bool DoubleTeam_IsNearestToBall(AI_ACTOR* defender) {
    AI_QBL_ACTOR* qbl = DoubleTeamQbl(defender);
    AI_PLAYER* possessor = AI_GetBallPossessorPlayer();
    if (qbl == nullptr || qbl->AsPlayer() == nullptr || possessor == nullptr) return false;
    if (AI_GetMatchupOpponent(defender) == possessor) return false;
    const float reach = DoubleTeamFloorDistance(defender->position, possessor->position) - kDoubleTeamNearestMargin;
    for (AI_PLAYER* mate = qbl->team ? qbl->team->player_lists[0] : nullptr; mate; mate = mate->next_teammate) {
        if (mate == defender) continue;
        if (DoubleTeamFloorDistanceSquared(mate->position, possessor->position) < reach * reach) return false;
    }
    return true;
}

void DoubleTeam_UserCall(int32_t position_slot) {
    AI_TEAM* defence = AI_GetOffenseTeam() ? AI_GetOffenseTeam()->opponent : nullptr;
    AI_PLAYER* defender = defence ? AiTeam_GetPlayerAtSlot(defence, position_slot) : nullptr;
    if (defender == nullptr) return;
    AI_PLAYER* holder = AI_GetGameBallHoldingPlayer();
    if (holder != nullptr && AI_GetPlayerMatchedAgainst(holder) == defender) {
        DoubleTeam_StartCall(DOUBLE_TEAM_USER_CALL, holder, nullptr);
        return;
    }
    if (g_double_team.state != DOUBLE_TEAM_NONE) {
        g_double_team.userHelper = defender;
        return;
    }
    DoubleTeam_StartCall(DOUBLE_TEAM_USER_CALL, AI_GetBallPossessorPlayer(), defender);
}

void DoubleTeam_EndCall() {
    if (g_double_team.state == DOUBLE_TEAM_TEAM_CALL || g_double_team.state == DOUBLE_TEAM_USER_CALL) DoubleTeam_End();
}

void DoubleTeam_End() {
    if (g_double_team.state == DOUBLE_TEAM_NONE) return;
    g_double_team.state = DOUBLE_TEAM_NONE;
    DoubleTeamEndBehaviours();
    DoubleTeamClearFields();
}

void DoubleTeam_EndFor(const AI_ACTOR* actor) {
    if (actor == nullptr || g_double_team.state == DOUBLE_TEAM_NONE) return;
    if (actor == g_double_team.trapperA || actor == g_double_team.trapperB) DoubleTeam_End();
}

float DoubleTeam_GetHelpReactionFactor(int32_t count_value) {
    static constexpr float kFactors[4] = {1.0f, 0.8f, 0.33f, 0.0f};
    return kFactors[std::clamp(count_value, 0, 3)];
}

void Defense_RollHelpReactions(AI_ACTOR* possessor, int32_t x, int32_t y) {
    AI_QBL_ACTOR* qbl = DoubleTeamQbl(possessor);
    AI_TEAM* defence = qbl && qbl->team ? qbl->team->opponent : nullptr;
    if (defence == nullptr) return;
    const float factor = DoubleTeam_GetHelpReactionFactor(Mvs_GetPossessorCountValue(possessor));
    for (AI_PLAYER* defender = defence->player_lists[0]; defender; defender = defender->next_teammate) {
        static constexpr float kReactionCurve[4][2] = {{0.35f, 0.9f}, {0.5f, 0.8f}, {0.75f, 0.5f}, {0.99f, 0.3f}};
        const float chance = DoubleTeamCurve(kReactionCurve, 4, AI_GetPlayerAttribute(defender, 25));
        Help_DropRecords(defender, DOUBLE_TEAM_REACTION_KIND);
        if (DEFENSE_SLOT_STATE* slot_state = DefenseSlot_GetState(defender->position_slot))
            slot_state->reference_actor = possessor;
        if (KZRandom_ToUnitFloat(KZRandom_Next(KZRandom_GetGlobal())) < chance * factor) Help_QueueReaction(defender, possessor, x, y);
    }
}
