// Move request numbers: the groups that motion states test, and the states
// that the numbers create.
#pragma once

#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/mvs_state_identity.h"

bool Mvs_IsPassRequest(MVS_REQUEST_ID request);
bool Mvs_IsPassRequest20Or21(MVS_REQUEST_ID request);
bool Mvs_IsShotRequest(MVS_REQUEST_ID request);
bool Mvs_IsShotOr24Request(MVS_REQUEST_ID request);
bool Mvs_IsRequest23Or24(MVS_REQUEST_ID request);
bool Mvs_IsRequest46To55(MVS_REQUEST_ID request);
bool Mvs_IsCloseShotRequestA(MVS_REQUEST_ID request);
bool Mvs_IsCloseShotRequestB(MVS_REQUEST_ID request);
bool Mvs_IsRequest84To98(MVS_REQUEST_ID request);
bool Mvs_IsRequest99To102(MVS_REQUEST_ID request);
bool Mvs_IsRequest108To110Or114(MVS_REQUEST_ID request);
bool Mvs_IsRequest118To122(MVS_REQUEST_ID request);
bool Mvs_IsRequest127(MVS_REQUEST_ID request);

// The name hash of the state class that the request number creates
// ("MVS_QBL_NULL_STATE" for every number without a state).
uint32_t Mvs_GetRequestStateName(MVS_REQUEST_ID request);

// The state every actor has when nothing else is asked of it: type 1, runs
// the motion model.
class MVS_QBL_NULL_STATE : public MVS_QBL_STATE {
    MVS_STATE_IDENTITY(MVS_QBL_NULL_STATE, MVS_QBL_STATE)
    uint32_t GetStateNameHash() const override { return KZStringCrcConst("MVS_QBL_NULL_STATE"); }
    int32_t GetStateType() const override { return 1; }
    int32_t UsesMotionModel() override { return 1; }
    // Settles the actor in its default state: a court player in the
    // locomotion (or the ball handler when he may take a move request), any
    // other actor in general movement; the empty state never counts as the
    // previous state.
    void Start() override;
    // Returns the actor to its default state through a fresh empty state.
    int32_t AnimOver(const ANIMATION_EVENT* event, MVS_REQUEST_ID request) override;
};

// Creates the state registered for the request number (the empty state
// for a number without one, or outside 0..202), holding one reference; null
// (reported) when the AI heap has no room.
AI_REF_PTR<MVS_STATE> Mvs_CreateStateById(AI_ACTOR* actor, MVS_REQUEST_ID request);
