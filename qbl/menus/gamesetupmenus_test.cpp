#include "qbl/menus/gamesetupmenus.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "basketball/gametypes/setuprules.h"
#include "common/conversation/gamestate.h"
#include "common/frontendscreens/codemenus.h"
#include "common/lockstep/lockstep.h"
#include "common/menus/codemenutables.h"
#include "common/menus/dialog.h"
#include "common/menus/menustack.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/text/kztext.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/menus/menukitmenuhost.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rosterimage_builder.h"
#include "qbl/menus/setupmenutargets.h"

namespace {

class SetupRecordingText : public KZTEXT {
public:
    void PrintList(uint32_t text_id, KZFORMAT_ARGUMENT_PACK*) override { ids.push_back(text_id); }
    std::vector<uint32_t> ids;
};

class GameSetupScreen : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        Menu_InitMenu(&root_);
        root_.name = 0x5E7A0001u;
    }
    void TearDown() override { Reset(); }
    static void Reset() {
        Menu_InitStackPool();
        Lockstep_ResetSlots();
        *GameRules_GetSetupValues() = GAME_SETUP_RULE_VALUES{};
        *GameSetup_GetState() = GAME_SETUP_STATE{};
        Game_SetContextKind(0);
        Menu_ClearCodeMenus();
    }
    static void Present(std::initializer_list<int32_t> slots) {
        for (int32_t slot : slots) Lockstep_SetSlotFrame(slot, 0, true, 0);
    }
    MENUKIT_MENU_STACK* Open(string_crc menu_name) {
        MENUKIT_MENU_STACK* stack = MENUKIT_MENU_STACK::FindById(MENUKIT_MENU_STACK::Create(3, &root_));
        stack->Push(GameSetup_FindMenu(menu_name));
        stack->SendMenuEvent(MENU_EVENT_POST_ACTIVATE);
        return stack;
    }
    static void Update(MENUKIT_MENU_STACK* stack, float dt) {
        stack->frame_time = dt;
        stack->SendMenuEvent(MENU_EVENT_UPDATE);
    }
    MENUKIT_MENU root_;
};

TEST_F(GameSetupScreen, TheThirteenMenusAreFoundByName) {
    const string_crc names[] = {0xA175C7FCu, 0xD285ABF3u, 0xFB7C059Cu, 0xEEFB324Au, 0xB51BF914u, 0xB1E97765u, 0x6382C6DBu,
                                0xF67FE568u, 0x0F1ADE4Du, 0x6B20F681u, 0xA87E4053u, 0xDF6AAA87u, 0x58998D71u};
    // Registered at start-up: found without any call here.
    for (string_crc name : names) {
        MENUKIT_MENU* menu = GameSetup_FindMenu(name);
        ASSERT_NE(menu, nullptr) << std::hex << name;
        EXPECT_EQ(FrontEnd_FindCodeMenu(name), menu);
        EXPECT_EQ(Menu_FindCodeMenu(name), menu);
        EXPECT_TRUE(MenuKit_BindsEvent(menu, MENU_EVENT_UPDATE));
        EXPECT_TRUE(MenuKit_BindsEvent(menu, 21));
    }
    // The quick game has no team rows; the exhibition has.
    EXPECT_FALSE(MenuKit_BindsEvent(GameSetup_FindMenu(GAME_SETUP_MENU_QUICK), 14));
    EXPECT_TRUE(MenuKit_BindsEvent(GameSetup_FindMenu(GAME_SETUP_MENU_EXHIBITION), 14));
    EXPECT_EQ(GameSetup_FindMenu(0x12345678u), nullptr);
}

TEST_F(GameSetupScreen, LayoutReadyFixesTheKindAndPlacesThePressingController) {
    Present({0});
    Open(GAME_SETUP_MENU_EXHIBITION);
    EXPECT_EQ(GameSetup_GetState()->kind, GAME_SETUP_QUICK);
    EXPECT_EQ(GameSetup_GetState()->slots[0].state, GAME_SETUP_HOME);
    EXPECT_EQ(GameSetup_GetState()->slots[0].position, 0);
}

