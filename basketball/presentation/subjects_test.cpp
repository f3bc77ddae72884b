#include <gtest/gtest.h>

#include "basketball/presentation/subjects.h"
#include "basketball/presentation/subjectsource.h"
#include "common/history/history_hooks.h"

namespace {

class TEST_SOURCE : public PRESENTATION_SUBJECT_SOURCE {
public:
    TEST_SOURCE(float time, float score, bool valid = true) : m_Time(time), m_Score(score) {
        Handle[0] = valid ? 1 : 0;
        Kind = 1;
    }
    float GetTime() const override { return m_Time; }
    float GetScore(int) const override { return m_Score; }
    const AI_ACTOR* GetPlayer(int) const override { return reinterpret_cast<const AI_ACTOR*>(0x40); }
    TEAMDATA* GetTeam() const override { return reinterpret_cast<TEAMDATA*>(0x80); }
    void GetVector(float out[3]) const override {
        out[0] = 1.0f;
        out[1] = 2.0f;
        out[2] = 3.0f;
    }

private:
    float m_Time, m_Score;
};

class Subjects : public testing::Test {
protected:
    void SetUp() override { Subjects_Clear(); }
    void TearDown() override {
        Subjects_Clear();
        History_SetWorldTime(0.0f);
    }
};

TEST_F(Subjects, TheTwentySixthIsRefused) {
    TEST_SOURCE source(1.0f, 1.0f);
    for (int i = 0; i < SUBJECT_CAPACITY; ++i) ASSERT_EQ(Subjects_Add(&source), 1) << i;
    EXPECT_EQ(Subjects_Add(&source), 0);
    EXPECT_EQ(Subjects_AddMarker(&source, 3), 0);
    EXPECT_EQ(Subjects_GetCount(), SUBJECT_CAPACITY);
    Subjects_Clear();
    EXPECT_EQ(Subjects_GetCount(), 0);
    EXPECT_EQ(Subjects_Get(0), nullptr);
}

TEST_F(Subjects, KindsActorsAndTeams) {
    TEST_SOURCE valid(1.0f, 1.0f), invalid(1.0f, 1.0f, false);
    const AI_ACTOR* actor = reinterpret_cast<const AI_ACTOR*>(0x10);
    Subjects_AddWithDetails(&valid, 4, 5, nullptr, actor, nullptr);
    Subjects_Add(&invalid);
    EXPECT_EQ(Subjects_Get(0)->Kind, 1);
    EXPECT_EQ(Subjects_Get(1)->Kind, SUBJECT_KIND_INVALID);
    EXPECT_EQ(Subjects_GetActor(0), actor);
    EXPECT_EQ(Subjects_GetTeam(0), valid.GetTeam());  // none stored: the current source's
    EXPECT_EQ(Subjects_GetActor(2), nullptr);
    float vector[3];
    Subjects_GetVector(1, vector);
    EXPECT_EQ(vector[0], 0.0f);
    Subjects_GetVector(0, vector);
    EXPECT_EQ(vector[2], 3.0f);
}

TEST_F(Subjects, SortingByTime) {
    TEST_SOURCE late(30.0f, 1.0f), early(10.0f, 1.0f), middle(20.0f, 1.0f);
    Subjects_Add(&late);
    Subjects_Add(&early);
    Subjects_Add(&middle);
    Subjects_SortByTime();
    EXPECT_EQ(Subjects_Get(0)->Source, &early);
    EXPECT_EQ(Subjects_Get(1)->Source, &middle);
    EXPECT_EQ(Subjects_Get(2)->Source, &late);
}

TEST_F(Subjects, BetterSourceByType) {
    History_SetWorldTime(100.0f);
    TEST_SOURCE old_strong(50.0f, 10.0f), new_weak(99.0f, 6.0f), invalid(100.0f, 99.0f, false);
    EXPECT_EQ(Subjects_Better(&old_strong, &new_weak, 0), &old_strong);
    EXPECT_EQ(Subjects_Better(&old_strong, &new_weak, 1), &new_weak);
    // Aged: 10 - 5 = 5 against 6 - 0.1.
    EXPECT_EQ(Subjects_Better(&old_strong, &new_weak, 2), &new_weak);
    EXPECT_EQ(Subjects_Better(&invalid, &old_strong, 0), &old_strong);
    EXPECT_EQ(Subjects_Better(&old_strong, &new_weak, 3), nullptr);
    TEST_SOURCE tie_early(10.0f, 5.0f), tie_late(20.0f, 5.0f);
    EXPECT_EQ(Subjects_Better(&tie_early, &tie_late, 0), &tie_late);

    Subjects_Add(&old_strong);
    EXPECT_FLOAT_EQ(Subjects_GetScore(0, 0), 10.0f);
    EXPECT_FLOAT_EQ(Subjects_GetScore(0, 2), 5.0f);
    EXPECT_EQ(Subjects_GetScore(1, 0), 0.0f);
}

TEST_F(Subjects, UsedSubjectsGoIntoARing) {
    TEST_SOURCE source(1.0f, 1.0f);
    Subjects_Add(&source);
    Subjects_AddMarker(&source, 1);  // not a source: not recorded
    int before = Subjects_GetUsedTotal();
    Subjects_RecordUsed();
    EXPECT_EQ(Subjects_GetUsedTotal(), before + 1);
    for (int i = 0; i < SUBJECT_HISTORY_SIZE; ++i) Subjects_RecordUsed();
    EXPECT_EQ(Subjects_GetUsedTotal(), before + 1 + SUBJECT_HISTORY_SIZE);
    EXPECT_EQ(Subjects_GetUsedSource((before + SUBJECT_HISTORY_SIZE) % SUBJECT_HISTORY_SIZE), &source);
}

}  // namespace
