#include "kzlibrary/kzonline/kzuser.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kzlibrary/featurecode/kzfeaturecode.h"
#include "kzlibrary/kzonline/kzjson.h"
#include "kzlibrary/kzonline/kzusers.h"

namespace {

TEST(UserRecords, InitLeavesAnEmptyChainAndTheFreeMarkers) {
    KZUSER user;
    std::memset(static_cast<void*>(&user), 0x5A, sizeof(user));
    KZUser_Init(&user, nullptr);
    EXPECT_EQ(user.next, &user);
    EXPECT_EQ(user.previous, &user);
    EXPECT_EQ(user.lock_owner, -1);
    EXPECT_EQ(user.item_words[0], -1);
    EXPECT_EQ(user.item_words[1], -1);
    EXPECT_EQ(user.counter, 0);
    EXPECT_EQ(user.name[0], 0);
    EXPECT_EQ(user.flag, 0);
    KZUser_Release(&user);
}

TEST(UserRecords, ReleasingAListFreesEveryChainedRecordThenReleasesTheFirst) {
    KZUSER first;
    KZUser_Init(&first, nullptr);
    for (int i = 0; i < 3; ++i) {
        KZUSER* chained = KZUser_Create(nullptr);
        ASSERT_NE(chained, nullptr);
        KZUser_Append(&first, chained);
    }
    EXPECT_NE(first.next, &first);
    KZUser_ReleaseList(&first);  // the leak checker sees any record left behind
    EXPECT_EQ(first.next, &first);
    EXPECT_EQ(first.previous, &first);
}

TEST(UserRecords, AListWithAnEmptyChainReleasesOnlyTheFirst) {
    KZUSER first;
    KZUser_Init(&first, nullptr);
    KZUser_ReleaseList(&first);
    EXPECT_EQ(first.next, &first);
}

TEST(UserInfoDocument, IsBuiltOnceAndCarriesThePrimaryUser) {
    JSON_VALUE_NODE* document = KZUsers_GetInfoDocument();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(KZUsers_GetInfoDocument(), document);

    KZUsers_PublishPrimaryUser(12345678901234ull, "Ann \"The\" Player\\");
    EXPECT_STREQ(document->GetStringByKey(KZStringCrcConst("PUID"), "?"), "12345678901234");
    EXPECT_STREQ(document->GetStringByKey(KZStringCrcConst("Name"), "?"), "Ann \"The\" Player\\");

    KZUsers_Reset();  // no primary user: an empty name
    EXPECT_STREQ(document->GetStringByKey(KZStringCrcConst("Name"), "?"), "");
    KZUsers_SetLocalIdentity("local");
    EXPECT_STREQ(document->GetStringByKey(KZStringCrcConst("Name"), "?"), "local");
    KZUsers_Reset();
}

TEST(UserFeatureCodes, TheShowProfileSwitchIsRegisteredOffByDefault) {
    const KZFEATURECODES* codes = KZFeatureCode_GetList();
    EXPECT_EQ(codes->HasItem(KZStringCrcConst("KZUSER_DISABLE_SHOW_USER_PROFILE")), 1);
    EXPECT_FALSE(codes->GetBool(KZStringCrcConst("KZUSER_DISABLE_SHOW_USER_PROFILE")));
}

}  // namespace
