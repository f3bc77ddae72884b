#include "basketball/ai/teamai_transition.h"

#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_attributes.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/court_queries.h"
#include "basketball/specialevents/courtgeometry.h"

namespace {

TRANSITION_PLAN g_transition_plan{};

constexpr int32_t kTransitionMaxPlayers = 16;
// 500 ft squared: puts a player who is out of play behind everybody.
constexpr float kTransitionOutOfPlayDistanceSq = 2.322576e8f;
// 13.75 ft and 10 ft, squared.
constexpr float kTransitionCloseDistanceSq = 175644.81f;
constexpr float kTransitionBackDistanceSq = 92903.03f;
// 60 degrees either side of the attacker's line to the basket.
constexpr uint32_t kTransitionAheadAngle = 0x2AAB;

// Rows: attackers considered (1..3); columns: defenders back (0..3).
constexpr int32_t kTransitionBreakTable[3][4] = {
    {TRANSITION_BREAK_OPEN_COURT, TRANSITION_BREAK_ONE_ON_ONE, TRANSITION_BREAK_NONE, TRANSITION_BREAK_NONE},
    {TRANSITION_BREAK_OPEN_COURT, TRANSITION_BREAK_TWO_ON_ONE, TRANSITION_BREAK_TWO_ON_TWO, TRANSITION_BREAK_NONE},
    {TRANSITION_BREAK_OPEN_COURT, TRANSITION_BREAK_THREE_ON_ONE, TRANSITION_BREAK_THREE_ON_TWO,
     TRANSITION_BREAK_THREE_ON_THREE},
};

struct TRANSITION_RACER {
    AI_PLAYER* player;
    float distance_sq;
};

bool TransitionIsOutOfPlay(const AI_PLAYER* player) { return (player->flags & 3u) != 0; }

int32_t TransitionEntryIndex(const AI_PLAYER* player) { return std::clamp(player->position_slot - 1, 0, 4); }

AI_TEAM* TransitionDefenseTeam(const AI_TEAM* offense) {
    for (int32_t side = 0; side < 2; ++side) {
        AI_TEAM* team = AI_GetTeam(side);
        if (team && team != offense) return team;
    }
    return nullptr;
}

// The team's players, nearest to the offense's basket first; equal
// distances keep the team's list order.
int32_t TransitionListRacers(AI_TEAM* team, const KZVECTOR4& basket, TRANSITION_RACER out[kTransitionMaxPlayers]) {
    int32_t count = 0;
    for (AI_PLAYER* player = team ? team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE] : nullptr;
         player && count < kTransitionMaxPlayers; player = player->next_teammate) {
        const float dx = player->position.x - basket.x;
        const float dz = player->position.z - basket.z;
        out[count++] = {player, TransitionIsOutOfPlay(player) ? kTransitionOutOfPlayDistanceSq : dx * dx + dz * dz};
    }
    std::stable_sort(out, out + count,
                     [](const TRANSITION_RACER& a, const TRANSITION_RACER& b) { return a.distance_sq < b.distance_sq; });
    return count;
}

int32_t TransitionStepCode(int32_t attackers, int32_t marked, int32_t close) {
    if (attackers == 1 && marked == 1) {
        const int32_t column = std::max(1, close);
        return column > 3 ? TRANSITION_BREAK_NONE : kTransitionBreakTable[0][column];
    }
    if (marked > 3) return TRANSITION_BREAK_NONE;
    return kTransitionBreakTable[std::min(attackers, 3) - 1][marked];
}

int32_t TransitionFoldBreakSize(int32_t code, int32_t open_court_size) {
    switch (code) {
        case TRANSITION_BREAK_OPEN_COURT: return open_court_size;
        case TRANSITION_BREAK_ONE_ON_ONE: return 1;
        case TRANSITION_BREAK_TWO_ON_ONE:
        case TRANSITION_BREAK_TWO_ON_TWO: return 2;
        case TRANSITION_BREAK_THREE_ON_ONE:
        case TRANSITION_BREAK_THREE_ON_TWO:
        case TRANSITION_BREAK_THREE_ON_THREE: return 3;
        default: return 0;
    }
}

