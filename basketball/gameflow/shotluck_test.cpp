#include "basketball/gameflow/shotluck.h"

#include <gtest/gtest.h>

#include "common/history/history.h"

namespace {

class ShotLuck : public testing::Test {
protected:
    ShotLuck() {
        History_DeinitModule(true);
        History_InitModule();
        History_SetTime(10.0f);
        ShotLuck_Reset(&record_);
    }
    ~ShotLuck() override {
        History_DeinitModule(true);
        History_SetTime(0.0f);
    }
    SHOTLUCK_RECORD record_{};
};

TEST_F(ShotLuck, MadeAndMissedShotsMoveTheBalanceByTheirChance) {
    ShotLuck_BeginShot(&record_, nullptr, 3, 0.4f);
    EXPECT_FLOAT_EQ(ShotLuck_OnMade(&record_), 0.6f);
    EXPECT_FLOAT_EQ(record_.balance[2], 0.6f);
    EXPECT_EQ(record_.chance, -1.0f);
    EXPECT_EQ(ShotLuck_OnMade(&record_), 0.0f) << "no shot pending";
    ShotLuck_BeginShot(&record_, nullptr, 3, 0.5f);
    EXPECT_FLOAT_EQ(ShotLuck_OnMissed(&record_), 0.1f);
    // Chances are clamped to [0, 1].
    ShotLuck_BeginShot(&record_, nullptr, 1, 7.0f);
    EXPECT_EQ(record_.chance, 1.0f);
    EXPECT_EQ(record_.type, 0);
    ShotLuck_SetChance(&record_, -3.0f);
    EXPECT_EQ(record_.chance, 0.0f);
}

TEST_F(ShotLuck, AShotCalledOffInTheHistoryAddsNothing) {
    ShotLuck_BeginShot(&record_, nullptr, 2, 0.3f);
    HISTORY_EVENT event{};
    event.type = 9;
    ASSERT_EQ(History_RecordEvent(&event), 1);
    EXPECT_EQ(ShotLuck_OnMade(&record_), 0.0f);
    EXPECT_EQ(record_.balance[1], 0.0f);
    EXPECT_EQ(record_.chance, -1.0f);
}

TEST_F(ShotLuck, ALuckyTeamMissesHardShotsAndAnUnluckyOneMakesEasyOnes) {
    record_.balance[1] = 1.2f;
    EXPECT_EQ(ShotLuck_Decide(&record_, 0, 2, 0.7f), SHOTLUCK_ROLL);
    EXPECT_EQ(ShotLuck_Decide(&record_, 0, 2, 0.5f), SHOTLUCK_FORCE_MISS);
    EXPECT_EQ(ShotLuck_Decide(&record_, 1, 2, 0.5f), SHOTLUCK_ROLL) << "the other team's balance";
    record_.balance[3 + 2] = -1.5f;
    EXPECT_EQ(ShotLuck_Decide(&record_, 1, 3, 0.3f), SHOTLUCK_FORCE_MAKE);
    EXPECT_EQ(ShotLuck_Decide(&record_, 1, 3, 0.2f), SHOTLUCK_ROLL);
    EXPECT_EQ(ShotLuck_Decide(&record_, 1, 3, 1.5f), SHOTLUCK_ROLL) << "no bucket above 1.01";
}

}  // namespace
