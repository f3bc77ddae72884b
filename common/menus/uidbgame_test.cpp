#include "common/menus/uidbgame.h"

#include <gtest/gtest.h>

#include <string>

#include "basketball/presentation/presentationdatabases.h"
#include "common/conversation/gamestate.h"
#include "common/menus/uidbglobal.h"
#include "common/menus/uidboverlays.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "qbl/franchise/franchise.h"
#include "qbl/gamemodes/careermode.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/gamemodes/onlineblacktop.h"
#include "qbl/menus/postgameboxscore.h"
#include "qbl/overlay/overlayqueries.h"
#include "qbl/presentation/teaser/playericons.h"

namespace {

// Leaves the mode, career, overlay and presentation state as a fresh process has it.
class UidbGameTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        GameMode_SetKind(0);
        Franchise_SetFrontOfficeVariant(false);
        CareerMode_GetData()[UIDB_CAREER_VARIANT_BYTE] = 0;
        CareerMode_SetHeartbeatLevelForTesting(0);
        OnlineBlacktop_SetActiveForTesting(false);
        Game_SetActive(false);
        *OverlayQueries_GetTestState() = OVERLAY_QUERIES_TEST_STATE{};
        Presentation_SetPossessionForTesting(-1);
        Slab_ClearGameTeamRowsForTesting();
        PlayerIcon_SetSizePercentForTesting(60);
    }
};

// The integer a database answers for a key; -1 when it does not answer.
int32_t UidbAnswer(KZUIDATABASE* database, string_crc key) {
    KZUIVALUE value = KZUIVALUE::Int(-1);
    if (!database->GetValue(key, &value)) return -1;
    EXPECT_EQ(value.type, KZUIVALUE_INT);
    return value.payload.i;
}

int32_t UidbAnswer(KZUIDATABASE* database, const char* name) { return UidbAnswer(database, KZStringCrcConst(name)); }

TEST_F(UidbGameTest, ModeKeysFollowTheModeKind) {
    struct CASE {
        uint32_t kind;
        bool career_variant;
        int franchise, not_franchise, career, propath, not_career, cardsquad;
    };
    const CASE cases[] = {
        {0, false, 0, 1, 0, 0, 1, 0},
        {1, false, 1, 0, 0, 0, 1, 0},
        {2, false, 0, 1, 1, 1, 0, 0},
        {2, true, 0, 1, 0, 1, 0, 0},
        {3, false, 0, 1, 0, 0, 1, 1},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " variant " << c.career_variant);
        GameMode_SetKind(c.kind);
        CareerMode_GetData()[UIDB_CAREER_VARIANT_BYTE] = c.career_variant ? 1 : 0;
        KZUIDATABASE* mode = UIDB_GetGameMode();
        EXPECT_EQ(UidbAnswer(mode, "FRANCHISE"), c.franchise);
        EXPECT_EQ(UidbAnswer(mode, "NOT_FRANCHISE"), c.not_franchise);
        EXPECT_EQ(UidbAnswer(mode, "CAREER"), c.career);
        EXPECT_EQ(UidbAnswer(mode, "AVATAR_PRO"), c.career);
        EXPECT_EQ(UidbAnswer(mode, "PROPATH"), c.propath);
        EXPECT_EQ(UidbAnswer(mode, "NOT_CAREER"), c.not_career);
        EXPECT_EQ(UidbAnswer(mode, "CARDSQUAD"), c.cardsquad);
        EXPECT_EQ(UidbAnswer(mode, 0x508912C0u), c.career_variant ? 1 : 0);
        EXPECT_EQ(UidbAnswer(mode, 0x3C108615u), c.career_variant ? 0 : 1);
    }
}

TEST_F(UidbGameTest, FranchiseVariantsAndParkModeAreSeenAtTheNextQuery) {
    GameMode_SetKind(1);
    EXPECT_EQ(UidbAnswer(UIDB_GetGameMode(), "CIRCUITDESK"), 1);
    EXPECT_EQ(UidbAnswer(UIDB_GetGameMode(), "FRONTOFFICE"), 0);
    Franchise_SetFrontOfficeVariant(true);
    EXPECT_EQ(UidbAnswer(UIDB_GetGameMode(), "CIRCUITDESK"), 0);
    EXPECT_EQ(UidbAnswer(UIDB_GetGameMode(), "FRONTOFFICE"), 1);

    EXPECT_EQ(UidbAnswer(UIDB_GetGameMode(), "ONLINE_BLACKTOP"), 0);
    OnlineBlacktop_SetActiveForTesting(true);
    EXPECT_EQ(UidbAnswer(UIDB_GetGameMode(), "ONLINE_BLACKTOP"), 1);
    EXPECT_EQ(UidbAnswer(UIDB_GetGameMode(), "NOT_ONLINE_BLACKTOP"), 0);
}

