// The least of the multi-actor sequence code: a participant's per-frame
// step is recorded and moves nobody; participants resolve through the fixed
// actor slots only.
#include "basketball/ai/multi_actor_sequence.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/mvs_multi_actor_states.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/gameflow/gameclock.h"
#include "common/ai/ai_calltrace.h"

namespace {

AI_QBL_ACTOR* g_sequence_fixed_slots[MULTI_ACTOR_LAST_FIXED_SLOT - MULTI_ACTOR_FIRST_FIXED_SLOT + 1] = {};

AI_QBL_ACTOR* g_sequence_cast[32] = {};
AI_QBL_ACTOR* g_sequence_remembered[2] = {};

bool SequenceIsCast(const AI_QBL_ACTOR* actor) {
    for (const AI_QBL_ACTOR* cast : g_sequence_cast)
        if (cast == actor) return true;
    return false;
}

void SequenceMarkCast(AI_QBL_ACTOR* actor) {
    for (AI_QBL_ACTOR*& cast : g_sequence_cast)
        if (!cast || cast == actor) {
            cast = actor;
            return;
        }
}

// The first actor of the team's list that the test accepts and that is not
// yet cast (nor, with skip_held, held by another sequence).
template <class TEST>
AI_QBL_ACTOR* SequenceSearchTeam(const AI_TEAM* team, bool skip_held, TEST test) {
    for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(0); actor; actor = AI_NextInList(actor)) {
        if (actor->team != team || !test(actor) || SequenceIsCast(actor)) continue;
        const MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(actor);
        if (skip_held && motion && (motion->qbl_flags & MVS_QBL_IN_SEQUENCE)) continue;
        return actor;
    }
    return nullptr;
}

bool SequenceIsFixedSlot(int32_t slot) {
    return slot >= MULTI_ACTOR_FIRST_FIXED_SLOT && slot <= MULTI_ACTOR_LAST_FIXED_SLOT;
}

}  // namespace

void MultiAnim_StepParticipant(AI_ACTOR* actor) {
    (void)actor;
    AiTrace_Record("MultiAnim_StepParticipant");
}

AI_QBL_ACTOR* MultiActor_GetFixedSlotActor(int32_t slot) {
    return SequenceIsFixedSlot(slot) ? g_sequence_fixed_slots[slot - MULTI_ACTOR_FIRST_FIXED_SLOT] : nullptr;
}

void MultiActor_SetFixedSlotActor(int32_t slot, AI_QBL_ACTOR* actor) {
    if (SequenceIsFixedSlot(slot)) g_sequence_fixed_slots[slot - MULTI_ACTOR_FIRST_FIXED_SLOT] = actor;
}

void MultiActor_ClearFixedSlots() {
    for (AI_QBL_ACTOR*& actor : g_sequence_fixed_slots) actor = nullptr;
}

AI_TEAM* MultiActor_ResolveTeam(int32_t selector, AI_TEAM* caller_team) {
    AI_TEAM* home = AI_GetTeam(0);
    AI_TEAM* away = AI_GetTeam(1);
    const bool home_trails = GameStats_GetScoreMargin(0) < 0;
    switch (selector) {
        case 1:
        case 5:
            return home;
        case 2:
        case 6:
            return away;
        case 3:
            return home_trails ? away : home;
        case 4:
            return home_trails ? home : away;
        default:
            return caller_team;
    }
}

AI_QBL_ACTOR* MultiActor_GetRememberedActor(const AI_TEAM* team) {
    return team == AI_GetTeam(0) ? g_sequence_remembered[0] : team == AI_GetTeam(1) ? g_sequence_remembered[1] : nullptr;
}

void MultiActor_SetRememberedActor(const AI_TEAM* team, AI_QBL_ACTOR* actor) {
    if (team == AI_GetTeam(0)) g_sequence_remembered[0] = actor;
    if (team == AI_GetTeam(1)) g_sequence_remembered[1] = actor;
}

AI_QBL_ACTOR* MultiActor_ResolveParticipant(const MULTI_ACTOR_PARTICIPANT& participant, AI_TEAM* team,
                                            int32_t variant) {
    (void)variant;
    const int32_t role = participant.role;
    if (SequenceIsFixedSlot(role)) return MultiActor_GetFixedSlotActor(role);
    team = MultiActor_ResolveTeam(participant.team, team);
    if (!team) return nullptr;
    AI_QBL_ACTOR* found = nullptr;
    if (role >= 1 && role <= 5) found = team->slots[role];
    if (role == MULTI_ACTOR_ROLE_REMEMBERED) found = MultiActor_GetRememberedActor(team);
    if (role >= MULTI_ACTOR_ROLE_FIRST_SEARCH && role <= MULTI_ACTOR_ROLE_LAST_PLAYER_SEARCH)
        found = SequenceSearchTeam(team, true, [](const AI_QBL_ACTOR* actor) {
            return actor->kind == AI_KIND_COURT_PLAYER || actor->kind == AI_KIND_BENCH_PLAYER;
        });
    if (role == MULTI_ACTOR_ROLE_HEAD_COACH)
        found = SequenceSearchTeam(team, false, [](const AI_QBL_ACTOR* actor) { return actor->kind == AI_KIND_COACH; });
    if (role == MULTI_ACTOR_ROLE_ASSISTANT_COACH)
        found = SequenceSearchTeam(team, false,
                                   [](const AI_QBL_ACTOR* actor) { return actor->kind == AI_KIND_ASSISTANT_COACH; });
    if (found) SequenceMarkCast(found);
    if (found && (participant.flags & MULTI_ACTOR_FLAG_REMEMBER)) MultiActor_SetRememberedActor(team, found);
    return found;
}

void MultiActor_ResetParticipantMemory(const MULTI_ACTOR_PARTICIPANT* list) {
    (void)list;
    for (AI_QBL_ACTOR*& actor : g_sequence_cast) actor = nullptr;
    g_sequence_remembered[0] = g_sequence_remembered[1] = nullptr;
    AiTrace_Record("MultiActor_ResetParticipantMemory");
}
