#include "common/textparameters/gametextformatters.h"

#include <gtest/gtest.h>

#include <string>

#include "common/kzui/kzuitextdescription.h"
#include "common/lockstep/lockstep.h"
#include "common/menus/dialog.h"
#include "common/season/season_testing.h"
#include "common/season/seasongame.h"
#include "common/settings/gamesettings.h"
#include "common/textparameters/gametextrecordwriters.h"
#include "common/userdata/userdata.h"
#include "common/textparameters/localizeparameterhandler.h"
#include "common/userdata/userprofile.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/text/kzlocalize_testing.h"
#include "kzlibrary/text/kzstringbuffer.h"
#include "kzlibrary/text/kztext.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/roster/gamedate.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rostergen.h"
#include "qbl/roster/rosterimage_builder.h"
#include "qbl/roster/team.h"

namespace {

using FORMATTER = void (*)(KZSTRINGBUFFER*, const void*, const kzwchar**);

std::u16string FormatterTestFormat(FORMATTER formatter, const void* value, const char16_t* words) {
    kzwchar out[256] = {};
    KZSTRINGBUFFER buffer(out, 256, 0);
    const kzwchar* cursor = words;
    formatter(&buffer, value, &cursor);
    return std::u16string(out, buffer.GetLength());
}

std::u16string FormatterTestDialogWord(const DIALOG_TEXT_PARAMETERS& block, uint32_t word, const char16_t* rest) {
    kzwchar out[256] = {};
    KZSTRINGBUFFER buffer(out, 256, 0);
    const kzwchar* cursor = rest;
    DialogParams_FormatWord(&buffer, &block, word, &cursor);
    return std::u16string(out, buffer.GetLength());
}

// Dates print month first as numbers; every other text shows its parameters.
class DateFormatters : public ::testing::Test {
protected:
    DateFormatters()
        : texts({{KZStringCrcConst("DATE_NUMERIC_MDY"), u"{0}/{1}/{2}"},
                 {GAMETEXT_TEXT::RecordDate, u"on {0:DATE}"},
                 {GAMETEXT_TEXT::RecordDateYear, u"in {0:YEAR}"},
                 {KZStringCrcConst("DATE_NUMBER"), u"{0}"},
                 {KZStringCrcConst("STAT_KIND_NAME_2"), u"Rebounds"},
                 {KZStringCrcConst("STAT_KIND_VALUE_2"), u"{0:.1} reb"},
                 {GAMETEXT_TEXT::DatedTextDate, u"({0:DATE})"},
                 {0xABCDu, u"News"}}) {
        *GameSettings_GetDisplay() = {};
    }
    ~DateFormatters() override { *GameSettings_GetDisplay() = {}; }
    kzlocalize_testing::LOCALIZED_TEXTS texts;
};

uint32_t FormatterTestPackedWord(int day, int month, int year, int kind) {
    return static_cast<uint32_t>(day | (month << 5) | (year << 9) | (kind << 24));
}

TEST_F(DateFormatters, RecordEntriesWriteTheirDateStatNameAndValue) {
    const RECORD_BOOK_ENTRY entry{u"Ann", u"Lee", 17.0f, FormatterTestPackedWord(14, 3, 2020, 2)};
    EXPECT_EQ(FormatterTestFormat(GameText_FormatRecordEntry, &entry, u"DATE}"), u"on 3/14/2020");
    EXPECT_EQ(FormatterTestFormat(GameText_FormatRecordEntry, &entry, u"DATE_YEAR}"), u"in 2020");
    EXPECT_EQ(FormatterTestFormat(GameText_FormatRecordEntry, &entry, u"STAT_NAME}"), u"Rebounds");
    EXPECT_EQ(FormatterTestFormat(GameText_FormatRecordEntry, &entry, u"VALUE}"), u"17.0 reb");
    // January without a day is a season's record: the year alone.
    const RECORD_BOOK_ENTRY season{u"Ann", u"Lee", 0.0f, FormatterTestPackedWord(0, 1, 2019, 2)};
    EXPECT_EQ(FormatterTestFormat(GameText_FormatRecordEntry, &season, u"DATE}"), u"in 2019");
    const RECORD_BOOK_ENTRY undated{u"Ann", u"Lee", 0.0f, FormatterTestPackedWord(14, 3, 0, 2)};
    EXPECT_EQ(FormatterTestFormat(GameText_FormatRecordEntry, &undated, u"DATE}"), u"");
}

TEST_F(DateFormatters, GameDatesItemsAndDialogDates) {
    const GAMEDATE date = Date_Make(2024, 1, 9, 19, 30);  // 9 February 2024
    EXPECT_EQ(FormatterTestFormat(GameText_ProcessDateParameter, &date, u"DATE}"), u"2/9/2024");
    const DATED_TEXT_ITEM item{0xABCDu, date};
    EXPECT_EQ(FormatterTestFormat(GameText_FormatDatedText, &item, u"UPDATE}"), u"News");
    EXPECT_EQ(FormatterTestFormat(GameText_FormatDatedText, &item, u"DATE}"), u"(2/9/2024)");
    DIALOG_TEXT_PARAMETERS block;
    DialogParams_Clear(&block);
    EXPECT_EQ(FormatterTestDialogWord(block, 0xAA0CF5B7u, u"DATE}"), u"") << "no date in the block";
    block.date = date;
    EXPECT_EQ(FormatterTestDialogWord(block, 0xAA0CF5B7u, u"DATE}"), u"2/9/2024");
}

// Season games, schedule entries and dialog game entries over a small league.
class GameFormatters : public ::testing::Test {
protected:
    GameFormatters()
        : texts({{GAMETEXT_TEXT::Score, u"{0}"},
                 {GAMETEXT_TEXT::GameWon, u"W {0}-{1}"},
                 {GAMETEXT_TEXT::GameLost, u"L {0}-{1}"},
                 {GAMETEXT_TEXT::NoOpponent, u"none"},
                 {GAMETEXT_TEXT::ScheduleAtHome, u"vs "},
                 {GAMETEXT_TEXT::ScheduleAway, u"at "},
                 {GAMETEXT_TEXT::ScheduleNoOpponent, u"open"},
                 {GAMETEXT_TEXT::GameEntry, u"[{0:SCORE:TOTAL:HOME}]"},
                 {GAMETEXT_TEXT::GameEntryHeading, u"Final "},
                 {KZStringCrcConst("DATE_NUMERIC_MDY"), u"{0}/{1}/{2}"}}) {
        Roster_Bind(RosterGen_BuildLeague(&builder, 2));
        home = Roster_GetLeagueTeam(0);
        away = Roster_GetLeagueTeam(1);
        // A mode record of the test's own: outside any mode the mode's teams are the roster's.
        saved_mode = GameMode_GetData();
        GameMode_BindData(&mode);
        GameMode_Reset();
        SeasonGame_Construct(&game);
        Season_SetGameHomeTeam(nullptr, &game, home);
        Season_SetGameAwayTeam(nullptr, &game, away);
        TEST_SEASON::SetResult(&game, {20, 22, 25, 18}, {30, 31, 24, 20});  // 85 to 105
    }
    ~GameFormatters() override {
        GameMode_ClearDisplayTeam();
        GameMode_BindData(saved_mode);
        Roster_Bind(nullptr);
    }
    kzlocalize_testing::LOCALIZED_TEXTS texts;
    RosterImageBuilder builder;
    TEAMDATA* home = nullptr;
    TEAMDATA* away = nullptr;
    GAMEMODE_DATA mode{};
    GAMEMODE_DATA* saved_mode = nullptr;
    SEASON_GAME game;
};

std::u16string FormatterTestSeasonGameWord(const SEASON_GAME& game, uint32_t word) {
    kzwchar out[64] = {};
    KZSTRINGBUFFER buffer(out, 64, 0);
    const kzwchar* cursor = u"}";
    GameText_FormatSeasonGameWord(&buffer, &game, word, &cursor);
    return std::u16string(out, buffer.GetLength());
}

TEST_F(GameFormatters, TheResultIsTheUserTeamsBeforeTheDisplayTeams) {
    constexpr uint32_t kResult = 0xD417E547u;
    TEAMDATA* outside = Roster_GetLeagueTeam(5);
    GameMode_SetUserTeam(outside);
    GameMode_SetDisplayTeam(home);
    EXPECT_EQ(FormatterTestSeasonGameWord(game, kResult), u"L 85-105") << "the display team lost at home";
    GameMode_SetUserTeam(away);
    EXPECT_EQ(FormatterTestSeasonGameWord(game, kResult), u"W 105-85") << "the user's team comes first";
    GameMode_SetUserTeam(outside);
    GameMode_SetDisplayTeam(outside);
    EXPECT_EQ(FormatterTestSeasonGameWord(game, kResult), u"none");
}

TEST_F(GameFormatters, DialogGameEntriesHandTheirWordsToTheSeasonGame) {
    DIALOG_TEXT_PARAMETERS block;
    DialogParams_Clear(&block);
    block.games[0] = &game;
    EXPECT_EQ(FormatterTestDialogWord(block, 0x22CF64B4u, u"SCORE:TOTAL:AWAY}"), u"105");
    EXPECT_EQ(FormatterTestDialogWord(block, 0x55C85422u, u"SCORE:TOTAL:AWAY}"), u"") << "entry 1 is empty";
}

TEST_F(GameFormatters, SchedulesNameTheOpponentFromTheDisplayTeam) {
    const SCHEDULE_ENTRY_TEXT entry{Date_Make(2024, 10, 22, 19, 0), Team_GetTeamId(home), Team_GetTeamId(away)};
    GameMode_SetDisplayTeam(home);
    ParameterHandler_ResetLastFormattedRecord();
    EXPECT_EQ(FormatterTestFormat(GameText_FormatScheduleEntry, &entry, u"OPPONENT}"), u"vs ");
    EXPECT_EQ(ParameterHandler_GetLastFormattedRecord(), away);
    GameMode_SetDisplayTeam(away);
    EXPECT_EQ(FormatterTestFormat(GameText_FormatScheduleEntry, &entry, u"OPPONENT}"), u"at ");
    EXPECT_EQ(ParameterHandler_GetLastFormattedRecord(), home);
    GameMode_SetDisplayTeam(Roster_GetLeagueTeam(5));  // a team outside the game
    EXPECT_EQ(FormatterTestFormat(GameText_FormatScheduleEntry, &entry, u"OPPONENT}"), u"open");
    const SCHEDULE_ENTRY_TEXT bye{entry.date, Team_GetTeamId(home), 0x7FFF};
    EXPECT_EQ(FormatterTestFormat(GameText_FormatScheduleEntry, &bye, u"OPPONENT}"), u"") << "no opponent at all";
    EXPECT_EQ(FormatterTestFormat(GameText_FormatScheduleEntry, &entry, u"SCHEDULEDATE:DATE}"), u"11/22/2024");
    ParameterHandler_ResetLastFormattedRecord();
    FormatterTestFormat(GameText_FormatScheduleEntry, &entry, u"TEAM:AWAY}");
    EXPECT_EQ(ParameterHandler_GetLastFormattedRecord(), away);
    EXPECT_EQ(FormatterTestFormat(GameText_FormatSeasonGame, &game, u"SCHEDULEDATE:DATE}"), u"") << "an undated game";
}

TEST(ControllerUserNames, ProfileOnlinePlatformUserOfflineElseTheDefaultName) {
    kzlocalize_testing::LOCALIZED_TEXTS texts({{GAMETEXT_TEXT::ControllerProfileName, u"P:{0}"},
                                               {GAMETEXT_TEXT::ControllerDefaultName, u"D:{0}"},
                                               {GAMETEXT_TEXT::ControllerPlatformUser, u"U:{0:NAME}"}});
    const int32_t slot = 2, negative = -1;
    EXPECT_EQ(FormatterTestFormat(GameText_FormatControllerUserName, &slot, u"NAME}"), u"D:Player 3");
    EXPECT_EQ(FormatterTestFormat(GameText_FormatControllerUserName, &negative, u"NAME}"), u"");
    EXPECT_EQ(FormatterTestFormat(GameText_FormatControllerUserName, &slot, u"TEAM}"), u"");
    const PLATFORM_USER user{"Kay|RED|"};
    PlatformUser_SetForSlot(2, &user);
    EXPECT_EQ(FormatterTestFormat(GameText_FormatControllerUserName, &slot, u"NAME}"), u"U:|MIXED_CASE|KayRED|RESTORE_CASE|")
        << "another person's name opens no tag";
    Lockstep_SetOnline(true);
    EXPECT_EQ(FormatterTestFormat(GameText_FormatControllerUserName, &slot, u"NAME}"), u"D:Player 3") << "online: no profile";
    USER_PROFILE profile;
    UserProfile_SetName(&profile, u"Jo|e");
    UserData_SetUserForController(2, &profile);
    EXPECT_EQ(FormatterTestFormat(GameText_FormatControllerUserName, &slot, u"NAME}"), u"P:Joe");
    UserData_SetUserForController(2, nullptr);
    PlatformUser_SetForSlot(2, nullptr);
    Lockstep_SetOnline(false);
}

TEST(StyleRecords, TheRecordIsScaledBeforeTheTextIsSetUp) {
    KZUITEXT text;
    KZUI_TEXT_DESCRIPTION style{};
    style.right = 100.0f;
    style.bottom = 20.0f;
    style.shadow[0] = 2.0f;
    style.shadow[1] = 2.0f;
    style.shadow_kind = 1;
    GameText_SetStyleRecord(&text, &style, 1.5f);
    EXPECT_EQ(text.rect_right, 150.0f);
    EXPECT_EQ(text.rect_bottom, 30.0f);
    EXPECT_EQ(text.shadow_offset_x, 3.0f);
    EXPECT_EQ(style.right, 100.0f) << "the record itself is kept";
}

}  // namespace
