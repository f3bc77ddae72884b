#include "common/input/controllermanager.h"

#include <gtest/gtest.h>

#include <cstring>

#include "common/lockstep/lockstep.h"
#include "kzlibrary/input/kzcontroller.h"

namespace {

TEST(ControllerManager, TheRequestBlockIsClearedAndActive) {
    ControllerManager_ResetRequestBlock();
    const CONTROLLERMANAGER_REQUEST_BLOCK* block = ControllerManager_GetRequestBlock();
    EXPECT_EQ(block->active, 1);
    for (int32_t user : block->requested_user) EXPECT_EQ(user, 0);
}

TEST(ControllerManager, ControllerEventsReachTheManagerOnceUntilItsNextUpdate) {
    ControllerManager_RegisterControllerListener();
    ControllerManager_RegisterControllerListener();  // once only: no double count
    ControllerManager_Update(nullptr);
    EXPECT_EQ(ControllerManager_GetPendingControllerEvents(), 0);
    KZController_NotifyListeners(KZCONTROLLER_EVENT_ATTACHED, 2);
    KZController_NotifyListeners(KZCONTROLLER_EVENT_DETACHING, 2);
    EXPECT_EQ(ControllerManager_GetPendingControllerEvents(), 2);
    ControllerManager_Update(nullptr);
    EXPECT_EQ(ControllerManager_GetPendingControllerEvents(), 0);
}

TEST(ControllerManager, WithoutControllersNoPortIsPresentAndEveryPortReadsNoInput) {
    const int64_t before = ControllerManager_GetUpdateCount();
    ControllerManager_Update(nullptr);
    EXPECT_EQ(ControllerManager_GetUpdateCount(), before + 1);
    EXPECT_EQ(ControllerManager_GetPresentMask(), 0u);
    LOCKSTEP_INPUT_SOURCE* source = ControllerManager_GetInputSource();
    ASSERT_NE(source, nullptr);
    for (int32_t port : {-1, 0, 7, 8, 1000}) EXPECT_EQ(source->ReadPort(port), 0u) << port;
}

}  // namespace

#include <vector>

#include "common/conversation/gamestate.h"
#include "common/frontendscreens/options.h"
#include "common/screen/screentransition.h"
#include "common/menus/dialog.h"
#include "common/menus/menustack.h"
#include "common/online/online.h"
#include "common/userdata/userprofile.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/gamemodes/parkhandover.h"
#include "qbl/gamemodes/sidesettings.h"

namespace {

constexpr uint32_t kStart = 1u;
constexpr uint32_t kPadNames[8] = {0x2B8277A7u, 0x7D19B394u, 0x4F6F0F85u, 0xD02E3BF2u,
                                   0xE25887E3u, 0xB4C343D0u, 0x86B5FFC1u, 0x51302D7Fu};

std::vector<int32_t> g_menu_events;
int RecordMenuEvent(MENUKIT_MENU_STACK*, int32_t event, MENUKIT_MENU*) {
    g_menu_events.push_back(event);
    return 1;
}

USER_PROFILE* FakeProfile(int index) {
    static USER_PROFILE profiles[4];
    return &profiles[index];
}

// Slots bound to pads; every slot starts with a controller holding input.
class ControllerWatch : public ::testing::Test {
protected:
    void SetUp() override {
        Lockstep_ResetSlots();
        for (int32_t slot = 0; slot < 8; ++slot) Plug(slot, slot);
        Dialog_ResetStandard();
        Park_ResetHandOverCalls();
        GameMode_ResetUserSlots();
        GameMode_SetModeKind(0);
        Game_SetActive(false);
        Online_SetEndingSession(false);
        Options_SetPrimaryController(0);
        ControllerManager_InitWatch();
        Menu_InitStackPool();
        Menu_InitMenu(&menu);
        menu.callback = RecordMenuEvent;
        stack = MENUKIT_MENU_STACK::FindById(MENUKIT_MENU_STACK::Create(KZStringCrcConst("Watch"), &menu));
        g_menu_events.clear();
    }
    void TearDown() override {
        Dialog_ResetStandard();
        Lockstep_ResetSlots();
        Game_SetActive(false);
        Online_SetEndingSession(false);
        GameMode_ResetUserSlots();
        ControllerManager_InitWatch();
        Menu_InitStackPool();
    }
    static void Plug(int32_t slot, int32_t pad) {
        Lockstep_BindSlot(slot, true, pad);
        Lockstep_SetSlotFrame(slot, 0, true, 0);
    }
    static void Unplug(int32_t slot) { Lockstep_SetSlotFrame(slot, 0, false, 0); }
    static void PressStart(int32_t slot) { Lockstep_SetSlotFrame(slot, 0, true, kStart); }