TEST_F(GameSetupScreen, TwoMachinesShareTheCentrePositionsAndThreeGetPerSidePositions) {
    Present({0, 1});
    GAME_SETUP_STATE* s = GameSetup_GetState();
    for (GAME_SETUP_SLOT& slot : s->slots) slot = {GAME_SETUP_ABSENT, -1};
    ASSERT_EQ(GameSetup_MoveSlot(0, GAME_SETUP_HOME), 1);
    ASSERT_EQ(GameSetup_MoveSlot(1, GAME_SETUP_HOME), 1);
    EXPECT_EQ(s->slots[0].position, 0);
    EXPECT_EQ(s->slots[1].position, 1);
    // Moving to the other side keeps the shared position.
    ASSERT_EQ(GameSetup_MoveSlot(1, GAME_SETUP_AWAY), 1);
    EXPECT_EQ(s->slots[1].position, 1);

    // A third machine: positions are per side, the lowest free one.
    Present({2});
    ASSERT_EQ(GameSetup_MoveSlot(2, GAME_SETUP_AWAY), 1);
    EXPECT_EQ(s->slots[2].position, 0);
    for (int32_t slot = 3; slot < 6; ++slot) {
        Present({slot});
        ASSERT_EQ(GameSetup_MoveSlot(slot, GAME_SETUP_AWAY), 1) << slot;
    }
    // Slot 1 holds position 1 from before, slots 2-5 took 0, 2, 3, 4: a sixth is refused.
    Present({6});
    EXPECT_EQ(GameSetup_MoveSlot(6, GAME_SETUP_AWAY), 0);
    EXPECT_EQ(s->slots[6].state, GAME_SETUP_ABSENT);
    EXPECT_EQ(GameSetup_MoveSlot(6, GAME_SETUP_HOME), 1);
    EXPECT_EQ(s->slots[6].position, 1);  // slot 0 holds home position 0
    // Back to neither side frees the position.
    ASSERT_EQ(GameSetup_MoveSlot(4, GAME_SETUP_NEITHER), 1);
    EXPECT_EQ(s->slots[4].position, -1);
    EXPECT_EQ(GameSetup_MoveSlot(6, GAME_SETUP_AWAY), 1);
    EXPECT_EQ(s->slots[6].position, 3);  // the one slot 4 left
    EXPECT_EQ(GameSetup_MoveSlot(10, GAME_SETUP_AWAY), 0);
}

TEST_F(GameSetupScreen, SideMovesRespectLimitsAndTheKeepOnSideRule) {
    Present({0, 1});
    GAME_SETUP_STATE* s = GameSetup_GetState();
    for (GAME_SETUP_SLOT& slot : s->slots) slot = {GAME_SETUP_ABSENT, -1};
    s->side_limits[0] = s->side_limits[1] = 1;
    GameSetup_MoveSlot(0, GAME_SETUP_NEITHER);
    GameSetup_MoveSlot(1, GAME_SETUP_NEITHER);
    EXPECT_TRUE(GameSetup_StepSlotSide(0, +1));  // neither -> away
    EXPECT_EQ(s->slots[0].state, GAME_SETUP_AWAY);
    EXPECT_FALSE(GameSetup_StepSlotSide(1, +1));  // away is full
    EXPECT_TRUE(GameSetup_StepSlotSide(1, -1));   // neither -> home
    EXPECT_FALSE(GameSetup_StepSlotSide(1, -1));  // already home: no further step
    GameRules_GetSetupValues()->keep_users_on_side = 1;
    EXPECT_FALSE(GameSetup_StepSlotSide(1, +1));  // may not leave home
    EXPECT_EQ(s->slots[1].state, GAME_SETUP_HOME);
}

