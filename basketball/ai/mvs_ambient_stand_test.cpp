#include "basketball/ai/mvs_ambient_stand.h"

#include <gtest/gtest.h>

#include "basketball/ai/ai_math.h"
#include "basketball/ai/ambient_context.h"
#include "basketball/ai/mvs_state.h"
#include "common/ai/anm_animation.h"
#include "basketball/gameflow/gameflow_test_world.h"

namespace {

class AmbientStandTest : public ::testing::Test, public GAMEFLOW_TEST_WORLD {
protected:
    AmbientStandTest() {
        Emotion_ClearTables();
        Ambient_ResetTestSettings();
        clip.duration = 2.0f;
        mirror_clip.duration = 2.0f;
        GameType_SetGameState(GAME_STATE_DEAD_BALL);
        AiTrace_Clear();
    }
    ~AmbientStandTest() override {
        // The world deletes the players before the ball: let go of it first.
        ball.DetachPropFromActor();
        Emotion_ClearTables();
        Ambient_ResetTestSettings();
    }

    EMOTION_ENTRY Entry(float duration = 0.0f) {
        EMOTION_ENTRY entry;
        entry.animation = &clip;
        entry.mood_bits = 1;
        entry.duration = duration;
        return entry;
    }

    AI_PLAYER* Actor() { return players[0][0]; }
    MVS_AMBIENT_STAND_STATE* StandState() {
        MVS_STATE* state = Mvs_GetCurrentState(Actor());
        return state && state->IsKindOf(MVS_AMBIENT_STAND_STATE::ClassId)
                   ? static_cast<MVS_AMBIENT_STAND_STATE*>(state)
                   : nullptr;
    }
    static int32_t LastTraceFirst(const char* name) {
        for (int32_t i = AiTrace_GetCount() - 1; i >= 0; --i)
            if (std::string(AiTrace_GetEntry(i)->name) == name) return static_cast<int32_t>(AiTrace_GetEntry(i)->first);
        return -1;
    }

