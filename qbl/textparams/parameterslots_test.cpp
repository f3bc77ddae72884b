#include "qbl/textparams/parameterslots.h"

#include <gtest/gtest.h>

#include <string>

#include "common/textparameters/gametext_testing.h"
#include "common/textparameters/gametextwriters.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/text/kzlocalize_testing.h"
#include "common/stat/statquery.h"
#include "qbl/roster/coach.h"
#include "qbl/roster/contracts.h"
#include "qbl/roster/injuries.h"
#include "qbl/roster/player.h"
#include "qbl/roster/playerlinks.h"
#include "qbl/roster/rosterrecords.h"
#include "qbl/roster/team.h"
#include "qbl/roster/teamrecord.h"
#include "qbl/textparams/nicknames.h"
#include "qbl/textparams/textparamtexts.h"
#include "qbl/textparams/tokenformatters.h"

namespace {
using gametext_testing::PrintWithHandlers;

std::u16string SlotPrint(const char16_t* placeholder) { return PrintWithHandlers(placeholder); }

// Every text shows its parameters plainly, so a test reads which values went in.
class TextParameterSlots : public ::testing::Test {
protected:
    TextParameterSlots()
        : texts({{TEXTPARAM_TEXT::Single, u"{0}"},
                 {TEXTPARAM_TEXT::Record, u"{0}-{1}"},
                 {TEXTPARAM_TEXT::CityAndName, u"{0}|{1}"},
                 {TEXTPARAM_TEXT::DoubleZero, u"00"},
                 {TEXTPARAM_TEXT::NumberSign, u"#"},
                 {TEXTPARAM_TEXT::Undrafted, u"undrafted"},
                 {TEXTPARAM_TEXT::DraftLine, u"{3} round {1} pick {2} by {0:NAME}"},
                 {TEXTPARAM_TEXT::DraftLineNoTeam, u"{2} round {0} pick {1}"},
                 {TEXTPARAM_TEXT::Fatigue[0], u"fresh"},
                 {TEXTPARAM_TEXT::Fatigue[1], u"rested"},
                 {TEXTPARAM_TEXT::Fatigue[2], u"tiring"},
                 {TEXTPARAM_TEXT::Fatigue[3], u"tired"},
                 {TEXTPARAM_TEXT::Fatigue[4], u"exhausted"},
                 {TEXTPARAM_TEXT::YearsSingular, u"{0} year"},
                 {TEXTPARAM_TEXT::YearsPlural, u"{0} years"},
                 {GAMETEXT_TEXT::Possessive, u"'s"},
                 {GAMETEXT_TEXT::PossessiveAfterS, u"'"}}) {
        team.TeamName = name;
        team.CityName = city;
        team.Abbreviation = abbreviation;
        team.TeamId = 7;
        team.HomeWins = 12;
        team.HomeLosses = 3;
        player.FirstName = first;
        player.LastName = last;
        player.Team = &team;
        team.Roster[0] = &player;
        coach.NameText1 = coach_first;
        coach.NameText2 = coach_last;
        Coach_SetTeamId(&coach, COACH_NO_TEAM);
    }
    void SetUp() override {
        ParameterHandler_ClearTeams();
        ParameterHandler_ClearPlayers();
        ParameterHandler_ClearCoaches();
        ParameterHandler_ClearTreeGames();
    }
    void TearDown() override { SetUp(); }

