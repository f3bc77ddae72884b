// Three moments of play reach many modules at once: a shot leaving the
// hand, a change of possession and a pass leaving the hand. Each has one
// function that runs the modules' hooks in a fixed order, because later
// hooks read what earlier ones changed (the shot clock is paused before the
// statistics record the attempt; the play is broken off before the shot
// reaction runs). Beside them: the shot-release step that sends both teams
// to the rebound, the game-flow event slot and the team-level resets.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_BALL;
class AI_QBL_ACTOR;
class AI_TEAM;

// The values the shot and possession fan-outs share with their readers.
struct TEAMAI_SHOT_SHARED {
    AI_QBL_ACTOR* last_shooter = nullptr;
    float shot_time = 0.0f;
    // Set at a field-goal release; the team AI ends the possession on it.
    int32_t possession_ending = 0;
    // 2 while the home team has the ball, 3 the away team, 5 after a shot
    // with the ball's end flag.
    int32_t possession_state = 0;
    float possession_start_time = 0.0f;
    float shot_clock_reset_word = 0.0f;
    // After a free throw: the follow-up flag and its delay.
    int32_t free_throw_follow_up = 0;
    float free_throw_follow_up_delay = 0.0f;
};
TEAMAI_SHOT_SHARED* TeamAi_GetShotShared();
void TeamAi_ResetShotShared();

// A shot left the shooter's hand. shot_kind's low word is the shot kind.
void AiBall_OnShotReleased(AI_BALL* ball, AI_QBL_ACTOR* shooter, float make_probability, uint64_t shot_kind,
                           float release_value, AI_QBL_ACTOR* contester, float contest_sum, AI_QBL_ACTOR* blocker);
void TeamAi_OnPossessionChange(AI_TEAM* new_offense, AI_TEAM* new_defense);
struct PASS_RELEASE_RECORD;
void Player_OnPassReleased(AI_QBL_ACTOR* passer, AI_QBL_ACTOR* receiver, const PASS_RELEASE_RECORD* pass,
                           float catch_time, const KZVECTOR4& target, float second_time, int32_t release_kind,
                           int32_t glance_kind, int32_t lead_flag, int32_t follow_flag, int32_t extra);
// The game-flow event slot: kind 2 the game ended, any other a period.
void TeamAi_OnGameFlowEvent(int32_t kind);
// After a team's reset, the per-possession words of both teams' records.
void TeamAi_ClearPossessionFields(AI_TEAM* team);

// The shot-release step the world's shot events deliver: unless a free
// throw with more to come, the shooter's team takes its rebound roles and
// the other team sets up for the rebound; in live play each court player
// then gets his behaviour (a role or a box-out). Subscribed once per world.
void ShotRelease_SubscribeWorld();
void ShotRelease_RunStep(AI_QBL_ACTOR* shooter);
