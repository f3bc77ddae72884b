#include "qbl/gameloader/loader.h"

#include <gtest/gtest.h>

#include <vector>

#include "qbl/gameloader/gameloaderitems.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rostergen.h"
#include "qbl/roster/rosterimage_builder.h"
#include "qbl/roster/rosterrecords.h"

namespace {

std::vector<int> g_unloaded;

// An item that answers what the test scripts and logs its unloads.
class ScriptedItem : public LOADER::ITEM {
public:
    ScriptedItem(int id, int32_t answer, bool needed = true) : id_(id), answer_(answer), wanted_(needed) {}
    int32_t IsNeeded() override { return wanted_ ? 1 : 0; }
    void StartLoad() override { ++starts; }
    int32_t PollLoad() override {
        ++polls;
        return answer_;
    }
    void Unload() override { g_unloaded.push_back(id_); }
    void Answer(int32_t answer) { answer_ = answer; }

    int starts = 0;
    int polls = 0;

private:
    int id_;
    int32_t answer_;
    bool wanted_;
};

class Loader : public testing::Test {
protected:
    Loader() { g_unloaded.clear(); }
    void Install(std::vector<ScriptedItem*> items) {
        pointers_.assign(items.begin(), items.end());
        loader_.SetItems(pointers_.data(), static_cast<int32_t>(pointers_.size()));
    }
    LOADER loader_;
    std::vector<LOADER::ITEM*> pointers_;
};

TEST_F(Loader, UpdateBeforeStartLoadAnswersZeroAndStartsNothing) {
    ScriptedItem a(0, 2);
    Install({&a});
    EXPECT_EQ(loader_.Update(), 0);
    EXPECT_EQ(a.starts, 0);
}

TEST_F(Loader, EveryNeededLoadStartsInTheFirstPassAndUnneededItemsAreNeverPolled) {
    ScriptedItem a(0, 2), b(1, 0, false), c(2, 2);
    Install({&a, &b, &c});
    loader_.StartLoad();
    EXPECT_EQ(loader_.Update(), 2) << "nothing needed finishes at the first pass";
    EXPECT_EQ(a.starts + c.starts, 2);
    EXPECT_EQ(b.starts + b.polls, 0);
    loader_.Update();
    EXPECT_EQ(a.starts, 1) << "started once";
}

TEST_F(Loader, AFailedItemMakesItsPassOneAndTheNextZero) {
    ScriptedItem a(0, 0), b(1, 1), c(2, 0);
    Install({&a, &b, &c});
    loader_.StartLoad();
    EXPECT_EQ(loader_.Update(), 1);
    EXPECT_EQ(loader_.Update(), 0);
    EXPECT_EQ(b.polls, 1) << "the cursor passed the failed item";
}

TEST_F(Loader, TheCompletionCursorStopsAtTheFirstItemStillLoading) {
    ScriptedItem a(0, 0), b(1, 2), c(2, 0);
    Install({&a, &b, &c});
    loader_.StartLoad();
    EXPECT_EQ(loader_.Update(), 2);
    EXPECT_EQ(loader_.GetCompletionCursor(), 1);
    loader_.Update();
    EXPECT_EQ(c.polls, 2) << "items after the cursor are polled again";
    b.Answer(0);
    EXPECT_EQ(loader_.Update(), 0);
    EXPECT_EQ(loader_.GetCompletionCursor(), 3);
    EXPECT_EQ(loader_.Update(), 0) << "a finished load keeps answering 0";
}

TEST_F(Loader, ResetUnloadsEveryItemLastFirstAndGoesIdle) {
    ScriptedItem a(0, 2), b(1, 2, false), c(2, 2);
    Install({&a, &b, &c});
    loader_.StartLoad();
    loader_.Update();
    loader_.Reset();
    EXPECT_EQ(g_unloaded, (std::vector<int>{2, 2, 1, 0})) << "the last started item first, then all, last first";
    EXPECT_EQ(loader_.GetState(), LOADER::STATE_IDLE);
    EXPECT_EQ(loader_.Update(), 0);
}

// The game loader over a generated league with the default match.
class GameLoaderItems : public testing::Test {
protected:
    GameLoaderItems() {
        Roster_Bind(RosterGen_BuildLeague(&builder_, 7));
        GameMode_InitSetup();
        GameMode_ApplyStartupDefaults();
        GameMode_SetSetupMode(1);
        GameLoader_GetInstance()->Create();
    }
    ~GameLoaderItems() override {
        GameLoader_GetInstance()->Reset();
        GameMode_InitSetup();
        Roster_Bind(nullptr);
    }
    RosterImageBuilder builder_;
};

TEST_F(GameLoaderItems, WithoutPackagesEveryItemFailsAndTheLoadEndsAPassLater) {
    GAME_LOADER* loader = GameLoader_GetInstance();
    ASSERT_EQ(loader->GetCount(), GAMELOADER_ITEM_COUNT);
    loader->StartLoad();
    EXPECT_EQ(loader->Update(), 1);
    EXPECT_EQ(loader->Update(), 0);
    EXPECT_EQ(loader->GetCompletionCursor(), GAMELOADER_ITEM_COUNT);
}

TEST_F(GameLoaderItems, ATrainingSituationLoadsNoCrowdIntroSnapshotBoardsOrBodyUpGraph) {
    GAME_LOADER* loader = GameLoader_GetInstance();
    const int32_t skipped[] = {GAMELOADER_ITEM_CROWD_INDEX,         GAMELOADER_ITEM_AWAYCROWDBLOB_INDEX,
                               GAMELOADER_ITEM_HOMECROWDBLOB_INDEX, GAMELOADER_ITEM_BIGHEAD_FIRST_INDEX,
                               GAMELOADER_ITEM_BIGHEAD_FIRST_INDEX + 1, GAMELOADER_ITEM_BIGHEAD_LAST_INDEX,
                               GAMELOADER_ITEM_PLAYERINTRO_INDEX,   GAMELOADER_ITEM_SNAPSHOT_INDEX,
                               GAMELOADER_ITEM_LED_INDEX,           GAMELOADER_ITEM_BODYUP_INDEX};
    loader->StartLoad();
    for (int32_t index : skipped) EXPECT_EQ(loader->GetItem(index)->needed, 1) << index << " in a normal game";
    loader->Reset();
    GameMode_SetSetupMode(5);
    loader->StartLoad();
    for (int32_t index : skipped) EXPECT_EQ(loader->GetItem(index)->needed, 0) << index << " in a situation";
    EXPECT_EQ(loader->GetItem(GAMELOADER_ITEM_GAMEDATA_INDEX)->needed, 1);
}

TEST_F(GameLoaderItems, TheSnapshotIsHeldFromTheFirstStartUntilReset) {
    GAME_LOADER* loader = GameLoader_GetInstance();
    TEAMDATA* home = GameMode_GetHomeTeam();
    loader->StartLoad();
    GameMode_SetHomeTeam(GameMode_GetAwayTeam());
    loader->StartLoad();
    EXPECT_EQ(loader->GetSide(0).team, home);
    loader->Reset();
    loader->StartLoad();
    EXPECT_EQ(loader->GetSide(0).team, GameMode_GetAwayTeam());
}

bool HoldsOnlyTeam25(const char* name) { return std::string(name) == "pa_audio_25"; }

TEST(GameLoaderPa, ATeamWithoutItsOwnAnnouncerUsesTheDefaultSet) {
    EXPECT_EQ(GameLoaderPa_SubContextName(25, &HoldsOnlyTeam25), "pa_audio_25");
    EXPECT_EQ(GameLoaderPa_SubContextName(10, &HoldsOnlyTeam25), "pa_audio_999");
    EXPECT_EQ(GameLoaderPa_SubContextName(7, nullptr), "pa_audio_999");
}

TEST(GameLoaderWordmark, AUniformFlaggedWithoutWordmarkLoadsNone) {
    kzwchar name[] = {'u', '1', 0};
    UNIFORMDATA uniform{};
    uniform.Name = name;
    EXPECT_EQ(GameLoaderWordmark_FileName(&uniform), "u1_wm.iff");
    uniform.KindWord |= GAMELOADER_UNIFORM_FLAG_NO_WORDMARK;
    EXPECT_EQ(GameLoaderWordmark_FileName(&uniform), "");
    EXPECT_EQ(GameLoaderWordmark_FileName(nullptr), "");
}

}  // namespace
