#include "basketball/highlight/highlight.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "common/conversation/gamestate.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/file/kzfile.h"
#include "kzlibrary/file/kzfile_testing.h"
#include "qbl/roster/rosterrecords.h"

namespace {

constexpr int32_t kTestRule = 60;
constexpr uint32_t kDunk = 4;

HIGHLIGHT_CONDITION Whole(int32_t target) {
    HIGHLIGHT_CONDITION condition{};
    condition.enabled = 1;
    condition.whole_clip = 1;
    condition.first_target = target;
    return condition;
}

HIGHLIGHT_CONDITION EventsOf(uint32_t type, int32_t target) {
    HIGHLIGHT_CONDITION condition{};
    condition.enabled = 1;
    condition.event_type = type;
    condition.first_target = target;
    condition.associated_event_types[0] = type;
    return condition;
}

class Highlights : public ::testing::Test {
protected:
    Highlights() : device_(std::make_unique<kzfile_testing::LOGGING_DEVICE>("TMP:")) {
        KZRESULT result;
        KZFile_Get()->RegisterDevice(&result, device_.get());
        ReplayCapture_ClearClips();
        ReplayCapture_SetErrorState(false);
        Teaser_SetPlayerActive(false);
        Highlight_RestoreRules();
        Highlight_ClearSubjectCache();
        Highlight_ResetPackage();
        home_.RosterCount = 2;
        home_.Roster[0] = &a_;
        home_.Roster[1] = &b_;
        a_.Team = b_.Team = &home_;
        Game_SetTeams(&home_, nullptr);
    }
    ~Highlights() override {
        Game_SetTeams(nullptr, nullptr);
        Highlight_ClearPackage();
        Highlight_ClearSubjectCache();
        Highlight_RestoreRules();
        ReplayCapture_ClearClips();
        KZRESULT result;
        KZFile_Get()->UnregisterDevice(&result, KZStringCrcConst("TMP:"));
    }
    static REPLAY_CLIP* PutClip(int32_t position, PLAYERDATA* subject, float score) {
        REPLAY_CLIP* clip = ReplayCapture_GetClip(position);
        *clip = REPLAY_CLIP{};
        clip->id_words[0] = 1000u + static_cast<uint32_t>(position);
        clip->list_kind = position >= REPLAY_MAIN_CLIPS ? 1 : 0;
        clip->subject = subject;
        clip->subject_id = subject ? 77u : 0u;
        clip->score = score;
        clip->state = 9;
        return clip;
    }
    static void AddEvent(REPLAY_CLIP* clip, uint32_t type, PLAYERDATA* player, int32_t importance, uint16_t id) {
        REPLAY_EVENT& event = clip->events[clip->event_count++];
        event = REPLAY_EVENT{};
        event.type = type;
        event.player = player;
        event.importance = importance;
        event.id = id;
    }
    void UseRule(int32_t kind, int32_t minimum, std::initializer_list<HIGHLIGHT_CONDITION> conditions) {
        HIGHLIGHT_RULE rule{};
        rule.name = KZStringCrcConst("test rule");
        rule.subject_kind = kind;
        rule.minimum_clips = minimum;
        int32_t i = 0;
        for (const HIGHLIGHT_CONDITION& condition : conditions) rule.conditions[i++] = condition;
        Highlight_OverrideRule(kTestRule, rule);
    }