AI_PLAYER* TransitionPlayerWhereEntry(bool (*matches)(const TRANSITION_POSITION_ENTRY&, int32_t), int32_t value) {
    for (int32_t index = 0; index < 5; ++index) {
        if (!matches(g_transition_plan.positions[index], value)) continue;
        return AiTeam_GetPlayerAtSlot(AI_GetOffenseTeam(), index + 1);
    }
    return nullptr;
}

// ---- Lanes -------------------------------------------------------------

constexpr float kTransitionLaneWingX = 640.08f;
// Lanes end 20 ft short of the end line.
constexpr float kTransitionLaneDepthShort = 609.6f;
constexpr float kTransitionBigManWingPenalty = 100.0f;
enum { kTransitionCostMinusWing, kTransitionCostPlusWing, kTransitionCostMiddle };

float TransitionSeconds(AI_PLAYER* player, float distance) {
    const float speed = Motion_GetTopRunningSpeed(player);
    return speed > 0.0f ? distance / speed : 0.0f;
}

void TransitionLaneCosts(AI_PLAYER* player, AI_TEAM* team, bool designated, float costs[3]) {
    if (designated) {
        costs[kTransitionCostMinusWing] = costs[kTransitionCostPlusWing] = kTransitionBigManWingPenalty;
        costs[kTransitionCostMiddle] = 0.0f;
        return;
    }
    const float e = (CourtGeometry_Get()->HalfLength - kTransitionLaneDepthShort) *
                    static_cast<float>(AiTeam_GetAttackDirection(team));
    const float lane_x[3] = {-kTransitionLaneWingX, kTransitionLaneWingX, 0.0f};
    for (int32_t lane = 0; lane < 3; ++lane)
        costs[lane] = TransitionSeconds(player, std::hypot(player->position.x - lane_x[lane], player->position.z - e));
    if (player->position_slot == 4 || player->position_slot == 5) {
        costs[kTransitionCostMinusWing] += kTransitionBigManWingPenalty;
        costs[kTransitionCostPlusWing] += kTransitionBigManWingPenalty;
    }
}

}  // namespace

TRANSITION_PLAN* Transition_GetPlan() { return &g_transition_plan; }

void Transition_ClearPlan() { g_transition_plan = TRANSITION_PLAN{}; }

int32_t Transition_CountBreak() {
    AI_TEAM* offense = AI_GetOffenseTeam();
    const KZVECTOR4 basket = AI_GetOffenseBasketPosition();
    TRANSITION_RACER attackers[kTransitionMaxPlayers];
    TRANSITION_RACER defenders[kTransitionMaxPlayers];
    const int32_t attacker_count = TransitionListRacers(offense, basket, attackers);
    const int32_t defender_count = TransitionListRacers(TransitionDefenseTeam(offense), basket, defenders);

    bool marked[kTransitionMaxPlayers] = {};
    int32_t marked_count = 0;
    int32_t result = TRANSITION_BREAK_NONE;
    int32_t open_court_size = 0;
    for (int32_t l = 1; l <= attacker_count; ++l) {
        const TRANSITION_RACER& attacker = attackers[l - 1];
        int32_t close = 0;
        for (int32_t d = 0; d < defender_count; ++d) {
            if (marked[d]) continue;
            const TRANSITION_RACER& defender = defenders[d];
            if (defender.distance_sq < kTransitionCloseDistanceSq) ++close;
            // A defender is back under the basket, or between the attacker
            // and the basket, near enough his line to stop him.
            const bool back = defender.distance_sq < kTransitionBackDistanceSq ||
                              (defender.distance_sq < attacker.distance_sq &&
                               AI_GetAngleOffBasketLine(defender.player->position, attacker.player->position) <
                                   kTransitionAheadAngle);
            if (back) {
                marked[d] = true;
                ++marked_count;
            }
        }
        const int32_t code = TransitionStepCode(l, marked_count, close);
        result = std::min(result, code);
        if (code == TRANSITION_BREAK_OPEN_COURT) open_court_size = l;
    }
    g_transition_plan.break_size = TransitionFoldBreakSize(result, open_court_size);
    for (int32_t rank = 0; rank < attacker_count; ++rank)
        g_transition_plan.positions[TransitionEntryIndex(attackers[rank].player)].race_rank = rank;
    return result;
}

