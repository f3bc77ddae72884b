#include "basketball/ai/role_select.h"

#include <algorithm>
#include <array>

#include "basketball/ai/ai_actor_iterator.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/court_queries.h"
#include "basketball/ai/mvs_ball_pickup_base.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/stoppage_focus.h"
#include "basketball/gameflow/gameclock.h"
#include "qbl/roster/bodymeasures.h"
#include "qbl/roster/ratings.h"

namespace {

// An injured player evaluated out of the game is never cast.
constexpr int32_t ROLE_SELECT_EVALUATED_OUT = 4;
constexpr int32_t ROLE_SELECT_FLANK_CANDIDATES = 4;

struct ROLE_SELECT_STATE {
    int32_t mode = 0;
    AI_PLAYER* featured[2] = {};
    AI_PLAYER* participants[ROLE_PARTICIPANT_SLOTS] = {};
    AI_PLAYER* flank[2] = {};
    AI_PLAYER* lineups[2][ROLE_LINEUP_SIZE] = {};
};

ROLE_SELECT_STATE gRoleSelectState;

int32_t RoleSelectSideOf(AI_TEAM* team) { return team && team == AI_GetTeam(1) ? 1 : 0; }

AI_TEAM* RoleSelectChooseTeam(int32_t choice, AI_TEAM* caller_team) {
    AI_TEAM* offense = AI_GetOffenseTeam();
    // The first team leads on a tie.
    const bool first_leads = GameStats_GetScoreMargin(0) >= 0;
    switch (choice) {
        case ROLE_TEAM_CALLER: return caller_team;
        case ROLE_TEAM_OFFENSE: return offense;
        case ROLE_TEAM_DEFENSE: return offense ? offense->opponent : nullptr;
        case ROLE_TEAM_LEADING: return AI_GetTeam(first_leads ? 0 : 1);
        case ROLE_TEAM_TRAILING: return AI_GetTeam(first_leads ? 1 : 0);
        case ROLE_TEAM_FIRST: return AI_GetTeam(0);
        case ROLE_TEAM_SECOND: return AI_GetTeam(1);
        default: return nullptr;
    }
}

bool RoleSelectIsFlank(AI_PLAYER* player) {
    return player && (player == gRoleSelectState.flank[0] || player == gRoleSelectState.flank[1]);
}

// Free to cast from a team list: not taken, not the featured player or a
// flank player already cast in their own roles, and not evaluated out.
bool RoleSelectIsEligible(AI_PLAYER* player, AI_TEAM* team) {
    if (!player || RoleSelect_IsTaken(player)) return false;
    if (player == RoleSelect_GetFeaturedPlayer(team) || RoleSelectIsFlank(player)) return false;
    return !player->roster_record || player->evaluation_state != ROLE_SELECT_EVALUATED_OUT;
}

AI_PLAYER* RoleSelectFirstEligible(AI_TEAM* team, int32_t group) {
    if (!team) return nullptr;
    for (AI_PLAYER* player = team->player_lists[group]; player; player = player->next_teammate)
        if (RoleSelectIsEligible(player, team)) return player;
    return nullptr;
}

AI_PLAYER* RoleSelectFirstFree(AI_PLAYER* const* players, int32_t count) {
    for (int32_t i = 0; i < count; ++i)
        if (players[i] && !RoleSelect_IsTaken(players[i])) return players[i];
    return nullptr;
}

AI_PLAYER* RoleSelectFromLineUp(AI_TEAM* team, bool best_first) {
    if (!team) return nullptr;
    AI_PLAYER* const* lineup = gRoleSelectState.lineups[RoleSelectSideOf(team)];
    for (int32_t i = 0; i < ROLE_LINEUP_SIZE; ++i) {
        AI_PLAYER* player = lineup[best_first ? i : ROLE_LINEUP_SIZE - 1 - i];
        if (RoleSelectIsEligible(player, team)) return player;
    }
    return nullptr;
}

AI_PLAYER* RoleSelectStoppageFocus(AI_TEAM* team) {
    AI_QBL_ACTOR* focus = Stoppage_GetFocusActor();
    AI_PLAYER* player = focus ? focus->AsPlayer() : nullptr;
    if (player) return player;
    if (AI_PLAYER* first = RoleSelectFirstEligible(team, 0)) return first;
    return RoleSelectFirstEligible(team, 1);
}

AI_PLAYER* RoleSelectByKind(int32_t kind, AI_TEAM* team) {
    if (kind >= 1 && kind <= 5) {
        AI_PLAYER* player = AiTeam_GetPlayerAtSlot(team, kind);
        return player && !RoleSelect_IsTaken(player) ? player : nullptr;
    }
    if (kind >= ROLE_KIND_PARTICIPANT_FIRST && kind < ROLE_KIND_PARTICIPANT_FIRST + ROLE_PARTICIPANT_SLOTS) {
        AI_PLAYER* player = gRoleSelectState.participants[kind - ROLE_KIND_PARTICIPANT_FIRST];
        return player && !RoleSelect_IsTaken(player) ? player : nullptr;
    }
    switch (kind) {
        case ROLE_KIND_FEATURED: {
            AI_PLAYER* player = team ? RoleSelect_GetFeaturedPlayer(team) : nullptr;
            return player && !RoleSelect_IsTaken(player) ? player : nullptr;
        }
        case ROLE_KIND_FIRST_LIST: return RoleSelectFirstEligible(team, 0);
        case ROLE_KIND_SECOND_LIST: return RoleSelectFirstEligible(team, 1);
        case ROLE_KIND_STOPPAGE_FOCUS: return RoleSelectStoppageFocus(team);
        case ROLE_KIND_FLANK: return RoleSelectFirstFree(gRoleSelectState.flank, 2);
        case ROLE_KIND_BEST_RATED: return RoleSelectFromLineUp(team, true);
        case ROLE_KIND_WORST_RATED: return RoleSelectFromLineUp(team, false);
        default: return nullptr;
    }
}

// A held ball is let go (the dead-ball hand-over state) before it is put in
// the new hands, so its old holder does not keep it.
void RoleSelectGiveBall(AI_PLAYER* player) {
    AI_BALL* ball = AI_GetGameBall();
    if (!ball) return;
    if (ball->state == AIBALL_STATE_HELD) ball->SetStateWithMotion(AIBALL_STATE_THROUGH_NET);
    LooseBall_GiveToActor(ball, player);
}

// Bit per actor kind (1 << kind) that a selector kind can name: the staff
// roles name the coaches, the world's own actor lists may hold anyone, and
// every other role names players.
uint32_t RoleSelectKindsNamedBy(int32_t selector_kind) {
    constexpr uint32_t players = (1u << AI_KIND_COURT_PLAYER) | (1u << AI_KIND_BENCH_PLAYER);
    constexpr uint32_t coaches = (1u << AI_KIND_COACH) | (1u << AI_KIND_ASSISTANT_COACH);
    switch (selector_kind) {
        case 11:
        case 12:
        case 22: return coaches;
        case 13:
        case 16:
        case 17:
        case 18: return ~0u;
        default: return players;
    }
}

}  // namespace

