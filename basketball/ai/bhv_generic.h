// Small behaviours many systems push: one controller command, standing up
// from a seat, celebrating a made basket, walking off to the locker room
// (one player waiting for the interview) and slowing down with the ball.
// The stop-and-turn behaviour lives with the utility behaviours.
#pragma once

#include <cstdint>

#include "basketball/ai/bhv_base.h"
#include "kzlibrary/math/kzmath_types.h"

class AI_QBL_ACTOR;
class AI_TEAM;

// How recent a basket must be for its scorer to celebrate, history seconds.
constexpr float BHV_CELEBRATE_MAX_BASKET_AGE = 3.5f;
// A celebration without a motion choice gives up after this long.
constexpr float BHV_CELEBRATE_GIVE_UP_TIME = 2.0f;
// Controller control flags the standing-up and celebration hold.
constexpr uint32_t BHV_CONTROL_STANDING_UP = 0x08000000u;
constexpr uint32_t BHV_CONTROL_CELEBRATING = 0x01000000u;
// The stand-up command the bench motion takes.
constexpr int32_t BHV_STAND_UP_COMMAND = 178;

class BHV_SENDCOMMAND : public BHV_BASE {
    KZ_CLASS("BHV_SENDCOMMAND", BHV_BASE)

    BHV_SENDCOMMAND(int32_t id, int32_t argument) : BHV_BASE(0x1), command_id(id), command_argument(argument) {}
    int32_t Update(AI_QBL_ACTOR* actor) override;

    int32_t command_id = 0;
    int32_t command_argument = 0;
};

class BHV_MOVETOSTANDINGPOSTURE : public BHV_BASE {
    KZ_CLASS("BHV_MOVETOSTANDINGPOSTURE", BHV_BASE)

    BHV_MOVETOSTANDINGPOSTURE() = default;
    int32_t Update(AI_QBL_ACTOR* actor) override;
    void End(AI_QBL_ACTOR* actor) override;

    float elapsed = 0.0f;
};

class BHV_CELEBRATEBASKET : public BHV_BASE {
    KZ_CLASS("BHV_CELEBRATEBASKET", BHV_BASE)

    BHV_CELEBRATEBASKET();
    int32_t Update(AI_QBL_ACTOR* actor) override;
    void End(AI_QBL_ACTOR* actor) override;

    float start_time = 0.0f;
};

class BHV_GOTOLOCKERROOM : public BHV_BASE {
    KZ_CLASS("BHV_GOTOLOCKERROOM", BHV_BASE)

    explicit BHV_GOTOLOCKERROOM(AI_QBL_ACTOR* actor);
    int32_t Update(AI_QBL_ACTOR* actor) override;

    int32_t waypoint_index = 0;
    int32_t wait_until_free = 0;
    int32_t turn_first = 0;
    float turn_rate = 0.0f;
    int32_t turning_heading = 0;
};

class BHV_WAITFORINTERVIEW : public BHV_BASE {
    KZ_CLASS("BHV_WAITFORINTERVIEW", BHV_BASE)

    explicit BHV_WAITFORINTERVIEW(const KZVECTOR4& spot) : interview_spot(spot) {}
    int32_t Update(AI_QBL_ACTOR* actor) override;

    KZVECTOR4 interview_spot{0, 0, 0, 1};
};

class BHV_SLOWDOWN : public BHV_BASE {
    KZ_CLASS("BHV_SLOWDOWN", BHV_BASE)

    BHV_SLOWDOWN(AI_QBL_ACTOR* actor, const KZVECTOR4& spot);
    int32_t Update(AI_QBL_ACTOR* actor) override;
    void End(AI_QBL_ACTOR* actor) override;

    KZVECTOR4 ball_spot{0, 0, 0, 1};
    float first_phase_end = 0.0f;
    float wait_end = 0.0f;
    int32_t slow_down_started = 0;
    int32_t hold_first = 0;
    int32_t hold_seen = 0;
};

// 1 pushed, 0 refused while a command waits on the stack already.
int32_t Bhv_SendCommand(AI_QBL_ACTOR* actor, int32_t command_id, int32_t argument);
void Bhv_PushMoveToStandingPosture(AI_QBL_ACTOR* actor);
bool Bhv_IsTopMoveToStandingPosture(AI_QBL_ACTOR* actor);
void Bhv_StartCelebrateBasket(AI_QBL_ACTOR* actor);
void Bhv_RequestCelebrateBasket(AI_QBL_ACTOR* actor);
void Bhv_RunPendingCelebrateBasket(AI_QBL_ACTOR* actor);
// Switches the celebrations off (a game-flow flag) and forgets the pending one.
void Bhv_SetCelebrationsEnabled(bool enabled);
void Bhv_PushGoToLockerRoom(AI_QBL_ACTOR* actor);
bool Bhv_RestartAtLockerRoomEnd(AI_QBL_ACTOR* actor, KZVECTOR4* position);
void Bhv_WarpToLockerRoom(AI_QBL_ACTOR* actor);
void Bhv_ClearTunnelAnnouncements();
bool Bhv_GetLockerRoomWaypoint(AI_QBL_ACTOR* actor, int32_t index, KZVECTOR4* point);
void Bhv_PushSlowDown(AI_QBL_ACTOR* actor, const KZVECTOR4& ball_spot);
bool Bhv_IsTopSlowDown(AI_QBL_ACTOR* actor);

bool Bhv_IsSendCommand(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsCelebrateBasket(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsGoToLockerRoom(AI_REF_PTR<BHV_BASE> behaviour);
