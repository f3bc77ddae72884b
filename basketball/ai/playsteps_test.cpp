#include "basketball/ai/playsteps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "basketball/ai/playdata.h"
#include "basketball/ai/playdata_source.h"
#include "basketball/ai/playdata_testing.h"
#include "basketball/ai/playstep_format.h"
#include "qbl/coaching/playdata.h"

namespace {

uint32_t PointWord(int32_t x, int32_t z) { return PlayWord_Put(PlayWord_Put(0, PLAY_POINT_X, x), PLAY_POINT_Z, z); }

// A play record around step words the test writes.
struct WORDS_PLAY {
    explicit WORDS_PLAY(std::vector<uint32_t> words) : words_(std::move(words)) {
        record.StepCount = static_cast<uint32_t>(words_.size());
        record.Steps = reinterpret_cast<uint64_t>(words_.data());
    }
    std::vector<uint32_t> words_;
    PLAY_RECORD record{};
};

TEST(PlaySteps, AStreamThatStartsWithKindZeroOrRunsShortEndsThePlay) {
    int32_t length = -1;
    WORDS_PLAY empty({PlayWord_Put(0, PLAY_STEP_DELAY, 3)});
    EXPECT_EQ(PlayStep_ReadAt(&empty.record, 0, 1, 1, &length), nullptr);
    // A move whose path claims three points with one word left after its header.
    WORDS_PLAY short_move({PLAY_STEP_KIND_MOVE, PlayWord_Put(0, PLAY_PATH_COUNT, 3), PointWord(1, 1)});
    EXPECT_EQ(PlayStep_ReadAt(&short_move.record, 0, 1, 1, &length), nullptr);
    EXPECT_EQ(PlayStep_ReadAt(&short_move.record, 3, 1, 1, &length), nullptr);  // past the last word
    WORDS_PLAY unknown({PlayWord_Put(0, PLAY_STEP_KIND_FIELD, 20)});
    EXPECT_EQ(PlayStep_ReadAt(&unknown.record, 0, 1, 1, &length), nullptr);
    // A negative point count is an empty path: the step is the first word and the header.
    WORDS_PLAY negative({PLAY_STEP_KIND_MOVE, PlayWord_Put(0, PLAY_PATH_COUNT, -5), 0});
    ASSERT_NE(PlayStep_ReadAt(&negative.record, 0, 1, 1, &length), nullptr);
    EXPECT_EQ(length, 2);
}

TEST(PlaySteps, EmptyAndSinglePointPaths) {
    PLAY_RUNNER_STATE state;
    PlayRunnerState_Init(&state, nullptr, 1.0f, 1.0f);
    state.Slots[2].Position = {300.0f, 0.0f, 700.0f, 1.0f};
    const uint32_t point = PointWord(-200, 1000);
    PLAY_PATH empty{&point, 0, 0, 0, 0, 2};
    PLAY_PATH_FOLLOWER follower;
    PlayPath_InitFollower(&empty, &follower, &state, 2);
    KZVECTOR4 at{}, tangent{};
    PlayPath_Evaluate(&at, &tangent, &follower, 0, 0.7f);
    EXPECT_FLOAT_EQ(at.x, 300.0f);
    EXPECT_FLOAT_EQ(at.z, 700.0f);
    EXPECT_EQ(PlayPath_PassesNearBasket(&follower), 0);

    // One point: P0 = P1 = the start, P2 = P3 = the point, so the curve ends on
    // the point with the tangent 0.5 x (P3 - P1).
    PLAY_PATH single{&point, 1, 0, 0, 0, 2};
    PlayPath_InitFollower(&single, &follower, &state, 2);
    PlayPath_Evaluate(&at, &tangent, &follower, 0, 1.0f);
    EXPECT_FLOAT_EQ(at.x, -200.0f);
    EXPECT_FLOAT_EQ(at.z, 1000.0f);
    EXPECT_FLOAT_EQ(tangent.x, 0.5f * (-200.0f - 300.0f));
    EXPECT_FLOAT_EQ(tangent.z, 0.5f * (1000.0f - 700.0f));
}

TEST(PlaySteps, MirroringScalesPointsAndScreenAngles) {
    KZVECTOR4 point{};
    PlayPath_DecodePoint(&point, PointWord(-150, 900), -1.0f, 1.0f);
    EXPECT_FLOAT_EQ(point.x, 150.0f);
    EXPECT_FLOAT_EQ(point.z, 900.0f);
    PlayPath_DecodePoint(&point, PointWord(-150, 900), 1.0f, -1.0f);
    EXPECT_FLOAT_EQ(point.z, -900.0f);
    EXPECT_EQ(PlayStep_ScreenAngle(90, 1.0f, 1.0f), 16384);
    EXPECT_EQ(PlayStep_ScreenAngle(359, 1.0f, 1.0f), 65354);
    EXPECT_EQ(PlayStep_ScreenAngle(90, -1.0f, 1.0f), -16384);
    EXPECT_EQ(PlayStep_ScreenAngle(30, 1.0f, -1.0f), 32768 - 5461);
}

// Applies a library play as the option analysis walks it: options resolve to
// their first receiver and a pass option jumps to the new holder's branch.
PLAY_RUNNER_STATE ApplyWholePlay(const PLAY_RECORD* play) {
    PLAY_RUNNER_STATE state;
    PlayRunnerState_Init(&state, play, 1.0f, 1.0f);
    state.FirstChoice = 1;
    uint32_t offset = 0;
    int32_t length = 0;
    for (int guard = 0; guard < 32; ++guard) {
        PLAY_STEP* step = PlayStep_ReadAt(play, offset, 1.0f, 1.0f, &length);
        if (!step) break;
        step->Apply(&state);
        offset += static_cast<uint32_t>(length);
        if (state.PendingOption == PLAY_OPTION_PASS && state.Slots[state.BallHolder].Branch > 0) {
            offset = static_cast<uint32_t>(state.Slots[state.BallHolder].Branch);
            state.PendingOption = PLAY_OPTION_NONE;
        }
    }
    return state;
}

TEST(PlaySteps, TheAuthoredHalfCourtSetEndsWithTheShooterHoldingTheBall) {
    playdata_testing::AUTHORED_PLAYS library;
    ASSERT_TRUE(library.loaded()) << library.error();
    const PLAY_RECORD* play =
        PlayData_GetPlay(PlayRef_Make(1, static_cast<uint32_t>(PlayData_FindPlayIndex(KZStringCrcConst("Horns Flex")))));
    ASSERT_NE(play, nullptr);
    const PLAY_RUNNER_STATE state = ApplyWholePlay(play);
    // The guard passes to the wing, cuts off the forward's screen, gets the
    // ball back on the option and hands off to the small forward.
    EXPECT_EQ(state.BallHolder, 2);
    const int32_t statuses[5] = {PLAY_SLOT_PASSER, PLAY_SLOT_PASSER, PLAY_SLOT_RECEIVER, PLAY_SLOT_SCREENER_GROUP1,
                                 PLAY_SLOT_IDLE};
    for (int slot = 0; slot < 5; ++slot) EXPECT_EQ(state.Slots[slot].Status, statuses[slot]) << slot;
    EXPECT_EQ(state.Slots[3].ScreenAngle, 16384);
    EXPECT_FLOAT_EQ(state.Slots[3].Position.x, -150.0f);  // the roll spot
    EXPECT_EQ(state.Slots[2].Handoff, 1);
    EXPECT_FLOAT_EQ(state.Slots[1].Position.x, -600.0f);  // the lift's end
}

TEST(PlaySteps, APassOptionWithOnlyAKeepEntryHasNoReceiversAndHoldsTheBall) {
    PLAYDATA_SOURCE source;
    std::string error;
    ASSERT_TRUE(PlayDataSource_Parse("play 1 Keep\npassoption passer=1\nkeep hold=2.5\nend\n", &source, &error)) << error;
    WORDS_PLAY play(source.plays[0].steps);
    PLAY_RUNNER_STATE state;
    PlayRunnerState_Init(&state, nullptr, 1.0f, 1.0f);
    state.FirstChoice = 1;
    state.BallHolder = 1;
    int32_t length = 0;
    PLAY_STEP* step = PlayStep_ReadAt(&play.record, 0, 1.0f, 1.0f, &length);
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(length, 2);
    EXPECT_EQ(step->Apply(&state), 1);
    EXPECT_FLOAT_EQ(state.HoldTime, 2.5f);
    EXPECT_EQ(state.PendingOption, PLAY_OPTION_PASS);
    EXPECT_EQ(state.BallHolder, 1);
    for (int slot = 0; slot < 5; ++slot)
        EXPECT_EQ(state.Slots[slot].Status, slot == 1 ? PLAY_SLOT_PASSER : PLAY_SLOT_IDLE) << slot;
}

TEST(PlaySteps, ApplyReportsABusySlotButRecordsTheStep) {
    PLAY_RUNNER_STATE state;
    PlayRunnerState_Init(&state, nullptr, 1.0f, 1.0f);
    WORDS_PLAY pass({PlayWord_Put(PlayWord_Put(PLAY_STEP_KIND_PASS, PLAY_STEP_ACTOR, 0), PLAY_STEP_PARTNER, 3)});
    int32_t length = 0;
    state.Slots[3].Status = PLAY_SLOT_MOVING;
    PLAY_STEP* step = PlayStep_ReadAt(&pass.record, 0, 1.0f, 1.0f, &length);
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->Apply(&state), 0);
    EXPECT_EQ(state.BallHolder, 3);
    EXPECT_EQ(state.Slots[3].Status, PLAY_SLOT_RECEIVER);
}

TEST(PlaySteps, EveryKindHasItsSharedStep) {
    for (int32_t kind = 0; kind < 16; ++kind) EXPECT_NE(PlayStep_GetStep(kind), nullptr) << kind;
    EXPECT_EQ(PlayStep_GetStep(4), PlayStep_GetStep(7));
    EXPECT_EQ(PlayStep_GetStep(16), nullptr);
    EXPECT_EQ(PlayStep_GetStep(-1), nullptr);
}

}  // namespace
