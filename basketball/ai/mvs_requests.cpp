#include "basketball/ai/mvs_requests.h"

namespace {

bool In(MVS_REQUEST_ID request, MVS_REQUEST_ID first, MVS_REQUEST_ID last) {
    return request >= first && request <= last;
}

struct REQUEST_STATE_RANGE {
    MVS_REQUEST_ID first;
    MVS_REQUEST_ID last;
    uint32_t state_name;
};

// The registration table of request numbers; every gap is the null state.
const REQUEST_STATE_RANGE kRequestStates[] = {
    {1, 6, KZStringCrcConst("MVS_PASS_STATE")},
    {7, 7, KZStringCrcConst("MVS_ALLEY_OOP_PASS_STATE")},
    {8, 21, KZStringCrcConst("MVS_PASS_STATE")},
    {22, 22, KZStringCrcConst("MVS_SHOT_SELECTION_STATE")},
    {24, 45, KZStringCrcConst("MVS_SHOT_SELECTION_STATE")},
    {54, 55, KZStringCrcConst("MVS_SHOT_SELECTION_STATE")},
    {107, 107, KZStringCrcConst("MVS_OFFBALL_ISO_CUT_STATE")},
    {112, 112, KZStringCrcConst("MVS_REBOUND_STATE")},
    {123, 123, KZStringCrcConst("MVS_STEAL_DISPATCH_STATE")},
    {125, 125, KZStringCrcConst("MVS_BLOCK_SHOT_STATE")},
    {127, 127, KZStringCrcConst("MVS_REBOUND_STATE")},
    {133, 133, KZStringCrcConst("MVS_TIP_STATE")},
    {134, 134, KZStringCrcConst("MVS_THROW_STATE")},
    {162, 176, KZStringCrcConst("MVS_BENCH_ONE_SHOT_STATE")},
    {177, 177, KZStringCrcConst("MVS_BENCH_SIT_DOWN_STATE")},
    {178, 178, KZStringCrcConst("MVS_BENCH_STAND_UP_STATE")},
    {179, 180, KZStringCrcConst("MVS_BENCH_ONE_SHOT_STATE")},
    {181, 182, KZStringCrcConst("MVS_BENCH_SQUAT_STATE")},
    {183, 190, KZStringCrcConst("MVS_BENCH_ONE_SHOT_STATE")},
    {191, 192, KZStringCrcConst("MVS_CAMERAMAN_AMBIENT_STATE")},
    {193, 193, KZStringCrcConst("MVS_CAMERAMAN_STAND_UP_STATE")},
    {194, 194, KZStringCrcConst("MVS_CAMERAMAN_SIT_DOWN_STATE")},
    {195, 196, KZStringCrcConst("MVS_MASCOT_CHEER_STATE")},
    {197, 197, KZStringCrcConst("MVS_MOPBOY_CLEAN_STATE")},
    {199, 199, KZStringCrcConst("MVS_FLOP_DISPATCH_STATE")},
};

}  // namespace

bool Mvs_IsPassRequest(MVS_REQUEST_ID r) { return In(r, 1, 21); }
bool Mvs_IsPassRequest20Or21(MVS_REQUEST_ID r) { return In(r, 20, 21); }
bool Mvs_IsShotRequest(MVS_REQUEST_ID r) { return r == 22 || In(r, 26, 55); }
bool Mvs_IsShotOr24Request(MVS_REQUEST_ID r) { return r == 24 || Mvs_IsShotRequest(r); }
bool Mvs_IsRequest23Or24(MVS_REQUEST_ID r) { return In(r, 23, 24); }
bool Mvs_IsRequest46To55(MVS_REQUEST_ID r) { return In(r, 46, 55); }
bool Mvs_IsCloseShotRequestA(MVS_REQUEST_ID r) { return In(r, 28, 31) || In(r, 35, 40) || r == 45 || In(r, 54, 55); }
bool Mvs_IsCloseShotRequestB(MVS_REQUEST_ID r) { return In(r, 32, 34); }
bool Mvs_IsRequest84To98(MVS_REQUEST_ID r) { return In(r, 84, 98); }
bool Mvs_IsRequest99To102(MVS_REQUEST_ID r) { return In(r, 99, 100) || r == 102; }
bool Mvs_IsRequest108To110Or114(MVS_REQUEST_ID r) { return In(r, 108, 110) || r == 114; }
bool Mvs_IsRequest118To122(MVS_REQUEST_ID r) { return In(r, 118, 122); }
bool Mvs_IsRequest127(MVS_REQUEST_ID r) { return r == 127; }

uint32_t Mvs_GetRequestStateName(MVS_REQUEST_ID request) {
    for (const REQUEST_STATE_RANGE& range : kRequestStates) {
        if (In(request, range.first, range.last)) return range.state_name;
    }
    return KZStringCrcConst("MVS_QBL_NULL_STATE");
}
