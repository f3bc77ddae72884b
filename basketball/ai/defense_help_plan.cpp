#include "basketball/ai/defense_help_plan.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstdint>
#include <limits>

#include "basketball/ai/actor_message.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/court_queries.h"
#include "basketball/ai/defense_help_graph.h"
#include "basketball/ai/defense_pressure.h"
#include "basketball/ai/game_situation.h"
#include "basketball/ai/guard_adjust.h"
#include "basketball/ai/matchups.h"
#include "basketball/ai/mvs_contact_services.h"
#include "basketball/ai/mvs_motion_filters.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/specialevents/courtgeometry.h"

namespace {

constexpr float kHelpInfinity = std::numeric_limits<float>::infinity();
constexpr int32_t kHelpLivePlayState = 10;
constexpr int32_t kHelpSides = 2;
constexpr int32_t kHelpSlots = 5;

struct HELP_DEFENDER_SPOT {
    const AI_ACTOR* defender = nullptr;
    int32_t index = 0;
    KZVECTOR4 spot{0, 0, 0, 1};
};

struct HELP_TEAM_STATE {
    const AI_TEAM* team = nullptr;
    AI_ACTOR* helpedOn = nullptr;
    AI_ACTOR* currentHelper = nullptr;
    AI_ACTOR* secondHelper = nullptr;
    float helpTime = 0.0f;
    int32_t helpState = 0;
};

DEFENSE_HELP_PLAN g_help_plan;
DEFENSE_HELP_RESULT g_help_results[DEFENSE_HELP_KINDS];
DEFENSE_HELP_SET g_help_sets[DEFENSE_HELP_KINDS];
HELP_DEFENDER_SPOT g_help_spots[kHelpSides][kHelpSlots];
HELP_TEAM_STATE g_help_teams[kHelpSides];
float g_help_marks[kHelpSides][kHelpSlots];
int32_t g_help_ball_side = 1;
int32_t g_help_current_kind = 0;
float g_help_driving_threat = 0.0f;

const AI_TEAM* HelpTeamOf(const AI_ACTOR* actor) {
    const auto* qbl = dynamic_cast<const AI_QBL_ACTOR*>(actor);
    return qbl ? qbl->team : nullptr;
}

int32_t HelpSideOf(const AI_TEAM* team) {
    for (int32_t side = 0; side < kHelpSides; ++side)
        if (team && AI_GetTeam(side) == team) return side;
    return -1;
}

HELP_TEAM_STATE* HelpTeamState(const AI_TEAM* team) {
    const int32_t side = HelpSideOf(team);
    return side >= 0 ? &g_help_teams[side] : nullptr;
}

bool HelpIsUserControlled(const AI_ACTOR* actor) { return actor && actor->controller && actor->controller->slot >= 0; }

// The point of segment a-b nearest to p.
KZVECTOR4 HelpNearestOnSegment(const KZVECTOR4& a, const KZVECTOR4& b, const KZVECTOR4& p) {
    const float dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    const float length_sq = dx * dx + dy * dy + dz * dz;
    if (length_sq <= 0.0f) return a;
    const float t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy + (p.z - a.z) * dz) / length_sq, 0.0f, 1.0f);
    return KZVECTOR4{a.x + t * dx, a.y + t * dy, a.z + t * dz, 1};
}

float HelpBallLineWeight(float d) {
    if (d < 213.36f) return 457.2f * (1.0f - d / 213.36f);
    return std::max(-457.2f, -457.2f * (d - 213.36f) / 396.24f);
}

uint32_t HelpIndexFlag(int32_t index) { return index <= 0 ? 0u : 0x10u << (index - 1); }
uint32_t HelpBallFlag(int32_t index) { return 0x2000u << index; }
int32_t HelpIndexClass(int32_t index) { return index <= 1 ? 3 : index <= 5 ? 2 : 1; }

// Band of a depth e (distance from the attacked end line) with hysteresis.
int32_t HelpDepthBand(float e, int32_t previous) {
    auto in_band = [previous](int32_t band) {
        switch (band) {
            case 0: return previous == 3 || previous == 5 || previous == 6 || previous == 8;
            case 1: return previous == 2 || previous == 4 || previous == 7 || previous == 9;
            default: return previous == 1 || previous == 2 || previous == 9;
        }
    };
    // A limit moves away from the band the point was in, so that it stays
    // there a little longer (indexes 2 and 9 lie in bands 1 and 2 alike).
    float limit0 = 426.72f, limit1 = 670.56f;
    if (in_band(0)) limit0 += 45.72f;
    if (in_band(1)) limit0 -= 45.72f, limit1 += 45.72f;
    if (in_band(2)) limit1 -= 45.72f;
    return e < limit0 ? 0 : e < limit1 ? 1 : 2;
}