TEST_F(UidbGameTest, GameKeysFollowTheRunningGame) {
    EXPECT_EQ(UidbAnswer(UIDB_GetGame(), 0x6A0A9E51u), 0);
    EXPECT_EQ(UidbAnswer(UIDB_GetGame(), 0x612794CFu), 1);
    Game_SetActive(true);
    EXPECT_EQ(UidbAnswer(UIDB_GetGame(), 0x6A0A9E51u), 1);
    EXPECT_EQ(UidbAnswer(UIDB_GetGame(), 0x612794CFu), 0);
    EXPECT_EQ(UIDB_GetGame()->GetCount(), 0);
    EXPECT_TRUE(UIDB_GetGame()->IsKindOf(KZStringCrcConst("UIDB_CONSTANT")));
}

TEST_F(UidbGameTest, ModeKeyListReadsPastItsCount) {
    KZUIDATABASE* mode = UIDB_GetGameMode();
    EXPECT_EQ(mode->GetCount(), 5);
    string_crc key = 1;
    mode->GetKeyAt(&key, 5);
    EXPECT_EQ(key, KZStringCrcConst("NOT_FRANCHISE"));
    KZUIVALUE value;
    mode->GetValueAt(&value, 5);
    EXPECT_EQ(value.payload.i, 1);
    mode->GetKeyAt(&key, 8);
    EXPECT_EQ(key, 0u);
}

TEST_F(UidbGameTest, UnknownKeysAreNotAnsweredAndTheValueIsUntouched) {
    for (KZUIDATABASE* database : {static_cast<KZUIDATABASE*>(UIDB_GetGame()),
                                   static_cast<KZUIDATABASE*>(UIDB_GetGameMode()),
                                   static_cast<KZUIDATABASE*>(UIDB_GetPlatform())}) {
        KZUIVALUE value = KZUIVALUE::Float(2.5f);
        EXPECT_EQ(database->GetValue(KZStringCrcConst("NO_SUCH_KEY"), &value), 0);
        EXPECT_EQ(value.type, KZUIVALUE_FLOAT);
        EXPECT_EQ(value.payload.f, 2.5f);
        EXPECT_EQ(database->SetValue(KZStringCrcConst("FRANCHISE"), KZUIVALUE::Int(7)), 0);
    }
}

TEST_F(UidbGameTest, PlatformIsTheDesktopOne) {
    KZUIDATABASE* platform = UIDB_GetPlatform();
    EXPECT_EQ(UidbAnswer(platform, "WIN64"), 1);
    for (const char* other : {"NOT_XENON", "NOT_PS3", "NOT_PS4", "NOT_DURANGO"}) EXPECT_EQ(UidbAnswer(platform, other), 1) << other;
    for (const char* console : {"XENON", "PS3", "PS4", "DURANGO", "NOT_WIN64"}) EXPECT_EQ(UidbAnswer(platform, console), 0) << console;
    EXPECT_EQ(UidbAnswer(platform, "ONLINE"), 0);
    EXPECT_EQ(UidbAnswer(platform, "NOT_ONLINE"), 1);
    EXPECT_EQ(platform->GetCount(), 5);
}

