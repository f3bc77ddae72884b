#include "basketball/ai/population.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/collision_data.h"
#include "basketball/ai/sideline_actors.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/roster/bodymeasures.h"
#include "qbl/roster/player.h"
#include "qbl/roster/rosterrecords.h"

namespace {

// Walks a team's roster records in roster order.
class ROSTER_WALK {
public:
    explicit ROSTER_WALK(TEAMDATA* team) : team_(team) {}
    PLAYERDATA* Next() {
        while (team_ && index_ < team_->RosterCount && index_ < TEAM_ROSTER_SLOTS) {
            if (PLAYERDATA* record = team_->Roster[index_++]) return record;
        }
        return nullptr;
    }

private:
    TEAMDATA* team_;
    int32_t index_ = 0;
};

void ApplyProportions(AI_PLAYER* player) {
    // Roster records carry no proportions yet: a default body.
    std::fill(std::begin(player->body), std::end(player->body), 1.0f);
    Col_RefreshActorRadius(player);
}

void SetSlot(AI_TEAM* team, AI_PLAYER* player, int32_t slot) {
    player->position_slot = slot;
    if (slot > 0 && slot < AITEAM_SLOT_COUNT) team->slots[slot] = player;
}

// Lower weights sort first among players of one height: guards, then
// forwards, then centres.
int32_t PositionWeight(const PLAYERDATA* record) {
    auto weight = [](int32_t position) { return position <= 1 ? 0 : position == 2 ? 1 : 2; };
    const int32_t primary = weight(Player_GetPosition(record));
    const int32_t second_position = Player_GetSecondPosition(record);
    const int32_t secondary = second_position == 5 ? 2 * primary : weight(second_position);
    return 2 * primary + secondary;
}

void AssignSide(int32_t side, int32_t starters, int32_t bench, int32_t& next_court, int32_t& next_bench) {
    AI_TEAM* team = AI_GetTeam(side);
    if (!team) return;
    team->opponent = AI_GetTeam(1 - side);
    team->away = side;
    team->starters = starters;
    team->roster_team = side == 0 ? GameMode_GetHomeTeam() : GameMode_GetAwayTeam();
    ROSTER_WALK roster(team->roster_team);
    for (int32_t j = 1; j <= starters; ++j) {
        AI_PLAYER* player = AI_GetPoolPlayer(next_court++);
        if (!player) continue;
        player->SetTeam(team);
        SetSlot(team, player, j);
        PLAYERDATA* record = roster.Next();
        AI_BindRosterRecord(player, record);
        AI_PutPlayerOnCourt(player, record);
    }
    for (int32_t j = 0; j < bench; ++j) {
        AI_PLAYER* player = AI_GetPoolPlayer(next_bench++);
        if (!player) continue;
        player->SetTeam(team);
        PLAYERDATA* record = roster.Next();
        AI_BindRosterRecord(player, record);
        AI_PutPlayerOnBench(player, record);
    }
}

}  // namespace

void AI_BindRosterRecord(AI_PLAYER* player, PLAYERDATA* record) {
    if (record) {
        for (int32_t i = 0; i < AI_GetPlayerPoolCount(); ++i) {
            AI_PLAYER* other = AI_GetPoolPlayer(i);
            if (other && other != player && other->roster_record == record) other->roster_record = player->roster_record;
        }
    }
    player->roster_record = record;
}

void AI_AssignTeams(int32_t home_starters, int32_t home_bench, int32_t away_starters, int32_t away_bench) {
    // The pool holds every court player before the first bench player.
    int32_t next_court = 0;
    int32_t next_bench = home_starters + away_starters;
    AssignSide(0, home_starters, home_bench, next_court, next_bench);
    AssignSide(1, away_starters, away_bench, next_court, next_bench);
}

void AI_PlacePlayersForStart(int32_t home_starters, int32_t home_bench, int32_t away_starters, int32_t away_bench) {
    AI_AssignTeams(home_starters, home_bench, away_starters, away_bench);
}