bool RoleSelect_IsTaken(AI_PLAYER* player) {
    MVS_QBL_ACTOR_DATA* data = player ? Mvs_GetQblData(player) : nullptr;
    return data && (data->qbl_flags & MVS_QBL_IN_SEQUENCE) != 0;
}

AI_PLAYER* RoleSelect_PlayerInSlot(AI_PLAYER* player) {
    if (!player || !player->team) return player;
    AI_TEAM* team = player->team;
    const int32_t slot = player->position_slot;
    if (slot >= 1 && slot <= 5) return AiTeam_GetPlayerAtSlot(team, slot);
    for (AI_PLAYER* other = team->player_lists[0]; other; other = other->next_teammate)
        if (other->position_slot == slot) return other;
    return nullptr;
}

AI_PLAYER* RoleSelect_Resolve(const RoleSelector* selector, AI_TEAM* caller_team, int32_t playing_now) {
    if (!selector) return nullptr;
    AI_TEAM* team = RoleSelectChooseTeam(selector->team_choice, caller_team);
    AI_PLAYER* player = RoleSelectByKind(selector->kind, team);
    if (player && playing_now) player = RoleSelect_PlayerInSlot(player);
    if (player && (selector->flags & ROLE_FLAG_FEATURE)) {
        if (caller_team) {
            RoleSelect_SetFeaturedPlayer(caller_team, player);
        } else {
            gRoleSelectState.featured[0] = gRoleSelectState.featured[1] = player;
        }
    }
    if (player && (selector->flags & ROLE_FLAG_GIVE_BALL)) RoleSelectGiveBall(player);
    return player;
}

void RoleSelect_Prepare(const RoleSelector* list) {
    uint32_t marked_kinds = list ? 0u : ~0u;
    for (const RoleSelector* selector = list; selector && (selector->kind != 0 || selector->team_choice != 0);
         ++selector)
        marked_kinds |= RoleSelectKindsNamedBy(selector->kind);
    AI_ACTOR_ITERATOR it{};
    for (AI_QBL_ACTOR* actor = it.First(); actor; actor = it.Next()) {
        if (actor->kind < 0 || actor->kind > 31 || !(marked_kinds & (1u << actor->kind))) continue;
        if (MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor)) data->qbl_flags &= ~MVS_QBL_IN_SEQUENCE;
    }
    AI_QBL_ACTOR* focus = Stoppage_GetFocusActor();
    RoleSelect_FindFlankPlayers(focus ? focus->AsPlayer() : nullptr);
    RoleSelect_SortLineUps();
}

