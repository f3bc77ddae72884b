// What the defensive behaviours read and write of the team AI's defence:
// the per-position pick-up records, the help table, the guard mode against
// an attacker, the answers of the team's two defensive directives, the
// hedge show word and the double-team state with its second defender.
// Tables are kept per side of the game; an entry is found by position slot
// (slot n uses entry n-1, slots 0 and 1 entry 0, slots above 5 entry 4).
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_ACTOR;
class AI_QBL_ACTOR;
class AI_TEAM;

constexpr int32_t TEAMAI_DEFENSE_ENTRIES = 5;

// Help kinds of the help table.
constexpr int32_t TEAMAI_HELP_COMMIT = 1;
constexpr int32_t TEAMAI_HELP_HEDGE = 2;
constexpr int32_t TEAMAI_HELP_ROTATE = 3;

// Double-team states that block a new rotation or hedge.
constexpr int32_t TEAMAI_DOUBLE_TEAM_RUNNING = 3;
constexpr int32_t TEAMAI_DOUBLE_TEAM_BREAKING = 4;

struct TEAM_DEFENSE_SLOT {
    KZVECTOR4 pickup_point;
    AI_ACTOR* ball_side_target;
    float pickup_time;
    // Game-clock time until which the defender of the slot is busy helping.
    float help_until;
};

struct TEAM_HELP_ENTRY {
    AI_ACTOR* target;
    int32_t kind;
    int32_t word;
};

// The entry index of a position slot.
int32_t TeamAi_GetSlotEntryIndex(int32_t position_slot);
// The records of a team (null for a team that is not one of the game's two).
TEAM_DEFENSE_SLOT* TeamAi_GetDefenseSlot(const AI_TEAM* team, int32_t position_slot);
TEAM_HELP_ENTRY* TeamAi_GetHelpEntry(const AI_TEAM* team, int32_t position_slot);
// The actor's position slot (0 for an actor that is not a player).
int32_t TeamAi_GetActorPositionSlot(const AI_ACTOR* actor);
// Writes kind and target into the help entry of the defender's slot and
// marks him with the help bit, only while his team is on defense.
void TeamAi_SetHelpAssignment(int32_t kind, AI_QBL_ACTOR* defender, AI_ACTOR* target);

// The guard mode of the team against an attacker (0 unless set).
int32_t TeamAi_GetGuardMode(const AI_TEAM* team, const AI_ACTOR* target);
void TeamAi_SetGuardMode(const AI_TEAM* team, int32_t mode);
// The answer of the team's defensive directive 0 or 1 for a hedge on the
// target (0: no opinion, 1 show).
int32_t TeamAi_GetDirectiveHedgeAnswer(const AI_TEAM* team, int32_t directive, const AI_ACTOR* target);
void TeamAi_SetDirectiveHedgeAnswer(const AI_TEAM* team, int32_t directive, int32_t answer);
// The show word and the hedge word of the team's AI record.
int32_t* TeamAi_GetShowWord(const AI_TEAM* team);
int32_t TeamAi_GetHedgeWord(const AI_TEAM* team);
void TeamAi_SetHedgeWord(const AI_TEAM* team, int32_t word);
// The double-team state (0..4) of the team and its second trapper (the
// shared double-team record's).
int32_t TeamAi_GetDoubleTeamState(const AI_TEAM* team);
AI_ACTOR* TeamAi_GetDoubleTeamSecond(const AI_TEAM* team);
void TeamAi_SetDoubleTeam(const AI_TEAM* team, int32_t state, AI_ACTOR* second);
// The defensive pressure level of a defender against an attacker (0..4; 1
// unless set).
int32_t AI_GetDefensivePressureLevel(const AI_ACTOR* defender, const AI_ACTOR* attacker);
void AI_SetDefensivePressureLevel(int32_t level);
// Empties every table and answer.
void TeamAi_ResetDefenseTables();
