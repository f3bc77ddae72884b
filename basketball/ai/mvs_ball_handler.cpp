#include "basketball/ai/mvs_ball_handler.h"

#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_math.h"
#include "common/ai/ai_report.h"

namespace {

struct BALL_HANDLER_MODE_ROW {
    uint32_t flags;
    uint32_t accepted;
};

const BALL_HANDLER_MODE_ROW kBallHandlerModes[32] = {
    {0x00000000, 0x00000000}, {0x10520a00, 0x0040a000}, {0x00460a00, 0x003fb700}, {0x00460800, 0x003fb700},
    {0x004a1000, 0x003fb700}, {0x004a1000, 0x003fb700}, {0x00420200, 0x003fb700}, {0x004b2004, 0x003fb700},
    {0x004b2005, 0x003fb700}, {0x004b2004, 0x003fb700}, {0x004a2800, 0x003fb700}, {0x004b2002, 0x003fb700},
    {0x0049c001, 0x003fbf00}, {0x0049c001, 0x003fb700}, {0x0049c011, 0x003ff700}, {0x0049c011, 0x003fb700},
    {0x0049c001, 0x003fb700}, {0x0049c081, 0x003fb700}, {0x0049c101, 0x003fb700}, {0x0041c209, 0x003fb700},
    {0x0041c209, 0x003fb700}, {0x0041c301, 0x003fb700}, {0x00414260, 0x00400000}, {0x00434240, 0x00000000},
    {0x00434240, 0x00400000}, {0x004a0000, 0x003fb700}, {0x10410400, 0x023fb700}, {0x00410000, 0x023fb700},
    {0x00c11000, 0x023fb700}, {0x03210000, 0x023fb700}, {0x01210000, 0x023fb700}, {0x00000000, 0x0000a000},
};

const BALL_HANDLER_MODE_ROW& BallHandler_ModeRow(int32_t mode) { return kBallHandlerModes[std::clamp(mode, 0, 31)]; }

// Reference top speeds of the three tiers, cm/s.
constexpr float kBallHandlerTierSpeeds[3] = {519.59f, 576.8f, 645.0f};
constexpr uint32_t kBallHandlerTierFlags[3] = {0x1800, 0x1400, 0x0c00};

struct BALL_HANDLER_MOVE {
    int32_t move;
    uint32_t request;
    uint32_t secondary;
};

// Moves whose bits need the stick to be free (motion flag 0x40 set or 0x80 clear).
const BALL_HANDLER_MOVE kBallHandlerMoves[] = {
    {84, 0x100, 0},           {85, 0x100, 0x200},  {86, 0x100000, 0x200000}, {87, 0x400, 0},
    {88, 0x1000, 0},          {89, 0x2000, 0},     {90, 0x8000, 0},          {91, 0x80000, 0},
    {92, 0x100000, 0},        {93, 0x40000, 0},    {94, 0x100, 0x800},       {95, 0x2000, 0x4000},
    {96, 0x8000, 0x4000},     {97, 0x10000, 0},    {98, 0x20000, 0},
};

constexpr uint32_t kBallHandlerStickFree = 0x40;
constexpr uint32_t kBallHandlerStickBusy = 0x80;
constexpr uint32_t kBallHandlerOtherSide = 0x800000;

}  // namespace

KZCLASSID* MVS_BALL_HANDLER_STATE::GetClassId(KZCLASSID* out) const {
    *out = ClassId;
    return out;
}

KZBASECLASS* MVS_BALL_HANDLER_STATE::IsKindOf(KZCLASSID id) {
    if (id == ClassId) return static_cast<AI_REFERENCE_COUNTED_OBJECT*>(this);
    return MVS_ANIM_GRAPH_BASE_STATE::IsKindOf(id);
}

MVS_BALL_HANDLER_STATE::MVS_BALL_HANDLER_STATE(AI_ACTOR* state_owner) : MVS_ANIM_GRAPH_BASE_STATE(state_owner) {}