void RoleSelect_Reset() { gRoleSelectState = ROLE_SELECT_STATE{}; }

void RoleSelect_SetParticipantSlot(AI_PLAYER* player, int32_t slot) {
    if (slot < 0 || slot >= ROLE_PARTICIPANT_SLOTS) return;
    gRoleSelectState.participants[slot] = player;
}

AI_PLAYER* RoleSelect_GetParticipantSlot(int32_t slot) {
    return slot >= 0 && slot < ROLE_PARTICIPANT_SLOTS ? gRoleSelectState.participants[slot] : nullptr;
}

AI_PLAYER* RoleSelect_GetFeaturedPlayer(AI_TEAM* team) {
    return gRoleSelectState.featured[team == AI_GetTeam(0) ? 0 : 1];
}

void RoleSelect_SetFeaturedPlayer(AI_TEAM* team, AI_PLAYER* player) {
    gRoleSelectState.featured[team == AI_GetTeam(0) ? 0 : 1] = player;
}

void RoleSelect_SetMode(int32_t mode) {
    gRoleSelectState.mode = mode;
    if (mode == 1 || mode == 2) gRoleSelectState.featured[0] = gRoleSelectState.featured[1] = nullptr;
}

int32_t RoleSelect_GetMode() { return gRoleSelectState.mode; }

int32_t RoleSelect_FlankPairStart(const float* sorted_differences, int32_t count) {
    if (count < 2) return -1;
    for (int32_t i = 0; i < count - 1; ++i)
        if (sorted_differences[i] < 0.0f) return i;
    return count - 2;
}

void RoleSelect_FindFlankPlayers(AI_PLAYER* focus) {
    gRoleSelectState.flank[0] = gRoleSelectState.flank[1] = nullptr;
    if (!focus || !focus->team) return;
    struct CANDIDATE {
        AI_PLAYER* player;
        float difference;
    };
    std::array<CANDIDATE, ROLE_SELECT_FLANK_CANDIDATES> candidates{};
    int32_t count = 0;
    const float focus_height = Player_GetHeight(focus->roster_record);
    for (AI_PLAYER* other = focus->team->player_lists[0]; other && count < ROLE_SELECT_FLANK_CANDIDATES;
         other = other->next_teammate) {
        if (other == focus) continue;
        candidates[count++] = {other, Player_GetHeight(other->roster_record) - focus_height};
    }
    if (count < 2) {
        // Fewer than two: the first others of the list, as many as there are.
        gRoleSelectState.flank[0] = count > 0 ? candidates[0].player : nullptr;
        return;
    }
    std::stable_sort(candidates.begin(), candidates.begin() + count,
                     [](const CANDIDATE& a, const CANDIDATE& b) { return a.difference > b.difference; });
    std::array<float, ROLE_SELECT_FLANK_CANDIDATES> differences{};
    for (int32_t i = 0; i < count; ++i) differences[i] = candidates[i].difference;
    const int32_t start = RoleSelect_FlankPairStart(differences.data(), count);
    gRoleSelectState.flank[0] = candidates[start].player;
    gRoleSelectState.flank[1] = candidates[start + 1].player;
}

AI_PLAYER* RoleSelect_GetFlankPlayer(int32_t index) {
    return index == 0 || index == 1 ? gRoleSelectState.flank[index] : nullptr;
}

void RoleSelect_SortLineUps() {
    for (int32_t side = 0; side < 2; ++side) {
        AI_PLAYER** lineup = gRoleSelectState.lineups[side];
        std::fill(lineup, lineup + ROLE_LINEUP_SIZE, nullptr);
        AI_TEAM* team = AI_GetTeam(side);
        int32_t count = 0;
        for (AI_PLAYER* player = team ? team->player_lists[0] : nullptr; player && count < ROLE_LINEUP_SIZE;
             player = player->next_teammate)
            lineup[count++] = player;
        std::stable_sort(lineup, lineup + count, [](AI_PLAYER* a, AI_PLAYER* b) {
            return Player_GetOverallRatingValue(a->roster_record) > Player_GetOverallRatingValue(b->roster_record);
        });
    }
}

AI_PLAYER* RoleSelect_GetLineUpPlayer(int32_t side, int32_t rank) {
    if (side < 0 || side > 1 || rank < 0 || rank >= ROLE_LINEUP_SIZE) return nullptr;
    return gRoleSelectState.lineups[side][rank];
}
