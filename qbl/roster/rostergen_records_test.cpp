#include <gtest/gtest.h>

#include "kzlibrary/core/kzresult.h"
#include "qbl/roster/bodymeasures.h"
#include "qbl/roster/player.h"
#include "qbl/roster/ratings.h"
#include "qbl/roster/recordbook.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rostergen.h"
#include "qbl/roster/rosterimage_builder.h"

namespace {

// The generated league, stored and loaded as a roster file would be.
class GeneratedLeague : public testing::Test {
protected:
    void SetUp() override {
        ROSTER_DATABASE* image = RosterGen_BuildLeague(&m_Builder, 9);
        ASSERT_NE(image, nullptr);
        RosterImage_MakeRelative(image);
        ASSERT_EQ(RosterImage_LoadUntrusted(image, m_Builder.GetUsedSize(), nullptr, nullptr), KZRESULT_SUCCESS);
        Roster_Bind(image);
    }
    void TearDown() override { Roster_Bind(nullptr); }
    RosterImageBuilder m_Builder;
};

TEST_F(GeneratedLeague, RecordBookEntriesKnowTheirListAndIndex) {
    for (uint32_t t = 0; t < Roster_GetTeamCount(); ++t)
        for (int kind = 0; kind <= 1; ++kind)
            for (int index = 0; index < 10; ++index) {
                const RECORDDATA* entry = Roster_GetRecordEntry(Roster_GetTeamByIndex(t), kind, index);
                ASSERT_NE(entry, nullptr) << t;
                EXPECT_EQ(RecordEntry_GetListKind(entry), kind);
                EXPECT_EQ(RecordEntry_GetIndex(entry), index);
            }
    const int lengths[] = {10, 10, 21, 21};
    for (int kind = 2; kind <= 5; ++kind)
        for (int index = 0; index < lengths[kind - 2]; ++index) {
            const RECORDDATA* entry = Roster_GetRecordEntry(nullptr, kind, index);
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(RecordEntry_GetListKind(entry), kind);
            EXPECT_EQ(RecordEntry_GetIndex(entry), index);
            EXPECT_EQ(entry->Value, 0.0f);
            ASSERT_NE(entry->FirstName, nullptr);
            EXPECT_EQ(entry->FirstName[0], 0);
        }
    PLAYERDATA* player = Roster_GetPlayerByIndex(0);
    EXPECT_TRUE(RecordBook_Check(3, 2, player, player->Team, 1, 14.0f));
    EXPECT_EQ(Roster_GetRecordEntry(nullptr, 2, 3)->SecondName, player->LastName);
}

TEST_F(GeneratedLeague, EveryPositionHasFiveFallingTiers) {
    for (int position = 0; position < 5; ++position) {
        for (int tier = 0; tier < 5; ++tier) ASSERT_NE(Roster_GetPositionTier(position, tier), nullptr);
        EXPECT_GT(Roster_GetPositionTier(position, 0)[1], Roster_GetPositionTier(position, 4)[1]);
    }
    PLAYERDATA* player = Roster_GetPlayerByIndex(0);
    ASSERT_LT(Player_GetPosition(player), 5);
    Player_SetAttributeByIndex(player, 6, 99);
    EXPECT_EQ(Player_GetRatingTier01(player), 0);
    Player_SetAttributeByIndex(player, 6, 30);
    EXPECT_EQ(Player_GetRatingTier01(player), 4);
}

}  // namespace
