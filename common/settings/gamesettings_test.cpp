#include "common/settings/gamesettings.h"

#include <gtest/gtest.h>

#include "common/presentation/presentation.h"
#include "kzlibrary/thread/kzcriticalsection.h"

namespace {

TEST(StartupGlobals, TheSettingsAndModeDataBlocksStartZeroed) {
    for (int index : {0, 1}) {
        const uint8_t* block = GameSettings_GetBlock(index);
        ASSERT_NE(block, nullptr);
        for (uint32_t i = 0; i < GAMESETTINGS_BLOCK_BYTES; ++i) ASSERT_EQ(block[i], 0) << index << " " << i;
    }
    EXPECT_EQ(GameSettings_GetBlock(2), nullptr);
    EXPECT_NE(GameSettings_GetBlock(0), GameSettings_GetBlock(1));
    const uint8_t* mode = GameModeData_GetBlock();
    for (uint32_t i = 0; i < GAMEMODE_DATA_BLOCK_BYTES; ++i) ASSERT_EQ(mode[i], 0) << i;
    for (int r = 0; r < MAIN_STARTUP_RECORD_COUNT; ++r)
        for (uint8_t byte : Main_GetStartupTable()[r].bytes) ASSERT_EQ(byte, 0);
    EXPECT_EQ(PressBook_GetRenderer()->constructed, 1);
}

TEST(StartupGlobals, TheSettingsLockIsReadyBeforeTheEntryFunction) {
    KZCRITICALSECTION* lock = GameSettings_GetLock();
    EXPECT_EQ(KZCriticalSection_TryEnter(lock), 1);
    KZCriticalSection_Leave(lock);
}

}  // namespace
