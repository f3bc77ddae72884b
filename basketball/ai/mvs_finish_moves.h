// The shot selection and the finishing moves: a shot request chooses
// between a layup or dunk near the basket, a jump shot and nothing; the
// layup and dunk states share their per-frame logic (the user's requests
// during the move, the contested dunk's ball loss, the early end).
#pragma once

#include <cstdint>

#include "basketball/ai/mvs_scoring_state.h"

struct FINISH_PACKAGE_ROW;
struct FINISH_MOVE;

// Created by the shot requests (22, 24-45, 54, 55); its Start hands the
// player to the shot selection and is always replaced.
class MVS_SHOT_SELECTION_STATE : public MVS_QBL_STATE {
    MVS_STATE_IDENTITY(MVS_SHOT_SELECTION_STATE, MVS_QBL_STATE)
    uint32_t GetStateNameHash() const override { return 0x298caf69u; }
    int32_t GetStateType() const override { return 0; }
    static MVS_STATE* Create(AI_ACTOR* actor) { return AI_New<MVS_SHOT_SELECTION_STATE>(actor); }
    MVS_CREATE_FUNCTION GetCreateFunction() override { return &Create; }
    void Start() override;
};

class MVS_DUNK_LAYUP_BASE_STATE : public MVS_SCORING_STATE {
    MVS_STATE_IDENTITY(MVS_DUNK_LAYUP_BASE_STATE, MVS_SCORING_STATE)
    void Update() override;
};

class MVS_LAYUP_STATE : public MVS_DUNK_LAYUP_BASE_STATE {
    MVS_STATE_IDENTITY(MVS_LAYUP_STATE, MVS_DUNK_LAYUP_BASE_STATE)
    uint32_t GetStateNameHash() const override { return KZStringCrcConst("Layup"); }
    int32_t GetStateType() const override { return 22; }
    static MVS_STATE* Create(AI_ACTOR* actor) { return AI_New<MVS_LAYUP_STATE>(actor); }
};

class MVS_DUNK_STATE : public MVS_DUNK_LAYUP_BASE_STATE {
    MVS_STATE_IDENTITY(MVS_DUNK_STATE, MVS_DUNK_LAYUP_BASE_STATE)
    uint32_t GetStateNameHash() const override { return KZStringCrcConst("Dunk"); }
    int32_t GetStateType() const override { return 21; }
    static MVS_STATE* Create(AI_ACTOR* actor) { return AI_New<MVS_DUNK_STATE>(actor); }
};

// Requests 32-34 ask for a dunk; 28-31, 35-40, 45, 54 and 55 for another finish.
bool Mvs_IsDunkRequest(int32_t request);
bool Mvs_IsFinishRequest(int32_t request);
// A finish beyond this many cm (times the player's scale) is never tried.
constexpr float MVS_FINISH_MAX_DISTANCE = 579.12f;

void Mvs_SelectShot(AI_ACTOR* actor);
bool Mvs_TryDriveFinish(AI_ACTOR* player);
bool Mvs_StartContactDunk(AI_ACTOR* player, struct FINISH_SITUATION* situation);
void Mvs_StartLayup(AI_ACTOR* actor, const FINISH_PACKAGE_ROW* row, const FINISH_MOVE* move);
void Mvs_StartFinishingMove(AI_ACTOR* actor, const FINISH_PACKAGE_ROW* row, const FINISH_MOVE* move);
// In a shooting move whose animation is at or past its release window
// (the later of tokens 52 and 35 after token 33); false in the gather.
bool Mvs_IsPastShotRelease(AI_ACTOR* actor);
