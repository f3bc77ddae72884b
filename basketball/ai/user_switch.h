// Moving a user's control from one player to another: on the user's switch
// commands (to a position, to the best player near the ball, to the
// defender of an attacker) and on requests from the game flow. The two
// players' controller links exchange their user side; everything bound to
// the controlled player follows the link.
#pragma once

#include <cstdint>

class AI_ACTOR;
class AI_PLAYER;
class AI_TEAM;

constexpr uint32_t SWITCH_LINK_SWITCHED = 0x100000u;
constexpr uint32_t SWITCH_LINK_POSITION_BIT = 0x40u;
// Game rule flag that freezes every hand-over.
constexpr int32_t SWITCH_RULE_FROZEN = 10;

void Switch_TransferControl(AI_PLAYER* to, AI_PLAYER* from);
void Switch_TransferAndRefresh(AI_PLAYER* to, AI_PLAYER* from);
void Switch_ToPreferred(AI_PLAYER* player);
void Switch_ByBall(AI_PLAYER* player);
void Switch_HandleCommand(AI_PLAYER* player);
void Switch_HandleCommands();
void Switch_ToDefenderOf(AI_ACTOR* attacker);
void Switch_RefreshTeams(AI_TEAM* team);