int32_t HelpLateralIndex(int32_t band, float x, int32_t previous) {
    static const int32_t kIndexes[3][4] = {{8, 6, 5, 3}, {9, 7, 4, 2}, {9, 1, 1, 2}};
    static const float kOuter[3] = {426.72f, 335.28f, 274.32f};
    const int32_t* row = kIndexes[band];
    const float limits[3] = {-kOuter[band], 0.0f, kOuter[band]};
    int32_t column = 3;
    for (int32_t i = 0; i < 3; ++i) {
        float limit = limits[i];
        // The limit lies between columns i and i + 1: a point that was left
        // of it keeps its column a little longer, and so does one right of it.
        if (row[i] != row[i + 1]) {
            if (previous == row[i]) limit += 45.72f;
            else if (previous == row[i + 1]) limit -= 45.72f;
        }
        if (x < limit) {
            column = i;
            break;
        }
    }
    return row[column];
}

void HelpClearResult(DEFENSE_HELP_RESULT* result, DEFENSE_HELP_SET* set) {
    result->helpIndex = result->firstRotatorIndex = result->secondRotatorIndex = 0;
    result->flags = 0;
    set->actors[2] = set->actors[3] = set->actors[4] = nullptr;
}

const MVS_MOTION_MODEL_ENTRY* HelpFindModel(int32_t kind) {
    const DEFENSE_HELP_GRAPH* graph = DefenseHelp_GetGraph();
    if (!graph || kind < 0 || kind >= DEFENSE_HELP_KINDS) return nullptr;
    return Mvs_Motion_FindModel(graph->models, graph->modelCount, 1ull << kind, 0, 0);
}

// The first start entry of the model whose flag word holds the index's bit.
const MVS_MOTION_NODE* HelpFindStartEntry(const MVS_MOTION_MODEL_ENTRY* model, int32_t index) {
    for (const MVS_MOTION_NODE* node = Mvs_Model_FirstNode(model); node; ++node) {
        if (node->flags & (1u << index)) return node;
        if (node->flags & MVS_NODE_LAST) break;
    }
    return nullptr;
}

const MVS_MOTION_CANDIDATE* HelpRunSearch(const MVS_MOTION_NODE* start, int32_t tree, uint32_t required,
                                          uint32_t forbidden) {
    MotionQuery query;
    query.required = required;
    query.forbidden = forbidden;
    query.chain = g_MvsChainUserData;
    query.chainLength = 3;
    query.tree = Mvs_Node_Tree(start, tree);
    query.angleTolerance = MVS_QUERY_NOT_ANGLE;
    query.allowEmpty = 1;
    return query.tree ? Mvs_RunMotionQuery(&query) : nullptr;
}

void HelpSearchRotation(const MVS_MOTION_NODE* start, int32_t target, uint32_t forbidden) {
    g_help_plan.targetIndex = target;
    HelpRunSearch(start, DEFENSE_ROTATE_TREE, HelpIndexFlag(target), forbidden);
}

void HelpSearchRotations(const AI_TEAM* team, const MVS_MOTION_NODE* start, uint32_t mask) {
    const uint32_t forbidden = DefenseHelp_GetSearchFlags(team, g_help_plan.ballIndex);
    for (int32_t i = 0; i < DEFENSE_HELP_INDEXES; ++i)
        if (mask & (1u << i)) HelpSearchRotation(start, i, forbidden);
}

AI_TEAM* HelpDefendingTeam() {
    AI_TEAM* offense = AI_GetOffenseTeam();
    for (int32_t side = 0; side < kHelpSides; ++side)
        if (AI_GetTeam(side) && AI_GetTeam(side) != offense) return AI_GetTeam(side);
    return nullptr;
}

void HelpSend(AI_ACTOR* actor, int32_t kind, AI_ACTOR* first, AI_ACTOR* second, int32_t flag) {
    if (!actor) return;
    ActorMessage_Post(actor, kind, ACTOR_MESSAGE_PAYLOAD{{first, second}, flag});
}

}  // namespace

DEFENSE_HELP_PLAN* DefenseHelp_GetPlan() { return &g_help_plan; }

