#include "common/input/scriptedinput.h"

#include <gtest/gtest.h>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzstring.h"

namespace {

string_crc ScriptedCrc(const char* text) { return KZString_CrcNarrow(text, KZSTRING_WHOLE_TEXT); }

TEST(ScriptedInput, StepsAreReadFromTheTextAndFaultsNameTheirLine) {
    std::vector<SCRIPTED_INPUT_STEP> steps;
    std::string error;
    ASSERT_TRUE(ScriptedInput_Parse("# the road\n\nModeSelect 0 0x4\n0x6932B8CF 1 8\r\n", &steps, &error));
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].screen, ScriptedCrc("ModeSelect"));
    EXPECT_EQ(steps[0].buttons, 0x4u);
    EXPECT_EQ(steps[1].screen, 0x6932b8cfu);
    EXPECT_EQ(steps[1].slot, 1);
    EXPECT_EQ(steps[1].buttons, 8u);
    for (const char* bad : {"ModeSelect 8 1\n", "ModeSelect 0\n", "ModeSelect 0 1 2\n", "ModeSelect x 1\n"}) {
        EXPECT_FALSE(ScriptedInput_Parse(bad, &steps, &error)) << bad;
        EXPECT_EQ(error, "line 1: expected SCREEN SLOT MASK");
    }
    EXPECT_FALSE(ScriptedInput_LoadFile("/nonexistent/road.input", &error));
}

TEST(ScriptedInput, AStepPressesOnceItsScreenHasSettledThenTheNextWaitsForItsOwn) {
    ScriptedInput_SetSteps({{ScriptedCrc("First"), 1, 0x4}, {ScriptedCrc("First"), 2, 0x8}});
    int32_t frame = 0;
    for (; frame < SCRIPTED_INPUT_SETTLE_FRAMES - 1; ++frame) {
        ScriptedInput_Update(ScriptedCrc("First"));
        EXPECT_EQ(ScriptedInput_ReadPort(1), 0u) << frame;
    }
    ScriptedInput_Update(ScriptedCrc("Other"));
    ScriptedInput_Update(ScriptedCrc("First"));
    EXPECT_EQ(ScriptedInput_ReadPort(1), 0u) << "leaving the screen starts the wait over";
    for (frame = 1; frame < SCRIPTED_INPUT_SETTLE_FRAMES; ++frame) ScriptedInput_Update(ScriptedCrc("First"));
    EXPECT_EQ(ScriptedInput_ReadPort(1), 0x4u);
    ScriptedInput_Update(ScriptedCrc("First"));
    EXPECT_EQ(ScriptedInput_ReadPort(1), 0x4u) << "held for two frames";
    EXPECT_EQ(ScriptedInput_GetDoneCount(), 1);
    ScriptedInput_Update(ScriptedCrc("First"));
    EXPECT_EQ(ScriptedInput_ReadPort(1), 0u) << "released";
    EXPECT_EQ(ScriptedInput_ReadPort(2), 0u) << "the next step settles first";
    EXPECT_TRUE(ScriptedInput_IsActive());
    ScriptedInput_Reset();
    EXPECT_FALSE(ScriptedInput_IsActive());
}

}  // namespace
