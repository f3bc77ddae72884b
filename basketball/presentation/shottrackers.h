// Five small trackers that follow the ball between a pass or a gain of the
// ball and the shot that follows, so that the game-statistics recorder can
// tell whether a shot was assisted (and by whom), a catch-and-shoot, a drive,
// a shot out of a pick or a post play. The recorder delivers the events
// below, asks the questions at the shot and counts what the answers say.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_QBL_ACTOR;
class AI_BALL;
struct PLAYERDATA;

// A tracker's operations; any may be empty.
struct SHOT_TRACKER {
    void (*Init)();
    void (*Reset)();
    void (*Update)(float frame_seconds, int32_t unused);
    void (*OnGameHook)();
    void (*OnPossessionChange)(int32_t unused);
};

// Assist, catch-and-shoot, drive, pick, post play; null after the last.
const SHOT_TRACKER* const* ShotTrackers_GetList();

// The shot being resolved, as the recorder knows it.
struct TRACKED_SHOT {
    bool freeThrow;
    bool threePointer;
    // The shot result's classification bits; the trackers set theirs.
    uint32_t classification;
};

// ---- Events from the recorder and the game flow ----
void ShotTrackers_PassReleased(AI_QBL_ACTOR* passer, AI_QBL_ACTOR* receiver, AI_BALL* ball, int32_t value_flag);
void ShotTrackers_PassCaught(AI_QBL_ACTOR* catcher);
void ShotTrackers_BallStateChanged(const AI_BALL* ball);
void ShotTrackers_BallGained(AI_QBL_ACTOR* player);
void ShotTrackers_PickSet(AI_QBL_ACTOR* screener);

// ---- Questions at the release ----
bool Drive_IsDrive(AI_QBL_ACTOR* shooter, bool fast_break);
bool Pick_IsPickShot(AI_QBL_ACTOR* shooter);
bool PostPlay_IsPostShot(AI_QBL_ACTOR* shooter);

// ---- The result ----
void Assist_OnShotMade(AI_QBL_ACTOR* shooter, TRACKED_SHOT* shot);
void Assist_OnShotMissed(AI_QBL_ACTOR* shooter, TRACKED_SHOT* shot);
void CatchAndShoot_OnShotMade(AI_QBL_ACTOR* shooter, TRACKED_SHOT* shot);
void CatchAndShoot_OnShotMissed(AI_QBL_ACTOR* shooter, TRACKED_SHOT* shot);
// A shot's result ends the pick it may have come from.
void Pick_OnShotResolved();

// ---- The last assist, for the presentation ----
int32_t Assist_WasCredited();
// Credited and caught less than a second before the shot.
int32_t Assist_WasQuick();
PLAYERDATA* Assist_GetPasserRecord();
// The passer's position at the pass (zero when not credited).
KZVECTOR4 Assist_GetPassPosition();
// The chance the last made shot had of being credited, and its hold times.
float Assist_GetLastProbability();
float Assist_GetLastWeightedTime();

// The chance that a shot after this much weighted holding time is assisted.
float Assist_GetProbability(float weighted_seconds);
// How much a second of holding counts at a speed toward the attacked basket
// (cm/s; negative away from it).
float Assist_GetSpeedWeight(float speed_toward_basket);