const MVS_MOTION_NODE* DefenseHelp_FindStartEntry(int32_t kind, int32_t ball_index) {
    if (ball_index < 0 || ball_index >= 32) return nullptr;
    return HelpFindStartEntry(HelpFindModel(kind), ball_index);
}

int32_t DefenseHelp_DefenderSlotIndex(const AI_ACTOR* defender) {
    const auto* player = dynamic_cast<const AI_PLAYER*>(defender);
    if (!player) return 0;
    return std::clamp(player->position_slot - 1, 0, kHelpSlots - 1);
}

float DefenseHelp_DistanceToDefensiveTarget(const AI_ACTOR* defender) {
    const AI_ACTOR* man = defender ? AI_GetMatchupOpponent(defender) : nullptr;
    return man ? Guard_FloorDistance(defender->position, man->position) : 0.0f;
}

void DefenseHelp_SetBallSide(int32_t side) { g_help_ball_side = side < 0 ? -1 : 1; }
int32_t DefenseHelp_GetBallSide() { return g_help_ball_side; }

int32_t DefenseHelp_GetHelpIndex(const KZVECTOR4& point, int32_t previous) {
    if (GameType_GetGameState() != kHelpLivePlayState) return 0;
    const float direction = static_cast<float>(AI_GetOffenseDirection());
    if (point.z * direction < -152.4f) return 0;
    const float e = CourtGeometry_Get()->HalfLength - point.z * direction;
    const int32_t band = HelpDepthBand(e, previous);
    return HelpLateralIndex(band, point.x * static_cast<float>(g_help_ball_side), previous);
}

void DefenseHelp_SetDefenderSpot(const AI_ACTOR* defender, int32_t index, const KZVECTOR4& spot) {
    const int32_t side = HelpSideOf(HelpTeamOf(defender));
    if (side < 0) return;
    g_help_spots[side][DefenseHelp_DefenderSlotIndex(defender)] = HELP_DEFENDER_SPOT{defender, index, spot};
}

int32_t DefenseHelp_GetDefenderIndex(const AI_ACTOR* defender) {
    const int32_t side = HelpSideOf(HelpTeamOf(defender));
    if (side < 0) return 0;
    const HELP_DEFENDER_SPOT& entry = g_help_spots[side][DefenseHelp_DefenderSlotIndex(defender)];
    return entry.defender == defender ? entry.index : 0;
}

KZVECTOR4 DefenseHelp_GetDefenderSpot(const AI_ACTOR* defender) {
    const int32_t side = HelpSideOf(HelpTeamOf(defender));
    if (side < 0) return defender ? defender->position : KZVECTOR4{0, 0, 0, 1};
    const HELP_DEFENDER_SPOT& entry = g_help_spots[side][DefenseHelp_DefenderSlotIndex(defender)];
    return entry.defender == defender ? entry.spot : defender->position;
}

void DefenseHelp_ClearDefenderSpots() {
    for (auto& side : g_help_spots)
        for (HELP_DEFENDER_SPOT& entry : side) entry = HELP_DEFENDER_SPOT{};
}

float DefenseHelp_GetDefenderCostFactor(AI_ACTOR* defender) {
    const AI_ACTOR* man = AI_GetMatchupOpponent(defender);
    if (!man) return -152.4f;
    float a = 0.0f;
    switch (Def_GetPressureLevel(defender, man)) {
        case 1: a = 1.0f; break;
        case 3: a = 5.0f; break;
        case 4: a = 100.0f; break;
        default: a = 4.0f * Defense_GetPressureValue(defender, man) + 1.0f; break;
    }
    return 228.6f * a + (Guard_GetStateType(defender) == 71 ? 152.4f : 0.0f);
}

