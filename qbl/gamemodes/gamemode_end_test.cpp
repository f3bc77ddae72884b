#include <gtest/gtest.h>

#include <string>

#include "common/conversation/gamestate.h"
#include "common/settings/settingsaccess.h"
#include "qbl/gamemodes/gamemode.h"

namespace {

std::string g_gamemode_end_test_steps;
void GameModeEndTestReturn(uint32_t kind) { g_gamemode_end_test_steps += "return" + std::to_string(kind) + " "; }
void GameModeEndTestAutoSave(uint32_t kind) { g_gamemode_end_test_steps += "save" + std::to_string(kind) + " "; }
void GameModeEndTestPostGame(uint32_t kind) { g_gamemode_end_test_steps += "post" + std::to_string(kind) + " "; }

class GameModeEnd : public ::testing::Test {
protected:
    void SetUp() override {
        auto_save_ = Settings_GetAutoSave();
        GameMode_BindData(&record_);
        static const GAMEMODE_END_HOOKS hooks = {GameModeEndTestReturn, GameModeEndTestAutoSave, GameModeEndTestPostGame};
        GameMode_SetEndHooks(&hooks);
        g_gamemode_end_test_steps.clear();
    }
    void TearDown() override {
        GameMode_SetEndHooks(nullptr);
        GameMode_BindData(nullptr);
        Game_SetContextKind(0);
        Settings_SetAutoSave(auto_save_);
        GameMode_CaptureGameStart();
    }
    std::string EndGame(int32_t context, uint32_t mode, uint32_t sub_mode, uint32_t auto_save) {
        record_.Mode = mode;
        record_.SubMode = sub_mode;
        Settings_SetAutoSave(auto_save);
        GameMode_CaptureGameStart();
        Settings_SetAutoSave(auto_save ? 0 : 1);  // changed during the game: the captured value holds
        Game_SetContextKind(context);
        g_gamemode_end_test_steps.clear();
        GameMode_OnGameEnd();
        return g_gamemode_end_test_steps;
    }
    GAMEMODE_DATA record_ = {};
    uint32_t auto_save_ = 1;
};

TEST_F(GameModeEnd, TheContextKindChoosesTheStep) {
    struct Case {
        int32_t context;
        uint32_t mode, sub_mode, auto_save;
        const char* steps;
    };
    const Case cases[] = {
        {0, GAMEMODE_FRANCHISE, GAMEMODE_SUBMODE_REGULARSEASON, 1, "return1 "},
        {1, GAMEMODE_CAREERMODE, GAMEMODE_SUBMODE_PLAYOFFS, 1, "return2 "},
        {2, GAMEMODE_FRANCHISE, GAMEMODE_SUBMODE_REGULARSEASON, 1, ""},
        {3, GAMEMODE_FRANCHISE, GAMEMODE_SUBMODE_REGULARSEASON, 1, "save1 post1 "},
        {4, GAMEMODE_CAREERMODE, GAMEMODE_SUBMODE_PLAYOFFS, 1, "save2 post2 "},
        {3, GAMEMODE_FRANCHISE, GAMEMODE_SUBMODE_REGULARSEASON, 0, "post1 "},
        {3, GAMEMODE_FRANCHISE, 3, 1, "post1 "},
        {5, GAMEMODE_CARDSQUADMODE, GAMEMODE_SUBMODE_REGULARSEASON, 1, "post3 "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EndGame(c.context, c.mode, c.sub_mode, c.auto_save), c.steps)
            << "context " << c.context << " mode " << c.mode << " sub-mode " << c.sub_mode << " auto-save "
            << c.auto_save;
    }
}

}  // namespace
