#include "common/textparameters/spreadsheetparameterhandler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/menus/dialog.h"
#include "common/menus/listwidget.h"
#include "common/season/season_testing.h"
#include "common/season/seasongame.h"
#include "common/textparameters/gametext_testing.h"
#include "common/textparameters/gametextformatters.h"
#include "common/textparameters/gametextrecordwriters.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "common/textparameters/gametextwriters.h"
#include "common/textparameters/localizeparameterhandler.h"
#include "kzlibrary/text/kzformat.h"
#include "kzlibrary/text/kzlocalize_testing.h"
#include "kzlibrary/text/kzstringbuffer.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rostergen.h"
#include "qbl/roster/rosterimage_builder.h"
#include "qbl/roster/team.h"

namespace {

constexpr uint32_t kCell = 0xC0FFEE01u;

// Texts print their tokens through the handler list, as screens do.
class Spreadsheet : public ::testing::Test {
protected:
    Spreadsheet()
        : texts({{GAMETEXT_TEXT::NumberDisplay, u"#{0}"},
                 {GAMETEXT_TEXT::Score, u"{0}"},
                 {GAMETEXT_TEXT::GameWon, u"W {0}-{1}"},
                 {GAMETEXT_TEXT::GameLost, u"L {0}-{1}"},
                 {GAMETEXT_TEXT::NoOpponent, u"none"},
                 {GAMETEXT_TEXT::VersusAway, u"at "},
                 {KZStringCrcConst("DATE_NUMERIC_MDY"), u"{0}/{1}/{2}"},
                 {kCell, u"<{0:SPREADSHEET:SORTED_INDEX:NUMBER}>"}}) {
        list.row_count = 10;
        list.selected_row = 3;
        Spreadsheet_GetParameterHandler()->current_list = &list;
    }
    ~Spreadsheet() override { Spreadsheet_GetParameterHandler()->current_list = nullptr; }

    static std::u16string Print(const char16_t* format) { return gametext_testing::PrintWithHandlers(format); }

