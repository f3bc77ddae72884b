// Shot release and shot results: who shot and whether the shot counts, and
// the result's way into the shooter's box score and running record, the
// team's streaks, the team tallies, the scoring runs and the score.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_ACTOR;
class AI_BALL;

constexpr int32_t SHOT_RECORD_MISS_CONTEXTS = 8;

// The result of one shot, as the team AI filled it at the release.
struct GAME_SHOT_RECORD {
    const AI_ACTOR* shooter;
    AI_BALL* ball;
    int32_t skip[3];  // any set: the result is not recorded (the second also skips a make)
    // c1-c8 in the order of the shot context: live change, paint, after a
    // turnover, open, contested, F, G, H.
    int32_t contexts[SHOT_RECORD_MISS_CONTEXTS];
    int32_t made_contexts[2];  // c9 and c10
    int32_t fast_break_count;
    int32_t fast_break_value;
};

// The last shooter of the game and the last scorer.
const AI_ACTOR* GameFlow_GetLastShooter();
const AI_ACTOR* GameStats_GetLastScorer();
void GameFlow_ResetShots();

void GameFlow_OnShotReleased(const AI_ACTOR* shooter, AI_BALL* ball);
// Whether the actor's touch of a counting shot in the air or on the rim is
// basket interference, by the rules' interference variant (word 72).
bool GameFlow_IsBasketInterference(const AI_BALL* ball, AI_ACTOR* actor);
// The ball's position `time` seconds ahead: the flight prediction when it
// covers the time, else the ball body's own flight. False without a ball.
bool AI_PredictBallPosition(KZVECTOR4* position, const AI_BALL* ball, float time);
void GameFlow_OnBallTouched(const AI_ACTOR* actor, AI_BALL* ball);
bool GameStats_RecordMissedShot(const GAME_SHOT_RECORD* shot);
void GameStats_RecordMadeShot(const AI_ACTOR* shooter, const GAME_SHOT_RECORD* shot);
void GameStats_RecordGoaltendMadeShot(const AI_ACTOR* goaltender, const AI_ACTOR* shooter,
                                      const GAME_SHOT_RECORD* shot);
