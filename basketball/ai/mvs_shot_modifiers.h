// Every player's shot modifiers: his consistency for the half, his shot
// load against his usual attempts, his team's and the opposing defence's
// strength, his drive time with the ball and the wear of being contested.
// The shot probability multiplies a make chance by them, and the user's
// good release window is scaled by the player's release streak.
#pragma once

#include <cstdint>

#include "basketball/ai/ai_gameevents.h"

class AI_ACTOR;
class AI_PLAYER;

// What a released shot tells the shot event subscribers.
struct MVS_SHOT_RELEASE_INFO {
    AI_ACTOR* shooter;
    int32_t grade;  // 1 very early .. 3 good .. 5 very late, 0 ungraded
    float timing_error;
    float distance;  // to the basket, cm
    int32_t user_timed;
};

class MVS_SHOT_MODIFIERS : public AI_GAME_FLOW_EVENT_SUBSCRIBER, public AI_SHOT_EVENT_SUBSCRIBER {
public:
    // Subscribes to the world's game-flow and shot events (with a player).
    explicit MVS_SHOT_MODIFIERS(AI_PLAYER* owner);
    ~MVS_SHOT_MODIFIERS() override;
    MVS_SHOT_MODIFIERS(const MVS_SHOT_MODIFIERS&) = delete;
    MVS_SHOT_MODIFIERS& operator=(const MVS_SHOT_MODIFIERS&) = delete;

    void QuarterStarted(int32_t quarter) override;
    void ShotReleased(const void* shot) override;

    float RollConsistency();
    void ComputeAttemptRate();
    float ApplyShotLoad(float probability);
    float GetStreakWindowScale(float distance);
    float ApplyDriveFatigue();
    void UpdateDriveClock(float dt);
    void NoteContestedShot();
    float ApplyModifiers(float probability, int32_t shot_type, int32_t no_drive);

    AI_PLAYER* player;
    float contest_wear = 1.0f;
    float consistency = 1.0f;
    float team_offense_factor = 1.0f;
    float opposing_defense_factor = 1.0f;
    float attempt_rate;
    float load_offset_low;
    float load_offset_high;
    float streak = 0.0f;
    float idle_drive_time = 0.0f;
    float drive_time = 0.0f;

private:
    bool subscribed_ = false;
};

// A player's usual attempts per minute from up to three seasons' minutes
// and attempts (this season first): weighted 1.0, 0.3 and 0.1, kept within
// 1/6..0.5208333; 0.34375 below 100 minutes in all.
float ShotModifiers_AttemptRateFrom(const float minutes[3], const float attempts[3]);
// The shot-load factor of a player who has taken `taken` shots against
// `expected`: full strength far below his usual load, 0.8 at it, 0.65
// ten or more (plus his offset) above it.
float ShotModifiers_LoadFactor(float taken, float expected, float offset_low, float offset_high);
// A team factor from a 0..100 rating: lo at 75, hi at 90, held between.
float ShotModifiers_TeamFactor(float rating, float lo, float hi);

// Sets the team factors of every player of both teams.
void Mvs_ApplyTeamRatingFactors();
// The modifiers of a player (null for an actor without them).
MVS_SHOT_MODIFIERS* Mvs_GetShotModifiers(AI_ACTOR* actor);
