// The defending team's per-frame matchup plan step: every defender's zone
// decides whether he picks up the attacker his slot tracks or lets him go,
// and the last defender who picked up his man gets help when he is beaten.
#pragma once

#include <cstdint>

class AI_ACTOR;
class AI_TEAM;
struct MATCHUP_PLAN;
struct MATCHUP_DEFENDER_RECORD;

// Behaviour requests of the plan step (posted through the actor message
// queue): guard an attacker, help a beaten teammate, take over.
constexpr int32_t MATCHUP_REQUEST_GUARD = 15;
constexpr int32_t MATCHUP_REQUEST_HELP_BEATEN = 17;
constexpr int32_t MATCHUP_REQUEST_TAKE_OVER = 18;

// The step itself, TeamAi_UpdateMatchupPlan, is declared with the team-AI
// states it serves (teamai_state_services.h).
bool Def_IsBeaten(MATCHUP_PLAN* plan, AI_ACTOR* defender, AI_ACTOR* attacker);
void Def_HelpBeatenDefender(MATCHUP_PLAN* plan, AI_TEAM* team, AI_ACTOR* defender, AI_ACTOR* attacker);
// The zone rule of the defensive scheme: fills the record's ellipse, its
// active flags and kind.
void MatchupPlan_ApplyZoneRule(MATCHUP_PLAN* plan, MATCHUP_DEFENDER_RECORD* record, AI_ACTOR* defender);
// Whether the ball lies near the attacked basket (the shared court flag).
bool MatchupPlan_IsBallNearBasket();
void MatchupPlan_ResetShared();
