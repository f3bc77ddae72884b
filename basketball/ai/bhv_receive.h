// Getting open for a pass: an off-ball player picks the receive spot with
// the most open passing lane from the ball handler (on a grid around the
// handler, in rows ahead of him while the ball is still in the back court,
// or on the inbound grid) and moves there, choosing again once he arrives or
// the ball passes the spot.
#pragma once

#include <cstdint>

#include "basketball/ai/bhv_base.h"
#include "kzlibrary/math/kzmath_types.h"

class AI_QBL_ACTOR;

// Spot modes.
constexpr int32_t RECEIVE_MODE_HALF_COURT = 0;
constexpr int32_t RECEIVE_MODE_AHEAD = 1;
constexpr int32_t RECEIVE_MODE_INBOUND = 2;

struct BHV_RECEIVE_RECORD {
    KZVECTOR4 spot{0, 0, 0, 1};
    int32_t mode = RECEIVE_MODE_HALF_COURT;
    int32_t recompute = 1;
    // The spot was more than 304.8 cm away when chosen: the receiver sprints.
    int32_t far = 0;
};

class BHV_RECEIVEBALL : public BHV_BASE {
    KZ_CLASS("BHV_RECEIVEBALL", BHV_BASE)

    explicit BHV_RECEIVEBALL(const KZVECTOR4& anchor_point) : BHV_BASE(BHV_FLAG_OFF_BALL), anchor(anchor_point) {}
    int32_t Update(AI_QBL_ACTOR* actor) override;

    BHV_RECEIVE_RECORD receive{};
    KZVECTOR4 anchor{0, 0, 0, 1};
};

bool Bhv_IsReceiveBall(AI_REF_PTR<BHV_BASE> behaviour);
int32_t Bhv_PushReceiveBall(AI_QBL_ACTOR* actor, const KZVECTOR4& anchor);

// Keeps a receive spot and moves the receiver to it.
void Bhv_MoveToReceivePass(AI_QBL_ACTOR* receiver, AI_QBL_ACTOR* ball_handler, BHV_RECEIVE_RECORD* record);
// The best receive spot of the mode into the record (zero when none); 1 when
// a candidate was taken.
int32_t Bhv_FindReceiveSpot(BHV_RECEIVE_RECORD* record, AI_QBL_ACTOR* ball_handler, AI_QBL_ACTOR* receiver,
                            int32_t mode);
// The openness of the lane from the handler to the spot less a distance
// penalty (none within 182.88 cm of the receiver, 0.15 from 914.4 cm).
float Bhv_ScoreReceiveSpot(const KZVECTOR4& spot, AI_QBL_ACTOR* ball_handler, AI_QBL_ACTOR* receiver);
// Candidate i of the mode's grid around the handler (false past the grid).
bool Bhv_GetReceiveSpotCandidate(KZVECTOR4* out, int32_t mode, int32_t index, AI_QBL_ACTOR* ball_handler);
bool Bhv_IsReceiveSpotValid(const KZVECTOR4& spot, int32_t mode, AI_QBL_ACTOR* ball_handler);
// The spot lies less than 106.68 cm past half court while the handler may no
// longer use his back court.
bool AI_IsSpotShortOfFrontCourt(AI_QBL_ACTOR* ball_handler, const KZVECTOR4& spot);
