// What the restarts and time-outs ask of the arena, the game flow's pending
// records, the presentation, the coaching and the team-AI fan-outs.
#pragma once

#include <cstdint>

class AI_PLAYER;
class AI_QBL_ACTOR;
class AI_TEAM;

// The long-axis limit (the smaller absolute long-axis value of a type-2
// arena volume on the side of `x_sign`); false when there is none.
bool Arena_GetSideVolumeLimit(float x_sign, float* limit);
// Whether an arena volume of type 3 exists and the x of its centre.
bool Arena_GetScorerVolumeX(float* x);
void GameFlow_ClearPendingRecords(int32_t flag);
// The change-of-possession fan-out.
void TeamAi_OnPossessionChange(AI_TEAM* offense, AI_TEAM* defense);
// Whether the presentation keeps the time-out counts itself (false: this
// flow counts them).
bool FlowSystem_OwnsTimeoutCounts();
// The rules set's answer to a defence time-out after a deep restart.
bool TimeoutRules_AllowAfterDeepRestart();
// The presentation and online conditions that refuse a time-out, and the
// special-move test of live play.
bool Presentation_RefusesTimeout();
bool Mvs_IsInSpecialMove(const AI_QBL_ACTOR* actor);
// Whether the advance rule lets a time-out move the ball up.
bool GameFlow_IsAdvanceRuleOn();
// Hands a time-out kind to the presentation.
void Presentation_OnTimeoutKind(int32_t kind);
// Starts the free throws of the set-up and the line-up.
bool GameFlow_StartFreeThrows(int32_t argument);
void GameFlow_LineUpFreeThrows();
// The public-address hook of a situation start.
void SpeechPA_OnSituationStart(int32_t value);
// The offense's designated receiver of a set-up (none: its first player).
AI_PLAYER* GameFlow_GetDesignatedReceiver(AI_TEAM* offense);
// The game-stop fan-out for the inbounding actor.
void GameEvent_OnGameStopped(AI_QBL_ACTOR* actor);
// Test settings of the answers above.
void PossessionServices_SetOwnsTimeoutCounts(bool owns);
void PossessionServices_SetAdvanceRule(bool on);
void PossessionServices_Reset();