    kzlocalize_testing::LOCALIZED_TEXTS texts;
    LISTWIDGET list{};
};

TEST_F(Spreadsheet, TheHandlerIsRegisteredFromTheStart) {
    EXPECT_TRUE(Spreadsheet_GetParameterHandler()->IsLinked());
}

TEST_F(Spreadsheet, SortedIndexCountsFromTheTopOrFromTheBottom) {
    list.numbering_mode = 1;
    EXPECT_EQ(Print(u"{0:SPREADSHEET:SORTED_INDEX:NUMBER}"), u"#4");
    list.numbering_mode = 0;
    EXPECT_EQ(Print(u"{0:SPREADSHEET:SORTED_INDEX:NUMBER}"), u"#7");
    EXPECT_EQ(Print(u"{0:SPREADSHEET:ROW_INDEX:NUMBER}"), u"#3");
}

TEST_F(Spreadsheet, AStringCellNeedsTheWordStringTwice) {
    GAMETEXT_STRING_PAIR wide{u"Wide", nullptr}, narrow{nullptr, "Narrow"};
    void* rows[10] = {};
    rows[3] = &wide;
    list.row_items = rows;
    EXPECT_EQ(Print(u"{0:SPREADSHEET:ROW_DATA:STRING:STRING}"), u"Wide");
    EXPECT_EQ(Print(u"{0:SPREADSHEET:ROW_DATA:STRING}"), u"");
    rows[3] = &narrow;
    EXPECT_EQ(Print(u"{0:SPREADSHEET:ROW_DATA:STRING:STRING}"), u"Narrow");
}

TEST_F(Spreadsheet, DateCellsUseTheDateWriter) {
    GAMETEXT_DATE date{0, 12, 25, 11, 2023};
    void* rows[10] = {};
    rows[3] = &date;
    list.row_items = rows;
    EXPECT_EQ(Print(u"{0:SPREADSHEET:ROW_DATA:DATE:DATE}"), u"12/25/2023");
    rows[3] = nullptr;
    EXPECT_EQ(Print(u"{0:SPREADSHEET:ROW_DATA:DATE:DATE}"), u"");
}

TEST_F(Spreadsheet, RowDataOutsideTheRowsWritesNothing) {
    int player = 0;
    void* rows[10] = {};
    rows[3] = &player;
    list.row_items = rows;
    ParameterHandler_ResetLastFormattedRecord();
    Print(u"{0:SPREADSHEET:ROW_DATA:PLAYER}");
    EXPECT_EQ(ParameterHandler_GetLastFormattedRecord(), &player);
    ParameterHandler_ResetLastFormattedRecord();
    list.selected_row = 10;
    EXPECT_EQ(Print(u"{0:SPREADSHEET:ROW_DATA:PLAYER}"), u"");
    EXPECT_EQ(ParameterHandler_GetLastFormattedRecord(), nullptr);
}

TEST_F(Spreadsheet, UnknownWordsWriteNothingAndKeepTheTextAround) {
    EXPECT_EQ(Print(u"a{0:SPREADSHEET:NO_SOURCE:NUMBER}b"), u"ab");
    EXPECT_EQ(Print(u"a{0:SPREADSHEET:ROW_INDEX:NO_TYPE}b"), u"ab");
    Spreadsheet_GetParameterHandler()->current_list = nullptr;
    EXPECT_EQ(Print(u"a{0:SPREADSHEET:ROW_INDEX:NUMBER}b"), u"ab") << "outside a list's callbacks";
}

TEST_F(Spreadsheet, ALocalisedCellReachesTheListThroughItsToken) {
    list.numbering_mode = 1;
    kzwchar out[64];
    const KZFORMAT_ARGUMENT entry{GameText_GetParameterAnchor(), KZLocalize_DispatchParameter, 8, KZFORMAT_VALUE_OTHER};
    KZFORMAT_ARGUMENT_PACK pack{0, 1, &entry};
    const int32_t length = Localize_FormatToBuffer(out, 64, kCell, &pack);
    EXPECT_EQ(std::u16string(out, length), u"<#4>");
    EXPECT_EQ(Localize_FormatToBuffer(out, 64, 0x5EE5EE, nullptr), 0);
    EXPECT_EQ(out[0], 0);
}

// ---------------------------------------------------------------------------
// Record formatters

std::u16string Format(void (*formatter)(KZSTRINGBUFFER*, const void*, const kzwchar**), const void* value,
                      const kzwchar* words) {
    kzwchar out[128] = {};
    KZSTRINGBUFFER buffer(out, 128, 0);
    formatter(&buffer, value, &words);
    return std::u16string(out, buffer.GetLength());
}

TEST(RecordFormatters, AnEmptyLastNameShowsDashesAloneAndIsLeftOutOfTheFullName) {
    const RECORD_BOOK_ENTRY entry{u"Ann", u"", 0.0f, 0};
    EXPECT_EQ(Format(GameText_FormatRecordEntry, &entry, u"PLAYER_LAST_NAME}"), u"---");
    EXPECT_EQ(Format(GameText_FormatRecordEntry, &entry, u"PLAYER_NAME}"), u"Ann");
    EXPECT_EQ(Format(GameText_FormatRecordEntry, &entry, u"PLAYER_FIRST_NAME}"), u"Ann");
    const RECORD_BOOK_ENTRY full{u"Ann", u"Lee", 0.0f, 0};
    EXPECT_EQ(Format(GameText_FormatRecordEntry, &full, u"PLAYER_NAME}"), u"Ann Lee");
    const RECORD_BOOK_ENTRY none{u"Ann", nullptr, 0.0f, 0};
    EXPECT_EQ(Format(GameText_FormatRecordEntry, &none, u"PLAYER_LAST_NAME}"), u"");
    EXPECT_EQ(Format(GameText_FormatRecordEntry, nullptr, u"PLAYER_NAME}"), u"");
}

TEST_F(Spreadsheet, ScoresOfTheWinnerAndTheDisplayTeamsResult) {
    // Season games name their teams by id, so the teams come from a bound league.
    RosterImageBuilder builder;
    Roster_Bind(RosterGen_BuildLeague(&builder, 2));
    TEAMDATA* home = Roster_GetLeagueTeam(0);
    TEAMDATA* away = Roster_GetLeagueTeam(1);
    SEASON_GAME game;
    SeasonGame_Construct(&game);
    Season_SetGameHomeTeam(nullptr, &game, home);
    Season_SetGameAwayTeam(nullptr, &game, away);
    TEST_SEASON::SetResult(&game, {20, 22, 25, 18}, {30, 31, 24, 20});
    EXPECT_EQ(Format(GameText_FormatSeasonGame, &game, u"SCORE:QUARTER_2:WINNER}"), u"31");
    EXPECT_EQ(Format(GameText_FormatSeasonGame, &game, u"SCORE:QUARTER_2:LOSER}"), u"22");
    EXPECT_EQ(Format(GameText_FormatSeasonGame, &game, u"SCORE:TOTAL:HOME}"), u"85");
    EXPECT_EQ(Format(GameText_FormatSeasonGame, &game, u"SCORE:OVERTIME:HOME}"), u"") << "no overtime played";
    GameMode_SetDisplayTeam(home);
    ParameterHandler_ResetLastFormattedRecord();
    EXPECT_EQ(Format(GameText_FormatSeasonGame, &game, u"OPPONENT}"), u"");
    EXPECT_EQ(ParameterHandler_GetLastFormattedRecord(), away);
    GameMode_SetDisplayTeam(away);
    EXPECT_EQ(Format(GameText_FormatSeasonGame, &game, u"OPPONENT}"), u"at ");
    EXPECT_EQ(ParameterHandler_GetLastFormattedRecord(), home);
    GameMode_SetDisplayTeam(Roster_GetLeagueTeam(5));  // a team outside the game
    EXPECT_EQ(Format(GameText_FormatSeasonGame, &game, u"VERSUS_OPPONENT}"), u"none");
    GameMode_ClearDisplayTeam();
    Roster_Bind(nullptr);
}

}  // namespace

namespace {

TEST(DialogTokens, NumbersAmountsAndTextIdsOfTheBlock) {
    kzlocalize_testing::LOCALIZED_TEXTS texts({{GAMETEXT_TEXT::DialogAmount, u"${0}"},
                                               {GAMETEXT_TEXT::Thousands, u"{0}K"},
                                               {0x5E7u, u"Seven"}});
    DIALOG_TEXT_PARAMETERS block;
    DialogParams_Clear(&block);
    block.values[0] = 12500;
    block.values[1] = -3;
    DialogParams_SetTextId(&block, 0x5E7u, 0);
    struct CASE {
        uint32_t word;
        const char16_t* text;
    };
    const CASE cases[] = {
        {0x08EB8BECu, u"$12K"},   // value 0 as an amount
        {0x421FFA4Au, u"-3"},     // value 1 as a number
        {0x4E84C4BDu, u"Seven"},  // text id 0
        {0x3983F42Bu, u""},       // text id 1: empty
        {0x12345678u, u""},       // no such word
    };
    for (const CASE& c : cases) {
        kzwchar out[64] = {};
        KZSTRINGBUFFER buffer(out, 64, 0);
        const kzwchar* rest = u"}";
        DialogParams_FormatWord(&buffer, &block, c.word, &rest);
        EXPECT_EQ(std::u16string(out, buffer.GetLength()), c.text) << std::hex << c.word;
    }
}

}  // namespace
