#include "basketball/ai/bhv_worldstart.h"

#include <cstring>

#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bhv_bench.h"
#include "basketball/ai/bhv_coach.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_freethrow.h"
#include "basketball/ai/bhv_generic.h"
#include "basketball/ai/bhv_officials.h"
#include "basketball/ai/bhv_sideline.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/bhv_timeout.h"
#include "basketball/ai/bhv_tracker.h"
#include "basketball/ai/mvs_refcall.h"
#include "basketball/specialevents/specialevent_hooks.h"
#include "common/ai/ai_calltrace.h"

namespace {

OFFBALLPLAY_TABLE worldstart_offball_table{};
bool worldstart_offball_flag = false;
float worldstart_next_ambient_time = 0.0f;
constexpr float kWorldStartAmbientDelay = 60.0f;

template <class ACCEPT>
void WorldStartRebuildStacks(ACCEPT accept) {
    for (int32_t list = 0; list < AI_LIST_COUNT; ++list)
        for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(list); actor; actor = AI_NextInList(actor))
            if (accept(actor)) Bhv_CreateActorData(actor);
}

// The behaviour system's records from one world to the next.
void WorldStartResetRecords() {
    worldstart_offball_table = OFFBALLPLAY_TABLE{};
    worldstart_offball_flag = false;
    Ref_ResetCalls();
    Bench_ResetScorerTableQueue();
    Coach_ResetReactionNumbers();
    Bhv_SetCelebrationsEnabled(true);
    Bhv_ClearTunnelAnnouncements();
}

}  // namespace

OFFBALLPLAY_TABLE* OffBallPlay_GetTable() { return &worldstart_offball_table; }
bool OffBallPlay_IsFlagSet() { return worldstart_offball_flag; }
void OffBallPlay_SetFlag(bool set) { worldstart_offball_flag = set; }

void BHV_OFFBALLPLAY::End(AI_QBL_ACTOR* actor) {
    (void)actor;
    worldstart_offball_flag = false;
}

void OffBallPlay_Push(int32_t participant_index, int32_t value_a, int32_t value_b) {
    if (participant_index < 0 || participant_index >= worldstart_offball_table.count) return;
    AI_QBL_ACTOR* actor = worldstart_offball_table.actors[participant_index];
    if (!actor) return;
    const OFFBALLPLAY_PARTICIPANT& entry = worldstart_offball_table.entries[participant_index];
    if (BHV_OFFBALLPLAY* play =
            AI_New<BHV_OFFBALLPLAY>(entry.spot, entry.spot_value, participant_index, value_b, value_a))
        Bhv_PushActorBehaviour(actor, play);
}

int32_t OffBallPlay_PushAll(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* teammate, int32_t value) {
    (void)actor;
    (void)teammate;
    (void)value;
    return 0;
}

bool Bhv_IsOffBallPlay(AI_REF_PTR<BHV_BASE> behaviour) { return Bhv_IsOfClass(behaviour, BHV_OFFBALLPLAY::ClassId); }

bool Bhv_HasOffBallPlay(AI_QBL_ACTOR* actor) {
    return actor && static_cast<bool>(Bhv_FindActorBehaviour(actor, Bhv_IsOffBallPlay));
}

bool Team_HasOffBallPlay(AI_QBL_ACTOR* actor) {
    if (!actor || !actor->team) return false;
    for (AI_QBL_ACTOR* other = AI_GetFirstActorInList(0); other; other = AI_NextInList(other))
        if (other->team == actor->team && other->AsPlayer() && Bhv_HasOffBallPlay(other)) return true;
    return false;
}

void Bhv_CreatePlayerStacks() {
    WorldStartRebuildStacks([](AI_QBL_ACTOR* actor) { return actor->AsPlayer() != nullptr; });
}

void Bhv_CreateOtherActorStacks() {
    WorldStartRebuildStacks([](AI_QBL_ACTOR* actor) { return actor->AsPlayer() == nullptr; });
}

float Bhv_GetNextAmbientTime() { return worldstart_next_ambient_time; }

void Bhv_StartWorldBehaviours() {
    Timeout_ResetState();
    Bhv_CreatePlayerStacks();
    Bhv_CreateOtherActorStacks();
    Cheerleader_DispatchEvent(1);
    worldstart_next_ambient_time = Bhv_GetGameTime() + kWorldStartAmbientDelay;
    Mascot_DispatchEvent(1);
    Cameraman_DispatchEvent(1);
    MopBoy_DispatchEvent(1);
    SpecialEvent_DispatchEvent(0);
    FreeThrow_SetPlacementSwitch(0);
    Tracker_Start();
    Bhv_ResolveInbounderAnimations();
    RefCall_ResolveTable();
    WorldStartResetRecords();
}
