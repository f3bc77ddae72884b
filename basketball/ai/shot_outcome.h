// Deciding a shot: make or miss from its quality and the game's rules, then a
// search over random aim points around the hoop for a launch whose simulated
// flight does what was decided.
#pragma once

#include <cstdint>

#include "basketball/ai/shot_solver.h"

class AI_ACTOR;

constexpr uint32_t SHOT_FLAG_BANK = 0x01;
constexpr uint32_t SHOT_FLAG_SLOW_BANK_SPIN = 0x02;
constexpr uint32_t SHOT_FLAG_CLOSE = 0x04;
constexpr uint32_t SHOT_FLAG_SIDE_SHOT_VALUE = 0x08;
constexpr uint32_t SHOT_FLAG_CERTAIN = 0x10;
constexpr uint32_t SHOT_FLAG_FORCE_MAKE = 0x20;
constexpr uint32_t SHOT_FLAG_FORCE_MISS = 0x40;
constexpr uint32_t SHOT_FLAG_REVERSE_SPIN = 0x80;

enum SHOT_AIM_TYPE : int32_t {
    SHOT_AIM_SHORT = 0,
    SHOT_AIM_AROUND = 1,
    SHOT_AIM_CLEAN = 2,
    SHOT_AIM_BANK = 3,
    SHOT_AIM_LONG_BACK = 4,
    SHOT_AIM_BACK = 5,
    SHOT_AIM_AROUND_6 = 6,
    SHOT_AIM_AROUND_7 = 7,
    SHOT_AIM_RATTLE = 8,
};

void Phy_LaunchShot(SHOT_LAUNCH* out, const PHYSICS_BODY& ball, AI_ACTOR* shooter, int32_t side, float quality,
                    uint32_t flags, int32_t shot_index, int32_t shot_kind);
void Phy_LaunchShotBasic(SHOT_LAUNCH* out, const PHYSICS_BODY& ball, AI_ACTOR* shooter, int32_t side, float quality,
                         bool bank, int32_t shot_index, int32_t shot_kind);
void Phy_LaunchShotCertain(SHOT_LAUNCH* out, const PHYSICS_BODY& ball, AI_ACTOR* shooter, int32_t side, float quality,
                           bool bank, int32_t shot_index, int32_t shot_kind);
void Phy_LaunchShotTeamRoll(SHOT_LAUNCH* out, const PHYSICS_BODY& ball, AI_ACTOR* shooter, int32_t side, float quality,
                            bool bank, int32_t shot_index, int32_t shot_kind);
void Phy_LaunchJumpShot(SHOT_LAUNCH* out, const PHYSICS_BODY& ball, AI_ACTOR* shooter, int32_t side, float quality,
                        bool bank, bool reverse, int32_t shot_index);
void Phy_LaunchJumpShotTeamRoll(SHOT_LAUNCH* out, const PHYSICS_BODY& ball, AI_ACTOR* shooter, int32_t side,
                                float quality, bool bank, bool reverse, int32_t shot_index);

// 1 for a make. The quality may be rewritten for aiming (the shootout);
// the shooter's shot margin is written when asked.
int32_t Phy_DecideShotMake(AI_ACTOR* shooter, float* quality, uint32_t flags, float* shot_margin);
int32_t Phy_ChooseShotAim(const KZVECTOR4& ball_position, int32_t side, float quality, int32_t make, uint32_t flags,
                          int32_t shot_kind);
// The bank chance of a kind-0 shot.
float Phy_ShotBankChance(const KZVECTOR4& ball_position, int32_t side, float quality);
float Phy_CleanShotChance(float distance, float quality);
float Phy_ShortShotChance(float distance, float quality);
// The aim offset from the hoop centre; the aim type actually used is
// answered (the last try turns it into a clean or around aim).
int32_t Phy_MakeAimOffset(KZVECTOR4* offset, int32_t* minimum_rim_contacts, int32_t side, int32_t make, float distance,
                          uint32_t heading, int32_t aim_type, float fraction);
int32_t Phy_SolveShot(PHYSICS_BODY* body, int32_t side, float quality, int32_t make, uint32_t flags, int32_t shot_index,
                      int32_t shot_kind, int32_t* bank);
void Phy_KeepBallOutOfHoop(KZVECTOR4* position);
// Whether a simulated flight does what the search wanted.
bool Phy_AcceptShotFlight(const SHOT_FLIGHT_RESULT& flight, int32_t make, int32_t minimum_rim, int32_t aim_type,
                          float distance);
