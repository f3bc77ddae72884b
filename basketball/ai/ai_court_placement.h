// Putting the actors of a game on the court when play restarts or a game
// world starts, and bringing the game ball to the actor who starts play
// with it: the inbound placement, the placement from the set-up table, the
// jump ball's per-frame handler and the officials' mode word.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_QBL_ACTOR;

// One placement spot of the set-up table.
struct AI_SETUP_SPOT {
    float x;
    float z;
    int32_t heading;
    // Copied into the placed actor's controller.
    int32_t controller_mode;
    // Nonzero: the actor placed here gets the next ball.
    int32_t give_ball;
};

// One row of the set-up table (one per set-up mode 0-13).
struct AI_SETUP_ROW {
    const AI_SETUP_SPOT* away_spots;
    int32_t away_count;
    const AI_SETUP_SPOT* home_spots;
    int32_t home_count;
    const AI_SETUP_SPOT* official_spots;
    int32_t official_count;
    int32_t assistant_coaches;
    int32_t ambient;
    int32_t spare;
};

constexpr int32_t AI_SETUP_MODE_COUNT = 14;
// The row of a set-up mode; modes outside 0-13 take row 0.
const AI_SETUP_ROW& AI_GetSetupRow(int32_t mode);

// The inbound facing from the spot into the court: along z for a spot
// beyond an end line (|z| > L), else along x.
int32_t AI_GetInboundFacing(const KZVECTOR4& spot);
// Where the administering official stands: 365.76 toward the court, along z
// for a spot beyond a sideline (|x| > W), else along x.
KZVECTOR4 AI_GetInboundOfficialSpot(const KZVECTOR4& spot);

// Places defenders, key actors, officials and the ball for the inbound
// (flag 1 after an injury or huddle scene: key actors only come near).
void AI_PlaceForInboundRestart(int32_t flag);
void AI_RefreshInboundPlacement();
// Places every actor of a starting game world from the set-up table.
void AI_PlaceActorsForSetup();

// The per-frame handler of the jump ball (game state 7).
void GameFlow_UpdateJumpBall();
// The jumpers of a jump ball: each team's position-5 player when both teams
// have exactly five, else each team's tallest (the first found on a tie).
void JumpBall_ChooseJumpers(AI_QBL_ACTOR** home, AI_QBL_ACTOR** away);
// The toss count of the current jump ball and the re-toss request that a
// bounce of the tossed ball raises.
int32_t JumpBall_GetTossCount();
void JumpBall_ResetTossCount();
void JumpBall_RequestRetoss();

// The officials' mode word (2 observe, 3 jump ball, 4 free throws) and its
// step: every official observes the game again; for a jump ball official 1
// also starts the toss.
int32_t Officials_GetMode();
void Officials_SetMode(int32_t mode);

// Free-throw practice: the shooter driven by the user slot (else the first
// user's or the first court player) and his partner (his tallest team-mate,
// or the first other player while a training situation runs), placed with
// everybody else and with the ball brought to the shooter.
void Practice_BeginFreeThrowPractice(int32_t slot);
void Practice_ChooseFreeThrowPair(int32_t slot);
void Practice_SetUpFreeThrowPair(AI_QBL_ACTOR* shooter, AI_QBL_ACTOR* partner);

// Resets the balls and every actor on and around the court before a scene.
void AI_ResetCourtActors();

// Whether the inbound placement left a defender in the offence's backcourt.
int32_t AI_IsBackcourtDefenderMarked();
