#include "basketball/gameflow/gameflow_boxscore.h"
#include "basketball/gameflow/possession_trackers.h"
#include "basketball/gameflow/teamtipstats.h"

// Until the team AI writes committed actions, a commit fills the next free
// action slot of the actor's side's current possession with the tracker's
// kind + 1; no actor is filtered and every post-up goes on.
void TeamAi_CommitTrackedAction(int32_t kind, const ACTION_TRACKER* tracker) {
    const int32_t side = tracker ? GameStats_GetActorSide(tracker->actor) : -1;
    if (side < 0) return;
    for (int32_t slot = 0; slot < TIPSTATS_POSSESSION_ACTIONS; ++slot) {
        if (Possession_GetActionKind(side, slot) == 0) {
            Possession_SetActionKind(side, slot, kind + 1);
            return;
        }
    }
}

bool GameStats_IsActorFiltered(const AI_ACTOR*) { return false; }
bool TeamAi_IsPostActionGoing(const AI_ACTOR*) { return true; }