TEST_F(GameSetupScreen, TheTimeLimitStartsTheGameOnTheUpdateThatReachesIt) {
    Present({0});
    MENUKIT_MENU_STACK* stack = Open(GAME_SETUP_MENU_EXHIBITION);
    GameRules_GetSetupValues()->time_limit = 1.0f;
    Update(stack, 0.5f);
    EXPECT_EQ(stack->GetTopMenu(), GameSetup_FindMenu(GAME_SETUP_MENU_EXHIBITION));
    Update(stack, 0.5f);
    EXPECT_EQ(stack->GetTopMenu(), FrontEnd_GetGameLoadingMenu());
    EXPECT_EQ(GameSetup_GetState()->start_marker, 1);
}

TEST_F(GameSetupScreen, AStartNeedsTheSideMinimumsAndReleasedAccept) {
    Present({0});
    MENUKIT_MENU_STACK* stack = Open(GAME_SETUP_MENU_EXHIBITION);
    GAME_SETUP_STATE* s = GameSetup_GetState();
    Update(stack, 0.016f);

    s->side_minimums[1] = 1;
    const int32_t shown = Dialog_GetShownCount();
    EXPECT_FALSE(GameSetup_Start(stack));
    EXPECT_EQ(Dialog_GetShownCount(), shown + 1);
    EXPECT_EQ(Dialog_GetLastMessage(), 0x6722E547u);
    s->side_minimums[1] = 0;

    s->locked[1] = 1;
    EXPECT_FALSE(GameSetup_Start(stack));
    s->locked[1] = 0;

    Lockstep_SetSlotInput(0, 1, 4, nullptr, 0);  // accept still held
    EXPECT_FALSE(GameSetup_Start(stack));
    Lockstep_SetSlotInput(0, 1, 0, nullptr, 0);

    stack->SendMenuEvent(12);
    EXPECT_EQ(stack->GetTopMenu(), FrontEnd_GetGameLoadingMenu());
}

TEST_F(GameSetupScreen, SchedulePagesExistOnlyForListedGames) {
    Present({0});
    Open(GAME_SETUP_MENU_EXHIBITION);
    const GAME_SETUP_SCHEDULE_ENTRY games[2] = {};
    GameSetup_SetSchedule(games, 2, 20261217);
    GAME_SETUP_STATE* s = GameSetup_GetState();
    EXPECT_TRUE(GameSetup_PageExists(0));
    EXPECT_TRUE(GameSetup_PageExists(2));
    EXPECT_FALSE(GameSetup_PageExists(3));
    EXPECT_FALSE(GameSetup_ChoosePage(3));
    EXPECT_EQ(s->schedule_page, 0);
    EXPECT_TRUE(GameSetup_ChoosePage(2));
    EXPECT_EQ(s->schedule_page, 2);
    // Page down from the last listed game does nothing; page up steps back.
    EXPECT_FALSE(GameSetup_PageDown(false));
    EXPECT_TRUE(GameSetup_PageUp(false));
    EXPECT_EQ(s->schedule_page, 1);
    EXPECT_TRUE(GameSetup_PageUp(false));
    EXPECT_EQ(s->schedule_page, 0);
    // Other kinds have only page 0.
    s->kind = GAME_SETUP_MODE_GAME;
    EXPECT_FALSE(GameSetup_PageExists(1));
}

TEST_F(GameSetupScreen, PageDownScrollsPastTheFourthRow) {
    Present({0});
    Open(GAME_SETUP_MENU_EXHIBITION);
    const GAME_SETUP_SCHEDULE_ENTRY games[6] = {};
    GameSetup_SetSchedule(games, 6, 1);
    GAME_SETUP_STATE* s = GameSetup_GetState();
    for (int32_t i = 0; i < 4; ++i) ASSERT_TRUE(GameSetup_PageDown(false));
    EXPECT_EQ(s->schedule_page, 4);
    EXPECT_TRUE(GameSetup_PageDown(false));
    EXPECT_EQ(s->first_visible, 1);
    EXPECT_TRUE(GameSetup_PageDown(false));
    EXPECT_EQ(s->first_visible, 2);
    EXPECT_FALSE(GameSetup_PageDown(false));  // the sixth game is the last
}

