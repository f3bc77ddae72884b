#include "kzlibrary/kzonline/kzusers.h"

#include <gtest/gtest.h>

#include <string>

#include "kzlibrary/core/kzresult.h"

namespace {

class RECORDING_DONE : public KZUSERS_DIALOG_DONE {
public:
    void Done(KZRESULT result) override {
        ++calls;
        last = result;
    }
    int calls = 0;
    KZRESULT last = 0;
};

class Users : public ::testing::Test {
protected:
    Users() { KZUsers_Reset(); }
    ~Users() override { KZUsers_Reset(); }
};

TEST_F(Users, NobodyIsActiveAtFirst) {
    EXPECT_FALSE(KZUsers_IsUserActive());
    EXPECT_EQ(KZUsers_GetActiveSlot(), -1);
    EXPECT_STREQ(KZUsers_GetActiveName(), "");
    for (int32_t slot = -1; slot <= KZUSERS_MAX_SLOTS; ++slot) {
        EXPECT_FALSE(KZUsers_HasUserRecord(slot));
        EXPECT_FALSE(KZUsers_MakeActive(slot));
    }
    EXPECT_FALSE(KZUsers_IsUserActive());
}

TEST_F(Users, CommandLineIdentityMakesAnActiveUser) {
    EXPECT_FALSE(KZUsers_SetLocalIdentity(nullptr));
    EXPECT_FALSE(KZUsers_SetLocalIdentity(""));
    EXPECT_FALSE(KZUsers_IsUserActive());
    ASSERT_TRUE(KZUsers_SetLocalIdentity("ci"));
    EXPECT_TRUE(KZUsers_IsUserActive());
    EXPECT_TRUE(KZUsers_HasUserRecord(0));
    EXPECT_EQ(KZUsers_GetActiveSlot(), 0);
    EXPECT_STREQ(KZUsers_GetActiveName(), "ci");
    EXPECT_TRUE(KZUsers_MakeActive(0));
    EXPECT_FALSE(KZUsers_HasUserRecord(1));
}

TEST_F(Users, TheLoginIdentityLetsAnyControllerStart) {
    KZUsers_OfferLocalIdentity(nullptr);
    KZUsers_OfferLocalIdentity("");
    EXPECT_FALSE(KZUsers_HasUserRecord(0));
    ASSERT_TRUE(KZUsers_SetLocalIdentity("ci"));
    KZUsers_OfferLocalIdentity("login");
    EXPECT_STREQ(KZUsers_GetActiveName(), "ci");  // the command line's stays
    for (int32_t slot = 0; slot < KZUSERS_MAX_SLOTS; ++slot) EXPECT_TRUE(KZUsers_HasUserRecord(slot));
    ASSERT_TRUE(KZUsers_MakeActive(5));
    EXPECT_EQ(KZUsers_GetActiveSlot(), 5);
    EXPECT_STREQ(KZUsers_GetActiveName(), "login");
    KZUsers_Reset();
    KZUsers_OfferLocalIdentity("login");
    EXPECT_FALSE(KZUsers_IsUserActive());  // offering makes nobody active
}

TEST_F(Users, LongNamesAreCutAndTerminated) {
    const std::string name(200, 'n');
    ASSERT_TRUE(KZUsers_SetLocalIdentity(name.c_str()));
    EXPECT_EQ(std::string(KZUsers_GetActiveName()), name.substr(0, 63));
}

TEST_F(Users, SignInFailsAtOnceAndTellsItsCompletion) {
    RECORDING_DONE done;
    EXPECT_EQ(KZUsers_RequestSignIn(3, &done), KZUSERS_RESULT_FAILED);
    EXPECT_EQ(done.calls, 1);
    EXPECT_EQ(done.last, KZUSERS_RESULT_FAILED);
    EXPECT_NE(KZUSERS_RESULT_FAILED, KZRESULT_SUCCESS);
    EXPECT_EQ(KZUsers_RequestSignIn(3, nullptr), KZUSERS_RESULT_FAILED);
    EXPECT_FALSE(KZUsers_IsUserActive());
}

}  // namespace
