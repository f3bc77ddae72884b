// Screens: the screener's BHV_BALLSCREEN (go beside the ball handler's
// defender, set the screen, finish by one of three kinds) and the ball
// handler's BHV_USEBALLSCREEN (wait, come off past the screener, go on);
// off-ball screens use BHV_USESCREEN and BHV_OFFBALLSCREEN. Here: the
// records, the screen spot and facing, the finishing kind, the ball
// handler's approach geometry, the small steps that keep a screener square
// and the operations that end a screen when one side gives up.
#pragma once

#include <cstdint>

#include "basketball/ai/bhv_base.h"
#include "basketball/ai/bhv_freelance.h"
#include "kzlibrary/math/kzmath_types.h"

class AI_ACTOR;
class AI_QBL_ACTOR;

// The behaviour memory word holding the facing of the last screen given.
constexpr int32_t BHV_MEMORY_SCREEN_FACING = 16;
constexpr float BHV_SCREEN_DISTANCE = 137.16f;

class BHV_BALLSCREEN : public BHV_BASE {
    KZ_CLASS("BHV_BALLSCREEN", BHV_BASE)

    BHV_BALLSCREEN(AI_QBL_ACTOR* ball_handler, AI_QBL_ACTOR* screened_defender, int32_t screen_side, int32_t b,
                   int32_t type, int32_t d);
    int32_t Update(AI_QBL_ACTOR* actor) override;
    void End(AI_QBL_ACTOR* actor) override;

    KZVECTOR4 screen_spot{0, 0, 0, 1};
    KZVECTOR4 spot_copy{0, 0, 0, 1};
    KZVECTOR4 handler_start{0, 0, 0, 1};
    AI_QBL_ACTOR* handler = nullptr;
    AI_QBL_ACTOR* defender = nullptr;
    int32_t count = 0;
    int32_t finish_kind = 0;
    int32_t finish_type = 0;
    int32_t screen_facing = 0;
    int32_t spare_a = 0;
    int32_t option_b = 0;
    int32_t type3_flag = 0;
    int32_t option_d = 0;
    int32_t spare_b = 0;
    int32_t side = 0;
    // `count` is the stage, `finish_kind` the action (1 roll, 2 pop to
    // mid-range, 3 pop to the arc), `finish_type` its preset, `option_b` the
    // early-cut switch, `type3_flag` the early cut, `option_d` the far
    // switch and `spare_b` the contact mark.
    float hold_end = 0.0f;

    // Places the spot beside the handler's defender and faces it back at him.
    void PlaceScreen();
};

class BHV_USEBALLSCREEN : public BHV_BASE {
    KZ_CLASS("BHV_USEBALLSCREEN", BHV_BASE)

    explicit BHV_USEBALLSCREEN(AI_QBL_ACTOR* screen_setter);
    int32_t Update(AI_QBL_ACTOR* actor) override;

    KZVECTOR4 point_a{0, 0, 0, 0};
    KZVECTOR4 point_b{0, 0, 0, 0};
    KZVECTOR4 exit_point{0, 0, 0, 1};
    KZVECTOR4 turn_point{0, 0, 0, 1};
    KZVECTOR4 exit_vector{0, 0, 0, 0};
    // w 1 once set.
    KZVECTOR4 tracked_screener{0, 0, 0, 0};
    AI_QBL_ACTOR* screener = nullptr;
    int32_t state = 0;
    BALL_HANDLER_ROUTINE routine{};
    int32_t option = -1;
    int32_t side = 0;
    int32_t two_point_flags[2] = {0, 0};
    int32_t wait_flag = 1;
    int32_t tracking_hold = 0;
};

class BHV_USESCREEN : public BHV_BASE {
    KZ_CLASS("BHV_USESCREEN", BHV_BASE)

    explicit BHV_USESCREEN(AI_QBL_ACTOR* screen_setter) : BHV_BASE(0x10), screener(screen_setter) {}
    int32_t Update(AI_QBL_ACTOR* actor) override;
    void End(AI_QBL_ACTOR* actor) override;

    AI_QBL_ACTOR* screener = nullptr;
    KZVECTOR4 exit_point{0, 0, 0, 1};
    // Which side of the line to the exit point the screener is passed on.
    int32_t side = 0;
    int32_t stage = 0;
    // The exit point went to the freelance table once the screener was passed.
    int32_t used = 0;

    // The screener is behind the cutter, or ahead but to the route's side.
    bool ScreenHasPassed(AI_QBL_ACTOR* actor) const;
};

// Off-ball screen types: 0 faces the attacked end line's way, 1 and 2 a
// quarter turn off the line to the basket, 3 faces away from the basket.
class BHV_OFFBALLSCREEN : public BHV_BASE {
    KZ_CLASS("BHV_OFFBALLSCREEN", BHV_BASE)

