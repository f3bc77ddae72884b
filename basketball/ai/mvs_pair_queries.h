// What the rest of the game asks of the denial and post-up pairs (who is in
// one, with whom, whether a post-up may pass), the post-move table, and how
// the graphs' pair entries are scored against the two players' placement.
#pragma once

#include <cstdint>

class AI_ACTOR;
class MVS_STATE;

bool Mvs_IsInDenyState(AI_ACTOR* actor);
bool Mvs_IsInPassState(AI_ACTOR* actor);
// The partner of the actor's anim-graph state; null outside one.
AI_ACTOR* Mvs_GetGraphPartner(AI_ACTOR* actor);
bool Mvs_IsDenyOffense(MVS_STATE* state);
bool Mvs_IsPostupOffense(MVS_STATE* state);
bool Mvs_IsPostupDefense(MVS_STATE* state);
// The side a post-up offense plays on; for other states 1 when the actor
// stands on the side his attack direction makes positive.
int32_t Mvs_IsPostupOffenseMirrored(AI_ACTOR* actor);
// Ends a denial from the defender's side: an offense still denied gets the
// null state, then the defender does.
void Mvs_BreakDenyPair(AI_ACTOR* defender);

// Post-up mode flags and accepted request bits of a graph slot kind (0..7,
// higher kinds as 7); partner_free drops the post moves 0x1f00.
uint32_t Mvs_PostupModeFlags(int32_t slot_kind);
uint32_t Mvs_PostupAcceptedRequests(int32_t slot_kind, bool partner_free);

// A row of the post-move table.
struct MVS_POST_MOVE {
    int32_t move;  // the controller's move id; -1 for the rows without one
    uint32_t request;
    int32_t blocked_by_busy_stick;  // refused while motion flag 0x80 is set
    int32_t reapplies_buffer;
    int32_t shot_kind;
    int32_t direction;
    int32_t argument_with_free_stick;  // with motion flag 0x40
    int32_t argument;
};
// The row of a move id; null for a move that is no post move.
const MVS_POST_MOVE* Mvs_FindPostMove(int32_t move);

// The hand class the motion flags put a post-up entry in: the value its
// entry flags must carry under the mask.
struct MVS_POSTUP_HAND_CLASS {
    uint32_t value;
    uint32_t mask;
};
MVS_POSTUP_HAND_CLASS Mvs_PostupHandClass(uint64_t motion_flags);
// Whether an entry's flag word fits the class on the side plain (false
// mirrored), or mirrored (sides and the hand bits 2/3 and 4/5 exchanged).
bool Mvs_PostupEntryMatches(uint32_t entry_flags, MVS_POSTUP_HAND_CLASS hand, int32_t side, bool mirrored);
// How far the defender stands from where an entry wants him: the offset in
// the basket frame (squared, scaled) plus the facing error in quarter
// turns squared; 1000 when the facing is off by more than a quarter turn.
float Mvs_PostupPairError(float entry_x, float entry_y, int32_t entry_angle, float x, float y, int32_t facing);
// How far the actor's travel and facing are from an entry's headings (all
// relative to the basket); travel counts only when weighed.
float Mvs_PostupHeadingError(int32_t travel, int32_t entry_turn, int32_t facing, int32_t entry_heading,
                             bool weigh_travel);
// A deny entry's score: the defender's offset error and facing error.
float Mvs_DenyEntryScore(float dx, float dy, int32_t facing_error);