    ANM_ANIMATION clip{};
    ANM_ANIMATION mirror_clip{};
};

TEST_F(AmbientStandTest, SituationClassFollowsTheGameMoment) {
    struct CASE {
        int32_t game_state;
        float period_left;
        int32_t story, story_behaviour, story_second;
        float since_stoppage;
        bool second_featured;
        int32_t expected;
    };
    const CASE cases[] = {
        {GAME_STATE_FREE_THROWS, 600, 0, 0, 0, 100, false, 4},
        {GAME_STATE_INTRO, 600, 0, 0, 0, 100, false, 9},
        {13, 600, 0, 0, 0, 100, false, 10},
        {GAME_STATE_LIVE, 0, 0, 0, 0, 100, false, 5},
        {GAME_STATE_LIVE, 0, 1, 0, 0, 100, false, 6},
        {GAME_STATE_LIVE, 0, 1, 1, 0, 100, false, 7},
        {GAME_STATE_LIVE, 0, 1, 1, 1, 100, false, 8},
        {GAME_STATE_DEAD_BALL, 600, 0, 0, 0, 6.9f, false, 3},
        {GAME_STATE_DEAD_BALL, 600, 0, 0, 0, 7.0f, true, 1},
        {GAME_STATE_DEAD_BALL, 600, 0, 0, 0, 7.0f, false, 2},
        {GAME_STATE_LIVE, 600, 0, 0, 0, 100, false, 0},
    };
    for (const CASE& c : cases) {
        GAMEFLOW_FACTS facts{1, 720.0f, c.period_left, 1, {0, 0}, 1.0f / 60.0f};
        GameFlow_SetFacts(facts);
        GameType_SetGameState(c.game_state);
        AMBIENT_TEST_SETTINGS* settings = Ambient_GetTestSettings();
        settings->story_switch = c.story;
        settings->story_behaviour = c.story_behaviour;
        settings->story_second_switch = c.story_second;
        settings->time_since_stoppage = c.since_stoppage;
        settings->second_featured = c.second_featured ? players[1][0] : nullptr;
        EXPECT_EQ(Mvs_GetEmotionSituationClass(Actor()), c.expected)
            << "state " << c.game_state << " left " << c.period_left << " since " << c.since_stoppage;
    }
}

TEST_F(AmbientStandTest, FacingErrorLooksAtTheFirstTargetBit) {
    Actor()->position = {300, 0, 0, 1};
    const uint64_t none[2] = {0, 0};
    EXPECT_EQ(Mvs_GetContextFacingError(Actor(), none, 0x1234), 0);
    const uint64_t fixed[2] = {32, 0};
    EXPECT_EQ(Mvs_GetContextFacingError(Actor(), fixed, 0x3000), 0x1000);
    EXPECT_EQ(Mvs_GetContextFacingError(Actor(), fixed, 0x5000), -0x1000);
    // The centre line lies toward -x from this actor; bit 1 wins over 32.
    const uint64_t centre[2] = {1 | 32, 0};
    EXPECT_EQ(Mvs_GetContextFacingError(Actor(), centre, static_cast<int32_t>(AI_HeadingOf(-1.0f, 0.0f))), 0);
    const uint64_t featured[2] = {4 | 32, 0};
    EXPECT_EQ(Mvs_GetContextFacingError(Actor(), featured, 0), EMOTION_FACING_MISSING) << "missing target";
    Ambient_GetTestSettings()->facing_bit = 4;
    Ambient_GetTestSettings()->facing_point = {300, 0, 100, 1};
    EXPECT_EQ(Mvs_GetContextFacingError(Actor(), featured, 0), 0) << "straight ahead along +z";
}

TEST_F(AmbientStandTest, StandWithoutEntryReturnsTwoAndKeepsTheState) {
    MVS_STATE* before = Mvs_GetCurrentState(Actor());
    EXPECT_EQ(Mvs_TryAmbientStand(Actor(), 0), AMBIENT_STAND_NOTHING_CHOSEN);
    EXPECT_EQ(Mvs_GetCurrentState(Actor()), before);
    // An entry of another mood, or one needing a missing facing target, is no entry.
    EMOTION_ENTRY other_mood = Entry();
    other_mood.mood_bits = 2;
    EMOTION_ENTRY facing_missing = Entry();
    facing_missing.context_words[0] = 8;
    const EMOTION_ENTRY entries[] = {other_mood, facing_missing};
    Ambient_GetTestSettings()->context.words[0] = 8;
    Emotion_SetSituationSets(2, EMOTION_SET_PAIR{{entries, 2}, {}});
    EXPECT_EQ(Mvs_TryAmbientStand(Actor(), 0), AMBIENT_STAND_NOTHING_CHOSEN);
    EXPECT_EQ(Mvs_GetCurrentState(Actor()), before);
}

TEST_F(AmbientStandTest, LockedActorIsRefusedUnlessForced) {
    const EMOTION_ENTRY entries[] = {Entry()};
    Emotion_SetSituationSets(2, EMOTION_SET_PAIR{{entries, 1}, {}});
    Actor()->motion_data->flags |= MVS_FLAG_REQUEST_LOCK;
    EXPECT_EQ(Mvs_TryAmbientStand(Actor(), 0), AMBIENT_STAND_LOCKED);
    EXPECT_EQ(StandState(), nullptr);
    EXPECT_EQ(Mvs_TryAmbientStand(Actor(), 1), AMBIENT_STAND_STARTED);
    ASSERT_NE(StandState(), nullptr);
    EXPECT_TRUE(Actor()->motion_data->flags & MVS_FLAG_REQUEST_LOCK) << "the stand holds the lock";
}

TEST_F(AmbientStandTest, StandWritesItsChoiceAndLastsEndlesslyWithoutDuration) {
    struct CASE {
        float duration;
        float expected;
    };
    for (const CASE c : {CASE{0.0f, AMBIENT_STAND_ENDLESS}, CASE{-1.0f, AMBIENT_STAND_ENDLESS}, CASE{2.5f, 2.5f}}) {
        EMOTION_ENTRY entry = Entry(c.duration);
        entry.value64 = 77;
        const EMOTION_ENTRY entries[] = {entry};
        Emotion_SetSituationSets(2, EMOTION_SET_PAIR{{entries, 1}, {}});
        Actor()->motion_data->flags &= ~MVS_FLAG_REQUEST_LOCK;
        ASSERT_EQ(Mvs_TryAmbientStand(Actor(), 0), AMBIENT_STAND_STARTED);
        MVS_AMBIENT_STAND_STATE* state = StandState();
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->duration, c.expected);
        EXPECT_EQ(state->situation_class, 2);
        EXPECT_EQ(state->caller_value, GAME_STATE_DEAD_BALL);
        EXPECT_EQ(state->value64, 77u);
        EXPECT_EQ(state->emotion_index, 0);
    }
}