TEST_F(GameSetupScreen, InTheFirstFrameAfterEnterNoTextCallbackPrints) {
    Present({0, 1});
    MENUKIT_MENU_STACK* stack = Open(GAME_SETUP_MENU_EXHIBITION);
    stack->SendMenuEvent(MENU_EVENT_ACTIVATE);
    const MENUKIT_ELEMENT_CALLBACK_SET* set = GameSetup_GetElementCallbacks();
    const MENUKIT_ELEMENT_CALLBACK* texts = set->tables[MENUKIT_ELEMENT_TEXT];
    ASSERT_NE(texts, nullptr);
    auto print_all = [&] {
        SetupRecordingText text;
        for (const MENUKIT_ELEMENT_CALLBACK* row = texts; row->function; ++row) {
            MENUKIT_TEXT_ELEMENT_ARGS args{nullptr, &text};
            MenuKit_RunElementCallback(set, MENUKIT_ELEMENT_TEXT, row->owner, row->element, &args);
        }
        return text.ids;
    };
    GameSetup_GetState()->info_panel = 3;
    const std::vector<uint32_t> first = print_all();
    // The team names print their placeholders; nothing else prints.
    for (uint32_t id : first) EXPECT_TRUE(id == 0x54AFD15Eu || id == 0x07FC3D4Eu) << std::hex << id;

    // The information panel restarts at panel 0 when a node asks during that frame.
    MENUKIT_STATE_NODE_ARGS node{nullptr, -1};
    const MENUKIT_ELEMENT_CALLBACK* panel = &set->tables[MENUKIT_ELEMENT_STATE_NODE][0];
    while (panel->function && panel->element != KZStringCrcConst("Panel1")) ++panel;
    ASSERT_NE(panel->function, nullptr);
    MenuKit_RunElementCallback(set, MENUKIT_ELEMENT_STATE_NODE, panel->owner, panel->element, &node);
    EXPECT_EQ(GameSetup_GetState()->info_panel, 0);
    EXPECT_EQ(node.state, 0);

    Update(stack, 0.016f);
    const std::vector<uint32_t> later = print_all();
    bool titled = false;
    for (uint32_t id : later) titled = titled || id == 0xA101E5C3u;
    EXPECT_TRUE(titled);
}

TEST_F(GameSetupScreen, PositionNodesFollowTheMachineCount) {
    Present({0, 1});
    MENUKIT_MENU_STACK* stack = Open(GAME_SETUP_MENU_EXHIBITION);
    Update(stack, 0.016f);
    const MENUKIT_ELEMENT_CALLBACK_SET* set = GameSetup_GetElementCallbacks();
    auto shown = [&](const char* name) {
        MENUKIT_STATE_NODE_ARGS node{nullptr, -1};
        const MENUKIT_ELEMENT_CALLBACK* row = MenuKit_FindElementCallback(set, MENUKIT_ELEMENT_STATE_NODE, 0x3DE9AD19u,
                                                                          KZStringCrcConst(name));
        EXPECT_NE(row, nullptr) << name;
        MenuKit_RunElementCallback(set, MENUKIT_ELEMENT_STATE_NODE, row->owner, row->element, &node);
        return node.state;
    };
    // Slot 0 at home position 0, slot 1 on neither side at position 1.
    EXPECT_EQ(GameSetup_GetState()->slots[1].state, GAME_SETUP_NEITHER);
    EXPECT_EQ(shown("HomeCentre0"), 1);
    EXPECT_EQ(shown("HomeSide0"), 0);
    EXPECT_EQ(shown("Centre1"), 1);

    Present({2});
    Update(stack, 0.016f);
    EXPECT_EQ(shown("HomeCentre0"), 0);
    EXPECT_EQ(shown("HomeSide0"), 1);
    EXPECT_EQ(shown("Centre1"), 0);
}

