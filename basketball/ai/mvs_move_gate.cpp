#include "basketball/ai/mvs_move_gate.h"

#include "basketball/ai/ai_player.h"
#include "basketball/ai/motion_interface.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"

namespace {

constexpr int32_t MOVE_GATE_FRONTCOURT_RULE_FLAG = 5;

}  // namespace

int32_t Mvs_CanTakeMoveRequest(const MVS_MOVE_GATE_FACTS& facts) {
    if (facts.dunk_contest) return 0;
    const int32_t state = facts.game_state;
    switch (state) {
        case 9:
        case GAME_STATE_LIVE:
            return 1;
        case GAME_STATE_DEAD_BALL:
            return facts.frontcourt_rule ? 0 : 1;
        case 21:
        case 22:
            return facts.is_player ? 1 : 0;
        case GAME_STATE_GAME_OVER:
        case GAME_STATE_NEW_POSSESSION:
            break;
        default:
            if (state < 11 || state > 17) return 0;
            break;
    }
    return facts.previous_game_state == GAME_STATE_LIVE && facts.time_in_state < MVS_MOVE_GATE_GRACE ? 1 : 0;
}

int32_t AI_PLAYER_CanTakeMoveRequestInGameState(AI_PLAYER* player) {
    if (!player) return 0;
    // Practice scenes run without a game type: nothing holds the players.
    const GAMETYPE_BASE* game = GameType_GetCurrent();
    if (!GameType_IsActive() || !game) return 1;
    MVS_MOVE_GATE_FACTS facts;
    facts.game_state = GameType_GetGameState();
    facts.previous_game_state = game->PreviousEntry().state;
    facts.time_in_state = game->GetStateTime();
    facts.dunk_contest = Game_IsDunkContest();
    facts.frontcourt_rule = GameType_GetRuleFlag(MOVE_GATE_FRONTCOURT_RULE_FLAG) != 0 || AI_IsHalfCourtBallInFrontcourt();
    facts.is_player = player->kind == AI_KIND_COURT_PLAYER;
    return Mvs_CanTakeMoveRequest(facts);
}