TEST_F(UidbGameTest, RegistrationWritesEveryDatabaseUnderItsName) {
    KZUIDYNAMICDATABASE root;
    UIDB_RegisterGameDatabases(&root);
    const struct {
        const char* name;
        KZUIDATABASE* database;
    } expected[] = {
        {"GAME", UIDB_GetGame()},         {"OVERLAYS", UIDB_GetOverlays()},  {"GAMEMODE", UIDB_GetGameMode()},
        {"PT_SUBJECT", UIDB_GetPtSubjects()}, {"GAMEINFO", UIDB_GetGameInfo()}, {"SCORE", UIDB_GetScore()},
        {"PLATFORM", UIDB_GetPlatform()}, {"TEAM", UIDB_GetTeam()},
    };
    EXPECT_EQ(root.GetCount(), 8);
    for (const auto& entry : expected) {
        KZUIVALUE value;
        ASSERT_TRUE(root.GetValue(KZStringCrcConst(entry.name), &value)) << entry.name;
        EXPECT_EQ(value.type, KZUIVALUE_DATABASE);
        EXPECT_EQ(value.payload.database, entry.database) << entry.name;
    }
    KZUIVALUE box_score;
    ASSERT_TRUE(UIDB_GetGlobal()->GetValue(UIDB_POST_GAME_BOX_SCORE_KEY, &box_score));
    EXPECT_EQ(box_score.payload.database, PostGameBoxScore_GetDatabase());
    UIDB_GetGlobal()->RemoveValue(UIDB_POST_GAME_BOX_SCORE_KEY);

    // A layout path reaches through the references.
    KZUIVALUE resolved;
    int found = 0;
    root.ResolveValue(&resolved, u"PLATFORM:WIN64", &found);
    EXPECT_TRUE(found);
    EXPECT_EQ(resolved.GetInt(), 1);
}

TEST_F(UidbGameTest, StampAnswersUnknownKeysWhereTheScoreBugDoesNot) {
    KZUIVALUE value = KZUIVALUE::Int(5);
    EXPECT_EQ(UIDB_GetOverlayStamp()->GetValue(KZStringCrcConst("NO_SUCH_KEY"), &value), 1);
    EXPECT_EQ(value.payload.i, 0);
    value = KZUIVALUE::Int(5);
    EXPECT_EQ(UIDB_GetScorebug()->GetValue(KZStringCrcConst("NO_SUCH_KEY"), &value), 0);
    EXPECT_EQ(value.payload.i, 5);
}

TEST_F(UidbGameTest, WithoutASeasonGameNoTitleCardAndNoPlayoffStamp) {
    EXPECT_EQ(UidbAnswer(UIDB_GetTitleCardOverlay(), 0x2ED174C0u), 0);
    EXPECT_EQ(UidbAnswer(UIDB_GetOverlayStamp(), "PLAYOFFS"), 0);
    EXPECT_EQ(UidbAnswer(UIDB_GetOverlayStamp(), "FINALS"), 0);
}

TEST_F(UidbGameTest, CareerStampNeedsTheFirstCareerVariant) {
    EXPECT_EQ(UidbAnswer(UIDB_GetOverlayStamp(), "AVATAR_PRO"), 0);
    GameMode_SetKind(2);
    EXPECT_EQ(UidbAnswer(UIDB_GetOverlayStamp(), "AVATAR_PRO"), 1);
    CareerMode_GetData()[UIDB_CAREER_VARIANT_BYTE] = 1;
    EXPECT_EQ(UidbAnswer(UIDB_GetOverlayStamp(), "AVATAR_PRO"), 0);
}

TEST_F(UidbGameTest, HeartbeatKeysLightUpToTheLevel) {
    CareerMode_SetHeartbeatLevelForTesting(3);
    const string_crc keys[] = {0x2F3A5DF0u, 0xB6330C4Au, 0xC1343CDCu, 0x5F50A97Fu, 0x285799E9u};
    const int expected[] = {1, 1, 1, 0, 0};
    for (int level = 0; level < 5; ++level) EXPECT_EQ(UidbAnswer(UIDB_GetDynamicHeartbeat(), keys[level]), expected[level]);
}

TEST_F(UidbGameTest, SlabRowsMapToTheirRowGroups) {
    Slab_SetGameTeamRowForTesting(0, 4, true);   // HIGHLIGHT_4
    Slab_SetGameTeamRowForTesting(1, 2, true);   // HIGHLIGHT_12
    Slab_SetGameTeamRowForTesting(2, 1, true);   // HIGHLIGHT_18
    KZUIDATABASE* slab = UIDB_GetSlab();
    for (int n = 1; n <= 23; ++n) {
        const std::string shown = "HIGHLIGHT_" + std::to_string(n);
        const std::string hidden = "NOT_" + shown;
        const int expected = n == 4 || n == 12 || n == 18 ? 1 : 0;
        EXPECT_EQ(UidbAnswer(slab, shown.c_str()), expected) << shown;
        EXPECT_EQ(UidbAnswer(slab, hidden.c_str()), 1 - expected) << hidden;
    }
    // Rows 16, 17 and 23 have no source even when their group's row is set.
    Slab_SetGameTeamRowForTesting(1, 6, true);
    EXPECT_EQ(UidbAnswer(slab, "HIGHLIGHT_16"), 0);
    EXPECT_EQ(UidbAnswer(slab, "NOT_HIGHLIGHT_16"), 1);

    ASSERT_EQ(slab->GetCount(), 2);
    for (int index = 0; index < 2; ++index) {
        string_crc key = 0;
        slab->GetKeyAt(&key, index);
        KZUIVALUE value;
        EXPECT_EQ(slab->GetValue(key, &value), 0);
    }
}