TEST_F(GameSetupScreen, BackFollowsTheMenusBackRecordAndHonoursTheBackMask) {
    Present({0});
    MENUKIT_MENU_STACK* stack = Open(GAME_SETUP_MENU_EXHIBITION);
    GameRules_GetSetupValues()->back_input_mask = 0;
    stack->SendMenuEvent(MENU_EVENT_BACK);
    EXPECT_EQ(stack->GetTopMenu(), GameSetup_FindMenu(GAME_SETUP_MENU_EXHIBITION));
    GameRules_GetSetupValues()->back_input_mask = 0xFFFFFFFFu;
    stack->SendMenuEvent(MENU_EVENT_BACK);
    EXPECT_EQ(stack->GetTopMenu(), &root_);
    EXPECT_EQ(GameSetup_GetState()->kind, GAME_SETUP_LEFT);
}

}  // namespace

namespace {

TEST_F(GameSetupScreen, TheChosenScheduleRowIsDarkAndItsLogoHidden) {
    Present({0});
    MENUKIT_MENU_STACK* stack = Open(GAME_SETUP_MENU_EXHIBITION);
    Update(stack, 0.016f);
    const GAME_SETUP_SCHEDULE_ENTRY games[3] = {};
    GameSetup_SetSchedule(games, 3, 1);
    ASSERT_TRUE(GameSetup_ChoosePage(2));
    const MENUKIT_ELEMENT_CALLBACK_SET* set = GameSetup_GetElementCallbacks();
    auto row_colour = [&](const char* name) {
        SetupRecordingText text;
        text.colour = 0;
        MENUKIT_TEXT_ELEMENT_ARGS args{nullptr, &text};
        EXPECT_TRUE(MenuKit_RunElementCallback(set, MENUKIT_ELEMENT_TEXT, 0x3DE9AD19u, KZStringCrcConst(name), &args));
        EXPECT_EQ(text.ids.size(), 1u) << name;
        return text.colour;
    };
    EXPECT_EQ(row_colour("Row2Home"), 0xFF101010u);
    EXPECT_EQ(row_colour("Row1Home"), 0xFFC0C0C0u);
    auto logo_visible = [&](const char* name) {
        MENUKIT_MATERIAL_ELEMENT_ARGS args{nullptr, 0, 5};
        MenuKit_RunElementCallback(set, MENUKIT_ELEMENT_MATERIAL, 0x3DE9AD19u, KZStringCrcConst(name), &args);
        return args.visible;
    };
    EXPECT_EQ(logo_visible("Row2HomeLogo"), 0);
    EXPECT_EQ(logo_visible("Row1HomeLogo"), -1);
    EXPECT_EQ(logo_visible("Row4HomeLogo"), 0);  // no fourth game listed
}

}  // namespace

