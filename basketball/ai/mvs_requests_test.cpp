#include "basketball/ai/mvs_requests.h"

#include <gtest/gtest.h>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzstring.h"

namespace {

TEST(MoveRequests, GroupsAnswerTheirFixedNumbers) {
    EXPECT_FALSE(Mvs_IsRequest99To102(101));
    EXPECT_TRUE(Mvs_IsRequest99To102(102));
    EXPECT_FALSE(Mvs_IsShotRequest(24));
    EXPECT_FALSE(Mvs_IsShotRequest(25));
    EXPECT_TRUE(Mvs_IsShotRequest(22));
    EXPECT_TRUE(Mvs_IsShotOr24Request(24));
    EXPECT_TRUE(Mvs_IsShotOr24Request(55));
    EXPECT_FALSE(Mvs_IsShotOr24Request(25));
    EXPECT_TRUE(Mvs_IsCloseShotRequestA(45));
    EXPECT_FALSE(Mvs_IsCloseShotRequestA(32));
    EXPECT_TRUE(Mvs_IsCloseShotRequestB(32));
    EXPECT_TRUE(Mvs_IsPassRequest(21));
    EXPECT_FALSE(Mvs_IsPassRequest(22));
    EXPECT_TRUE(Mvs_IsRequest108To110Or114(114));
    EXPECT_FALSE(Mvs_IsRequest108To110Or114(111));
}

TEST(MoveRequests, RequestZeroAnswersFalseEverywhere) {
    bool (*const tests[])(MVS_REQUEST_ID) = {Mvs_IsPassRequest,       Mvs_IsPassRequest20Or21,    Mvs_IsShotRequest,
                                             Mvs_IsShotOr24Request,   Mvs_IsRequest23Or24,        Mvs_IsRequest46To55,
                                             Mvs_IsCloseShotRequestA, Mvs_IsCloseShotRequestB,    Mvs_IsRequest84To98,
                                             Mvs_IsRequest99To102,    Mvs_IsRequest108To110Or114, Mvs_IsRequest118To122,
                                             Mvs_IsRequest127};
    for (auto test : tests) EXPECT_FALSE(test(0));
}

TEST(MoveRequests, RegistrationTableNamesTheStates) {
    const struct {
        MVS_REQUEST_ID request;
        const char* state;
    } cases[] = {
        {0, "MVS_QBL_NULL_STATE"},   {7, "MVS_ALLEY_OOP_PASS_STATE"},   {8, "MVS_PASS_STATE"},
        {23, "MVS_QBL_NULL_STATE"},  {24, "MVS_SHOT_SELECTION_STATE"},  {46, "MVS_QBL_NULL_STATE"},
        {127, "MVS_REBOUND_STATE"},  {177, "MVS_BENCH_SIT_DOWN_STATE"}, {183, "MVS_BENCH_ONE_SHOT_STATE"},
        {198, "MVS_QBL_NULL_STATE"}, {199, "MVS_FLOP_DISPATCH_STATE"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Mvs_GetRequestStateName(c.request), KZString_CrcNarrow(c.state, KZSTRING_WHOLE_TEXT)) << c.request;
    }
}

}  // namespace