TEST_F(UidbGameTest, ScoreBugAndGeneralOverlayKeys) {
    Presentation_SetPossessionForTesting(1);
    EXPECT_EQ(UidbAnswer(UIDB_GetScorebug(), "POSSESSION_HOME"), 0);
    EXPECT_EQ(UidbAnswer(UIDB_GetScorebug(), "POSSESSION_AWAY"), 1);
    OverlayQueries_GetTestState()->timeout_kind = 1;
    EXPECT_EQ(UidbAnswer(UIDB_GetScorebug(), "TIMEOUT_FULL"), 1);
    EXPECT_EQ(UidbAnswer(UIDB_GetScorebug(), 0xE391850Fu), 0);

    EXPECT_EQ(UidbAnswer(UIDB_GetOverlays(), "VISIBLE"), 1);
    EXPECT_EQ(UidbAnswer(UIDB_GetOverlays(), 0x858D2E09u), 1);
    OverlayQueries_GetTestState()->coach_state_flag = 4;
    EXPECT_EQ(UidbAnswer(UIDB_GetOverlays(), 0xAFB53FB0u), 1);
    EXPECT_EQ(UidbAnswer(UIDB_GetOverlays(), 0x858D2E09u), 0);

    PlayerIcon_SetSizePercentForTesting(75);
    KZUIVALUE scale;
    ASSERT_TRUE(UIDB_GetOverlays()->GetValue(0x2A43C016u, &scale));
    EXPECT_EQ(scale.type, KZUIVALUE_FLOAT);
    EXPECT_FLOAT_EQ(scale.payload.f, 1.25f);

    KZUIVALUE slab;
    ASSERT_TRUE(UIDB_GetOverlays()->GetValue(KZStringCrcConst("SLAB"), &slab));
    EXPECT_EQ(slab.payload.database, UIDB_GetSlab());
    // Listed but not answered.
    KZUIVALUE listed;
    EXPECT_EQ(UIDB_GetOverlays()->GetValue(KZStringCrcConst("COMMON_BUT_INSTANT"), &listed), 0);
}

TEST_F(UidbGameTest, ClipboardEmotesAndHud) {
    OverlayQueries_GetTestState()->clipboard_visible[1][3] = true;
    EXPECT_EQ(UidbAnswer(UIDB_GetCoachsClipboardOnTheFly(), "AWAY_VISIBLE_3"), 1);
    EXPECT_EQ(UidbAnswer(UIDB_GetCoachsClipboardOnTheFly(), "HOME_VISIBLE_3"), 0);
    EXPECT_EQ(UidbAnswer(UIDB_GetCoachsClipboardOnTheFly(), "REGULAR_BACKGROUND"), 1);

    // A state of 2 shows the wheel only while the overlay is enabled.
    OverlayQueries_GetTestState()->emote_user_state = 2;
    EXPECT_EQ(UidbAnswer(UIDB_GetBlacktopEmotes(), "EMOTES_HUD_VISIBLE"), 0);
    OverlayQueries_GetTestState()->emotes_enabled = true;
    EXPECT_EQ(UidbAnswer(UIDB_GetBlacktopEmotes(), "EMOTES_HUD_VISIBLE"), 1);
    OverlayQueries_GetTestState()->emote_user_state = 1;
    EXPECT_EQ(UidbAnswer(UIDB_GetBlacktopEmotes(), "EMOTES_HUD_VISIBLE"), 0);
    EXPECT_EQ(UidbAnswer(UIDB_GetBlacktopEmotes(), "DPAD_HINT_VISIBLE"), 1);

    OverlayQueries_GetTestState()->right_user_badges = 3;
    EXPECT_EQ(UidbAnswer(UIDB_GetGameplayHud(), "NUM_ICONS_RIGHT"), 3);
    EXPECT_EQ(UidbAnswer(UIDB_GetGameplayHud(), "NUM_ICONS"), 0);
}

}  // namespace