    kzlocalize_testing::LOCALIZED_TEXTS texts;
    kzwchar name[16] = u"Comets";
    kzwchar city[16] = u"Harbor City";
    kzwchar abbreviation[8] = u"HBC";
    kzwchar first[16] = u"Ada";
    kzwchar last[16] = u"Lovell";
    kzwchar coach_first[16] = u"Ray";
    kzwchar coach_last[16] = u"Stone";
    TEAMDATA team{};
    PLAYERDATA player{};
    COACHDATA coach{};
};

TEST_F(TextParameterSlots, ATeamSlotWritesOnlyWhileATeamIsBound) {
    EXPECT_EQ(SlotPrint(u"{0:TEAM_SLOT2:NAME}"), u"");
    ParameterHandler_SetTeam(nullptr, 2, &team);
    EXPECT_EQ(SlotPrint(u"{0:TEAM_SLOT2:NAME}"), u"Comets");
    EXPECT_EQ(ParameterHandler_GetTeam(2), &team);
    ParameterHandler_ClearTeams();
    EXPECT_EQ(SlotPrint(u"{0:TEAM_SLOT2:NAME}"), u"");
    EXPECT_EQ(ParameterHandler_GetTeam(2), nullptr);
}

TEST_F(TextParameterSlots, BindingTwiceRegistersOnceAndTheLastPlayerWins) {
    PLAYERDATA other{};
    kzwchar other_last[8] = u"Okafor";
    other.LastName = other_last;
    ParameterHandler_SetPlayer(nullptr, 5, &player, nullptr);
    ParameterHandler_SetPlayer(nullptr, 5, &other, nullptr);
    EXPECT_EQ(ParameterHandler_GetPlayerHandler(5)->registration_count, 1u);
    EXPECT_EQ(ParameterHandler_GetPlayer(5), &other);
    EXPECT_EQ(SlotPrint(u"{0:PLAYER_SLOT5:NAME:LAST}"), u"Okafor");
    // One clear unregisters it.
    ParameterHandler_ClearPlayers();
    EXPECT_FALSE(ParameterHandler_GetPlayerHandler(5)->IsLinked());
}

TEST_F(TextParameterSlots, ANullPlayerRegistersTheSlotButWritesNothing) {
    ParameterHandler_SetPlayer(nullptr, 1, nullptr, nullptr);
    EXPECT_TRUE(ParameterHandler_GetPlayerHandler(1)->IsLinked());
    EXPECT_EQ(ParameterHandler_GetPlayer(1), nullptr);
    EXPECT_EQ(SlotPrint(u"{0:PLAYER_SLOT1:AGE}"), u"");
}

TEST_F(TextParameterSlots, ResetPlayersEmptiesTheTablesWhileHandlersKeepTheirPlayers) {
    ParameterHandler_SetPlayer(nullptr, 3, &player, nullptr);
    ParameterHandler_ResetPlayers();
    EXPECT_EQ(ParameterHandler_GetPlayer(3), nullptr);
    EXPECT_EQ(SlotPrint(u"{0:PLAYER_SLOT3:NAME:LAST}"), u"Lovell");
    EXPECT_TRUE(ParameterHandler_GetPlayerHandler(17)->IsLinked());
}

TEST_F(TextParameterSlots, ASlotOutsideItsFamilyIsIgnored) {
    ParameterHandler_SetTeam(nullptr, 12, &team);
    ParameterHandler_SetTeam(nullptr, -1, &team);
    ParameterHandler_SetPlayer(nullptr, 18, &player, nullptr);
    ParameterHandler_SetCoach(nullptr, 10, &coach);
    ParameterHandler_SetTreeGameTeam(15, 0, &team);
    EXPECT_EQ(ParameterHandler_GetTeam(12), nullptr);
    EXPECT_EQ(ParameterHandler_GetPlayer(18), nullptr);
    EXPECT_EQ(ParameterHandler_GetCoach(10), nullptr);
    for (int32_t slot = 0; slot < PARAMETER_TEAM_SLOTS; ++slot)
        EXPECT_FALSE(ParameterHandler_GetTeamHandler(slot)->IsLinked()) << slot;
}

TEST_F(TextParameterSlots, TreeSlotsCountFromOneAndClearBackToNoScore) {
    ParameterHandler_SetTreeGameTeam(0, 0, &team);
    ParameterHandler_SetTreeGameScore(0, 0, 4);
    ParameterHandler_SetTreeGameRank(0, 1, 2);
    EXPECT_EQ(SlotPrint(u"{0:TREE_GAME_SLOT1:HOME_NAME:CITY}"), u"Harbor City");
    EXPECT_EQ(SlotPrint(u"{0:TREE_GAME_SLOT1:HOME_SCORE}"), u"4");
    EXPECT_EQ(SlotPrint(u"{0:TREE_GAME_SLOT1:AWAY_RANK}"), u"2");
    EXPECT_EQ(SlotPrint(u"{0:TREE_GAME_SLOT1:AWAY_SCORE}"), u"") << "no score yet";
    ParameterHandler_ResetTreeGames();
    EXPECT_EQ(ParameterHandler_GetTreeHandler(0)->game.home_score, -1);
    EXPECT_EQ(ParameterHandler_GetTreeHandler(0)->game.home_team, nullptr);
    EXPECT_EQ(SlotPrint(u"{0:TREE_GAME_SLOT1:HOME_NAME}"), u"") << "registered, but no team";
}

struct PLACEHOLDER_CASE {
    const char* what;
    const char16_t* placeholder;
    const char16_t* expected;
};

TEST_F(TextParameterSlots, PlaceholdersWriteTheirValues) {
    ParameterHandler_SetPlayer(nullptr, 0, &player, nullptr);
    ParameterHandler_SetTeam(nullptr, 0, &team);
    ParameterHandler_SetCoach(nullptr, 0, &coach);
    Player_SetJerseyNumber(&player, 100);
    Player_SetDraftRound(&player, 1);
    Player_SetDraftPick(&player, 3);
    player.HistoryWord = 14u << 11;  // draft-year byte 14
    player.DraftTeam = &team;
    Player_SetFatigue(&player, 59);
    coach.RoleWord = 1u << 21;  // one year in the league

    const PLACEHOLDER_CASE cases[] = {
        {"names are folded", u"{0:player_slot0:name:last}", u"Lovell"},
        {"upper case", u"{0:PLAYER_SLOT0:NAME:LAST}", u"Lovell"},
        {"no one binds pick slots", u"{0:PICK_SLOT0:NAME}", u""},
        {"no one binds proposal slots", u"{0:PROPOSAL_SLOT0}", u""},
        {"no one binds group slots", u"{0:GROUP_PLAYOFF_SLOT1:NAME}", u""},
        {"an unknown slot", u"{0:PLAYER_SLOT99:AGE}", u""},
        {"PLAYER is skipped once", u"{0:PLAYER_SLOT0:PLAYER:PLAYER:AGE}", u""},
        {"jersey 100", u"{0:PLAYER_SLOT0:JERSEY}", u"00"},
        {"jersey 100 with the sign", u"{0:PLAYER_SLOT0:JERSEY:HASH}", u"#00"},
        {"draft year byte from 1900", u"{0:PLAYER_SLOT0:DRAFT_YEAR}", u"1914"},
        {"draft line years below 47 are 2000s", u"{0:PLAYER_SLOT0:DRAFT_INFO}", u"2014 round 1 pick 3 by Comets"},
        {"draft line without the team", u"{0:PLAYER_SLOT0:DRAFT_INFO:NO_TEAM}", u"2014 round 1 pick 3"},
        {"fatigue 59 is the third text", u"{0:PLAYER_SLOT0:FATIGUE_STRING}", u"tiring"},
        {"the player's team", u"{0:PLAYER_SLOT0:TEAM:CITY}", u"Harbor City"},
        {"a leading TEAM changes nothing", u"{0:TEAM_SLOT0:TEAM:CITY}", u"Harbor City"},
        {"short name", u"{0:TEAM_SLOT0:NAME:SHORT}", u"HBC"},
        {"city first", u"{0:TEAM_SLOT0:NAME:FIRST}", u"Harbor City"},
        {"name last", u"{0:TEAM_SLOT0:NAME:LAST}", u"Comets"},
        {"city and name", u"{0:TEAM_SLOT0:NAME:CITY_LONG}", u"Harbor City|Comets"},
        {"home record", u"{0:TEAM_SLOT0:RECORD:HOME}", u"12-3"},
        {"only created teams answer IS_CREATED", u"{0:TEAM_SLOT0:IS_CREATED:CITY}", u""},
        {"the coach's name", u"{0:COACH_SLOT0:NAME:LAST}", u"Stone"},
        {"one year, singular", u"{0:COACH_SLOT0:YEARS_IN_LEAGUE:LONG}", u"1 year"},
        {"a coach without a team", u"{0:COACH_SLOT0:TEAM:NAME}", u""},
        {"possessive after s", u"{0:TEAM_SLOT0:NAME:LONG:POSSESSIVE}", u"Comets'"},
        {"possessive", u"{0:TEAM_SLOT0:CITY:NAME:POSSESSIVE}", u"Harbor City's"},
    };
    for (const PLACEHOLDER_CASE& c : cases) EXPECT_EQ(SlotPrint(c.placeholder), c.expected) << c.what;

    EXPECT_EQ(SlotPrint(u"{0:PLAYER_SLOT0:PLAYER:AGE}"), SlotPrint(u"{0:PLAYER_SLOT0:AGE}"));
    EXPECT_NE(SlotPrint(u"{0:PLAYER_SLOT0:AGE}"), u"");
    EXPECT_EQ(SlotPrint(u"{0:player_slot0:name}"), SlotPrint(u"{0:PLAYER_SLOT0:NAME}"));
    Player_SetFatigue(&player, 60);
    EXPECT_EQ(SlotPrint(u"{0:PLAYER_SLOT0:FATIGUE_STRING}"), u"tired");
    Player_SetDraftRound(&player, 0);
    EXPECT_EQ(SlotPrint(u"{0:PLAYER_SLOT0:DRAFT_INFO}"), u"undrafted");
    EXPECT_EQ(SlotPrint(u"{0:PLAYER_SLOT0:DRAFT_YEAR}"), u"");
    coach.RoleWord = 0;
    EXPECT_EQ(SlotPrint(u"{0:COACH_SLOT0:YEARS_IN_LEAGUE:LONG}"), u"0 years");
}

TEST_F(TextParameterSlots, TeamsOfKind24PutTheirNameFirstAndTeams600To603HaveNoCity) {
    ParameterHandler_SetTeam(nullptr, 0, &team);
    Team_SetKind(&team, 24);
    EXPECT_EQ(SlotPrint(u"{0:TEAM_SLOT0:NAME:CITY_LONG}"), u"Comets|Harbor City");
    EXPECT_EQ(SlotPrint(u"{0:TEAM_SLOT0:NAME:FIRST}"), u"Comets");
    Team_SetKind(&team, TEAM_KIND_LEAGUE);
    team.TeamId = 600;
    EXPECT_EQ(SlotPrint(u"{0:TEAM_SLOT0:NAME:CITY_LONG}"), u"|Comets");
    Team_SetKind(&team, TEAM_KIND_CUSTOM);
    EXPECT_EQ(SlotPrint(u"{0:TEAM_SLOT0:IS_CREATED:NAME}"), u"Comets");
}

TEST_F(TextParameterSlots, PositionsTypesAndTitlesWriteTheirTableTexts) {
    kzlocalize_testing::LOCALIZED_TEXTS position_texts({
        {TextParams_GetPositionText(TEXTPARAM_POSITION_SHORT, 0), u"PG"},
        {TextParams_GetPositionText(TEXTPARAM_POSITION_SHORT, 2), u"SF"},
        {TextParams_GetPositionText(TEXTPARAM_POSITION_LONG, 0), u"Point Guard"},
        {TextParams_GetPositionText(TEXTPARAM_POSITION_LONG_PLURAL, 0), u"Point Guards"},
        {TEXTPARAM_TEXT::PositionSingle, u"[{0}]"},
        {TEXTPARAM_TEXT::PositionPair, u"[{0}/{1:LONG}]"},
        {TEXTPARAM_TEXT::HandLeft, u"left"},
        {TEXTPARAM_TEXT::HandRight, u"right"},
        {TextParams_GetPlayerTypeText(3), u"slasher"},
        {TEXTPARAM_TEXT::PlayerTypeLong, u"a {0:PLAYER_TYPE}"},
        {TEXTPARAM_TEXT::TitleShort, u"PLR"},
        {TextParams_GetStaffRoleText(1), u"assistant"},
    });
    COLLEGEDATA college{};
    kzwchar college_name[8] = u"Tech";
    college.Name = college_name;
    player.College = &college;
    Player_SetPosition(&player, 0);
    player.PositionWord |= 5u << 14;  // no second position
    Player_SetPlayerType(&player, 3);
    Coach_SetRole(&coach, 1);
    ParameterHandler_SetPlayer(nullptr, 0, &player, nullptr);
    ParameterHandler_SetCoach(nullptr, 0, &coach);

    const PLACEHOLDER_CASE cases[] = {
        {"short by default", u"{0:PLAYER_SLOT0:POSITION}", u"PG"},
        {"long", u"{0:PLAYER_SLOT0:POSITION:LONG}", u"Point Guard"},
        {"long plural", u"{0:PLAYER_SLOT0:POSITION:LONG_PLURAL}", u"Point Guards"},
        {"an unknown form", u"{0:PLAYER_SLOT0:POSITION:TALL}", u""},
        {"position 5 (none) has no text here", u"{0:PLAYER_SLOT0:SECONDARY_POSITION}", u""},
        {"hand", u"{0:PLAYER_SLOT0:HAND}", u"right"},
        {"player type", u"{0:PLAYER_SLOT0:PLAYER_TYPE}", u"slasher"},
        {"player type, long form names the player again", u"{0:PLAYER_SLOT0:PLAYER_TYPE:LONG}", u"a slasher"},
        {"player type, other words", u"{0:PLAYER_SLOT0:PLAYER_TYPE:WIDE}", u""},
        {"column title", u"{0:PLAYER_SLOT0:TITLE:SHORT}", u"PLR"},
        {"column title needs a form", u"{0:PLAYER_SLOT0:TITLE}", u""},
        {"college", u"{0:PLAYER_SLOT0:COLLEGE:POSSESSIVE}", u"Tech's"},
        {"contract length counts this year", u"{0:PLAYER_SLOT0:CONTRACT_DATA:CONTRACT_LENGTH}", u"1"},
        {"a wage year beyond the contract table", u"{0:PLAYER_SLOT0:WAGE:7}", u""},
        {"staff role", u"{0:COACH_SLOT0:POSITION}", u"assistant"},
    };
    for (const PLACEHOLDER_CASE& c : cases) EXPECT_EQ(SlotPrint(c.placeholder), c.expected) << c.what;

    player.PositionWord = (player.PositionWord & ~(7u << 14)) | (2u << 14);
    EXPECT_EQ(SlotPrint(u"{0:PLAYER_SLOT0:SECONDARY_POSITION}"), u"SF");
    Player_SetPlayerType(&player, 9);
    EXPECT_EQ(SlotPrint(u"{0:PLAYER_SLOT0:PLAYER_TYPE}"), u"") << "types above 8 have no text";
}

TEST(TokenFormatters, NumberWordsFromMinusTenToAHundredReadTheirValueAndOthersZero) {
    EXPECT_EQ(GameText_ParseNumberToken(KZStringCrcConst("250")), 0);
    EXPECT_EQ(GameText_ParseNumberToken(KZStringCrcConst("100")), 100);
    EXPECT_EQ(GameText_ParseNumberToken(KZStringCrcConst("-10")), -10);
    EXPECT_EQ(GameText_ParseNumberToken(KZStringCrcConst("-11")), 0);
    EXPECT_EQ(GameText_ParseNumberToken(KZStringCrcConst("NAME")), 0);
}

TEST(TokenFormatters, NumberedTextKeysHashLikeTheirNames) {
    EXPECT_EQ(TextParams_GetPositionText(TEXTPARAM_POSITION_LONG_PLURAL, 5),
              KZStringCrcConst("TEXTPARAM_POSITION_LONG_PLURAL_5"));
    EXPECT_EQ(TextParams_GetStaffRoleText(12), KZStringCrcConst("TEXTPARAM_STAFF_ROLE_12"));
    EXPECT_EQ(TextParams_GetPositionText(TEXTPARAM_POSITION_SHORT, 6), 0u);
    EXPECT_EQ(TextParams_GetPlayerTypeText(-1), 0u);
}

TEST(TokenFormatters, NullRecordsAndCursorsWriteNothing) {
    kzwchar out[32] = {};
    KZSTRINGBUFFER buffer(out, 32, 0);
    const kzwchar* cursor = u"NAME}";
    ParameterHandler_FormatTeamToken(&buffer, nullptr, &cursor);
    ParameterHandler_FormatPlayerToken(&buffer, nullptr, &cursor);
    ParameterHandler_FormatCoachToken(&buffer, nullptr, &cursor);
    TEAMDATA team{};
    ParameterHandler_FormatTeamToken(&buffer, &team, nullptr);
    const void* no_team = nullptr;
    ParameterHandler_WriteTeamParameter(&buffer, &no_team, u"NAME}");
    EXPECT_EQ(buffer.GetLength(), 0);
}
// Season wins and losses come from the statistics service; 20-9 for every team.
float TokenTestSeasonStat(const TEAMDATA*, int stat_id, int) {
    if (stat_id == STAT_TEAM_WINS) return 20.0f;
    if (stat_id == STAT_TEAM_LOSSES) return 9.0f;
    return 0.0f;
}

TEST_F(TextParameterSlots, TeamRecordsStreaksAndRanksWriteTheirTexts) {
    kzlocalize_testing::LOCALIZED_TEXTS record_texts({
        {TEXTPARAM_TEXT::RecordSecondForm, u"{0} and {1}"},
        {TEXTPARAM_TEXT::StreakWon, u"W{0}"},
        {TEXTPARAM_TEXT::StreakLost, u"L{0}"},
        {TEXTPARAM_TEXT::NoStreak, u"none"},
        {TEXTPARAM_TEXT::WinningStreak, u"won {0}"},
        {TEXTPARAM_TEXT::LosingStreak, u"lost {0}"},
        {TEXTPARAM_TEXT::Dash, u"-"},
        {TEXTPARAM_TEXT::RankSole, u"sole {0}"},
        {TEXTPARAM_TEXT::RankTied, u"tied {0}"},
        {TEXTPARAM_TEXT::RankSoleOrdinal, u"sole ordinal {0}"},
        {TEXTPARAM_TEXT::RankTiedOrdinal, u"tied ordinal {0}"},
        {GAMETEXT_TEXT::OrdinalNumber, u"{0}"},
    });
    Stat_SetSources(TokenTestSeasonStat, nullptr);
    ParameterHandler_SetTeam(nullptr, 0, &team);
    Team_RecordWin(&team, 1);
    Team_RecordLoss(&team, 0);
    Team_RecordLoss(&team, 0);  // lost two, the second and third on the road
    for (const int won : {1, 0, 1}) Team_AddLastTenResult(&team, 1, won);
    Team_AddLastTenResult(&team, 0, 0);

    const PLACEHOLDER_CASE cases[] = {
        {"season wins", u"{0:TEAM_SLOT0:WINS}", u"20"},
        {"season losses", u"{0:TEAM_SLOT0:LOSSES}", u"9"},
        {"away wins are the season's less the home wins", u"{0:TEAM_SLOT0:AWAY_WINS}", u"8"},
        {"away losses", u"{0:TEAM_SLOT0:AWAY_LOSSES}", u"6"},
        {"season record", u"{0:TEAM_SLOT0:RECORD}", u"20-9"},
        {"overall record", u"{0:TEAM_SLOT0:RECORD:OVERALL}", u"20-9"},
        {"last ten, all games", u"{0:TEAM_SLOT0:RECORD:LAST10}", u"2-2"},
        {"last ten at home", u"{0:TEAM_SLOT0:RECORD:LAST10:HOME}", u"2-1"},
        {"last ten on the road", u"{0:TEAM_SLOT0:RECORD:LAST10:ROAD:SEASON}", u"0-1"},
        {"losing streak", u"{0:TEAM_SLOT0:RECORD:STREAK}", u"L2"},
        {"home streak", u"{0:TEAM_SLOT0:RECORD:STREAK:HOME}", u"W1"},
        {"road streak as a number", u"{0:TEAM_SLOT0:RECORD:STREAK:ROAD:NUM_ONLY}", u"-2"},
        {"season streak as a number", u"{0:TEAM_SLOT0:RECORD:STREAK:SEASON:NUM_ONLY}", u"-2"},
        {"no winning streak", u"{0:TEAM_SLOT0:RECORD:STREAK:WIN}", u"none"},
        {"current streak", u"{0:TEAM_SLOT0:STREAK}", u"lost 2"},
        {"conference rank", u"{0:TEAM_SLOT0:CONFERENCE_RANK}", u"sole 1"},
        {"division rank", u"{0:TEAM_SLOT0:DIVISION_RANK:ORDINAL}", u"sole ordinal 1"},
    };
    for (const PLACEHOLDER_CASE& c : cases) EXPECT_EQ(SlotPrint(c.placeholder), c.expected) << c.what;

    Team_RecordWin(&team, 1);
    EXPECT_EQ(SlotPrint(u"{0:TEAM_SLOT0:STREAK}"), u"won 1");
    Team_SetKind(&team, 5);
    EXPECT_EQ(SlotPrint(u"{0:TEAM_SLOT0:RECORD}"), u"") << "kind-5 teams keep no season record";
    EXPECT_EQ(SlotPrint(u"{0:TEAM_SLOT0:RECORD:OVERALL}"), u"");
    EXPECT_EQ(SlotPrint(u"{0:TEAM_SLOT0:RECORD:HOME}"), u"12-3") << "the home bytes are still written";
    team = TEAMDATA{};
    team.TeamName = name;
    ParameterHandler_SetTeam(nullptr, 0, &team);
    EXPECT_EQ(SlotPrint(u"{0:TEAM_SLOT0:STREAK}"), u"-") << "no streak writes the dash";
    EXPECT_EQ(SlotPrint(u"{0:TEAM_SLOT0:RECORD:STREAK}"), u"none");
    Stat_SetSources(nullptr, nullptr);
}

TEST_F(TextParameterSlots, PlayerBirthNicknameAndInjuriesWriteTheirTexts) {
    kzlocalize_testing::LOCALIZED_TEXTS biography_texts({
        {TEXTPARAM_TEXT::BirthDate, u"{0}/{1}/{2}"},
        {TEXTPARAM_TEXT::BirthDay, u"day {0}"},
        {TEXTPARAM_TEXT::BirthMonth, u"month {0}"},
        {TEXTPARAM_TEXT::BirthYear, u"year {0}"},
        {TEXTPARAM_TEXT::BirthYearUnknown, u"year unknown"},
        {Nickname_GetTextId(3), u"the third nickname"},
        {Injury_GetTypeTextId(2), u"sprain"},
        {Injury_GetTypeTextId(4), u"strain"},
    });
    Player_SetBirth(&player, 1990, 3, 14);
    player.NicknameWord = 3;
    Player_SetInjuryType(&player, 0, 2);
    Player_SetLastInjuryType(&player, 0, 4);
    ParameterHandler_SetPlayer(nullptr, 0, &player, nullptr);

    const PLACEHOLDER_CASE cases[] = {
        {"birth date, the month as its index", u"{0:PLAYER_SLOT0:BIRTHDATE}", u"14/2/1990"},
        {"birth day", u"{0:PLAYER_SLOT0:BIRTHDAY}", u"day 14"},
        {"birth month index", u"{0:PLAYER_SLOT0:BIRTHMONTH}", u"month 2"},
        {"birth year", u"{0:PLAYER_SLOT0:BIRTHYEAR}", u"year 1990"},
        {"created nickname", u"{0:PLAYER_SLOT0:CREATED_NICKNAME}", u"the third nickname"},
        {"current injury", u"{0:PLAYER_SLOT0:INJURY}", u"sprain"},
        {"last injury", u"{0:PLAYER_SLOT0:LAST_INJURY}", u"strain"},
    };
    for (const PLACEHOLDER_CASE& c : cases) EXPECT_EQ(SlotPrint(c.placeholder), c.expected) << c.what;

    Player_SetBirth(&player, 31, 1, 1);  // an age kept in place of a birth date
    EXPECT_EQ(SlotPrint(u"{0:PLAYER_SLOT0:BIRTHYEAR}"), u"year unknown");
    player.NicknameWord = NICKNAME_COUNT;
    EXPECT_EQ(SlotPrint(u"{0:PLAYER_SLOT0:CREATED_NICKNAME}"), u"") << "indices past the table name no nickname";
}

TEST_F(TextParameterSlots, PlayerContractAndInjuryStatusWriteTheirTexts) {
    kzlocalize_testing::LOCALIZED_TEXTS status_texts({
        {TEXTPARAM_TEXT::FreeAgent, u"free agent"},
        {TEXTPARAM_TEXT::ContractOneYear, u"one year, {0}"},
        {TEXTPARAM_TEXT::ContractYearsAndTotal, u"{0} years, {1}"},
        {TEXTPARAM_TEXT::PlaysInjured, u"plays hurt"},
        {TEXTPARAM_TEXT::Healthy, u"healthy"},
        {TEXTPARAM_TEXT::InjuredButAvailable, u"doubtful"},
        {TEXTPARAM_TEXT::InjuredOut, u"out"},
        {TEXTPARAM_TEXT::PlaysInjuredIcon, u"[hurt]"},
        {TEXTPARAM_TEXT::InjuredButAvailableIcon, u"[doubtful]"},
        {TEXTPARAM_TEXT::InjuredOutIcon, u"[out]"},
        {Contract_GetOptionTextId(2), u"team option"},
        {GAMETEXT_TEXT::Thousands, u"{0}K"},
    });
    Player_SetContractYearsLeft(&player, 2);
    Player_SetContractSalary(&player, 0, 1000);
    Player_SetContractSalary(&player, 1, 2000);
    Player_SetContractSalary(&player, 2, 4000);  // beyond the years left
    Player_SetContractOption(&player, 2);
    ParameterHandler_SetPlayer(nullptr, 0, &player, nullptr);
    EXPECT_EQ(SlotPrint(u"{0:PLAYER_SLOT0:CONTRACT}"), u"2 years, 3K") << "the total counts only the years left";
    Player_SetContractYearsLeft(&player, 1);
    EXPECT_EQ(SlotPrint(u"{0:PLAYER_SLOT0:CONTRACT}"), u"one year, 1K");
    EXPECT_EQ(SlotPrint(u"{0:PLAYER_SLOT0:CONTRACT_OPTION}"), u"team option");
    EXPECT_EQ(SlotPrint(u"{0:PLAYER_SLOT0:CONTRACT_OPTION:NAME}"), u"team option");

    struct INJURY_CASE {
        const char* what;
        int type, state;
        const char16_t* plain;
        const char16_t* icon;
    };
    const INJURY_CASE injuries[] = {
        {"healthy", 0, 0, u"healthy", u""},
        {"plays through an injury", 2, 0, u"plays hurt", u"[hurt]"},
        {"injured but available", 2, 2, u"doubtful", u"[doubtful]"},
        {"out", 2, AVAILABILITY_OUT, u"out", u"[out]"},
    };
    for (const INJURY_CASE& c : injuries) {
        Player_SetInjuryType(&player, 0, c.type);
        Player_SetInjuryState(&player, 0, c.state);
        EXPECT_EQ(SlotPrint(u"{0:PLAYER_SLOT0:INJURY_STATUS}"), c.plain) << c.what;
        EXPECT_EQ(SlotPrint(u"{0:PLAYER_SLOT0:INJURY_STATUS:ICON}"), c.icon) << c.what;
    }

    player.Morale = 64.7f;
    EXPECT_EQ(SlotPrint(u"{0:PLAYER_SLOT0:MORALE}"), u"64") << "morale is written as a whole number";
    player.Team = nullptr;
    EXPECT_EQ(SlotPrint(u"{0:PLAYER_SLOT0:CONTRACT}"), u"free agent");
    EXPECT_EQ(SlotPrint(u"{0:PLAYER_SLOT0:CONTRACT_OPTION}"), u"free agent");
}
}  // namespace
