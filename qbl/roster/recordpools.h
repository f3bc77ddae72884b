// The pools of free boost entries and modifier records inside the roster:
// stacks of pointers that the player's boost and modifier lists take from
// and give back to.
#pragma once

#include <cstdint>

#include "qbl/roster/rosterrecords.h"

// Boost entries that worn items contribute are filed under the key of their
// gear slot (0..29); the keys are stored in the roster's boost entries.
constexpr int BOOST_GEAR_SLOT_COUNT = 30;
uint32_t BoostSlot_GetKey(int gearSlot);

void Roster_ReleaseBoostRecord(PLAYERACCESSORYDATA* entry);
PLAYERACCESSORYDATA* Roster_TakeBoostRecord();
void Roster_CompactBoostPool();
void ModifierRecord_Reset(PLAYERBOOSTDATA* record);
void Roster_RebuildModifierPool();
void Roster_ReleaseModifierRecord(PLAYERBOOSTDATA* record);
PLAYERBOOSTDATA* Roster_TakeModifierRecord();
void Modifier_SetKey(PLAYERBOOSTDATA* record, uint32_t key);
void Modifier_SetValue(PLAYERBOOSTDATA* record, int attribute, int value);
int Modifier_GetValue(const PLAYERBOOSTDATA* record, int attribute);