AI_PLAYER* Transition_GetPlayerByRaceRank(int32_t rank) {
    return TransitionPlayerWhereEntry(
        [](const TRANSITION_POSITION_ENTRY& entry, int32_t value) { return entry.race_rank == value; }, rank);
}

AI_PLAYER* Transition_GetPlayerByLane(int32_t lane) {
    return TransitionPlayerWhereEntry(
        [](const TRANSITION_POSITION_ENTRY& entry, int32_t value) { return entry.lane == value; }, lane);
}

float Transition_GetRunTime(AI_PLAYER* player) {
    const float half_length = CourtGeometry_Get()->HalfLength;
    const float direction = static_cast<float>(AI_GetActorAttackDirection(player));
    float distance = std::fabs(half_length - kTransitionLaneDepthShort - direction * player->position.z);
    // A good ball handler pushes the ball up faster than he runs without it.
    if (AI_ActorHasBall(player) && AI_GetPlayerAttribute(player, 12) >= 0.65f) distance -= 304.8f;
    return TransitionSeconds(player, distance);
}

void Transition_AssignLanes(TRANSITION_LANE_ENTRY out[5], AI_TEAM* team, AI_PLAYER* designated_middle) {
    if (!team) return;
    AI_PLAYER* players[5];
    float costs[5][3];
    int32_t count = 0;
    for (AI_PLAYER* player = team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]; player; player = player->next_teammate) {
        if (count == 5) return;  // more than five: no answer
        players[count] = player;
        TransitionLaneCosts(player, team, player == designated_middle, costs[count]);
        ++count;
    }

    int32_t minus_wing = -1;
    int32_t plus_wing = -1;
    float best_pair = 0.0f;
    auto try_pair = [&](int32_t minus, int32_t plus) {
        const float cost = costs[minus][kTransitionCostMinusWing] + costs[plus][kTransitionCostPlusWing];
        if (minus_wing >= 0 && !(cost < best_pair)) return;
        minus_wing = minus;
        plus_wing = plus;
        best_pair = cost;
    };
    for (int32_t h = 0; h < count; ++h) {
        for (int32_t j = h + 1; j < count; ++j) {
            try_pair(h, j);
            try_pair(j, h);
        }
    }

    int32_t middle = -1;
    for (int32_t i = 0; i < count; ++i) {
        if (i == minus_wing || i == plus_wing) continue;
        if (designated_middle) {
            if (players[i] == designated_middle) middle = i;
            continue;
        }
        if (middle < 0 || costs[i][kTransitionCostMiddle] < costs[middle][kTransitionCostMiddle]) middle = i;
    }

    // The trailers: the quicker to the lanes' end first; on equal times the
    // later player in the list.
    int32_t trailers[5];
    int32_t trailer_count = 0;
    for (int32_t i = 0; i < count; ++i)
        if (i != minus_wing && i != plus_wing && i != middle) trailers[trailer_count++] = i;
    float run_times[5];
    for (int32_t i = 0; i < count; ++i) run_times[i] = Transition_GetRunTime(players[i]);
    std::sort(trailers, trailers + trailer_count, [&run_times](int32_t a, int32_t b) {
        return run_times[a] < run_times[b] || (run_times[a] == run_times[b] && a > b);
    });

    auto fill = [&](int32_t entry, int32_t index) {
        if (index >= 0) out[entry] = {players[index], players[index]->position.x};
    };
    fill(0, minus_wing);
    fill(1, middle);
    fill(2, plus_wing);
    for (int32_t t = 0; t < trailer_count && t < 2; ++t) fill(3 + t, trailers[t]);
}