void DefenseHelp_BuildCostTables(AI_TEAM* team) {
    for (AI_ACTOR*& defender : g_help_plan.defenders) defender = nullptr;
    for (DEFENSE_HELP_ROTATION& rotation : g_help_plan.rotations) rotation = DEFENSE_HELP_ROTATION{nullptr, nullptr, nullptr, kHelpInfinity, 0};
    for (auto& row : g_help_plan.cost) std::fill(std::begin(row), std::end(row), kHelpInfinity);
    if (!team) return;
    const AI_BALL* ball = AI_GetGameBall();
    const KZVECTOR4 b = ball ? ball->body.position : KZVECTOR4{0, 0, 0, 1};
    const KZVECTOR4 k = Guard_GetAttackedBasket();
    AI_PLAYER* first = team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE];
    for (AI_PLAYER* p = first; p; p = p->next_teammate) {
        const int32_t slot = DefenseHelp_DefenderSlotIndex(p);
        g_help_plan.costFactor[slot] = DefenseHelp_GetDefenderCostFactor(p);
        const KZVECTOR4 g = HelpNearestOnSegment(b, k, p->position);
        const float d = std::sqrt((g.x - b.x) * (g.x - b.x) + (g.y - b.y) * (g.y - b.y) + (g.z - b.z) * (g.z - b.z));
        g_help_plan.ballLineWeight[slot] = HelpBallLineWeight(d);
    }
    for (AI_PLAYER* p = first; p; p = p->next_teammate) {
        const int32_t i = DefenseHelp_GetDefenderIndex(p);
        if (i < 0 || i >= DEFENSE_HELP_INDEXES) continue;
        AI_ACTOR* holder = g_help_plan.defenders[i];
        if (!holder || g_help_plan.costFactor[DefenseHelp_DefenderSlotIndex(holder)] >
                           g_help_plan.costFactor[DefenseHelp_DefenderSlotIndex(p)])
            g_help_plan.defenders[i] = p;
    }
    auto holds_usable_index = [](AI_PLAYER* p, int32_t* index) {
        *index = DefenseHelp_GetDefenderIndex(p);
        return *index > 0 && *index < DEFENSE_HELP_INDEXES && *index != g_help_plan.ballIndex &&
               g_help_plan.defenders[*index] == p;
    };
    for (AI_PLAYER* a = first; a; a = a->next_teammate) {
        int32_t ia = 0;
        if (!holds_usable_index(a, &ia)) continue;
        for (AI_PLAYER* b2 = a->next_teammate; b2; b2 = b2->next_teammate) {
            int32_t ib = 0;
            if (!holds_usable_index(b2, &ib)) continue;
            const float factors = g_help_plan.costFactor[DefenseHelp_DefenderSlotIndex(a)] +
                                  g_help_plan.costFactor[DefenseHelp_DefenderSlotIndex(b2)];
            g_help_plan.cost[ia][ib] =
                std::min(g_help_plan.cost[ia][ib], Guard_FloorDistance(a->position, DefenseHelp_GetDefenderSpot(b2)) + factors);
            g_help_plan.cost[ib][ia] =
                std::min(g_help_plan.cost[ib][ia], Guard_FloorDistance(b2->position, DefenseHelp_GetDefenderSpot(a)) + factors);
        }
    }
}

void DefenseHelp_BeginPlan(AI_TEAM* team, int32_t ball_index, uint32_t occupied_mask) {
    g_help_plan = DEFENSE_HELP_PLAN{};
    g_help_plan.ballIndex = ball_index;
    g_help_plan.candidateMask = occupied_mask & ~1u & ~(ball_index >= 0 && ball_index < 32 ? 1u << ball_index : 0u);
    g_help_plan.bestHelpCost = kHelpInfinity;
    DefenseHelp_BuildCostTables(team);
}

uint32_t DefenseHelp_GetSearchFlags(const AI_TEAM* team, int32_t ball_index) {
    bool has_user = false;
    if (team)
        for (AI_PLAYER* p = team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; p; p = p->next_teammate)
            has_user = has_user || HelpIsUserControlled(p);
    uint32_t flags = has_user ? 0u : DEFENSE_HELP_ALL_AI_FLAG;
    int32_t occupied_in_class[4] = {};
    for (int32_t i = 0; i < DEFENSE_HELP_INDEXES; ++i) {
        if (i == 0 || !g_help_plan.defenders[i]) flags |= HelpIndexFlag(i);
        else ++occupied_in_class[HelpIndexClass(i)];
    }
    if (occupied_in_class[1] < 2) flags |= DEFENSE_HELP_FEW_WEAK_SIDE_FLAG;
    if (occupied_in_class[2] < 2) flags |= DEFENSE_HELP_FEW_BALL_SIDE_FLAG;
    if (ball_index >= 0 && ball_index < DEFENSE_HELP_INDEXES) flags |= HelpBallFlag(ball_index);
    return flags;
}

