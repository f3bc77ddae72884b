// The team tendencies' due guard: a defender whose class has guarded the
// ball handler long enough for a forced steal try.
#pragma once

class AI_PLAYER;
class AI_TEAM;

bool TeamPlay_FindDueGuard(AI_TEAM* team, AI_PLAYER** defender, AI_PLAYER** attacker);
