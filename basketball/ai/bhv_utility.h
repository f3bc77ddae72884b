// Small behaviours the rest of the behaviour layer pushes as building
// blocks: walk to a point, look busy, stop and turn, wait, leave the lane,
// wait for the ball and keep asking for a pass. Each moves its actor only
// through the locomotion requests and the controller command, and most give
// the ball handler's decision a chance first so that a player who gets the
// ball on the way reacts at once.
#pragma once

#include <cstdint>

#include "basketball/ai/bhv_base.h"
#include "kzlibrary/math/kzmath_types.h"

class AI_QBL_ACTOR;

class BHV_MOVETOPOINT : public BHV_BASE {
    KZ_CLASS("BHV_MOVETOPOINT", BHV_BASE)

    BHV_MOVETOPOINT(AI_QBL_ACTOR* actor, const KZVECTOR4& point, int32_t speed_class, int32_t full_speed_wish,
                    int32_t face_mode, int32_t face_argument, float arrival_radius);
    int32_t Update(AI_QBL_ACTOR* actor) override;
    uint32_t GetParameterChecksum() const override;
    // Gives up the inbound positioning's AI control, stops an AI-driven
    // sprint and keeps the command as the stack's saved one.
    void End(AI_QBL_ACTOR* actor) override;

    KZVECTOR4 target{0, 0, 0, 1};
    KZVECTOR4 start_direction{0, 0, 0, 0};
    int32_t quick_move[3] = {0, 0, 0};
    int32_t speed_class = 0;
    float arrival_radius = 76.2f;
    int32_t ambient_allowed = 0;
    int32_t from_backcourt = 0;
    int32_t full_speed_wish = 0;
    int32_t face_mode = 0;
    int32_t face_argument = 0;
    int32_t near_start = 0;
    int32_t sprint_latch = 0;
};

class BHV_LOOKBUSY : public BHV_BASE {
    KZ_CLASS("BHV_LOOKBUSY", BHV_BASE)

    explicit BHV_LOOKBUSY(AI_QBL_ACTOR* actor);
    int32_t Update(AI_QBL_ACTOR* actor) override;
    void End(AI_QBL_ACTOR* actor) override;

    int32_t decision_mode = 0;
    int32_t queued_quick_move = 0;
    int32_t facing_basket = 0;
    float first_run_time = -1.0f;
    float start_time = 0.0f;
    int32_t spot_walk = 0;
};

class BHV_STOPTURN : public BHV_BASE {
    KZ_CLASS("BHV_STOPTURN", BHV_BASE)

    BHV_STOPTURN(const KZVECTOR4& point, int32_t final_heading, float near_distance, float far_distance);
    int32_t Update(AI_QBL_ACTOR* actor) override;

    KZVECTOR4 target{0, 0, 0, 1};
    int32_t final_heading = 0;
    float near_distance = 0.0f;
    float far_distance = 182.88f;
    int32_t started = 0;
};

class BHV_WAITTIME : public BHV_BASE {
    KZ_CLASS("BHV_WAITTIME", BHV_BASE)

    BHV_WAITTIME(AI_QBL_ACTOR* actor, float duration);
    int32_t Update(AI_QBL_ACTOR* actor) override;
    void End(AI_QBL_ACTOR* actor) override;

    int32_t action_kind = 0;
    int32_t action_argument = 0;
    // The duration until the first update, the end time (game clock) after.
    float end_time = 0.0f;
    int32_t started = 0;
};

class BHV_GETOUTOFKEY : public BHV_BASE {
    KZ_CLASS("BHV_GETOUTOFKEY", BHV_BASE)

    BHV_GETOUTOFKEY() : BHV_BASE(BHV_FLAG_OFF_BALL) {}
    int32_t Update(AI_QBL_ACTOR* actor) override;
};

// Options of a wait for the ball.
constexpr int32_t BHV_WAITFORBALL_STAY = 0x1;
constexpr int32_t BHV_WAITFORBALL_NO_FREE_BALL = 0x2;

class BHV_WAITFORBALL : public BHV_BASE {
    KZ_CLASS("BHV_WAITFORBALL", BHV_BASE)

    explicit BHV_WAITFORBALL(int32_t wait_options) : options(wait_options) {}
    int32_t Update(AI_QBL_ACTOR* actor) override;

    int32_t options = 0;
    float side = 0.0f;
};

// Pass options of a keep-passing request: bit 0 the command pass (a
// bullet pass, request 4), bit 1 request 7, bit 2 request 2.
class BHV_KEEPPASSING : public BHV_BASE {
    KZ_CLASS("BHV_KEEPPASSING", BHV_BASE)

    BHV_KEEPPASSING(AI_QBL_ACTOR* pass_receiver, int32_t alley_oop, int32_t command_pass, int32_t option)
        : receiver(pass_receiver), alley_oop_flag(alley_oop), command_pass_flag(command_pass), pass_option(option) {}
    int32_t Update(AI_QBL_ACTOR* actor) override;

    AI_QBL_ACTOR* receiver = nullptr;
    float frame_count = 0.0f;
    int32_t alley_oop_flag = 0;
    int32_t command_pass_flag = 0;
    int32_t pass_option = 0;
};

void Bhv_PushMoveToPoint(AI_QBL_ACTOR* actor, const KZVECTOR4& point, int32_t speed_class, int32_t full_speed_wish,
                         int32_t face_mode, int32_t face_argument, float arrival_radius);
// A BHV_LOOKBUSY unless one is on the stack already.
void Bhv_PushLookBusy(AI_QBL_ACTOR* actor);
void Bhv_PushStopTurn(AI_QBL_ACTOR* actor, const KZVECTOR4& point, int32_t final_heading, float near_distance,
                      float far_distance);
// Stops the actor's command and waits; nothing when a wait runs already.
void Bhv_PushWaitTime(AI_QBL_ACTOR* actor, float duration);
void Bhv_PushGetOutOfKey(AI_QBL_ACTOR* actor);
// Replaces a wait for the ball already on the stack in place.
void Bhv_PushWaitForBall(AI_QBL_ACTOR* actor, int32_t options);
// Only for a passer who holds the ball and keeps no pass request already
// (0); 1 once the push was asked for, even when the stack refused it.
int32_t Bhv_PushKeepPassing(AI_QBL_ACTOR* passer, AI_QBL_ACTOR* receiver, int32_t pass_option = 0,
                            int32_t command_pass = 0, int32_t alley_oop = 0);
inline int32_t Bhv_PushKeepPassingOption(AI_QBL_ACTOR* passer, AI_QBL_ACTOR* receiver, int32_t pass_option) {
    return Bhv_PushKeepPassing(passer, receiver, pass_option, 0, 0);
}
inline int32_t Bhv_PushKeepPassingCommand(AI_QBL_ACTOR* passer, AI_QBL_ACTOR* receiver) {
    return Bhv_PushKeepPassing(passer, receiver, 1, 1, 0);
}
// Whether the point lies in the paint of the basket a team attacking along
// `direction` (+1 or -1) attacks.
bool Bhv_IsInAttackedPaint(const KZVECTOR4& point, int32_t direction);
