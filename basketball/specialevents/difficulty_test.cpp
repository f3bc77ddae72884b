#include "basketball/specialevents/difficulty.h"

#include <gtest/gtest.h>

namespace {

TEST(Difficulty, DefaultLevelLeavesEveryAttributeAsItIs) {
    for (int attribute = 0; attribute < DIFFICULTY_ATTRIBUTE_COUNT; ++attribute) {
        for (int computer : {0, 1}) {
            for (float start : {0.0f, 0.37f, 1.0f, 1.25f}) {
                float value = start;
                AI_ApplyDifficultyToAttribute(&value, attribute, computer, DIFFICULTY_DEFAULT_LEVEL, computer);
                EXPECT_EQ(value, start) << attribute << " " << computer;
            }
        }
    }
}

TEST(Difficulty, HarderLevelsFavourTheComputer) {
    float computer = 0.5f, user = 0.5f;
    AI_ApplyDifficultyToAttribute(&computer, 3, 1, 1.0f, 1);
    AI_ApplyDifficultyToAttribute(&user, 3, 0, 1.0f, 0);
    EXPECT_FLOAT_EQ(computer, 0.5f + Difficulty_GetComputerShift(3));
    EXPECT_FLOAT_EQ(user, 0.5f - Difficulty_GetUserShift(3));
    EXPECT_GT(Difficulty_GetComputerShift(3), 0.0f);

    float easy = 0.5f;
    AI_ApplyDifficultyToAttribute(&easy, 3, 1, 0.0f, 1);
    EXPECT_FLOAT_EQ(easy, 0.5f - Difficulty_GetComputerShift(3));
    // Levels beyond the scale count as its ends; results stay in 0..1.
    float high = 0.99f;
    AI_ApplyDifficultyToAttribute(&high, 3, 1, 7.0f, 1);
    EXPECT_FLOAT_EQ(high, 1.0f);
}

TEST(Difficulty, AttributesOutsideTheTableAreLeftAlone) {
    for (int attribute : {-1, DIFFICULTY_ATTRIBUTE_COUNT, 100000}) {
        float value = 0.4f;
        AI_ApplyDifficultyToAttribute(&value, attribute, 1, 1.0f, 1);
        EXPECT_EQ(value, 0.4f);
        EXPECT_EQ(Difficulty_GetComputerShift(attribute), 0.0f);
    }
    AI_ApplyDifficultyToAttribute(nullptr, 3, 1, 1.0f, 1);
    float overall = 0.4f;
    AI_ApplyDifficultyToAttribute(&overall, 136, 1, 1.0f, 1);
    EXPECT_EQ(overall, 0.4f);
}

}  // namespace
