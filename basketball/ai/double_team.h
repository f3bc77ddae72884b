// The double team: the defence sends a second defender at the ball
// possessor. One shared record says whether a double team is called (by the
// team AI or by a user) or engaged, on whom and with which trappers; the
// defending team's frame step decides when to call and when to end it, the
// value rules say how much a given possessor is worth doubling, and the
// trap zones start a trap wherever the team's trap setting asks for one.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_ACTOR;
class AI_QBL_ACTOR;
class AI_TEAM;
struct DEFENSE_HELP_SET;

// States of the shared record.
constexpr int32_t DOUBLE_TEAM_NONE = 0;
constexpr int32_t DOUBLE_TEAM_TEAM_CALL = 1;
constexpr int32_t DOUBLE_TEAM_USER_CALL = 2;
constexpr int32_t DOUBLE_TEAM_ENGAGED_TEAM = 3;
constexpr int32_t DOUBLE_TEAM_ENGAGED_USER = 4;
// The help-record kind that marks a trapper.
constexpr int32_t DOUBLE_TEAM_HELP_KIND = 15;
// The help-record kind of a queued help reaction.
constexpr int32_t DOUBLE_TEAM_REACTION_KIND = 2;

struct DOUBLE_TEAM_RECORD {
    int32_t state = DOUBLE_TEAM_NONE;
    // The defending team whose double team this is.
    AI_TEAM* team = nullptr;
    AI_ACTOR* trapped = nullptr;
    // The possessor's own defender (the first trapper once engaged).
    AI_ACTOR* trapperA = nullptr;
    AI_ACTOR* trapperB = nullptr;
    AI_ACTOR* userHelper = nullptr;
    float nextCheck = 0.0f;
    // Before this game-clock time no user doubler is looked for.
    float userDoublerCooldown = 0.0f;
    float spareTime = 0.0f;
    // The possessor is away from the basket (hysteresis flag).
    int32_t ballFar = 0;
};

struct TRAP_STATE {
    int32_t active = 0;
    int32_t zone = 0;
    int32_t mirrored = 0;
    AI_ACTOR* first = nullptr;
    AI_ACTOR* second = nullptr;
    // The team's trap setting 0..4: how many zones trap.
    int32_t setting = 0;
};

DOUBLE_TEAM_RECORD* DoubleTeam_GetRecord();
TRAP_STATE* Trap_GetState();
// The player a team most recently doubled (null once he lost the ball).
AI_ACTOR* DoubleTeam_GetLastDoubled(const AI_TEAM* team);
// The team-AI game reset: the record, the trap and both teams' memories.
void DoubleTeam_ResetAll();

// ---- the trigger (the defending team's frame step)

// The possessor's class 0..4 from the coach's directives and ballFar.
int32_t DoubleTeam_GetPossessorClass(const AI_TEAM* team, const AI_ACTOR* possessor);
// Seconds until the next automatic check for a class.
float DoubleTeam_GetRecheckDelay(int32_t possessor_class);
// How much the team wants the helper to double the possessor; -1 never.
float Def_GetDoubleTeamDesire(AI_TEAM* team, AI_ACTOR* possessor, AI_ACTOR* helper);
// The post rule of the desire: -1 too far out, 2 close in, else a value
// from how he faces and moves.
float DoubleTeam_PostDesire(AI_ACTOR* possessor);
void TeamAi_UpdateDoubleTeam(AI_TEAM* team);
// Starts a call on the current possessor (state 1 or 2); a user call while
// a state runs only names the helper.
void DoubleTeam_StartCall(int32_t state, AI_ACTOR* possessor, AI_ACTOR* user_helper);

// ---- engagement and release

AI_ACTOR* DoubleTeam_TryEngage(AI_ACTOR* possessor, AI_TEAM* team);
AI_ACTOR* DoubleTeam_ChooseSecondTrapper(AI_TEAM* team, AI_ACTOR* defender, AI_ACTOR* possessor,
                                         DEFENSE_HELP_SET* out);
AI_ACTOR* DoubleTeam_FindNearestDefender(AI_ACTOR* possessor, const AI_ACTOR* skip);
// The slot index of the defender when his slot record reacts to another
// possessor (nothing engaged), else -1.
int32_t DoubleTeam_Engage(AI_ACTOR* possessor, AI_ACTOR* defender, AI_ACTOR* second, const DEFENSE_HELP_SET* rotation);
bool DoubleTeam_IsNearestToBall(AI_ACTOR* defender);
void DoubleTeam_UserCall(int32_t position_slot);
void DoubleTeam_EndCall();
void DoubleTeam_End();
void DoubleTeam_EndFor(const AI_ACTOR* actor);
void Defense_RollHelpReactions(AI_ACTOR* possessor, int32_t x, int32_t y);
float DoubleTeam_GetHelpReactionFactor(int32_t count_value);

// ---- value, user doubler, hand-over, release, traps

float DoubleTeam_GetValue(AI_TEAM* team, AI_ACTOR* ball_handler, AI_ACTOR* helper);
AI_ACTOR* DoubleTeam_FindUserDoubler(AI_ACTOR* ball_handler, AI_TEAM* team);
void DoubleTeam_HandOver(AI_ACTOR* first_defender, AI_ACTOR* first_attacker, AI_ACTOR* second_defender,
                         AI_ACTOR* second_attacker);
void DoubleTeam_ReleaseStale(AI_TEAM* team, AI_ACTOR* ball_handler);
bool DoubleTeam_IsHelpTooFar(AI_ACTOR* first_defender, AI_ACTOR* second_defender, AI_ACTOR* attacker);
// Whether the floor point (x across, z toward the attacked basket) lies
// strictly inside the zone, grown by the margin on every side.
bool Trap_IsInZone(int32_t zone, float x, float z, float margin);
// The last zone index a trap setting tests.
int32_t Trap_GetLastZone(int32_t setting);
void Trap_Update(AI_TEAM* team);
void Trap_Start(AI_TEAM* team, AI_ACTOR* ball_handler, const KZVECTOR4& position, int32_t zone, int32_t mirrored);
void Trap_End();
// The exit of the team-AI trap states: the same as ending the trap.
void DoubleTeam_EndTrapState();
