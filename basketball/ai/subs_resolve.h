// Turning a team's pending substitutions into an ordered list of lineup
// changes: who goes to the bench, who comes into which slot, paired leaving
// with entering, with a free-throw shooter kept on the court.
#pragma once

#include <cstdint>

class AI_PLAYER;
class AI_TEAM;
struct TEAMAI_CONTROL_RECORD;

// Resolves the record's pending list (keep_shooter: a pending free-throw
// shooter stays); answers the number of changes written to its list.
int32_t Subs_Resolve(TEAMAI_CONTROL_RECORD* record, bool keep_shooter);
