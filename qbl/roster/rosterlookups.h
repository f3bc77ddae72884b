// Small roster operations of the player creator, the franchise screens and
// the draft class: names users typed, where a changed name lives, the
// free-agent list's membership and order, stepping through a team's
// uniforms, and playbooks by id.
#pragma once

#include "kzlibrary/core/kztypes.h"

struct PLAYERDATA;
struct TEAMDATA;
struct UNIFORMDATA;
struct PLAYBOOKDATA;

constexpr int ROSTER_NAME_CHARS = 17;

void Roster_RegisterDirtyString(kzwchar* text);
void Roster_ClearDirtyStrings();
kzwchar* Roster_GetDirtyString(int i);
bool Roster_IsInStringPoolArea(const void* address);
bool Roster_IsLoadedNameString(const void* address);
// The reference a player's name should use after it changed to text.
kzwchar* Roster_StoreName(kzwchar* current, const kzwchar* text);

bool Roster_IsFreeAgent(const PLAYERDATA* player);
bool Roster_SwapFreeAgents(int i, int j);

UNIFORMDATA* Team_GetNextUniform(const TEAMDATA* team, const UNIFORMDATA* uniform);
UNIFORMDATA* Team_GetPreviousUniform(const TEAMDATA* team, const UNIFORMDATA* uniform);

PLAYBOOKDATA* Roster_FindPlaybookById(int id);
