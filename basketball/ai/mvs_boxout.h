// Boxing out: the tests that start a boxout battle against an opponent (he
// stands off the defender's line to the basket, close enough, and from the
// side only near the basket), the record of who won position, the contest
// of a push and the position holder's claim on the next rebound request.
// The battle state itself is MVS_BOXOUT_BATTLE_STATE; its per-battle data is
// kept here by player slot.
#pragma once

#include <cstdint>

class AI_ACTOR;

// An opponent farther than this, or less than 70 degrees off the line to the
// basket, cannot be boxed out; from the side only within the second range
// of the basket.
constexpr float BOXOUT_MAX_DISTANCE = 213.36f;
constexpr int32_t BOXOUT_MIN_OFF_LINE = 12743;
constexpr float BOXOUT_SIDE_MAX_BASKET_DISTANCE = 518.16f;
// A won position counts this long unless a longer age is asked for.
constexpr float BOXOUT_POSITION_AGE = 2.0f;
// How long the position holder keeps a rebound request waiting.
constexpr float BOXOUT_REQUEST_HOLD = 0.1f;
// The position flag and the battle (contact) flag of qbl_flags.
constexpr uint64_t BOXOUT_POSITION_FLAG = 1ull << 28;
constexpr uint64_t BOXOUT_CONTACT_FLAG = 1ull << 32;

// The data of one actor's battle.
struct BOXOUT_BATTLE_DATA {
    AI_ACTOR* partner = nullptr;
    int32_t side = 0;
    int32_t partner_finished = 0;
    int32_t phase = 0;
    int32_t set_index = 0;
    int32_t loop_index = 0;
    int32_t push_kind = 0;
    int32_t outcome = 0;
    double decision_time = 0.0;
    int32_t pending_request = 0;
    double pending_time = 0.0;
};
// The battle data of the actor's current state when it is a boxout battle.
BOXOUT_BATTLE_DATA* Boxout_GetCurrentStateData(AI_ACTOR* actor);
// Puts both actors into a boxout battle (the pair's paired clip is the
// battle's own business) with the given set and outcome; 1 when both run it.
int32_t Boxout_EnterBattle(AI_ACTOR* side0, AI_ACTOR* side1, int32_t set_index, int32_t outcome);

int32_t Boxout_IsOpponentOffBasketLine(AI_ACTOR* actor, AI_ACTOR* opponent);
// The approach of a boxout against the opponent: 0 straight on (he stands
// behind, away from the basket), 1 or 2 from a side; -1 refused.
int32_t Boxout_GetApproach(AI_ACTOR* actor, AI_ACTOR* opponent);
int32_t Boxout_CanStart(AI_ACTOR* actor, AI_ACTOR* opponent);
int32_t Boxout_IsGuardingBall(AI_ACTOR* actor);

// The position table: the game-clock time each player slot last won a
// boxout position (0 lost).
void Boxout_NotePositionWon(AI_ACTOR* actor);
void Boxout_NotePositionLost(AI_ACTOR* actor);
int32_t Boxout_HoldsPosition(AI_ACTOR* actor, float maximum_age);
void Boxout_ResetPositionTable();

int32_t Boxout_IsBallLive(int32_t flag);
float Boxout_GetStrength(AI_ACTOR* actor);
int32_t Boxout_IsBeyondBaseline(AI_ACTOR* actor);
void Mvs_SetBoxoutContactFlag(AI_ACTOR* actor);
void Mvs_ClearBoxoutContactFlag(AI_ACTOR* actor);

// The player's weight in whole pounds (220 without a roster record).
int32_t Boxout_GetPlayerWeight(AI_ACTOR* actor);
int32_t Boxout_CanCounter(AI_ACTOR* actor, AI_ACTOR* opponent);
int32_t Boxout_DecidePush(AI_ACTOR* actor, AI_ACTOR* opponent);
int32_t Boxout_Contest(AI_ACTOR* pusher, AI_ACTOR* opponent, int32_t push_kind);

// 0 nobody can be told, else 1 with the holder and the other filled.
int32_t Boxout_GetPositionHolder(AI_ACTOR* actor, AI_ACTOR** out_other, AI_ACTOR** out_holder);
// 1 while the position holder keeps the request waiting (up to 0.1 s).
int32_t Boxout_HoldRequest(AI_ACTOR* actor, int32_t request);
int32_t Boxout_GetRequestResponse(AI_ACTOR* actor);
