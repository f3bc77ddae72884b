#include "common/season/seasongame.h"

namespace {
bool IsSide(int32_t side) { return side == 0 || side == 1; }
}  // namespace


int32_t SeasonGame_GetPeriodScore(const SEASON_GAME* game, int32_t side, int32_t period) {
    if (!game || !IsSide(side) || period < 0 || period > 4) return 0;
    return game->period_scores[side][period];
}

int32_t SeasonGame_GetFinalScore(const SEASON_GAME* game, int32_t side) {
    return game && IsSide(side) ? game->final_scores[side] : 0;
}

TEAMDATA* SeasonGame_GetWinningTeam(const SEASON_GAME* game) {
    if (!game || game->final_scores[0] == game->final_scores[1]) return nullptr;
    return game->final_scores[0] > game->final_scores[1] ? game->home_team : game->away_team;
}

TEAMDATA* SeasonGame_GetLosingTeam(const SEASON_GAME* game) {
    if (!game || game->final_scores[0] == game->final_scores[1]) return nullptr;
    return game->final_scores[0] > game->final_scores[1] ? game->away_team : game->home_team;
}

bool SeasonGame_HasOvertime(const SEASON_GAME* game) { return game && game->overtime; }
