// The finishing package search and the shooting starts the finishing
// moves call: the situation of a shooter, the row and move it answers, the
// jump-shot start, the pass out of a shot and the follow-up of a request.
#pragma once

#include <cstdint>

#include "basketball/ai/mvs_finish_support.h"

struct ANM_ANIMATION;

// A row of a finishing package as the starts read it.
struct FINISH_PACKAGE_ROW {
    int32_t move_kind = 0;
    int32_t package_values[3] = {0, 0, 0};
    const ANM_ANIMATION* animation = nullptr;
    const ANM_ANIMATION* mirrored_animation = nullptr;
};

// The move a search answers with its row.
struct FINISH_MOVE {
    const ANM_ANIMATION* animation = nullptr;
    float start_time = 0.0f;
    float rate = 1.0f;
    uint32_t heading = 0;
    int32_t mirrored = 0;
    int32_t contact = 0;
    AI_ACTOR* contact_defender = nullptr;
};

bool FinishSearch_BuildSituation(FINISH_SITUATION* out, AI_ACTOR* player, int32_t request, int32_t argument,
                                 int32_t contact_kind, int32_t flag);
const FINISH_PACKAGE_ROW* FinishSearch_Find(AI_ACTOR* player, FINISH_SITUATION* situation, FINISH_MOVE* out_move);
const FINISH_PACKAGE_ROW* Mvs_FindContactDunkRow(AI_ACTOR* player, FINISH_SITUATION* situation, FINISH_MOVE* out_move);
// 0 when no jump shot was found; 2 when another move took the request
// over; any other value when the jump shot started.
int32_t Mvs_StartJumpShot(AI_ACTOR* player);
bool MVS_InitiatePassOutOfShot(AI_ACTOR* actor, int32_t request, int32_t argument, int32_t flag, int32_t contact);
bool Mvs_TryRequestFollowUp(AI_ACTOR* actor, int32_t request, int32_t argument);
// Whether the actor moves into the move he is starting.
bool Mvs_IsMovingIntoMove(AI_ACTOR* actor);
int32_t Mvs_GetContactFinishKind(AI_ACTOR* actor, bool moving);
int32_t Mvs_MapFinishRequest(AI_ACTOR* actor, int32_t request, bool moving, int32_t kind);

// Tests: the rows the search answers (null: none) and the calls seen.
void FinishSearch_SetAnswer(const FINISH_PACKAGE_ROW* row, const FINISH_MOVE* move);
int32_t FinishSearch_GetPassOutCount();
void FinishSearch_Reset();