    std::unique_ptr<kzfile_testing::LOGGING_DEVICE> device_;
    PLAYERDATA a_{};
    PLAYERDATA b_{};
    TEAMDATA home_{};
};

TEST(HighlightRules, TheTableHoldsTheSubjectKindsOfEveryRow) {
    Highlight_RestoreRules();
    int32_t kinds[5] = {};
    for (int32_t rule = 0; rule < HIGHLIGHT_RULE_COUNT; ++rule) ++kinds[Highlight_GetRule(rule)->subject_kind];
    EXPECT_EQ(kinds[0], 1);  // row 0 only
    EXPECT_EQ(kinds[1], 40);
    EXPECT_EQ(kinds[2], 39);
    EXPECT_EQ(kinds[3], 4);
    EXPECT_EQ(kinds[4], 36);
    for (int32_t rule : {93, 94, 95, 96}) EXPECT_EQ(Highlight_GetRule(rule)->subject_kind, 3) << rule;
    EXPECT_EQ(Highlight_GetRuleName(49), Highlight_GetRuleName(50));
    EXPECT_NE(Highlight_GetRuleName(48), Highlight_GetRuleName(49));
    EXPECT_EQ(Highlight_GetRule(120), nullptr);
}

TEST_F(Highlights, WithoutAUsableTemporaryDeviceOrInTheErrorStateNothingScores) {
    for (int32_t position = 0; position < 20; ++position) AddEvent(PutClip(position, &a_, 1.0f), kDunk, &a_, 5, 1);
    UseRule(HIGHLIGHT_SUBJECT_NONE, 1, {Whole(1)});
    ASSERT_GT(Highlight_ScoreRule(nullptr, nullptr, nullptr, kTestRule), 0);

    device_->media = false;
    EXPECT_EQ(Highlight_GetClipCount(), 0);
    for (int32_t rule = 0; rule < HIGHLIGHT_RULE_COUNT; ++rule) {
        EXPECT_EQ(Highlight_ScoreRule(nullptr, nullptr, nullptr, rule), 0) << rule;
        EXPECT_EQ(Highlight_ScoreRule(nullptr, &a_, nullptr, rule), 0) << rule;
        EXPECT_EQ(Highlight_ScoreRule(nullptr, &a_, &b_, rule), 0) << rule;
        EXPECT_EQ(Highlight_ScoreRule(&home_, nullptr, nullptr, rule), 0) << rule;
    }
    Highlight_Start(nullptr, nullptr, nullptr, kTestRule, 0, 3, true);
    EXPECT_EQ(Highlight_GetEntryCount(), 0);

    device_->media = true;
    ReplayCapture_SetErrorState(true);
    EXPECT_EQ(Highlight_ScoreRule(nullptr, nullptr, nullptr, kTestRule), 0);
}

TEST_F(Highlights, SubjectsMustFitTheRulesKind) {
    PutClip(0, &a_, 1.0f);
    UseRule(HIGHLIGHT_SUBJECT_NONE, 1, {Whole(1)});
    EXPECT_EQ(Highlight_ScoreRule(nullptr, nullptr, nullptr, kTestRule), 1);
    EXPECT_EQ(Highlight_ScoreRule(nullptr, &a_, nullptr, kTestRule), 0);
    UseRule(HIGHLIGHT_SUBJECT_PLAYER, 1, {Whole(1)});
    EXPECT_EQ(Highlight_ScoreRule(nullptr, &a_, nullptr, kTestRule), 1);
    EXPECT_EQ(Highlight_ScoreRule(nullptr, &a_, &b_, kTestRule), 0);
    EXPECT_EQ(Highlight_ScoreRule(nullptr, &b_, nullptr, kTestRule), 0);  // no clip of b
    UseRule(HIGHLIGHT_SUBJECT_NEVER, 0, {Whole(0)});
    EXPECT_EQ(Highlight_ScoreRule(nullptr, nullptr, nullptr, kTestRule), 0);
}

TEST_F(Highlights, APairRuleWhereOnlyOnePlayerQualifiesScoresZero) {
    UseRule(HIGHLIGHT_SUBJECT_PLAYER_PAIR, 1, {Whole(1)});
    REPLAY_CLIP* both = PutClip(0, &a_, 1.0f);
    AddEvent(both, 2, &b_, 1, 1);  // b assists a's play
    EXPECT_EQ(Highlight_ScoreRule(nullptr, &a_, &b_, kTestRule), 1);
    PutClip(1, &a_, 2.0f);  // a alone
    EXPECT_EQ(Highlight_ScoreRule(nullptr, &a_, &b_, kTestRule), 0);
}

TEST_F(Highlights, TooFewClipsBuildNothingWithoutRepeatAndAreReusedWithIt) {
    UseRule(HIGHLIGHT_SUBJECT_NONE, 3, {Whole(1)});
    REPLAY_CLIP* first = PutClip(0, &a_, 2.0f);
    REPLAY_CLIP* second = PutClip(1, &b_, 1.0f);
    Highlight_Start(nullptr, nullptr, nullptr, kTestRule, 0, 4, false);
    EXPECT_EQ(Highlight_GetEntryCount(), 0);
    // With repeat the earlier selections come again, in order, until the
    // minimum is reached.
    Highlight_Start(nullptr, nullptr, nullptr, kTestRule, 0, 4, true);
    ASSERT_EQ(Highlight_GetEntryCount(), 3);
    EXPECT_EQ(Highlight_GetEntryClip(0), first);  // the better clip first
    EXPECT_EQ(Highlight_GetEntryClip(1), second);
    EXPECT_EQ(Highlight_GetEntryClip(2), first);
    EXPECT_EQ(Highlight_GetPackageRule(), kTestRule);
    EXPECT_EQ(Highlight_GetPackageKind(), HIGHLIGHT_SUBJECT_NONE);
}

TEST_F(Highlights, TheTwentySixthClipIsRefusedAndChangesNothing) {
    REPLAY_CLIP* clip = PutClip(0, &a_, 1.0f);
    for (int32_t i = 0; i < HIGHLIGHT_MAX_ENTRIES; ++i) ASSERT_TRUE(Highlight_AddClip(clip, &a_, nullptr, nullptr, 2));
    const HIGHLIGHT_PACKAGE before = *Highlight_GetPackage();
    EXPECT_FALSE(Highlight_AddClip(clip, &b_, nullptr, &home_, 2));
    EXPECT_EQ(Highlight_GetEntryCount(), HIGHLIGHT_MAX_ENTRIES);
    EXPECT_EQ(std::memcmp(&before, Highlight_GetPackage(), sizeof before), 0);
    EXPECT_EQ(Highlight_GetEntryState(0), 9);  // a valid clip's own state
}

TEST_F(Highlights, AddClipRecordsTheAssociatedEventTypesOfTheEntrysPeople) {
    UseRule(HIGHLIGHT_SUBJECT_PLAYER, 1, {EventsOf(kDunk, 1), EventsOf(2, 1)});
    REPLAY_CLIP* clip = PutClip(0, &a_, 1.0f);
    AddEvent(clip, 7, &a_, 1, 1);     // not associated
    AddEvent(clip, kDunk, &b_, 1, 2);  // not the entry's person
    AddEvent(clip, 2, &a_, 1, 3);
    AddEvent(clip, kDunk, &a_, 1, 4);
    ASSERT_TRUE(Highlight_AddClip(clip, nullptr, nullptr, nullptr, kTestRule));
    EXPECT_EQ(Highlight_GetEntryFirstEventType(0), 2u);
    EXPECT_EQ(Highlight_GetEntrySecondEventType(0), kDunk);
}

TEST_F(Highlights, FindingSubjectsASecondTimeAnswersFromTheCache) {
    UseRule(HIGHLIGHT_SUBJECT_PLAYER, 1, {Whole(1)});
    PutClip(0, &b_, 1.0f);
    ASSERT_TRUE(Highlight_FindSubjects(kTestRule));
    PLAYERDATA* player = nullptr;
    ASSERT_TRUE(Highlight_GetCachedSubjects(kTestRule, nullptr, &player, nullptr));
    EXPECT_EQ(player, &b_);
    ReplayCapture_ClearClips();  // scoring now would find nothing
    EXPECT_TRUE(Highlight_FindSubjects(kTestRule));
    Highlight_ClearSubjectCache();
    EXPECT_FALSE(Highlight_FindSubjects(kTestRule));
}

TEST_F(Highlights, MainAndSecondListClipsFillTheirConditionsAndTheirRequests) {
    UseRule(HIGHLIGHT_SUBJECT_NONE, 2, {Whole(1), EventsOf(kDunk, 1)});
    PutClip(REPLAY_MAIN_CLIPS - 1, &a_, 1.0f);
    REPLAY_CLIP* second_list = PutClip(REPLAY_MAIN_CLIPS, &b_, 1.0f);
    AddEvent(second_list, kDunk, &b_, 3, 41);
    Highlight_Start(nullptr, nullptr, nullptr, kTestRule, 0, 2, false);
    ASSERT_EQ(Highlight_GetEntryCount(), 2);
    EXPECT_EQ(Highlight_GetEntryClip(0), ReplayCapture_GetClip(REPLAY_MAIN_CLIPS - 1));
    EXPECT_EQ(Highlight_GetEntryClip(1), second_list);
    EXPECT_EQ(Highlight_GetEntryEventId(1), 41);  // the selected event is copied
    EXPECT_EQ(Highlight_GetEntryState(1), 0);
    EXPECT_TRUE(Highlight_IsEventInPackage(&second_list->events[0]));

    REPLAY_REQUEST request{};
    ASSERT_TRUE(Highlight_FillClipRequest(&request, 0.25f, 0));
    EXPECT_EQ(request.kind, 4);
    EXPECT_EQ(request.step, 1);
    EXPECT_EQ(request.target, 1000u + REPLAY_MAIN_CLIPS - 1);
    const float tail[6] = {0.0f, 100.0f, 0.25f, 0.4f, 1.0f, 1.0f};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(request.values[i], tail[i]) << i;
    ASSERT_TRUE(Highlight_FillClipRequest(&request, 0.5f, 1));
    EXPECT_EQ(request.kind, 4);
    EXPECT_EQ(request.step, 30);
    request = REPLAY_REQUEST{};
    EXPECT_FALSE(Highlight_FillClipRequest(&request, 0.5f, 2));
    // A request with its own target keeps it, whatever the index.
    request.kind = 2;
    request.target = 5;
    ASSERT_TRUE(Highlight_FillClipRequest(&request, 0.5f, 99));
    EXPECT_EQ(request.target, 5u);
    EXPECT_EQ(request.values[1], 100.0f);
}

TEST_F(Highlights, AnEntryWithOnlyAnEventAsksForKindFive) {
    ASSERT_TRUE(Highlight_AddClip(nullptr, nullptr, nullptr, nullptr, 2));
    REPLAY_REQUEST request{};
    ASSERT_TRUE(Highlight_FillClipRequest(&request, 1.0f, 0));
    EXPECT_EQ(request.kind, 5);
    EXPECT_EQ(request.step, 1);
    EXPECT_EQ(Highlight_GetEntryState(0), 0);  // no valid clip: state 0
}

TEST_F(Highlights, EventAccessorsReadTheCopiedEventAndAnswerDefaultsWithoutAnEntry) {
    REPLAY_CLIP* clip = PutClip(0, &a_, 1.0f);
    ASSERT_TRUE(Highlight_AddClip(clip, &a_, nullptr, nullptr, 2));
    REPLAY_EVENT event{};
    event.type = 6;
    event.subtype = 2;
    event.id = 300;
    event.flags = (0xE << 1) | 1;  // category -2, bit 0 set
    Highlight_SetEntryState(0, 5);
    Highlight_SetEntryEvent(0, &event);
    EXPECT_EQ(Highlight_GetEntryState(0), 0);
    EXPECT_EQ(Highlight_GetEntryEventType(0), 6u);
    EXPECT_EQ(Highlight_GetEntryEventSubtype(0), 2u);
    EXPECT_EQ(Highlight_GetEntryEventId(0), 300);
    EXPECT_EQ(Highlight_GetEntryEventCategory(0), -2);
    EXPECT_EQ(Highlight_GetEntryEventFlag(0), 1);
    EXPECT_EQ(Highlight_GetEntryEventType(1), 0u);
    EXPECT_EQ(Highlight_GetEntryEventId(1), -1);
    EXPECT_EQ(Highlight_GetEntryEventCategory(1), -1);
    EXPECT_TRUE(Highlight_IsClipInPackage(clip));
}

TEST_F(Highlights, StartingDoesNothingWhileTheTeaserPlays) {
    UseRule(HIGHLIGHT_SUBJECT_NONE, 1, {Whole(1)});
    PutClip(0, &a_, 1.0f);
    Teaser_SetPlayerActive(true);
    Highlight_Start(nullptr, nullptr, nullptr, kTestRule, 0, 1, false);
    EXPECT_EQ(Highlight_GetEntryCount(), 0);
    Teaser_SetPlayerActive(false);
    Highlight_Start(nullptr, nullptr, nullptr, kTestRule, 0, 1, false);
    EXPECT_EQ(Highlight_GetEntryCount(), 1);
    EXPECT_EQ(Highlight_GetPlaybackRate(), 1.0f);
}

TEST_F(Highlights, RuleOnePicksTheBestSingleClipAsOftenAsAsked) {
    PutClip(3, &a_, 1.0f);
    REPLAY_CLIP* best = PutClip(7, &b_, 5.0f);
    EXPECT_GT(Highlight_ScoreRule(nullptr, nullptr, nullptr, 1), 0);
    Highlight_Start(nullptr, nullptr, nullptr, 1, 0, 3, false);
    ASSERT_EQ(Highlight_GetEntryCount(), 3);
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(Highlight_GetEntryClip(i), best);
    EXPECT_EQ(Highlight_FirstSubjectOfRule(1), 77);
    EXPECT_EQ(Highlight_GetEntryCount(), 0);  // the work area is reset again
}

TEST_F(Highlights, APairPackageAlternatesBetweenTheTwoPlayers) {
    UseRule(HIGHLIGHT_SUBJECT_PLAYER_PAIR, 1, {Whole(4)});
    // Four clips involving both, the best two of a.
    for (int32_t i = 0; i < 4; ++i) {
        REPLAY_CLIP* clip = PutClip(i, i < 2 ? &a_ : &b_, 10.0f - static_cast<float>(i));
        AddEvent(clip, 2, i < 2 ? &b_ : &a_, 1, 1);
    }
    Highlight_Start(nullptr, &a_, &b_, kTestRule, 0, 4, false);
    ASSERT_EQ(Highlight_GetEntryCount(), 4);
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(Highlight_GetEntryClip(i)->subject, i % 2 ? &b_ : &a_) << i;
}

TEST_F(Highlights, ATeamPackageSpreadsOverUpToThreeSubjects) {
    PLAYERDATA c{};
    c.Team = &home_;
    UseRule(HIGHLIGHT_SUBJECT_TEAM, 1, {Whole(3)});
    // a's clips are the best three; b and c have one each.
    for (int32_t i = 0; i < 3; ++i) PutClip(i, &a_, 10.0f - static_cast<float>(i));
    PutClip(3, &b_, 2.0f);
    PutClip(4, &c, 1.0f);
    Highlight_Start(&home_, nullptr, nullptr, kTestRule, 0, 3, false);
    ASSERT_EQ(Highlight_GetEntryCount(), 3);
    EXPECT_EQ(Highlight_GetEntryClip(0)->subject, &a_);
    bool seen_b = false, seen_c = false;
    for (int32_t i = 0; i < 3; ++i) {
        seen_b = seen_b || Highlight_GetEntryClip(i)->subject == &b_;
        seen_c = seen_c || Highlight_GetEntryClip(i)->subject == &c;
    }
    EXPECT_TRUE(seen_b);
    EXPECT_TRUE(seen_c);
}

}  // namespace
