// What resolving substitutions asks of the free throws, the lineup
// notifications and the player notices.
#pragma once

#include <cstdint>

class AI_PLAYER;
class AI_TEAM;
struct TEAMAI_LINEUP_CHANGE;

// The free-throw record's excepted player (null when none).
AI_PLAYER* FreeThrow_GetExceptedPlayer();
// The whole lineup is rebuilt: the five lineup notifications of the
// statistics, presentation and roster bookkeeping get the slot list.
void Lineup_NotifyRebuilt(AI_TEAM* team, AI_PLAYER* const slots[5]);
// The applied changes are reported to statistics, listeners, bench
// reactions and icons.
void Subs_NotifyChanges(AI_TEAM* team, int32_t count, const TEAMAI_LINEUP_CHANGE* changes);
