#include "basketball/ai/bhv_command_step.h"

#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bhv_offense_decision.h"
#include "basketball/ai/bhv_shoot.h"
#include "basketball/ai/game_situation.h"
#include "basketball/ai/mvs_shot_readiness.h"
#include "basketball/ai/shot_helpers.h"
#include "basketball/gametypes/gametype.h"

namespace {

constexpr int32_t kCommandScreenKinds[4] = {63, 115, 116, 117};
constexpr float kCommandOpenDistance = 182.88f;

AI_TEAM_CALL_RECORD g_command_team_calls[2];

int32_t CommandCourtPlayerCount(const AI_TEAM* team) {
    int32_t count = 0;
    for (AI_PLAYER* player = team->player_lists[0]; player; player = player->next_teammate) ++count;
    return count;
}

}  // namespace

AI_TEAM_CALL_RECORD* AI_GetTeamCallRecord(const AI_TEAM* team) {
    if (!team) return nullptr;
    // The home team (the world's first) uses the first record.
    return &g_command_team_calls[team == AI_GetTeam(0) ? 0 : 1];
}

void AI_ResetTeamCallRecords() {
    for (AI_TEAM_CALL_RECORD& record : g_command_team_calls) record = AI_TEAM_CALL_RECORD{};
}

void AI_HandleTeamCallCommand(AI_TEAM* team, int32_t request, int32_t argument) {
    AI_TEAM_CALL_RECORD* record = AI_GetTeamCallRecord(team);
    if (!record) return;
    if (request == AI_TEAM_CALL_ARM) {
        if (record->state != 0) argument = record->value;
        AI_PLAYER* holder = AI_GetGameBallHoldingPlayer();
        if (!holder || holder->team != team) return;
        const int32_t players = CommandCourtPlayerCount(team);
        if (players <= 0) return;
        const int32_t slot = std::clamp(argument - 1, 0, players - 1) + 1;
        if (slot > 5) return;
        AI_PLAYER* called = AiTeam_GetPlayerAtSlot(team, slot);
        if (!called || called == holder) return;
        record->caller = holder;
        record->called = called;
        record->team = team;
        record->game_state = GameType_IsActive() ? GameType_GetGameState() : 0;
        record->state = 2;
        record->value = argument;
    } else if (request == AI_TEAM_CALL_FIRE) {
        if (record->state != 2) return;
        const int32_t kind = kCommandScreenKinds[std::clamp(argument - 1, 0, 3)];
        AI_PLAYER* caller = record->caller;
        const int32_t screener_slot = record->value;
        *record = AI_TEAM_CALL_RECORD{};
        AI_OnBallScreenCalled(caller, kind, screener_slot);
    }
}

int32_t AI_CountDefendersWithin(AI_QBL_ACTOR* player, float distance) {
    AI_TEAM* defenders = player ? Shot_GetOpposingTeam(player) : nullptr;
    if (!defenders) return 0;
    int32_t count = 0;
    for (AI_PLAYER* defender = defenders->player_lists[0]; defender; defender = defender->next_teammate) {
        const float dx = defender->position.x - player->position.x, dz = defender->position.z - player->position.z;
        if (std::sqrt(dx * dx + dz * dz) < distance) ++count;
    }
    return count;
}

int32_t Bhv_TryShootIfOpen(AI_QBL_ACTOR* player, int32_t shot_kind, int32_t shot_flag) {
    if (!player) return 0;
    const float distance = Bhv_GetDistanceToOwnBasket(player);
    const int32_t set = Mvs_IsSetForShot(player) ? 1 : 0;
    const float rating = AI_GetShotRatingAtDistance(player, distance, set);
    const float tendency = AI_GetShotTendencyAtDistance(player, distance, set);
    if (rating < 0.7f || tendency < 0.15f || AI_CountDefendersWithin(player, kCommandOpenDistance) != 0) return 0;
    Bhv_PushShoot(player, shot_kind, shot_flag);
    return 1;
}