void DefenseHelp_SetPreferredIndex(AI_TEAM* team, int32_t kind) {
    g_help_plan.bestHelpCost = kHelpInfinity;
    g_help_plan.bestHelpNode = nullptr;
    g_help_plan.targetIndex = 0;
    g_help_plan.kind = kind;
    if (!team) return;
    AI_PLAYER* possessor = AI_GetBallPossessorPlayer();
    const DEFENSE_HELP_SET* set = DefenseHelp_GetSet(kind);
    for (AI_PLAYER* p = team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; p; p = p->next_teammate) {
        const AI_ACTOR* man = AI_GetMatchupOpponent(p);
        if (!HelpIsUserControlled(p) || !man || man == possessor || !possessor) continue;
        if (AI_GetAssignedActor(p) != possessor) continue;
        const float limit = set && set->actors[2] == p ? 365.76f : 182.88f;
        if (DefenseHelp_DistanceToDefensiveTarget(p) < limit) {
            g_help_plan.targetIndex = DefenseHelp_GetDefenderIndex(p);
            return;
        }
    }
}

void DefenseHelp_SearchKind(int32_t kind, DEFENSE_HELP_RESULT* result, DEFENSE_HELP_SET* set) {
    const int32_t i = g_help_plan.ballIndex;
    AI_TEAM* team = HelpDefendingTeam();
    const uint32_t forbidden = DefenseHelp_GetSearchFlags(team, i);
    result->ballIndex = i;
    const MVS_MOTION_NODE* start = i >= 0 && i < 32 ? HelpFindStartEntry(HelpFindModel(kind), i) : nullptr;
    if (!start) return HelpClearResult(result, set);
    HelpSearchRotations(team, start, g_help_plan.candidateMask);
    DefenseHelp_SetPreferredIndex(team, kind);
    HelpRunSearch(start, DEFENSE_HELP_TREE, HelpIndexFlag(i), forbidden);
    const MVS_MOTION_CANDIDATE* help = g_help_plan.bestHelpNode;
    if (!help) return HelpClearResult(result, set);
    const auto h = static_cast<int32_t>(DefenseHelp_NodeHelpIndex(help));
    result->helpIndex = h;
    result->flags = DefenseHelp_NodeFlags(help);
    const DEFENSE_HELP_ROTATION& rotation = g_help_plan.rotations[h];
    uint32_t first = 0, second = 0;
    if (rotation.node) {
        DefenseHelp_NodeRotators(rotation.node, &first, &second);
        result->flags |= DefenseHelp_NodeFlags(rotation.node);
    }
    result->firstRotatorIndex = static_cast<int32_t>(first);
    result->secondRotatorIndex = static_cast<int32_t>(second);
    set->actors[2] = g_help_plan.defenders[h];
    set->actors[3] = rotation.firstRotator;
    set->actors[4] = rotation.secondRotator;
}

bool DefenseHelp_FindRotationFor(AI_TEAM* team, AI_ACTOR* leaving, AI_ACTOR* covered, int32_t kind,
                                 DEFENSE_HELP_SET* set) {
    set->actors[0] = reinterpret_cast<AI_ACTOR*>(team);
    set->actors[1] = leaving;
    set->actors[2] = covered;
    set->actors[3] = set->actors[4] = nullptr;
    if (!leaving || !covered) return false;
    const MVS_MOTION_NODE* start = HelpFindStartEntry(HelpFindModel(kind), DefenseHelp_GetDefenderIndex(leaving));
    if (!start) return false;
    const int32_t target = DefenseHelp_GetDefenderIndex(covered);
    if (target < 0 || target >= DEFENSE_HELP_INDEXES) return false;
    HelpSearchRotation(start, target, DefenseHelp_GetSearchFlags(team, g_help_plan.ballIndex));
    const DEFENSE_HELP_ROTATION& rotation = g_help_plan.rotations[target];
    if (!rotation.node) return false;
    set->actors[3] = rotation.firstRotator;
    set->actors[4] = rotation.secondRotator;
    return set->actors[3] != nullptr;
}

