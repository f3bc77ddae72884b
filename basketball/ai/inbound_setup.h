// Staging a throw-in: the world's record of who takes part in the inbound
// and where each stands, placing each participant on (or near) his spot
// facing the right way, and holding a user's inbounder to the two passing
// directions along the line while the inbound is being set.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_PLAYER;

// One per world: inbounder, receiver and the other three of the inbounding
// team, their floor spots in the same order, and whether they are named.
struct INBOUND_RECORD {
    AI_PLAYER* participants[5];
    KZVECTOR4 spots[5];
    int32_t valid;
};
constexpr int32_t INBOUND_INBOUNDER = 0;
constexpr int32_t INBOUND_RECEIVER = 1;

INBOUND_RECORD* Inbound_GetRecord();
void Inbound_ClearRecord();

// The heading an inbounder on the spot faces into the court: from beyond
// the +z end line 0x8000, the -z end line 0, the +x sideline 0xC000 (-0x4000)
// and the -x sideline 0x4000.
uint32_t Inbound_GetInbounderFacing(const KZVECTOR4& spot);
// Warps participant `index` onto his spot (keep-near: only within 20 ft of
// it) and turns him: the inbounder into the court, the others to the ball.
void Inbound_PlaceParticipant(int32_t index, bool keep_near);
// The inbounder's stick while the team sets up its inbound: only a push
// toward either side of the line (0x2000..0x6000 off straight ahead) stays,
// snapped to 0x4000 or 0xC000. Answers whether the stick was changed.
bool Inbound_FilterInbounderStick(float* stick_speed, uint32_t* stick_direction);

class AI_QBL_ACTOR;
class AI_TEAM;

// Gives the inbounder his throw-in behaviours and the receiver his catch,
// and spreads everybody else (an inbound starts). In game state 10 there is
// no inbounder: only the receiver is given a behaviour.
void Inbound_AssignBehaviours();
// Sends every other player of both teams to his place for the throw-in.
void Inbound_SpreadPlayers(AI_PLAYER* inbounder, AI_PLAYER* receiver);
// A user-driven player's controller while the ball is being inbounded:
// pending commands cut to the inbound set, defenders kept off the lane
// line in half-court rules, the inbounder's stick filtered.
void Inbound_FilterUserInput(AI_PLAYER* player);
// Drops a player's stick and second input word and marks his controller
// held (players only).
void Inbound_ClearControllerInput(AI_QBL_ACTOR* actor);
// The inbound start's shared words: the mode (1 an inbound set play from
// the play data, kept in the play word; 0 an ordinary inbound), the play a
// coach proposes for an ordinary inbound (0 none) and the flag that skips
// choosing the administering official.
struct INBOUND_SETUP_WORDS {
    int32_t mode;
    uint32_t play_word;
    uint32_t coach_play_word;
    int32_t skip_official;
};
INBOUND_SETUP_WORDS* Inbound_GetSetupWords();

// Names the inbound's participants for the team in possession: the
// receiver, the inbounder by the inbound chooser's rule, then the others.
void Inbound_ChooseParticipants(AI_TEAM* team);
// Chooses the participants, then (unless skipped) the official who hands
// the ball over: the first whose side and end fit the ball's spot.
void Inbound_ChooseOfficial(AI_TEAM* team);
// Fills the five spots: the ball, then the formation row of the ball's
// depth mirrored to its side and the attack direction.
void Inbound_ComputeSpots(KZVECTOR4 spots[5], AI_TEAM* team);
// The formation point of spot 1..4 for a ball at (x, z) and an attack
// direction (no play adjustments).
KZVECTOR4 Inbound_GetFormationSpot(int32_t spot, float ball_x, float ball_z, int32_t attack_direction);
