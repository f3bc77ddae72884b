// The states that hold each participant of a multi-actor sequence (a
// scripted multi-actor animation, the end-of-game scene, an injury): the
// sequence code sets them up and makes them current, they keep the actor in
// place while he belongs to the sequence, and they release him once the
// sequence lets him go.
#pragma once

#include <cstdint>

#include "basketball/ai/multi_anim_util.h"
#include "basketball/ai/mvs_state_catalogue.h"

// Every multi-actor sequence state has this type.
constexpr int32_t MVS_MULTI_ACTOR_STATE_TYPE = 63;
// Flag of the participant record: the group is checked but the per-frame
// step is skipped.
constexpr uint32_t MULTI_ANIM_PART_SKIP_STEP = 0x4;

class MVS_MULTI_ANIM_STATE : public MVS_MULTI_ANIM_MOVE_BASE_STATE {
    MVS_STATE_IDENTITY(MVS_MULTI_ANIM_STATE, MVS_MULTI_ANIM_MOVE_BASE_STATE)
    uint32_t GetStateNameHash() const override { return 0xEAC8E90Eu; }
    int32_t GetStateType() const override { return MVS_MULTI_ACTOR_STATE_TYPE; }
    static MVS_STATE* Create(AI_ACTOR* actor) { return AI_New<MVS_MULTI_ANIM_STATE>(actor); }
    MVS_CREATE_FUNCTION GetCreateFunction() override { return &Create; }
    // Checks the group; an intact group whose record does not skip it runs
    // the sequence's per-frame step.
    void Update() override;
    // Leaves the participant ring and forgets the contacts of the sequence.
    void End() override;
    // A player lets go of both hand holds.
    int32_t AnimOver(const ANIMATION_EVENT* event, MVS_REQUEST_ID request) override;
    MULTI_ANIM_PARTICIPANT_RECORD* GetPartRecord() { return &part; }

    // Guard words that show a record written over in a debugger.
    uint32_t guard[2] = {0x4E4E4E4Eu, 0x4E4E4E4Eu};
    MULTI_ANIM_PARTICIPANT_RECORD part;
    // Set while the state ends: the group no longer reaches the actor.
    bool ending = false;
};

class MVS_MULTI_ACTOR_STATE : public MVS_QBL_STATE {
    MVS_STATE_IDENTITY(MVS_MULTI_ACTOR_STATE, MVS_QBL_STATE)
    uint32_t GetStateNameHash() const override { return KZStringCrcConst("Multi Anim State"); }
    int32_t GetStateType() const override { return MVS_MULTI_ACTOR_STATE_TYPE; }
    static MVS_STATE* Create(AI_ACTOR* actor) { return AI_New<MVS_MULTI_ACTOR_STATE>(actor); }
};

class MVS_MULTI_END_GAME_STATE : public MVS_QBL_STATE {
    MVS_STATE_IDENTITY(MVS_MULTI_END_GAME_STATE, MVS_QBL_STATE)
    uint32_t GetStateNameHash() const override { return 0xD04C338Bu; }
    int32_t GetStateType() const override { return MVS_MULTI_ACTOR_STATE_TYPE; }
    static MVS_STATE* Create(AI_ACTOR* actor) { return AI_New<MVS_MULTI_END_GAME_STATE>(actor); }
    // Lets go of the locked do-nothing that held the actor's behaviours.
    void End() override;
    // The first end of an interview set-up clears the floor for it.
    int32_t AnimOver(const ANIMATION_EVENT* event, MVS_REQUEST_ID request) override;
};

class MVS_MULTI_INJURY_STATE : public MVS_QBL_STATE {
    MVS_STATE_IDENTITY(MVS_MULTI_INJURY_STATE, MVS_QBL_STATE)
    uint32_t GetStateNameHash() const override { return KZStringCrcConst("Multi Injury State"); }
    int32_t GetStateType() const override { return MVS_MULTI_ACTOR_STATE_TYPE; }
    static MVS_STATE* Create(AI_ACTOR* actor) { return AI_New<MVS_MULTI_INJURY_STATE>(actor); }
    void Update() override;
};

// The group utility of the multi-anim state: its participant records are
// those of actors in a MVS_MULTI_ANIM_STATE.
MULTI_ANIM_UTIL* MvsMultiAnimState_GetUtility();

// The release step the sequence states share: nothing while the actor is
// in a sequence (motion flag bit 49); after that he is unlocked and given a
// null state. 1 when he was released.
int32_t MvsMultiActor_ReleaseWhenSequenceEnds(AI_ACTOR* actor);

// Releases everyone in the injury state, in a sequence or not.
void MultiInjury_EndAll();
bool MvsState_IsMultiInjuryState(AI_REF_PTR<MVS_STATE> state);
bool Mvs_IsInMultiInjuryState(AI_ACTOR* actor);
// Whether the injury sequence was shown in this stoppage.
void MultiInjury_MarkShown();
int32_t MultiInjury_WasShown();
// Forgets the shown flag and the injury sequence's remembered actor.
void MultiInjury_Reset();
AI_ACTOR* MultiInjury_GetRememberedActor();
void MultiInjury_SetRememberedActor(AI_ACTOR* actor);
// The ejection sequence's end tells the director.
void MultiEjection_PostEndEvent();

// The sequence code's per-frame step of a participant.
void MultiAnim_StepParticipant(AI_ACTOR* actor);
