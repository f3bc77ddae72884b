// The plays that playbooks name. A playbook slot keeps a play's id (the name
// hash of the play, the first word of its record); code that works with the
// play itself uses a packed reference (PLAY_REF, see basketball/ai/playdata.h):
// for the first play list, the play's index in the list sorted by id, times
// 16, plus 1 (0 for none).
#pragma once

#include <cstdint>

#include "basketball/ai/playdata.h"

struct PLAYBOOKDATA;

// One play of the play-data image (48 bytes, little-endian). The two links
// are stored self-relative (target - field + 1, 0 for none) and hold
// addresses once the image is relocated.
struct PLAY_RECORD {
    uint32_t Id;
    // Number of 32-bit step words behind Steps; the loader checks that they
    // lie inside the image, and the step reader stops at the last one.
    uint32_t StepCount;
    uint64_t Name;  // zero-terminated wide text
    uint32_t Info;  // PLAY_INFO bits
    int16_t StartSpots[5][2];  // x, z per play slot, court centimetres
    uint64_t Steps;
};
static_assert(sizeof(PLAY_RECORD) == 48);

// Makes a bare, already relocated list of plays sorted by id the first play
// list of the current play data (null or 0: no play data). Tests and tools
// that hold plays without a package use it.
void PlayData_SetPlayList(const PLAY_RECORD* plays, int count);

// The playbook of a team id: 71 and 72 the two playbooks of the game being
// played, any other id the roster's first playbook with that id; null when
// there is none.
PLAYBOOKDATA* Playbook_Find(int team_id);
// The play id held in a slot; 0 for an empty slot and slots outside 0..49.
uint32_t Playbook_GetPlayId(const PLAYBOOKDATA* playbook, int slot);
// The slot's play as a reference to the first play list; 0 for a null
// playbook, an empty slot or an id the play data does not hold.
uint32_t Playbook_GetPlayRef(const PLAYBOOKDATA* playbook, int slot);
uint32_t Playbook_GetPlayRefByTeam(int team_id, int slot);
// Writes the id of the referenced play into the slot (0 when the reference
// names no play).
void Playbook_SetPlay(PLAYBOOKDATA* playbook, int slot, uint32_t reference);
inline void Playbook_SetPlayRef(PLAYBOOKDATA* playbook, int slot, uint32_t reference) {
    Playbook_SetPlay(playbook, slot, reference);
}