    // Runs the step for each dialog update; the step sees how many dialogs were shown.
    using STEP = void (*)(int32_t shown);
    static void Script(STEP step) {
        Dialog_SetFrameHook([](void* argument) { reinterpret_cast<STEP>(argument)(Dialog_GetStandardShownCount()); },
                            reinterpret_cast<void*>(step));
    }

    static const DIALOG_SHOWN& Shown(int32_t index) { return *Dialog_GetStandardShown(index); }

    MENUKIT_MENU menu;
    MENUKIT_MENU_STACK* stack = nullptr;
};

TEST_F(ControllerWatch, NothingWatchedNeverOpensTheDialog) {
    for (int32_t slot = 0; slot < 8; ++slot) Unplug(slot);
    ControllerManager_SetAllowedMask(0);
    EXPECT_EQ(ControllerManager_Update(stack), -1);
    // Bits above the ten slots are no slots.
    ControllerManager_SetAllowedMask(0xFFFFFC00u);
    EXPECT_EQ(ControllerManager_Update(stack), -1);
    EXPECT_EQ(Dialog_GetStandardShownCount(), 0);
}

TEST_F(ControllerWatch, AWatchedControllerThatReturnsAndPressesStartAnswersTheDialog) {
    ControllerManager_SetAllowedMask(1u << 2);
    Unplug(2);
    ScreenTransition_SetLayer(5);
    static int32_t hold_seen;
    hold_seen = 0;
    Script([](int32_t shown) {
        hold_seen |= ScreenTransition_GetState()->paused;
        EXPECT_EQ(ScreenTransition_GetLayer(), 1);
        if (shown == 1) Plug(2, 2);        // back in: the dialog reopens with the new text
        if (shown == 2) PressStart(2);     // and start answers it
    });
    EXPECT_EQ(ControllerManager_Update(stack), 2);
    ASSERT_EQ(Dialog_GetStandardShownCount(), 2);
    EXPECT_EQ(Shown(0).text_id, 0xD1A49978u);
    EXPECT_EQ(DialogParams_GetTextId(&Shown(0).parameters, 0), kPadNames[2]);
    EXPECT_EQ(DialogParams_GetTextId(&Shown(0).parameters, 1), 0u);
    EXPECT_EQ(Shown(0).controller, -1);
    EXPECT_EQ(Shown(1).text_id, 0x8A9A0F49u);
    EXPECT_EQ(Lockstep_GetSlotPressedButtons(2, 0) & kStart, 0u) << "start is consumed";
    EXPECT_EQ(hold_seen, 1);
    EXPECT_EQ(ScreenTransition_GetState()->paused, 0);
    EXPECT_EQ(ScreenTransition_GetLayer(), 5);
    ASSERT_FALSE(g_menu_events.empty());
    EXPECT_EQ(g_menu_events.back(), CONTROLLERMANAGER_MENU_EVENT_RECONNECTED);
    ScreenTransition_SetLayer(0);
}

TEST_F(ControllerWatch, LostControllersAreNamedInSlotOrderAndAThirdLossReopensTheDialog) {
    Plug(1, 5);
    Plug(3, 0);
    ControllerManager_SetAllowedMask((1u << 1) | (1u << 3) | (1u << 6));
    Unplug(3);
    Unplug(1);
    Script([](int32_t shown) {
        if (shown == 1) Unplug(6);
        if (shown == 2) Online_SetEndingSession(true);
    });
    EXPECT_EQ(ControllerManager_Update(stack), 0) << "an ending online session closes with slot 0";
    ASSERT_EQ(Dialog_GetStandardShownCount(), 2);
    EXPECT_EQ(Shown(0).text_id, 0x2FD98260u);
    EXPECT_EQ(DialogParams_GetTextId(&Shown(0).parameters, 0), kPadNames[5]);
    EXPECT_EQ(DialogParams_GetTextId(&Shown(0).parameters, 1), kPadNames[0]);
    EXPECT_EQ(Shown(1).text_id, 0x5D8FDFC2u);
    EXPECT_EQ(DialogParams_GetTextId(&Shown(1).parameters, 2), kPadNames[6]);
}

TEST_F(ControllerWatch, OnlineTheMissingMaskIsKeptButNoDialogOpens) {
    Lockstep_SetOnline(true);
    ControllerManager_SetAllowedMask(1u << 4);
    Unplug(4);
    EXPECT_EQ(ControllerManager_Update(stack), -1);
    EXPECT_EQ(Dialog_GetStandardShownCount(), 0);
    EXPECT_EQ(ControllerManager_GetMissingMask(), 1u << 4);
}

TEST_F(ControllerWatch, AnUpdateFromInsideTheDialogReturnsAtOnce) {
    ControllerManager_SetAllowedMask(1u << 0);
    Unplug(0);
    static std::vector<int32_t> nested;
    nested.clear();
    Script([](int32_t) {
        nested.push_back(ControllerManager_Update(nullptr));
        Online_SetEndingSession(true);
    });
    EXPECT_EQ(ControllerManager_Update(stack), 0);
    EXPECT_EQ(nested, std::vector<int32_t>{-1});
    EXPECT_EQ(Dialog_GetStandardShownCount(), 1);
}

TEST_F(ControllerWatch, BeforeTheGlobalLoadTheManagerWatchesNothing) {
    ControllerManager_SetAllowedMask(1u << 0);
    Unplug(0);
    ControllerManager_InitWatch();  // zeroes the watched mask too
    EXPECT_EQ(ControllerManager_GetAllowedMask(), 0u);
    EXPECT_EQ(ControllerManager_Update(stack), -1);
}

TEST_F(ControllerWatch, InAnOfflineGameAnyStartTakesOverAndLostSlotsLoseTheirSides) {
    Game_SetActive(true);
    for (int32_t slot : {0, 1, 2}) {
        GameMode_SetUserSlotSide(slot, slot == 2 ? 2 : 1);
        GameMode_SetUserSlotProfile(slot, FakeProfile(slot));
        GameMode_SetUserSlotPreviousSide(slot, 1);
    }
    Options_SetPrimaryController(1);
    ControllerManager_SetAllowedMask((1u << 0) | (1u << 1));
    Unplug(1);
    Unplug(2);  // sided but not watched
    Script([](int32_t) { PressStart(5); });
    EXPECT_EQ(ControllerManager_Update(stack), 5);
    ASSERT_EQ(Dialog_GetStandardShownCount(), 1);
    EXPECT_EQ(Shown(0).text_id, 0x99D74D26u) << "the in-game column";
    EXPECT_EQ(Options_GetPrimaryController(), 5) << "the primary had no input";
    EXPECT_EQ(Lockstep_GetSlotPressedButtons(5, 0), kStart) << "not consumed on this path";
    EXPECT_EQ(GameMode_GetUserSlotSide(0), 1);
    for (int32_t slot : {1, 2}) {
        EXPECT_EQ(GameMode_GetUserSlotSide(slot), 0) << slot;
        EXPECT_EQ(GameMode_GetUserSlotProfile(slot), nullptr) << slot;
        EXPECT_EQ(GameMode_GetUserSlotPreviousSide(slot), 1) << "remembered during a game";
    }
    EXPECT_EQ(ControllerManager_GetAllowedMask(), 1u << 5) << "the new primary is watched alone";
    ASSERT_GE(Park_GetHandOverCallCount(), 2);
    EXPECT_EQ(Park_GetHandOverCall(0)->dropped_slot, 1);
    EXPECT_EQ(Park_GetHandOverCall(0)->new_slot, 5);
    EXPECT_EQ(Park_GetHandOverCall(0)->phase, 0);
}

TEST_F(ControllerWatch, AfterATakeOverOnlyTheWatchedSlotsWithInputStayWatched) {
    Game_SetActive(true);
    Options_SetPrimaryController(0);  // has input: stays the primary
    ControllerManager_SetAllowedMask((1u << 0) | (1u << 1) | (1u << 2));
    Unplug(2);
    Script([](int32_t) { PressStart(7); });
    EXPECT_EQ(ControllerManager_Update(stack), 7);
    EXPECT_EQ(Options_GetPrimaryController(), 0);
    EXPECT_EQ(ControllerManager_GetAllowedMask(), (1u << 0) | (1u << 1));
}

TEST_F(ControllerWatch, InACareerLostSlotsStayWatchedThroughTheirFirstSide) {
    Game_SetActive(true);
    GameMode_SetModeKind(2);
    GameMode_SetUserSlotSide(3, 1);
    GameMode_SetUserSlotSide(6, 2);
    ControllerManager_SetAllowedMask(1u << 3);
    Unplug(3);
    Script([](int32_t) { PressStart(0); });
    EXPECT_EQ(ControllerManager_Update(stack), 0);
    EXPECT_EQ(GameMode_GetUserSlotSide(3), 0) << "no input: the side goes";
    EXPECT_EQ(ControllerManager_GetAllowedMask(), 1u << 6) << "the first slot that still has a side";
}

struct RELEASE_CASE {
    const char* name;
    bool has_input;
    bool in_game;
    bool keeps_current;
    bool keeps_remembered;
};

class ReleaseUserSlot : public ControllerWatch, public ::testing::WithParamInterface<RELEASE_CASE> {};

TEST_P(ReleaseUserSlot, KeepsOrClearsTheSlot) {
    const RELEASE_CASE& c = GetParam();
    Game_SetActive(c.in_game);
    GameMode_SetUserSlotSide(4, 2);
    GameMode_SetUserSlotProfile(4, FakeProfile(1));
    GameMode_SetUserSlotPreviousSide(4, 2);
    GameMode_SetUserSlotPreviousProfile(4, FakeProfile(2));
    if (!c.has_input) Unplug(4);
    GameMode_ReleaseUserSlot(4);
    EXPECT_EQ(GameMode_GetUserSlotSide(4), c.keeps_current ? 2 : 0);
    EXPECT_EQ(GameMode_GetUserSlotProfile(4), c.keeps_current ? FakeProfile(1) : nullptr);
    EXPECT_EQ(GameMode_GetUserSlotPreviousSide(4), c.keeps_remembered ? 2 : 0);
    EXPECT_EQ(GameMode_GetUserSlotPreviousProfile(4), c.keeps_remembered ? FakeProfile(2) : nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReleaseUserSlot,
                         ::testing::Values(RELEASE_CASE{"WithInput", true, false, true, true},
                                           RELEASE_CASE{"LostOutsideAGame", false, false, false, false},
                                           RELEASE_CASE{"LostInAGame", false, true, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

class RECORDING_FILTER final : public CONTROLLERMANAGER_FILTER {
public:
    RECORDING_FILTER() : CONTROLLERMANAGER_FILTER(7) {}
    void ReadPad(int32_t pad, PAD_STATE* state) override {
        last_pad = pad;
        if (state) state->buttons = 0xBEEF;
    }
    int32_t last_pad = -1;
};

TEST(ControllerManagerPads, TheManagerReadsThroughTheLastFilterOfTheRing) {
    CONTROLLERMANAGER* manager = ControllerManager_GetGlobal();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->filter, ControllerManager_GetFilter());
    EXPECT_EQ(manager->filter->name, KZStringCrcConst("KZController"));
    EXPECT_NE(KZ_Cast<CONTROLLERMANAGER_FILTER>(manager->filter), nullptr);
    PAD_STATE state{};
    {
        RECORDING_FILTER extra;
        extra.LinkAfter(manager->filter);
        manager->ReadPad(6, &state);
        EXPECT_EQ(extra.last_pad, 6);
        EXPECT_EQ(state.buttons, 0xBEEFu);
    }
    // Destroyed, the extra filter left the ring alone again.
    EXPECT_EQ(manager->filter->next, manager->filter);
    EXPECT_EQ(manager->filter->previous, manager->filter);
}

TEST(ControllerManagerPads, APadWithoutADeviceReadsZerosAndANullStateNothing) {
    CONTROLLERMANAGER_FILTER* filter = ControllerManager_GetFilter();
    filter->ReadPad(3, nullptr);
    PAD_STATE state;
    std::memset(&state, 0xAB, sizeof(state));
    filter->ReadPad(3, &state);
    EXPECT_EQ(state.port_tag, KZController_GetPortTag(3));
    EXPECT_EQ(state.device_kind, 0);
    EXPECT_EQ(state.buttons, 0u);
    for (float value : state.analog) EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(state.auxiliary_count, 0);
    for (const auto& vector : state.auxiliary)
        for (float value : vector) EXPECT_EQ(value, 0.0f);
}

TEST(ControllerManagerText, TheTextObjectFormNamesUpToSevenSlots) {
    Lockstep_ResetSlots();
    for (int32_t slot = 0; slot < 8; ++slot) Lockstep_BindSlot(slot, true, 7 - slot);
    uint32_t parameters[8];
    EXPECT_EQ(ControllerManager_GetMissingTextObjectId(0, parameters), 0x8A9A0F49u);
    EXPECT_EQ(ControllerManager_GetMissingTextObjectId((1u << 0) | (1u << 9), parameters), 0xAC2C9708u);
    EXPECT_EQ(parameters[0], kPadNames[7]);
    EXPECT_EQ(parameters[1], LOCKSTEP_INACTIVE_PAD_NAME_TEXT) << "slot 9 is not bound";
    EXPECT_EQ(parameters[2], 0u);
    EXPECT_EQ(ControllerManager_GetMissingTextObjectId(0x7Fu, parameters), 0x168DCB2Eu);
    EXPECT_EQ(ControllerManager_GetMissingTextObjectId(0xFFu, parameters), 0x9B6E2175u);
    EXPECT_EQ(parameters[0], 0u) << "eight or more take no names";
    Lockstep_ResetSlots();
}

}  // namespace

namespace {
TEST(ControllerManagerGlyphs, OnlyActiveSlotsChooseTheGlyphFamily) {
    Lockstep_ResetSlots();
    EXPECT_EQ(ControllerManager_GetGlyphFamily(), 0) << "no active slot";
    // An active slot on a pad without a device counts as a pad.
    Lockstep_BindSlot(4, true, 6);
    EXPECT_EQ(ControllerManager_GetGlyphFamily(), 2);
    Lockstep_ResetSlots();
}
}  // namespace
