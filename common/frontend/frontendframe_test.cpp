#include "common/frontend/frontendframe.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "common/conversation/gameend.h"
#include "common/input/pcinputdevices.h"
#include "common/main/main_lighting.h"
#include "common/media/virtualkeyboard.h"
#include "common/menus/dialog.h"
#include "common/online/online.h"
#include "common/online/onlineactions.h"
#include "common/datastore/settingscontainers.h"
#include "common/settings/settingsdata.h"
#include "common/online/textverify.h"
#include "common/userdata/userprofile.h"
#include "kzlibrary/scene/kzsceneview.h"
#include "kzlibrary/system/kzmain_services.h"
#include "kzlibrary/thread/kzthread.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/roster/rosterrecords.h"

namespace {

TEST(LoadingFrame, RunsOnlyOnTheMainThreadAndAtMostEverySixtiethOfASecond) {
    const uint32_t previous_main = Main_MainThreadId();
    Main_SetMainThreadId(KZThread_GetCurrentId());
    LoadingFrame_Reset();
    const int64_t before = LoadingFrame_GetRunCount();
    LoadingFrame_Run(nullptr);
    EXPECT_EQ(LoadingFrame_GetRunCount(), before + 1);
    LoadingFrame_Run(nullptr);  // within 1/60 s: nothing
    EXPECT_EQ(LoadingFrame_GetRunCount(), before + 1);

    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::thread other([] { LoadingFrame_Run(nullptr); });
    other.join();
    EXPECT_EQ(LoadingFrame_GetRunCount(), before + 1);

    LoadingFrame_Run(nullptr);
    EXPECT_EQ(LoadingFrame_GetRunCount(), before + 2);
    // The frame time is measured, capped at 1/15 s.
    EXPECT_GE(LoadingFrame_GetLastFrameTime(), 0.016f);
    EXPECT_LE(LoadingFrame_GetLastFrameTime(), 0.06666667f);
    Main_SetMainThreadId(previous_main);
}

bool WideDisplay(int* wide, int32_t* width, int32_t* height) {
    *wide = 1, *width = 1920, *height = 1080;
    return true;
}
bool NarrowDisplay(int* wide, int32_t* width, int32_t* height) {
    *wide = 0, *width = 1024, *height = 768;
    return true;
}

TEST(ScreenView, TheMenuViewSpansTheWideBoxOnAWideDisplay) {
    Display_SetInfoSource(WideDisplay);
    ScreenView_Refresh();
    const KZSCENEVIEW* view = ScreenView_Get();
    EXPECT_TRUE(ScreenView_IsWidescreen());
    EXPECT_NEAR(view->rect_min.x, -398.2222f, 1e-3f);
    EXPECT_NEAR(view->rect_max.x, 398.2222f, 1e-3f);
    EXPECT_EQ(view->rect_min.y, 224.0f);
    EXPECT_EQ(view->rect_max.y, -224.0f);
    // Camera rows: right, up, back, position.
    EXPECT_EQ(view->camera.m[1][1], -1.0f);
    EXPECT_EQ(view->camera.m[2][2], -1.0f);
    EXPECT_EQ(view->camera.m[3][0], 320.0f);
    EXPECT_EQ(view->camera.m[3][1], 224.0f);
    EXPECT_EQ(view->camera.m[3][2], 0.0f);
    EXPECT_NEAR(ScreenView_GetLayoutScale(), 1.9042857f / (1920.0f / 1080.0f), 1e-6f);

    Display_SetInfoSource(NarrowDisplay);
    ScreenView_Refresh();
    EXPECT_FALSE(ScreenView_IsWidescreen());
    EXPECT_EQ(ScreenView_Get()->rect_min.x, -320.0f);
    EXPECT_EQ(ScreenView_Get()->rect_max.x, 320.0f);
    EXPECT_NEAR(ScreenView_GetLayoutScale(), 1.4285715f / (1024.0f / 768.0f), 1e-6f);
    Display_SetInfoSource(nullptr);
}

std::vector<DRAW_QUAD> g_quads;

class SliderBar : public ::testing::Test {
protected:
    SliderBar() {
        g_quads.clear();
        previous_ = Draw_SetQuadRenderer([](const DRAW_QUAD& quad, void*) { g_quads.push_back(quad); }, nullptr);
        SetWidth(SLIDER_LEFT_CAP, 12);
        SetWidth(SLIDER_MIDDLE, 20);
        SetWidth(SLIDER_KNOB, 8);
    }
    ~SliderBar() override { Draw_SetQuadRenderer(previous_, nullptr); }
    static void SetWidth(int32_t piece, int32_t width) {
        TEXTURE_CELL* cell = SliderBar_GetPiece(piece);
        cell->left = 0, cell->right = width, cell->top = 0, cell->bottom = 16;
    }
    static float Left(const DRAW_QUAD& quad) { return quad.corners[0].x; }
    static float Width(const DRAW_QUAD& quad) { return quad.corners[1].x - quad.corners[0].x; }
    DRAW_QUAD_RENDERER previous_ = nullptr;
};

TEST_F(SliderBar, AtZeroTheFillIsOnlyItsLeadAndTheKnobSitsAtTheLeftEnd) {
    SliderBar_Draw(100.0f, 50.0f, 1.0f, 0.0f, 0, false);
    ASSERT_GE(g_quads.size(), 4u);
    const float start = 112.0f, end = start + 4 * 20.0f + 150.0f;
    EXPECT_EQ(Left(g_quads[0]), start - 3.0f);
    EXPECT_EQ(Width(g_quads[0]), 3.0f);
    EXPECT_EQ(g_quads[0].material_colour, 0xFF006D0Bu);
    EXPECT_EQ(Left(g_quads[2]), start);
    EXPECT_EQ(Width(g_quads[2]), end + 3.0f - start);
    EXPECT_EQ(Left(g_quads.back()), start - 3.0f);  // the knob
}

TEST_F(SliderBar, TheValueIsClampedAndHighlightingChangesTheColours) {
    SliderBar_Draw(100.0f, 50.0f, 1.0f, 2.0f, 0, true);
    const float start = 112.0f, end = start + 4 * 20.0f + 150.0f;
    EXPECT_EQ(Width(g_quads[0]), end - start + 3.0f);
    EXPECT_EQ(g_quads[0].material_colour, 0xFF00BD0Eu);
    EXPECT_EQ(g_quads[1].material_colour, 0xFF2AFC54u);
    EXPECT_EQ(g_quads[2].material_colour, 0xFF484848u);
    EXPECT_EQ(Left(g_quads.back()), end - 3.0f);
}

class ControllerSides : public ::testing::Test {
protected:
    ControllerSides() {
        GameMode_InitSetup();
        for (int slot = 0; slot < GAMEMODE_USER_SLOTS; ++slot) GameMode_SetUserSlotController(slot, -1);
        ControllerSides_Reset();
        ControllerSides_SetMode(0);
        PCInputDevices_Init();
    }
    ~ControllerSides() override {
        GameMode_InitSetup();
        ControllerSides_SetMode(0);
        ControllerSides_Reset();
        PCInputDevices_Init();
    }
    static void Press(int32_t controller, uint32_t buttons) {
        PCInputDevices_Get(controller)->previousButtons = 0;
        PCInputDevices_Get(controller)->buttons = buttons;
    }
};

TEST_F(ControllerSides, SlotsWithoutADeviceHaveNoSideAndTheAdvanceButtonCyclesTheSide) {
    GameMode_SetUserSlotController(2, 1);
    GameMode_SetUserSlotSide(4, GAMEMODE_SIDE_AWAY);
    ControllerSides_Update(nullptr);
    EXPECT_EQ(GameMode_GetUserSlotSide(4), GAMEMODE_SIDE_NONE);
    EXPECT_EQ(ControllerSides_Get(2)->side, 0);
    Press(1, CONTROLLER_SIDE_ADVANCE_BUTTON);
    ControllerSides_Update(nullptr);
    EXPECT_EQ(GameMode_GetUserSlotSide(2), 1);
    ControllerSides_Update(nullptr);
    ControllerSides_Update(nullptr);
    EXPECT_EQ(GameMode_GetUserSlotSide(2), 0);  // 1 -> 2 -> 0
}

TEST_F(ControllerSides, InModeOneTheFirstDeviceTakesSideOneAndIsLocked) {
    ControllerSides_SetMode(1);
    GameMode_SetUserSlotController(0, 0);
    GameMode_SetUserSlotController(1, 1);
    ControllerSides_Update(nullptr);
    EXPECT_EQ(ControllerSides_Get(0)->side, 1);
    EXPECT_EQ(ControllerSides_Get(0)->locked, 1);
    EXPECT_EQ(ControllerSides_Get(1)->side, 0);
    EXPECT_EQ(ControllerSides_Get(1)->locked, 0);
    // A locked slot ignores its buttons.
    Press(0, CONTROLLER_SIDE_ADVANCE_BUTTON);
    ControllerSides_Update(nullptr);
    EXPECT_EQ(ControllerSides_Get(0)->side, 1);
}

class TextEntry : public ::testing::Test {
protected:
    TextEntry() { VirtualKeyboard_ClearAnswers(); }
    ~TextEntry() override {
        VirtualKeyboard_ClearAnswers();
        OnlineText_SetAvailable(false);
        OnlineText_SetRejected(nullptr);
        UserAccount_SetState(0);
    }
    kzwchar text_[32] = {};
};

TEST_F(TextEntry, ShortBlankAndRejectedTextsAskAgainUntilOneIsAccepted) {
    UserAccount_SetState(2);
    OnlineText_SetAvailable(true);
    OnlineText_SetRejected(u"Badword");
    for (const kzwchar* answer : {u"ab", u"     ", u"Badword", u"Rookie"}) VirtualKeyboard_QueueAnswer(answer);
    const int32_t shown = Dialog_GetShownCount();
    EXPECT_EQ(TextEntry_RunValidated(nullptr, text_, 32, 0, 0x1234u, 0), 1);
    EXPECT_EQ(std::u16string(text_), u"Rookie");
    EXPECT_EQ(Dialog_GetShownCount(), shown + 3);
    EXPECT_EQ(Dialog_GetLastMessage(), 0x858381E5u);
}

TEST_F(TextEntry, ACancelledKeyboardReturnsZero) {
    VirtualKeyboard_QueueAnswer(u"ab");
    VirtualKeyboard_QueueAnswer(nullptr);
    EXPECT_EQ(TextEntry_RunValidated(nullptr, text_, 32, 0, 0x1234u, 0), 0);
    EXPECT_EQ(Dialog_GetLastMessage(), 0x1234u);
}

TEST_F(TextEntry, AnInterruptedConnectionEndsTheEntry) {
    Online_SetConnectionFacts(true, true);
    VirtualKeyboard_QueueAnswer(u"Rookie");
    EXPECT_EQ(TextEntry_RunValidated(nullptr, text_, 32, 0, 0x1234u, 0), 0);
    Online_SetConnectionFacts(false, false);
}

TEST_F(TextEntry, NamesThatTheServiceRejectsFailVerification) {
    kzwchar first[] = u"Good", last[] = u"Badword";
    PLAYERDATA player{};
    player.FirstName = first;
    player.LastName = last;
    EXPECT_TRUE(Player_VerifyNames(nullptr, &player));  // the feature is off
    OnlineText_SetAvailable(true);
    OnlineText_SetRejected(u"Badword");
    EXPECT_FALSE(Player_VerifyNames(nullptr, &player));
    EXPECT_EQ(Dialog_GetLastMessage(), 0x28B6C81Cu);
    player.LastName = first;
    EXPECT_TRUE(Player_VerifyNames(nullptr, &player));
}

TEST(FrontEndModules, StartingSetsTheStartWordAndFreesTheProfilePlayers) {
    ProfilePlayer_ClearAll();
    for (int32_t profile = 0; profile < PROFILE_PLAYER_ENTRIES; ++profile) ProfilePlayer_Build(profile, 1, 0);
    GameDataStore_GetSavedItems()->Difficulty = 0;
    FrontEnd_StartModules();
    EXPECT_EQ(GameDataStore_GetSavedItems()->Difficulty, 1);
    EXPECT_NE(ProfilePlayer_Build(0, 1, 0), nullptr);
    ProfilePlayer_ClearAll();
    GlobalData_SetDefaults(GameDataStore_GetSavedItems());
}

TEST(ProfilePlayers, TenEntriesAtMostAndARebuildReusesTheProfilesEntry) {
    ProfilePlayer_ClearAll();
    std::vector<PLAYERDATA*> players;
    for (int32_t profile = 0; profile < PROFILE_PLAYER_ENTRIES; ++profile) {
        players.push_back(ProfilePlayer_Build(profile, 1, 0));
        ASSERT_NE(players.back(), nullptr);
    }
    EXPECT_EQ(ProfilePlayer_Build(10, 1, 0), nullptr);  // the eleventh
    // A profile's second build releases its first player and takes a free entry again.
    EXPECT_EQ(ProfilePlayer_Build(3, 1, 0), players[3]);
    UserProfile_SetPrimaryIndex(-1);
    EXPECT_EQ(ProfilePlayer_BuildForPrimaryUser(1, 0), nullptr);
    UserProfile_SetPrimaryIndex(0);
    EXPECT_EQ(ProfilePlayer_BuildForPrimaryUser(1, 0), players[0]);
    ProfilePlayer_ClearAll();
}

TEST(GameEnd, EndingLeavesTheGameForwardingKeepsTheStateAndCancelClears) {
    GameEnd_Request(2, 17);
    GameEnd_Process(nullptr);
    EXPECT_EQ(Game_GetForwardedValue(), 17);
    EXPECT_EQ(GameEnd_GetState(), 2);
    const int32_t leaves = Game_GetLeaveCount();
    GameEnd_Request(1, 0);
    GameEnd_Process(nullptr);
    EXPECT_EQ(Game_GetState(), 3);
    EXPECT_EQ(Game_GetLeaveCount(), leaves + 1);
    EXPECT_EQ(GameEnd_GetState(), 0);
    for (int32_t cancel : {3, 4}) {
        GameEnd_Request(cancel, 0);
        GameEnd_Process(nullptr);
        EXPECT_EQ(GameEnd_GetState(), 0);
    }
    Game_SetState(0);
}

TEST(StorageMessage, ShowsItsMessage) {
    StorageMessage_Show();
    EXPECT_EQ(Dialog_GetLastMessage(), 0x73C97173u);
}

}  // namespace
