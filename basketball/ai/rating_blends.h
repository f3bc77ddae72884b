// Rating accessors that combine a player's roster ratings, the rating
// sliders and his in-game attributes; the game-tension level (0..3) of a
// team for the current moment; and the upkeep of the users' play calls and
// the ball-screen call.
#pragma once

#include <cstdint>

class AI_ACTOR;
class AI_PLAYER;
class AI_QBL_ACTOR;
class AI_TEAM;

float Player_GetEffectiveRating(AI_PLAYER* player, int32_t attribute);
// (adjusted attribute 131 + a falling term of k) / 2; k is a whole number.
float Player_GetBlendedRating(AI_PLAYER* player, int32_t k);
float Player_GetBlendedRating12(AI_PLAYER* player);
float Player_GetBlendedRating21(AI_PLAYER* player);
float Player_GetBlendedRating23(AI_PLAYER* player);
float Player_GetBlendedRating17(AI_PLAYER* player);
float Player_GetBlendedRating18(AI_PLAYER* player);
int32_t Player_GetFreeThrowValue(AI_PLAYER* player);

// 0 far behind late, 1 ordinary, 2 close late, 3 breakaway, own shot in
// the air or a close finish. The team's stored level is the previous one.
int32_t Team_GetGameTension(const AI_TEAM* team);
int32_t Team_GetStoredGameTension(const AI_TEAM* team);
void Team_StoreGameTension(const AI_TEAM* team, int32_t level);
void Team_ResetGameTension();
// The late-game rules alone (fourth period on): margin, seconds left and
// the previous level.
int32_t Team_GetLateGameTension(int32_t margin, float seconds_left, int32_t previous);

// One per team (0 home, 1 away): the users' call in force.
struct CALLS_USER_RECORD {
    AI_ACTOR* firstActor;
    AI_ACTOR* secondActor;
    const AI_TEAM* team;
    int32_t gameState;
    int32_t kind;  // 0 none, 1 two-player call, 2 ball-handler call
    int32_t words[2];
};
struct CALLS_BALL_SCREEN_STATE {
    int32_t active;
    AI_QBL_ACTOR* screener;
    float callTime;
    float fill;
};
CALLS_USER_RECORD* Calls_GetUserRecord(int32_t side);
CALLS_BALL_SCREEN_STATE* Calls_GetBallScreenState();
void Calls_Reset();
void Calls_Update();
void Calls_ApplyBallScreenLetter(char letter);