namespace {

// Six league teams (ids 0-5) in the roster.
class GameSetupTeams : public GameSetupScreen {
protected:
    void SetUp() override {
        GameSetupScreen::SetUp();
        builder_ = std::make_unique<RosterImageBuilder>();
        builder_->Reserve(ROSTER_TABLE_TEAMS, 6);
        ASSERT_NE(builder_->Build(), nullptr);
        Roster_Bind(builder_->GetImage());
        for (int t = 0; t < 6; ++t) Roster_GetTeamByIndex(t)->TeamId = static_cast<uint16_t>(t);
        Roster_MarkTeamIdsDirty(Roster_GetTeamByIndex(0));
    }
    void TearDown() override {
        GameSetupScreen::TearDown();
        GameMode_SetHomeTeam(nullptr);
        GameMode_SetAwayTeam(nullptr);
        Roster_Bind(nullptr);
    }
    std::unique_ptr<RosterImageBuilder> builder_;
};

TEST_F(GameSetupTeams, ARouletteStepsOncePerUpdateAndTheTeamIsAppliedAfterTheButtonsAreReleased) {
    Present({0});
    MENUKIT_MENU_STACK* stack = Open(GAME_SETUP_MENU_EXHIBITION);
    Update(stack, 0.016f);
    GAME_SETUP_STATE* s = GameSetup_GetState();
    GameSetup_SetTeam(0, Roster_GetTeamByIndex(0));
    ASSERT_EQ(GameMode_GetHomeTeam(), Roster_GetTeamByIndex(0));

    Lockstep_SetSlotInput(0, 1, 0x300, nullptr, 0);
    Update(stack, 0.016f);
    ASSERT_EQ(s->roulette_active[0], 1);
    EXPECT_EQ(s->locked[0], 1);
    Lockstep_SetSlotInput(0, 1, 0, nullptr, 0);
    // The start's update took the first step already.
    int steps = 1;
    const int total = s->roulette_countdown[0] + 1;
    while (s->roulette_active[0] && steps < 40) {
        TEAMDATA* before = s->teams[0];
        Update(stack, 0.016f);
        EXPECT_NE(s->teams[0], before);
        // While the roulette runs the game keeps its team.
        EXPECT_EQ(GameMode_GetHomeTeam(), Roster_GetTeamByIndex(0));
        ++steps;
    }
    EXPECT_EQ(steps, total);
    EXPECT_EQ(s->roulette_active[0], 0);
    // The buttons are up and the roulette is over: the next update applies the team.
    Update(stack, 0.016f);
    EXPECT_EQ(s->locked[0], 0);
    EXPECT_EQ(GameMode_GetHomeTeam(), s->teams[0]);
}

TEST_F(GameSetupTeams, AHeldButtonKeepsTheSideLocked) {
    Present({0});
    MENUKIT_MENU_STACK* stack = Open(GAME_SETUP_MENU_EXHIBITION);
    Update(stack, 0.016f);
    GAME_SETUP_STATE* s = GameSetup_GetState();
    GameSetup_SetTeam(0, Roster_GetTeamByIndex(0));
    GameSetup_ChangeTeam(0, +1);  // a team step locks the side
    ASSERT_EQ(s->locked[0], 1);
    Lockstep_SetSlotInput(0, 1, 0x1000000, nullptr, 0);  // a team button still held
    Update(stack, 0.016f);
    EXPECT_EQ(s->locked[0], 1);
    EXPECT_EQ(GameMode_GetHomeTeam(), Roster_GetTeamByIndex(0));
    Lockstep_SetSlotInput(0, 1, 0, nullptr, 0);
    Update(stack, 0.016f);
    EXPECT_EQ(s->locked[0], 0);
    EXPECT_EQ(GameMode_GetHomeTeam(), Roster_GetTeamByIndex(1));
}

TEST_F(GameSetupTeams, TeamStepsAreRefusedInSeasonGamesAndAfterTheTimeLimit) {
    Present({0});
    MENUKIT_MENU_STACK* stack = Open(GAME_SETUP_MENU_EXHIBITION);
    Update(stack, 0.016f);
    GAME_SETUP_STATE* s = GameSetup_GetState();
    GameSetup_SetTeam(0, Roster_GetTeamByIndex(2));
    GameSetup_ChangeTeam(0, +1);
    EXPECT_EQ(s->teams[0], Roster_GetTeamByIndex(3));
    EXPECT_EQ(s->locked[0], 1);

    s->kind = GAME_SETUP_SEASON_GAME;
    GameSetup_ChangeTeam(0, +1);
    EXPECT_EQ(s->teams[0], Roster_GetTeamByIndex(3));

    s->kind = GAME_SETUP_QUICK;
    GameRules_GetSetupValues()->time_limit = 1.0f;
    s->elapsed = 1.0f;
    GameSetup_ChangeTeam(0, -1);
    EXPECT_EQ(s->teams[0], Roster_GetTeamByIndex(3));
}

}  // namespace
