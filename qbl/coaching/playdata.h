// The plays that playbooks name. A playbook slot keeps a play's id (the name
// hash of the play, the first word of its record); code that works with the
// play itself uses a packed reference: the play's index in the list of plays
// sorted by id, times 16, plus 1 (0 for none).
#pragma once

#include <cstdint>

struct PLAYBOOKDATA;

struct PLAY_RECORD {
    uint32_t Id;
    uint8_t Body[44];
};
static_assert(sizeof(PLAY_RECORD) == 48);

// Hands the module the loaded plays, sorted by id (the play data package owns
// them). Null or 0 empties the list.
void PlayData_SetPlayList(const PLAY_RECORD* plays, int count);
// Index of the id in the sorted list, -1 when absent.
int PlayData_FindPlayIndex(uint32_t id);
// The play a packed reference names; null for 0 and for references outside the list.
const PLAY_RECORD* PlayData_GetPlay(uint32_t reference);
uint32_t Playbook_GetPlayRef(const PLAYBOOKDATA* playbook, int slot);
void Playbook_SetPlayRef(PLAYBOOKDATA* playbook, int slot, uint32_t reference);