TEST_F(AmbientStandTest, SecondarySetServesWhenThePrimaryHasNothing) {
    EMOTION_ENTRY primary = Entry();
    primary.style_bits = 0x10;  // a style the actor does not have
    const EMOTION_ENTRY primaries[] = {primary};
    const EMOTION_ENTRY secondaries[] = {Entry(3.0f)};
    Emotion_SetSituationSets(2, EMOTION_SET_PAIR{{primaries, 1}, {secondaries, 1}});
    ASSERT_EQ(Mvs_TryAmbientStand(Actor(), 0), AMBIENT_STAND_STARTED);
    EXPECT_EQ(StandState()->duration, 3.0f);
}

TEST_F(AmbientStandTest, BallHolderWithoutMatchDropsTheBallAndPicksAgain) {
    const EMOTION_ENTRY entries[] = {Entry()};
    Emotion_SetSituationSets(2, EMOTION_SET_PAIR{{entries, 1}, {}});
    ball.AttachPropToActor(Actor());
    ball.state = AIBALL_STATE_HELD;
    EXPECT_EQ(Mvs_TryAmbientStand(Actor(), 0), AMBIENT_STAND_STARTED);
    EXPECT_EQ(ball.state, 8);
    ASSERT_NE(StandState(), nullptr);
}

TEST_F(AmbientStandTest, ZeroWeightEntryIsNeverChosen) {
    EMOTION_ENTRY never = Entry(9.0f);
    never.weight = 0.0f;
    const EMOTION_ENTRY entries[] = {never, Entry(4.0f)};
    Emotion_SetSituationSets(2, EMOTION_SET_PAIR{{entries, 2}, {}});
    for (int i = 0; i < 20; ++i) {
        Actor()->motion_data->flags &= ~MVS_FLAG_REQUEST_LOCK;
        ASSERT_EQ(Mvs_TryAmbientStand(Actor(), 0), AMBIENT_STAND_STARTED);
        EXPECT_EQ(StandState()->duration, 4.0f);
    }
}

TEST_F(AmbientStandTest, MirrorVariantTurnsTheOtherWay) {
    // Only the mirror faces the fixed heading 0x4000 within the tolerance.
    EMOTION_ENTRY entry = Entry();
    entry.mirror = &mirror_clip;
    entry.context_words[0] = 32;
    entry.facing_turn = -0x4000;
    Ambient_GetTestSettings()->context.words[0] = 32;
    Actor()->direction = 0;
    EMOTION_CHOICE choice;
    const EMOTION_ENTRY entries[] = {entry};
    ASSERT_EQ(Mvs_PickEmotionEntry(Actor(), EMOTION_SET{entries, 1}, 0, 0, 0, &choice), 1);
    EXPECT_EQ(choice.animation, &mirror_clip);
    EXPECT_EQ(choice.facing_error, 0);
}

TEST_F(AmbientStandTest, OneShotEmotionUsesItsRowAndTellsTheDirector) {
    const EMOTION_ENTRY row_entries[] = {Entry(1.5f)};
    Emotion_SetRow(2, EMOTION_SET{row_entries, 1});
    Actor()->motion_data->flags |= MVS_FLAG_REQUEST_LOCK;
    EXPECT_EQ(Mvs_TryOneShotEmotion(Actor(), 2, 0), 0) << "locked";
    EXPECT_EQ(Mvs_TryOneShotEmotion(Actor(), 2, 1), 1);
    ASSERT_NE(StandState(), nullptr);
    EXPECT_EQ(StandState()->emotion_index, 2);
    EXPECT_EQ(StandState()->duration, 1.5f);
    EXPECT_EQ(LastTraceFirst("Director_TriggerEvent"), 336);
    EXPECT_EQ(LastTraceFirst("Ambient_RequestEmotion"), 2);
}

TEST_F(AmbientStandTest, OneShotEmotionWithoutChoiceChangesNothing) {
    MVS_STATE* before = Mvs_GetCurrentState(Actor());
    // Row 9 does not exist: the situation sets are asked, and they are empty.
    EXPECT_EQ(Mvs_TryOneShotEmotion(Actor(), 9, 0), 0);
    EXPECT_EQ(Mvs_GetCurrentState(Actor()), before);
    EXPECT_FALSE(Actor()->motion_data->flags & MVS_FLAG_REQUEST_LOCK);
    const EMOTION_ENTRY entries[] = {Entry(2.0f)};
    Emotion_SetSituationSets(2, EMOTION_SET_PAIR{{entries, 1}, {}});
    EXPECT_EQ(Mvs_TryOneShotEmotion(Actor(), 9, 0), 1) << "falls back to the situation sets";
    EXPECT_EQ(StandState()->situation_class, 2);
}

}  // namespace