    explicit BHV_OFFBALLSCREEN(AI_QBL_ACTOR* target) : BHV_BASE(0x10), screen_target(target) {}
    BHV_OFFBALLSCREEN(AI_QBL_ACTOR* screener, AI_QBL_ACTOR* target, int32_t type);
    int32_t Update(AI_QBL_ACTOR* actor) override;
    void End(AI_QBL_ACTOR* actor) override;

    AI_QBL_ACTOR* screen_target = nullptr;
    KZVECTOR4 screen_spot{0, 0, 0, 1};
    KZVECTOR4 set_spot{0, 0, 0, 1};
    KZVECTOR4 target_start{0, 0, 0, 1};
    AI_QBL_ACTOR* defender = nullptr;
    int32_t facing = 0;
    float hold_end = 0.0f;
    // 0 approach, 1 set up, 2 hold.
    int32_t stage = 0;
    // The defender stood behind the screener when the hold began.
    int32_t contact = 0;
};

// The cutter's route off a screen.
struct SCREEN_ROUTE {
    KZVECTOR4 first_point{0, 0, 0, 1};
    KZVECTOR4 second_point{0, 0, 0, 1};
    int32_t kind = 0;
    int32_t side = 0;
    // Set: cut straight to the basket off the screen instead.
    int32_t straight_cut = 0;
};

// Stages of BHV_BALLSCREEN (its `count`): 0 approach, 1 go around the
// defender, 2 set up, 3 hold, 4 release.
constexpr int32_t BALLSCREEN_STAGE_RELEASE = 4;
// The longest a screen is held.
constexpr float BHV_SCREEN_HOLD_TIME = 3.0f;

void Bhv_PushOffBallScreen(AI_QBL_ACTOR* screener, AI_QBL_ACTOR* target, int32_t type);
void Bhv_PushUseScreen(AI_QBL_ACTOR* cutter, AI_QBL_ACTOR* screener, const SCREEN_ROUTE& route);
// Brings the screener onto the spot facing the planned screen facing; true
// once he stands there facing it.
bool Bhv_MoveToScreenSpot(AI_QBL_ACTOR* screener, const KZVECTOR4& spot, AI_QBL_ACTOR* defender, int32_t hold);
// Whether a teammate screens for the player (that teammate handed out).
bool Bhv_IsEngagedWithScreen(AI_QBL_ACTOR* player, AI_QBL_ACTOR** teammate = nullptr);

// The screen heading's offset from the ball handler's line to the basket:
// 85 degrees up to 20 degrees off straight, 65 from 30 on.
int32_t Screen_GetOffsetAngle(int32_t v);
void Screen_PushBallScreen(AI_QBL_ACTOR* screener, AI_QBL_ACTOR* handler, int32_t side, int32_t option_b,
                           int32_t finish_type, int32_t option_d);
void Screen_SetFinishType(AI_QBL_ACTOR* screener, int32_t finish_type);
int32_t Screen_ChooseFinishKind(AI_QBL_ACTOR* screener, int32_t type);
int32_t Screen_PushUseBallScreen(AI_QBL_ACTOR* handler, AI_QBL_ACTOR* screener, int32_t side);
int32_t Screen_PushUseBallScreenAt(AI_QBL_ACTOR* handler, AI_QBL_ACTOR* screener, const KZVECTOR4& point_b,
                                   int32_t side, int32_t wait_flag, int32_t option);
int32_t Screen_PushUseBallScreenRoute(AI_QBL_ACTOR* handler, AI_QBL_ACTOR* screener, const KZVECTOR4& point_a,
                                      const KZVECTOR4& point_b, int32_t side, int32_t option);
bool Screen_IsScreenerSet(const AI_QBL_ACTOR* actor);
void Screen_StepToScreenLine(AI_QBL_ACTOR* screener, const KZVECTOR4& point, int32_t heading);
bool Screen_IsHandlerOnScreenSide(const BHV_BALLSCREEN* screen, const AI_QBL_ACTOR* handler);
bool Screen_IsReady(const BHV_USEBALLSCREEN* use);
float Screen_GetApproachSpeed(const BHV_USEBALLSCREEN* use, const AI_QBL_ACTOR* handler);
void Screen_UpdateApproach(BHV_USEBALLSCREEN* use, const AI_QBL_ACTOR* handler);
bool Offense_IsShortOfPoint(const AI_QBL_ACTOR* actor, const KZVECTOR4& point, int32_t heading);
void Screen_ReleaseHandler(AI_QBL_ACTOR* screener);
void Screen_StopWaiting(AI_QBL_ACTOR* screener);
int32_t Bhv_GetBallScreenOptionD(const AI_QBL_ACTOR* actor);
bool Bhv_IsBallScreenStillOn(const AI_QBL_ACTOR* actor);
bool Bhv_IsBallScreen(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsUseBallScreen(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsUseScreen(AI_REF_PTR<BHV_BASE> behaviour);
bool Bhv_IsOffBallScreen(AI_REF_PTR<BHV_BASE> behaviour);
