#include <algorithm>
#include <map>
#include <vector>

#include "basketball/gameflow/gamestatblock.h"

// Until the recorder owns the blocks, they are whatever a caller registered:
// per actor, per side, and the players of each side.
namespace {

constexpr int kStatBlockPenaltyFouls = 5;

struct STATBLOCK_STANDIN_STATE {
    std::map<const AI_ACTOR*, GAME_PLAYER_STAT_BLOCK*> players;
    GAME_TEAM_STAT_BLOCK* teams[2] = {};
    std::vector<const AI_ACTOR*> sides[2];
    int shot_value = 2;
};

STATBLOCK_STANDIN_STATE& StatBlockState() {
    static STATBLOCK_STANDIN_STATE state;
    return state;
}

bool StatBlockIsSide(int side) { return side == 0 || side == 1; }

}  // namespace

GAME_PLAYER_STAT_BLOCK* GameStats_GetPeriodStats(const AI_ACTOR* actor) {
    const auto& players = StatBlockState().players;
    const auto found = players.find(actor);
    return actor && found != players.end() ? found->second : nullptr;
}

GAME_TEAM_STAT_BLOCK* GameStats_GetTeamBlock(int side) {
    return StatBlockIsSide(side) ? StatBlockState().teams[side] : nullptr;
}

int GameRules_GetShotValue() { return StatBlockState().shot_value; }

// The penalty starts at the fifth team foul of a period: four fouls to give
// before it, counted in the whole-game record until periods are tracked.
int GameStats_GetFoulsToGive(int side) {
    const GAME_TEAM_STAT_BLOCK* block = GameStats_GetTeamBlock(side);
    if (!block) return 0;
    return std::max(0, kStatBlockPenaltyFouls - 1 - block->team_fouls[0]);
}

int GameStats_GetSidePlayerCount(int side) {
    return StatBlockIsSide(side) ? static_cast<int>(StatBlockState().sides[side].size()) : 0;
}

const AI_ACTOR* GameStats_GetSidePlayer(int side, int index) {
    if (index < 0 || index >= GameStats_GetSidePlayerCount(side)) return nullptr;
    return StatBlockState().sides[side][static_cast<size_t>(index)];
}

void GameStats_SetPeriodStats(const AI_ACTOR* actor, GAME_PLAYER_STAT_BLOCK* block) {
    if (actor) StatBlockState().players[actor] = block;
}

void GameStats_SetTeamBlock(int side, GAME_TEAM_STAT_BLOCK* block) {
    if (StatBlockIsSide(side)) StatBlockState().teams[side] = block;
}

void GameRules_SetShotValue(int value) { StatBlockState().shot_value = value; }

void GameStats_AddSidePlayer(int side, const AI_ACTOR* actor) {
    if (StatBlockIsSide(side) && actor) StatBlockState().sides[side].push_back(actor);
}

void GameStats_ResetStandIn() { StatBlockState() = STATBLOCK_STANDIN_STATE{}; }