MVS_STATE* Mvs_CreateBallHandlerState(AI_ACTOR* actor) {
    MVS_STATE* state = AI_New<MVS_BALL_HANDLER_STATE>(actor);
    if (!state) AI_Report(u"A ball-handler state could not be made: the AI heap has no room");
    return state;
}

uint32_t Mvs_GetBallHandlerModeFlags(int32_t mode) { return BallHandler_ModeRow(mode).flags; }

uint32_t Mvs_GetBallHandlerAcceptedRequests(int32_t mode) { return BallHandler_ModeRow(mode).accepted; }

MVS_SPEED_TIER Mvs_GetSpeedTierForRating(float speed_rating, float slider, float size_scale) {
    static const MATH_POINT kSliderCurve[] = {{0.0f, 0.8333f}, {0.5f, 1.0f}, {1.0f, 1.2f}};
    const float rated = std::clamp((speed_rating - 0.4f) * 187.76077f * 1.6949153f + 457.23923f, 457.23923f, 645.0f);
    MVS_SPEED_TIER result{};
    result.speed = rated * Math_LookupPiecewiseLinear(slider, kSliderCurve, 3);
    if (result.speed < size_scale * (kBallHandlerTierSpeeds[0] + kBallHandlerTierSpeeds[1]) / 2) {
        result.tier = 0;
    } else if (result.speed < size_scale * (kBallHandlerTierSpeeds[1] + kBallHandlerTierSpeeds[2]) / 2) {
        result.tier = 1;
    } else {
        result.tier = 2;
    }
    result.rateScale = std::clamp(result.speed / (size_scale * kBallHandlerTierSpeeds[result.tier]), 0.8f, 1.02f);
    result.flags = kBallHandlerTierFlags[result.tier];
    return result;
}

int32_t Mvs_UpdateNearBasket(int32_t near_basket, float distance) {
    const float band = near_basket ? 1066.8f : 1005.84f;
    return distance < band ? 1 : 0;
}

MVS_PATH_TRAPEZOID Mvs_GetPathTrapezoid(int32_t was_blocked) {
    if (was_blocked) return {243.84f, 76.2f, 137.16f};
    return {213.36f, 45.72f, 106.68f};
}

bool Mvs_IsInPathTrapezoid(const MVS_PATH_TRAPEZOID& trapezoid, float along, float across) {
    if (along < 0.0f || along > trapezoid.length) return false;
    const float half = trapezoid.nearHalfWidth +
                       (trapezoid.farHalfWidth - trapezoid.nearHalfWidth) * (along / trapezoid.length);
    return std::fabs(across) <= half;
}

bool Mvs_GetMoveRequestBits(int32_t move, int32_t mode, uint32_t motion_flags, MVS_MOVE_REQUEST_BITS* out) {
    *out = {};
    const bool side_flipped = motion_flags & kBallHandlerOtherSide;
    switch (move) {
        case 99:
            if (mode != 1 && mode != 22 && mode != 24) return false;
            *out = {0x400000, 0, side_flipped ? -16384 : 16384};
            return true;
        case 100:
            if (mode != 1 && mode != 22 && mode != 24) return false;
            *out = {0x400000, 0, 0};
            return true;
        case 102:
            if (mode != 1) return false;
            *out = {0x400000, 0, side_flipped ? 16384 : -16384};
            return true;
        default:
            break;
    }
    const bool stick_free = (motion_flags & kBallHandlerStickFree) || !(motion_flags & kBallHandlerStickBusy);
    if (!stick_free) return false;
    for (const BALL_HANDLER_MOVE& entry : kBallHandlerMoves) {
        if (entry.move != move) continue;
        out->request = entry.request;
        out->secondary = entry.secondary;
        return true;
    }
    return false;
}

void Mvs_SetMotionLevel(AI_ACTOR* actor, int32_t level) {
    if (MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor)) data->motion_level = std::clamp(level, 0, 6);
}