void AI_PutPlayerOnCourt(AI_PLAYER* player, PLAYERDATA* record) {
    (void)record;
    ApplyProportions(player);
    player->state_flags |= AIPLAYER_STATE_ON_COURT;
    player->state_flags &= ~AIPLAYER_STATE_ON_BENCH;
    player->state_flags &= ~(7u << 5);
    AI_ResumeActorClock(player);
}

void AI_PutPlayerOnBench(AI_PLAYER* player, PLAYERDATA* record) {
    (void)record;
    ApplyProportions(player);
    player->state_flags &= ~AIPLAYER_STATE_ON_COURT;
    player->state_flags |= AIPLAYER_STATE_ON_BENCH;
    AI_PauseActorClock(player);
}

namespace {

AI_PLAYER* FirstOfKindInGroup(const AI_TEAM* team, int32_t group, int32_t kind) {
    for (AI_PLAYER* player = team->player_lists[group]; player; player = player->next_teammate) {
        if (player->kind == kind) return player;
    }
    return nullptr;
}

// Both objects keep their roles (the court one kind 1 and its slot, the
// other kind 2 and no slot); what the user and the viewer follow moves
// between them: the controllers change hands.
void ExchangeCourtAndBenchRoles(AI_PLAYER* court_role, AI_PLAYER* bench_role) {
    std::swap(court_role->controller, bench_role->controller);
    // A court role restored without its slot takes the one the other held.
    if (court_role->position_slot == 0) court_role->position_slot = bench_role->position_slot;
    court_role->kind = AI_KIND_COURT_PLAYER;
    bench_role->kind = AI_KIND_BENCH_PLAYER;
    bench_role->position_slot = 0;
    const int32_t slot = court_role->position_slot;
    if (slot > 0 && slot < AITEAM_SLOT_COUNT) court_role->team->slots[slot] = court_role;
}

}  // namespace

void AI_SwapOnCourtAndBench(AI_PLAYER* player, const AI_SWAP_EVENT* event) {
    if (!player || !event || event->kind != 1 || !player->team) return;
    AI_PLAYER* partner = nullptr;
    if (player->kind == AI_KIND_COURT_PLAYER && player->group_index == AI_PLAYER_GROUP_BENCH_ACTIVE) {
        partner = FirstOfKindInGroup(player->team, AI_PLAYER_GROUP_COURT_ACTIVE, AI_KIND_BENCH_PLAYER);
    } else if (player->kind == AI_KIND_BENCH_PLAYER && player->group_index == AI_PLAYER_GROUP_COURT_ACTIVE) {
        partner = FirstOfKindInGroup(player->team, AI_PLAYER_GROUP_COURT_ACTIVE, AI_KIND_COURT_PLAYER);
    } else {
        return;
    }
    if (!partner) {
        player->kind = player->kind == AI_KIND_COURT_PLAYER ? AI_KIND_BENCH_PLAYER : AI_KIND_COURT_PLAYER;
        return;
    }
    if (player->kind == AI_KIND_COURT_PLAYER) {
        ExchangeCourtAndBenchRoles(player, partner);
    } else {
        ExchangeCourtAndBenchRoles(partner, player);
    }
}

void AI_ReseatLineupByHeight(AI_TEAM* team) {
    if (!team) return;
    std::vector<AI_PLAYER*> players;
    for (AI_PLAYER* player = team->player_lists[0]; player; player = player->next_teammate) players.push_back(player);
    if (players.size() > 5) return;
    // Each player keeps his record; the shortest takes slot 1.
    std::stable_sort(players.begin(), players.end(), [](const AI_PLAYER* a, const AI_PLAYER* b) {
        const PLAYERDATA* ra = a->roster_record;
        const PLAYERDATA* rb = b->roster_record;
        const float ha = ra ? Player_GetHeight(ra) : 0.0f;
        const float hb = rb ? Player_GetHeight(rb) : 0.0f;
        if (ha != hb) return ha < hb;
        return (ra ? PositionWeight(ra) : 0) < (rb ? PositionWeight(rb) : 0);
    });
    for (size_t k = 0; k < players.size(); ++k) {
        SetSlot(team, players[k], static_cast<int32_t>(k) + 1);
        AI_PutPlayerOnCourt(players[k], players[k]->roster_record);
    }
}