void DefenseHelp_CommitHelp(AI_ACTOR* ball_handler, const DEFENSE_HELP_SET* set) {
    AI_ACTOR* helper = set ? set->actors[2] : nullptr;
    if (!helper) return;
    const int32_t side = HelpSideOf(HelpTeamOf(helper));
    if (side >= 0) g_help_marks[side][DefenseHelp_DefenderSlotIndex(helper)] = 1.0f;
    HelpSend(helper, DEFENSE_MESSAGE_HELP, ball_handler, nullptr, 0);
    AI_ACTOR* first = set->actors[3];
    AI_ACTOR* second = set->actors[4];
    if (second) HelpSend(second, DEFENSE_MESSAGE_ROTATE, first ? AI_GetMatchupOpponent(first) : nullptr, nullptr, 0);
    if (first) HelpSend(first, DEFENSE_MESSAGE_ROTATE, AI_GetMatchupOpponent(helper), second, 0);
    if (HELP_TEAM_STATE* state = HelpTeamState(HelpTeamOf(helper))) {
        state->team = HelpTeamOf(helper);
        state->helpedOn = ball_handler;
    }
}

void DefenseHelp_CommitRotation(AI_ACTOR*, const DEFENSE_HELP_SET* set, int32_t flag) {
    if (!set) return;
    AI_ACTOR* helper = set->actors[2];
    AI_ACTOR* first = set->actors[3];
    AI_ACTOR* second = set->actors[4];
    if (first) HelpSend(first, DEFENSE_MESSAGE_ROTATE, helper ? AI_GetMatchupOpponent(helper) : nullptr, second, flag);
    if (second) HelpSend(second, DEFENSE_MESSAGE_ROTATE, first ? AI_GetMatchupOpponent(first) : nullptr, nullptr, 0);
}

void DefenseHelp_ClearCommitments(AI_TEAM* team) {
    const int32_t side = HelpSideOf(team);
    if (side < 0) return;
    for (float& mark : g_help_marks[side]) mark = 0.0f;
    HELP_TEAM_STATE& state = g_help_teams[side];
    state.currentHelper = state.secondHelper = nullptr;
    state.helpTime = 0.0f;
    state.helpState = 2;
}

bool DefenseHelp_ShouldHoldRotation(AI_ACTOR* ball_handler) {
    switch (Guard_GetStateType(ball_handler)) {
        case 16: case 30: case 29: case 12: case 31: case 20: case 48: return true;
        default: return false;
    }
}

DEFENSE_HELP_RESULT* DefenseHelp_GetResult(int32_t kind) {
    return kind >= 0 && kind < DEFENSE_HELP_KINDS ? &g_help_results[kind] : nullptr;
}

DEFENSE_HELP_SET* DefenseHelp_GetSet(int32_t kind) {
    return kind >= 0 && kind < DEFENSE_HELP_KINDS ? &g_help_sets[kind] : nullptr;
}

int32_t DefenseHelp_FindInSet(const AI_ACTOR* actor, int32_t kind) {
    const DEFENSE_HELP_RESULT* result = DefenseHelp_GetResult(kind);
    if (!actor || !result || result->helpIndex == 0) return 0;
    for (int32_t i = 0; i < 5; ++i)
        if (g_help_sets[kind].actors[i] == actor) return i;
    return 0;
}

float DefenseHelp_GetDrivingThreat() { return g_help_driving_threat; }
void DefenseHelp_SetDrivingThreat(float threat) { g_help_driving_threat = threat; }
int32_t DefenseHelp_GetCurrentKind() { return g_help_current_kind; }
void DefenseHelp_SetCurrentKind(int32_t kind) { g_help_current_kind = std::clamp(kind, 0, DEFENSE_HELP_KINDS - 1); }

AI_ACTOR* DefenseHelp_GetHelpedOnAttacker(const AI_TEAM* team) {
    const HELP_TEAM_STATE* state = HelpTeamState(team);
    return state ? state->helpedOn : nullptr;
}

float DefenseHelp_GetHelpingMark(const AI_ACTOR* defender) {
    const int32_t side = HelpSideOf(HelpTeamOf(defender));
    return side >= 0 ? g_help_marks[side][DefenseHelp_DefenderSlotIndex(defender)] : 0.0f;
}

void DefenseHelp_ResetAll() {
    g_help_plan = DEFENSE_HELP_PLAN{};
    for (int32_t k = 0; k < DEFENSE_HELP_KINDS; ++k) g_help_results[k] = DEFENSE_HELP_RESULT{}, g_help_sets[k] = DEFENSE_HELP_SET{};
    for (auto& side : g_help_marks)
        for (float& mark : side) mark = 0.0f;
    for (HELP_TEAM_STATE& state : g_help_teams) state = HELP_TEAM_STATE{};
    DefenseHelp_ClearDefenderSpots();
    g_help_ball_side = 1;
    g_help_current_kind = 0;
    g_help_driving_threat = 0.0f;
}
