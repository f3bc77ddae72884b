#include "common/season/seasonschedule.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "common/module/standin.h"
#include "common/season/season.h"
#include "common/season/season_testing.h"
#include "common/season/seasonawards.h"
#include "common/season/seasonglobals.h"
#include "common/season/seasonqueries.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/gamemodes/playoffbracket.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rostergen.h"
#include "qbl/roster/rosterimage_builder.h"
#include "qbl/roster/team.h"

namespace {

GAMEDATE At(int month, int day, int hour, int minute) { return Date_Make(2014 + (month < 8 ? 1 : 0), month, day, hour, minute); }

class SeasonSchedule : public ::testing::Test {
protected:
    SeasonSchedule() {
        Roster_Bind(RosterGen_BuildLeague(&builder_, 1));
        GameMode_BindData(&mode_);
        GameMode_Reset();
        for (int t = 0; t < LEAGUE_TEAM_COUNT; ++t) GameMode_SetTeamAt(t, Roster_GetLeagueTeam(t));
        StandIn_ResetCounts();
    }
    ~SeasonSchedule() override {
        GameMode_SetHomeTeam(nullptr);
        GameMode_SetAwayTeam(nullptr);
        GameMode_BindData(nullptr);
        Roster_Bind(nullptr);
    }
    static TEAMDATA* Team(int i) { return Roster_GetLeagueTeam(i); }
    SEASON* Season() { return season_.Get(); }
    SEASON_SCHEDULE* Schedule() { return season_.Schedule(); }
    // One game a day from 1 November on, team i at home to team i + 1.
    void AddDailyGames(int count) {
        for (int i = 0; i < count; ++i) season_.AddGame(At(10, 1 + i, 19, 30), Team(i % 30), Team((i + 1) % 30));
    }
    int Index(const SEASON_GAME* game) { return Schedule_GetGameIndex(Schedule(), game); }

    RosterImageBuilder builder_;
    GAMEMODE_DATA mode_ = {};
    TEST_SEASON season_;
};

TEST_F(SeasonSchedule, GamesOfOneMinuteAreNumberedInInsertionOrder) {
    SEASON_GAME* games[3];
    for (SEASON_GAME*& game : games) game = Season_InsertGame(Season(), At(10, 5, 19, 0));
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(games[i], nullptr);
        EXPECT_EQ(Date_GetLowBits(Schedule()->games[i].date), i + 1);
        EXPECT_EQ(Date_GetHour(Schedule()->games[i].date), 19);
        EXPECT_EQ(Schedule()->games[i].online_code, Schedule()->games[i].date);
    }
}

TEST_F(SeasonSchedule, AFullMinutePassesTheNextGameToTheFollowingMinute) {
    for (int i = 0; i < 31; ++i) ASSERT_NE(Season_InsertGame(Season(), At(10, 5, 19, 0)), nullptr);
    SEASON_GAME* next = Season_InsertGame(Season(), At(10, 5, 19, 0));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(Date_GetMinute(next->date), 1);
    EXPECT_EQ(Date_GetLowBits(next->date), 1);
    EXPECT_EQ(Index(next), 31);
    // The next game of 19:01 follows it.
    EXPECT_EQ(Date_GetLowBits(Season_InsertGame(Season(), At(10, 5, 19, 1))->date), 2);
}

TEST_F(SeasonSchedule, InsertionsKeepDateOrderAndRefuseBadDatesAndAFullSchedule) {
    season_.AddGame(At(10, 5, 19, 30), Team(0), Team(1));
    season_.AddGame(At(10, 5, 21, 0), Team(2), Team(3));
    SEASON_GAME* between = Season_InsertGame(Season(), At(10, 5, 20, 0));
    EXPECT_EQ(Index(between), 1);
    SEASON_GAME* last = Season_InsertGame(Season(), At(11, 1, 12, 0));
    EXPECT_EQ(Index(last), 3);
    EXPECT_EQ(Date_GetLowBits(last->date), 1);
    EXPECT_EQ(Season_InsertGame(Season(), Date_Make(2014, 1, 30, 19, 0)), nullptr) << "30 February";
    Schedule()->game_count = SEASON_MAX_GAMES;
    EXPECT_EQ(Season_InsertGame(Season(), At(11, 2, 12, 0)), nullptr);
}

TEST_F(SeasonSchedule, TheCurrentIndexMovesWithInsertsAndRemovalsBeforeIt) {
    AddDailyGames(10);
    Season_TakeCurrentGame(Season(), &Schedule()->games[7]);
    Season()->first_unplayed_index = 5;
    ASSERT_EQ(Index(Season_InsertGame(Season(), At(10, 4, 12, 0))), 3);
    EXPECT_EQ(Season()->current_game_index, 8);
    EXPECT_EQ(Season()->first_unplayed_index, 6);
    ASSERT_EQ(Season_RemoveGameAt(2), 1);
    EXPECT_EQ(Season()->current_game_index, 7);
    EXPECT_EQ(Season()->first_unplayed_index, 5);
    // "No current game" moves along too, and stays past every game.
    Season_TakeCurrentGame(Season(), nullptr);
    Season_InsertGame(Season(), At(10, 1, 12, 0));
    EXPECT_EQ(Season_GetCurrentGameOf(Season()), nullptr);
}

TEST_F(SeasonSchedule, RemovingTheLastGameClearsItsSlot) {
    AddDailyGames(3);
    EXPECT_EQ(Schedule_RemoveGame(Schedule(), 3), 0);
    EXPECT_EQ(Schedule_RemoveGame(Schedule(), -1), 0);
    ASSERT_EQ(Schedule_RemoveGame(Schedule(), 2), 1);
    EXPECT_EQ(Schedule()->game_count, 2);
    EXPECT_EQ(Schedule()->games[2].date, 0u);
    EXPECT_EQ(Schedule()->games[2].team_id[0], SEASON_NO_TEAM_ID);
    EXPECT_EQ(Season_RemoveGameOnDate(At(10, 9, 19, 30)), 0);
}

TEST_F(SeasonSchedule, ARosterListLoadsUntilItsFirstInvalidDate) {
    const ROSTER_SCHEDULE_GAME entries[] = {
        {At(9, 28, 19, 1), 0, 1, 0},
        {At(9, 29, 19, 1), 2, 3, ROSTER_SCHEDULE_PRESEASON | ROSTER_SCHEDULE_PLAYOFF},
        {Date_Make(2014, 1, 30, 19, 0), 4, 5, 0},
        {At(9, 30, 19, 1), 6, 7, 0},
    };
    Season_LoadFromRoster(Season(), entries, 4);
    ASSERT_EQ(Season_GetGameCount(), 2);
    EXPECT_EQ(SeasonGame_GetHomeTeam(Season_GetGameByIndex(0)), Team(0));
    EXPECT_EQ(SeasonGame_GetAwayTeam(Season_GetGameByIndex(0)), Team(1));
    EXPECT_EQ(SeasonGame_GetStatus(Season_GetGameByIndex(0)), SEASON_PHASE_REGULAR);
    EXPECT_EQ(SeasonGame_GetStatus(Season_GetGameByIndex(1)), SEASON_PHASE_PRESEASON) << "0x20 wins over 0x08";
    EXPECT_EQ(Season_GetCurrentGame(), Season_GetGameByIndex(0));
    EXPECT_EQ(Season_GetCurrentDate(), entries[0].date);
    const ROSTER_SCHEDULE_GAME unknown_team[] = {{At(9, 28, 19, 1), 0, 77, 0}};
    Season_LoadFromRoster(Season(), unknown_team, 1);
    EXPECT_EQ(Season_GetGameByIndex(0)->team_id[1], SEASON_NO_TEAM_ID);
}

TEST_F(SeasonSchedule, SearchesByDateDayAndTeam) {
    season_.AddGame(At(10, 5, 12, 0), Team(0), Team(1));
    season_.AddGame(At(10, 5, 19, 30), Team(2), Team(3));
    season_.AddGame(At(10, 5, 22, 0), Team(4), Team(0), SEASON_PHASE_PLAYOFFS);
    season_.AddGame(At(10, 6, 19, 30), Team(1), Team(2));
    season_.AddGame(At(10, 8, 19, 30), Team(0), Team(2));
    EXPECT_EQ(Schedule_FindDate(Schedule(), 0), 0);
    EXPECT_EQ(Schedule_FindDate(Schedule(), At(11, 1, 0, 0)), 5);
    EXPECT_EQ(Schedule_FindDate(Schedule(), Schedule()->games[3].date), 3);
    EXPECT_EQ(Index(Season_GetGameOnDate(At(10, 5, 21, 0), 0)), 0) << "the day's first game, whatever the hour";
    EXPECT_EQ(Season_GetGameOnDate(At(10, 5, 21, 0), 3), nullptr);
    EXPECT_EQ(Season_GetGameCountOnDate(At(10, 5, 0, 0)), 3);
    EXPECT_EQ(Schedule_CountGamesOnDate(Schedule(), At(10, 5, 0, 0), SEASON_PHASE_REGULAR), 2);
    EXPECT_EQ(Index(Season_GetTeamGameOnDate(At(10, 5, 0, 0), Team(4))), 2);
    const GAMEDATE second = Schedule()->games[1].date;
    EXPECT_EQ(Index(Season_GetNextGameForTeamFromDate(second, Team(2))), 3) << "not the game dated exactly then";
    EXPECT_EQ(Index(Season_GetFirstGameFromDate(second)), 1);
    EXPECT_EQ(Index(Season_GetLastGameForTeamBefore(second, Team(0))), 0);
    EXPECT_EQ(Index(Season_GetNextGameForTeam(&Schedule()->games[0], Team(0))), 2);
    EXPECT_EQ(Index(Season_GetPreviousGameForTeam(&Schedule()->games[4], Team(1))), 3);
    EXPECT_EQ(Index(Season_GetNextMeeting(&Schedule()->games[0], Team(0), Team(2))), 4);
    EXPECT_EQ(Season_GetNextMeeting(&Schedule()->games[0], Team(0), Team(0)), nullptr);
    EXPECT_EQ(Index(Season_FindNthGameAfter(&Schedule()->games[0], 1, Team(2))), 3);
    EXPECT_EQ(Season_CountGamesBetween(At(10, 5, 0, 0), At(10, 7, 0, 0), Team(2)), 2);
    EXPECT_EQ(Season_CountHomeGamesBetween(At(10, 5, 0, 0), At(10, 9, 0, 0), Team(0)), 2);
    EXPECT_EQ(Season_CountMeetings(Team(0), Team(2)), 1);
    EXPECT_EQ(Index(Season_GetLastRegularSeasonGame()), 4);
    EXPECT_EQ(Season_GetFirstGameOfKind2(), &Schedule()->games[0]);
    SEASON_GAME foreign;
    SeasonGame_Construct(&foreign);
    EXPECT_EQ(Season_GetPreviousGame(&foreign), nullptr);
    EXPECT_EQ(Index(Season_GetNextGameForTeam(&foreign, Team(2))), 1) << "forward searches start at the first game";
}

TEST_F(SeasonSchedule, RecordsAndHeadToHeadStopAtTheFirstUnplayedGame) {
    AddDailyGames(0);
    SEASON_GAME* games[5];
    for (int i = 0; i < 5; ++i) games[i] = season_.AddGame(At(10, 3 + i, 19, 30), Team(0), Team(1));
    TEST_SEASON::SetResult(games[0], {30, 30, 30, 30}, {20, 20, 20, 20});  // won
    TEST_SEASON::SetResult(games[1], {20, 20, 20, 30}, {20, 20, 20, 30});  // tied: a loss
    SeasonGame_SetPeriodScore(games[1], 1, 4, 5);
    SeasonGame_SetHighField(games[1], 1);  // lost in overtime
    TEST_SEASON::SetResult(games[2], {10, 10, 10, 10}, {20, 20, 20, 20});  // lost
    TEST_SEASON::SetResult(games[4], {30, 30, 30, 30}, {20, 20, 20, 20});  // after an unplayed game
    int wins = -1, losses = -1, overtime = -1;
    Season_GetTeamRecordBetween(Team(0), At(10, 1, 0, 0), At(10, 30, 0, 0), &wins, &losses, &overtime);
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(losses, 1);
    EXPECT_EQ(overtime, 1);
    EXPECT_FALSE(Season_GetHeadToHead(Team(0), Team(1), &wins, &losses));
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(losses, 2);
    EXPECT_EQ(Season_GetLastPlayedGameForTeam(Team(0)), games[2]);
    EXPECT_EQ(Season_GetUpcomingGameForTeam(Team(0)), games[3]);
}

TEST_F(SeasonSchedule, TheFirstSpecialGameIsFoundAgainAfterAnInsertInFrontOfIt) {
    SEASON_GAME* later = season_.AddGame(At(11, 10, 19, 30), Team(0), Team(1));
    SeasonGame_SetFlagKind(later, 1);
    EXPECT_EQ(Season_GetFirstSpecial1Date(), later->date);
    SEASON_GAME* earlier = season_.AddGame(At(11, 2, 19, 30), Team(2), Team(3));
    SeasonGame_SetFlagKind(earlier, 1);
    EXPECT_EQ(Season_GetFirstSpecial1Game(), earlier);
    EXPECT_EQ(Season_GetFirstSpecial1Date(), earlier->date);
    EXPECT_EQ(Season_GetFirstSpecial2Game(), nullptr);
}

// ---------------------------------------------------------------------------
// Creating and playing a game of the season

TEST_F(SeasonSchedule, ASetUpMatchingAScheduledGameOfTheDayPlaysThatGame) {
    SEASON_GAME* scheduled = season_.AddGame(At(10, 5, 19, 30), Team(0), Team(1));
    Season_TakeCurrentGame(Season(), scheduled);
    GameMode_SetHomeTeam(Team(0));
    GameMode_SetAwayTeam(Team(1));
    EXPECT_EQ(Season_CreateGame(), scheduled);
    Season_SetCurrentGame(scheduled, 0);
    Season_OnGameStart();
    EXPECT_EQ(Season_GetGameCount(), 1) << "nothing inserted";
    EXPECT_EQ(Season_GetCurrentGame(), scheduled);
}

TEST_F(SeasonSchedule, AnotherPairingIsInsertedAtSevenForTheGameAndRemovedAfterIt) {
    season_.AddGame(At(10, 5, 19, 30), Team(0), Team(1));
    season_.AddGame(At(10, 5, 22, 0), Team(2), Team(3));
    season_.AddGame(At(10, 6, 19, 30), Team(4), Team(5));
    Season_TakeCurrentGame(Season(), &Schedule()->games[0]);
    const std::vector<SEASON_GAME> before(Schedule()->games, Schedule()->games + 3);
    GameMode_SetHomeTeam(Team(1));  // the day holds 0-1, not 1-0
    GameMode_SetAwayTeam(Team(0));
    SEASON_GAME* pending = Season_CreateGame();
    ASSERT_NE(pending, nullptr);
    EXPECT_EQ(Season_GetGameCount(), 3);
    EXPECT_EQ(SeasonGame_GetHomeTeam(pending), Team(1));
    Season_SetCurrentGame(pending, 1);
    Season_OnGameStart();
    ASSERT_EQ(Season_GetGameCount(), 4);
    SEASON_GAME* inserted = Season_GetCurrentGame();
    ASSERT_NE(inserted, nullptr);
    EXPECT_EQ(Index(inserted), 0) << "19:00 comes before the 19:30 game";
    EXPECT_EQ(Date_GetHour(inserted->date), 19);
    EXPECT_EQ(Date_GetMinute(inserted->date), 0);
    EXPECT_EQ(SeasonGame_GetHomeTeam(inserted), Team(1));
    EXPECT_EQ(Season_GetFirstGameForTeam(Team(1)), inserted) << "the team indexes see the new game";
    EXPECT_TRUE(Season_HasInsertedGame());
    Season_OnGameEnd();
    ASSERT_EQ(Season_GetGameCount(), 3);
    EXPECT_EQ(std::memcmp(before.data(), Schedule()->games, sizeof(SEASON_GAME) * 3), 0);
    EXPECT_EQ(Season()->current_game_index, 0);
    EXPECT_EQ(Season_GetGlobals().current_game, nullptr);
    EXPECT_FALSE(Season_HasInsertedGame());
    EXPECT_GE(StandIn_GetCallCount("OnlineStatService_RequestUpdate"), 1);
}

TEST_F(SeasonSchedule, ADayWithoutGamesPendsAtSevenAndAfterTheLastGameNothingIsCreated) {
    season_.AddGame(At(10, 8, 19, 30), Team(0), Team(1));
    GameMode_SetHomeTeam(Team(2));
    GameMode_SetAwayTeam(Team(3));
    Season()->current_date = At(10, 6, 10, 0);
    ASSERT_NE(Season_CreateGame(), nullptr);
    EXPECT_EQ(Season_GetGlobals().pending_date, At(10, 6, 19, 0));
    Season()->current_date = At(10, 9, 10, 0);
    EXPECT_EQ(Season_CreateGame(), nullptr);
    Season_SetLoaded(Season(), false);
    Season()->current_date = At(10, 6, 10, 0);
    EXPECT_EQ(Season_CreateGame(), nullptr);
}

// ---------------------------------------------------------------------------
// Attach, release and restore

TEST_F(SeasonSchedule, AttachKeepsTheFirstSeasonAndReleaseOnlyLetsGoOfTheCurrentOne) {
    SEASON* other = Season_Create();
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(Season_Attach(other), Season());
    Season_Release(other);
    EXPECT_EQ(Season_Get(), Season());
    Season_Detach();
    EXPECT_EQ(Season_Attach(other), other);
    Season_Detach();
    Season_Attach(Season());
    Season_Destroy(other);
}

// The block holds pointers into itself; a restore at another address must
// rebind them before anything reads the schedule.
TEST_F(SeasonSchedule, ARestoredBlockIsReboundToItsOwnStorage) {
    AddDailyGames(4);
    ASSERT_TRUE(Season_AllocateBoxScore(&Schedule()->games[1], 1, 1));
    auto* copy = static_cast<SEASON*>(::operator new(sizeof(SEASON)));
    std::memcpy(copy, Season(), sizeof(SEASON));
    copy->text_count = 1;
    for (char16_t& c : copy->texts[0]) c = u'x';
    ASSERT_TRUE(Season_RebindSchedule(copy));
    EXPECT_EQ(copy->texts[0][SEASON_TEXT_CHARS - 1], 0) << "a text always ends inside its slot";
    EXPECT_EQ(copy->schedule.view.first, copy->schedule.games);
    EXPECT_EQ(copy->boxscores.lines, copy->lines);
    EXPECT_EQ(copy->totals.players, copy->player_totals);
    EXPECT_EQ(copy->splits.teams, copy->team_splits);
    EXPECT_EQ(copy->schedule.home_storage.slots, copy->schedule.home_slots);
    SEASON_GAME* found[4] = {};
    EXPECT_EQ(Schedule_QueryHomeGames(&copy->schedule, Team(1), found, 4), 1);
    EXPECT_EQ(found[0], &copy->schedule.games[1]);
    EXPECT_EQ(copy->schedule.games[1].GetLine(&copy->boxscores, 1, 0), &copy->lines[1]);
    ::operator delete(copy);
}

TEST_F(SeasonSchedule, ARestoredBlockWithCountsPastItsStorageIsRefusedAndLeftEmpty) {
    AddDailyGames(4);
    auto* copy = static_cast<SEASON*>(::operator new(sizeof(SEASON)));
    const struct {
        const char* what;
        void (*corrupt)(SEASON*);
    } cases[] = {
        {"game count", [](SEASON* s) { s->schedule.game_count = SEASON_MAX_GAMES + 1; }},
        {"negative game count", [](SEASON* s) { s->schedule.game_count = -3; }},
        {"box-score lines", [](SEASON* s) { s->boxscores.next_free = SEASON_BOXSCORE_LINE_CAPACITY + 1; }},
        {"player totals", [](SEASON* s) { s->totals.player_count = 5000; }},
        {"team splits", [](SEASON* s) { s->splits.team_count = 37; }},
        {"live scores", [](SEASON* s) { s->live_score_count = 16; }},
        {"texts", [](SEASON* s) { s->text_count = 33; }},
        {"fan votes", [](SEASON* s) { s->fan_vote_count = 451; }},
    };
    for (const auto& c : cases) {
        std::memcpy(copy, Season(), sizeof(SEASON));
        c.corrupt(copy);
        EXPECT_FALSE(Season_RebindSchedule(copy)) << c.what;
        EXPECT_EQ(copy->schedule.game_count, 0) << c.what;
        EXPECT_EQ(copy->totals.player_count, 0u) << c.what;
        EXPECT_EQ(copy->boxscores.lines, copy->lines) << c.what;
    }
    ::operator delete(copy);
}

TEST_F(SeasonSchedule, LiveScoresHoldFifteenGamesWithClampedClockFields) {
    LiveScores_Clear();
    for (uint32_t i = 1; i <= 15; ++i) ASSERT_NE(LiveScores_Add(i), nullptr);
    EXPECT_EQ(LiveScores_Add(16), nullptr);
    LIVE_SCORE* score = &Season()->live_scores[2];
    LiveScore_SetState(score, 6, 20, 12, 70);
    EXPECT_EQ(score->clock & 3u, 2u);
    EXPECT_EQ(score->clock >> 2 & 15u, 15u);
    EXPECT_EQ(score->clock >> 6 & 15u, 12u);
    EXPECT_EQ(score->clock >> 10 & 63u, 63u);
    LiveScore_SetPeriodScore(score, 1, 0, 30);
    LiveScore_SetPeriodScore(score, 1, 3, 25);
    EXPECT_EQ(LiveScore_GetTotal(score, 1), 55);
    SEASON_GAME game;
    SeasonGame_Construct(&game);
    game.online_code = 3;
    EXPECT_EQ(Season_FindLiveScore(&game), score);
}

}  // namespace

namespace {

// ---------------------------------------------------------------------------
// Splits after a game

class SeasonGameSplits : public SeasonSchedule {
protected:
    // A played game of team 0 (home) and team 20 (away; the other conference)
    // with one line per side; the home starter scores 20.
    SEASON_GAME* PlayedGame(GAMEDATE date, int phase, const int (&home)[4], const int (&away)[4]) {
        SEASON_GAME* game = season_.AddGame(date, Team(0), Team(20), phase);
        TEST_SEASON::SetResult(game, home, away);
        EXPECT_TRUE(Season_AllocateBoxScore(game, 1, 1));
        SEASON_BOXSCORE_LINE* starter = SeasonGame_GetBoxScoreLine(game, 0, 0);
        starter->SetPlayer(Team(0)->Roster[0]);
        starter->SetValue(76, 1.0f);
        starter->SetValue(186, 30.0f);
        starter->SetValue(3, 10.0f);
        SEASON_BOXSCORE_LINE* bench = SeasonGame_GetBoxScoreLine(game, 1, 0);
        bench->SetPlayer(Team(20)->Roster[5]);
        bench->SetValue(186, 12.0f);
        bench->SetValue(1, 4.0f);
        return game;
    }
    SEASON_TEAM_SPLITS* TeamSplits(int t) { return Season_GetTeamSplits(Team(t)); }
};

TEST_F(SeasonGameSplits, APlayedRegularSeasonGameFillsEverySplitItBelongsTo) {
    SEASON_GAME* game = PlayedGame(At(10, 12, 19, 30), SEASON_PHASE_REGULAR, {30, 30, 20, 20}, {20, 20, 20, 20});
    Season_RecordGameSplits(game);
    SEASON_TEAM_SPLITS* home = TeamSplits(0);
    SEASON_TEAM_SPLITS* away = TeamSplits(20);
    ASSERT_NE(home, nullptr);
    ASSERT_NE(away, nullptr);
    EXPECT_EQ(home->GetValue(SPLIT_HOME, 0, 60), 100.0f);
    EXPECT_EQ(home->GetValue(SPLIT_HOME, 0, 81), 80.0f);
    EXPECT_EQ(home->GetValue(SPLIT_WINS, 0, 79), 1.0f);
    EXPECT_EQ(home->GetValue(SPLIT_OPPONENT, 20, 75), 1.0f);
    EXPECT_EQ(home->GetValue(SPLIT_MONTH, 10, 3), 10.0f);
    EXPECT_EQ(home->GetValue(SPLIT_CONFERENCE, 0, 75), 0.0f) << "the other conference";
    EXPECT_EQ(home->GetValue(SPLIT_FIRST_HALF, 0, 75), 0.0f) << "no special game, no halves";
    EXPECT_EQ(away->GetValue(SPLIT_AWAY, 0, 60), 80.0f);
    EXPECT_EQ(away->GetValue(SPLIT_LOSSES, 0, 80), 1.0f);
    SEASON_PLAYER_SPLITS* starter = Season_GetPlayerSplits(Team(0)->Roster[0]);
    ASSERT_NE(starter, nullptr);
    EXPECT_EQ(starter->GetValue(SPLIT_STARTS, 0, 60), 20.0f);
    EXPECT_EQ(starter->GetValue(SPLIT_HOME, 0, 75), 1.0f);
    SEASON_PLAYER_SPLITS* bench = Season_GetPlayerSplits(Team(20)->Roster[5]);
    ASSERT_NE(bench, nullptr);
    EXPECT_EQ(bench->GetValue(SPLIT_STARTS, 0, 75), 0.0f);
    EXPECT_EQ(bench->GetValue(SPLIT_LOSSES, 0, 60), 4.0f);
}

TEST_F(SeasonGameSplits, APlayoffGameChangesNoSplit) {
    SEASON_GAME* game = PlayedGame(At(3, 20, 19, 30), SEASON_PHASE_PLAYOFFS, {30, 30, 20, 20}, {20, 20, 20, 20});
    Season_RecordGameSplits(game);
    EXPECT_EQ(Season()->splits.team_count, 0u);
    EXPECT_EQ(Season()->splits.player_count, 0u);
}

TEST_F(SeasonGameSplits, ATieIsALossForBothAndAnAugustGameHasNoMonth) {
    SEASON_GAME* special = season_.AddGame(At(7, 10, 19, 30), Team(1), Team(2));
    SeasonGame_SetFlagKind(special, 1);
    SEASON_GAME* game = PlayedGame(At(7, 20, 19, 30), SEASON_PHASE_REGULAR, {20, 20, 20, 20}, {20, 20, 20, 20});
    Season_RecordGameSplits(game);
    EXPECT_EQ(TeamSplits(0)->GetValue(SPLIT_LOSSES, 0, 75), 0.0f) << "no winner, no loser: wins and losses stay 0";
    EXPECT_EQ(TeamSplits(0)->GetValue(SPLIT_LOSSES, 0, 60), 80.0f);
    EXPECT_EQ(TeamSplits(20)->GetValue(SPLIT_LOSSES, 0, 60), 80.0f);
    EXPECT_EQ(TeamSplits(0)->GetValue(SPLIT_MONTH, 7, 60), 0.0f);
    EXPECT_EQ(TeamSplits(0)->GetValue(SPLIT_SECOND_HALF, 0, 60), 80.0f);
}

TEST_F(SeasonGameSplits, OnlyTheFlaggedSideChanges) {
    SEASON_GAME* game = PlayedGame(At(10, 12, 19, 30), SEASON_PHASE_REGULAR, {30, 30, 20, 20}, {20, 20, 20, 20});
    SeasonSplits_RecordGame(&Season()->splits, Season(), game, false, true);
    EXPECT_EQ(TeamSplits(0), nullptr);
    EXPECT_EQ(Season_GetPlayerSplits(Team(0)->Roster[0]), nullptr);
    ASSERT_NE(TeamSplits(20), nullptr);
    EXPECT_EQ(TeamSplits(20)->GetValue(SPLIT_AWAY, 0, 60), 80.0f);
}

}  // namespace

namespace {

// ---------------------------------------------------------------------------
// A player's team at a date

class SeasonPlayerTeams : public SeasonSchedule {
protected:
    // Traded on 1 February: he left team 0 (A) for team 1 (B).
    PLAYERDATA* TradedPlayer() {
        PLAYERDATA* player = Team(1)->Roster[14];
        player->PreviousTeamId[0] = Team(0)->TeamId;
        player->PreviousTeamUntil[0] = At(1, 1, 12, 0);
        return player;
    }
};

TEST_F(SeasonPlayerTeams, TheLastGameBeforeADateIsOfTheTeamHeBelongedToThen) {
    SEASON_GAME* a_january = season_.AddGame(At(0, 20, 19, 30), Team(0), Team(5));
    season_.AddGame(At(0, 28, 19, 30), Team(0), Team(6));
    SEASON_GAME* b_fifth = season_.AddGame(At(1, 5, 19, 30), Team(1), Team(2));
    SEASON_GAME* b_twelfth = season_.AddGame(At(1, 12, 19, 30), Team(3), Team(1));
    const PLAYERDATA* player = TradedPlayer();
    EXPECT_EQ(Season_GetLastTeamGameForPlayerBefore(At(1, 10, 0, 0), player), b_fifth);
    EXPECT_EQ(Season_GetLastTeamGameForPlayerBefore(At(0, 25, 0, 0), player), a_january);
    EXPECT_EQ(Season_GetNextTeamGameForPlayerAfter(At(1, 10, 0, 0), player), b_twelfth);
    EXPECT_EQ(Season_GetNextTeamGameForPlayerAfter(At(0, 25, 0, 0), player), &Schedule()->games[1]);
    // B's first game after his last game for A is B's, the one of 5 February.
    EXPECT_EQ(Season_GetNextTeamGameForPlayerAfter(At(0, 29, 0, 0), player), b_fifth);
    EXPECT_EQ(Season_GetLastTeamGameForPlayerBefore(0, player), nullptr);
}

TEST_F(SeasonPlayerTeams, VoteListsRankByVotesWithinTheConference) {
    PLAYERDATA* guard = Team(0)->Roster[0];    // conference 1, a guard
    PLAYERDATA* centre = Team(1)->Roster[4];   // conference 1, a centre
    PLAYERDATA* other = Team(20)->Roster[0];   // conference 0
    Season_AddVote(guard, 500);
    Season_AddVote(centre, 900);
    Season_AddVote(other, 700);
    EXPECT_EQ(Season_CountRankedPlayers(0, 0), 2);
    EXPECT_EQ(Season_GetRankedPlayer(0, 0, 1), centre);
    EXPECT_EQ(Season_GetRankedPlayerAt(0, 0, 1), guard);
    EXPECT_EQ(Season_GetRankedPlayer(0, 2, 1), guard) << "the guards' list";
    EXPECT_EQ(Season_GetRankedPlayer(0, 1, 1), centre) << "the frontcourt list";
    EXPECT_EQ(Season_GetRankedPlayer(1, 0, 1), other);
    EXPECT_EQ(Season_GetPlayerVoteRank(guard), 2);
    EXPECT_EQ(Season_GetVotes(centre), 900u);
    EXPECT_EQ(Season_GetRankedPlayer(0, 0, 33), nullptr);
}

TEST_F(SeasonPlayerTeams, PlaceholderIdsAndOpponentsForAScope) {
    EXPECT_EQ(Stat_ResolvePlaceholderId(100), 0);
    EXPECT_EQ(Stat_ResolvePlaceholderId(238), 238);
    EXPECT_EQ(Stat_ResolvePlaceholderId(245), 245);
    EXPECT_TRUE(Stat_IsPlaceholderId(238));
    EXPECT_FALSE(Stat_IsPlaceholderId(237));
    GameMode_SetHomeTeam(Team(3));
    GameMode_SetAwayTeam(Team(4));
    EXPECT_EQ(Team_GetOpponentForScope(Team(4), 3), Team(3));
    EXPECT_EQ(Team_GetOpponentForScope(Team(9), 3), nullptr);
    EXPECT_EQ(Team_GetOpponentForScope(Team(4), 15), nullptr) << "no season game bound";
}

}  // namespace

namespace {

// ---------------------------------------------------------------------------
// Awards, seeds and the stat service

TEST_F(SeasonPlayerTeams, WeeklyAndMonthlyAwardsKeepTheirSlots) {
    PLAYERDATA* player = Team(2)->Roster[1];
    EXPECT_EQ(Season_GetWeekIndex(Season(), 0), -1);
    // 29 September 2014 is the last Monday on or before 30 September.
    EXPECT_EQ(Season_GetWeekIndex(Season(), Date_Make(2014, 8, 29, 0, 0)), 0);
    EXPECT_EQ(Season_GetWeekIndex(Season(), Date_Make(2014, 9, 6, 0, 0)), 1);
    EXPECT_EQ(Season_GetWeekIndex(Season(), Date_Make(2015, 0, 5, 0, 0)), 14);
    Season_SetWeeklyAward(player, 1, Date_Make(2015, 0, 5, 0, 0));
    EXPECT_EQ(Season_GetWeeklyAward(1, Date_Make(2015, 0, 7, 0, 0)), player);
    EXPECT_EQ(Season_GetWeeklyAward(0, Date_Make(2015, 0, 7, 0, 0)), nullptr);
    EXPECT_EQ(Season()->award_slots[40 + 14], player->PlayerId);
    Season_SetMonthlyAward1(player, 0, 11);  // December: month slot 2
    EXPECT_EQ(Season()->award_slots[82], player->PlayerId);
    EXPECT_EQ(Season_GetMonthlyAward1(0, 11), player);
    Season_SetMonthlyAward3(player, 1, 7);  // August is no season month
    EXPECT_EQ(Season_GetMonthlyAward3(1, 7), nullptr);
    // The second list holds linked-team records by id: conference 1, March
    // (month slot 5) is slot 100 + 10 + 5.
    TEAMDATA* record = Team(3);
    ASSERT_NE(record->TeamId, 0);
    Season_SetMonthlyAward2(record, 1, 2);
    EXPECT_EQ(Season()->award_slots[115], record->TeamId);
    EXPECT_EQ(Season_GetMonthlyAward2(1, 2), record);
    EXPECT_EQ(Season_GetMonthlyAward2(0, 2), nullptr);
    Season_SetMonthlyAward2(nullptr, 1, 2);  // a null record stores nothing
    EXPECT_EQ(Season_GetMonthlyAward2(1, 2), record);
    Season_SetMonthlyAward2(record, 0, 8);  // September is no season month
    EXPECT_EQ(Season_GetMonthlyAward2(0, 8), nullptr);
    EXPECT_EQ(Season_GetMonthlyAward2(2, 2), nullptr);
    EXPECT_FALSE(Season_IsSeasonMonth(Season(), 8));
    EXPECT_TRUE(Season_IsSeasonMonth(Season(), 6));
}

TEST_F(SeasonPlayerTeams, APlayoffGameHandsItsStageToTheGameMode) {
    SEASON_GAME* game = season_.AddGame(At(3, 20, 19, 30), Team(0), Team(1), SEASON_PHASE_PLAYOFFS);
    Season_TakeCurrentGame(Season(), game);
    Season()->playoff_seeds[0] = Team(0)->TeamId + 1;
    GameMode_SetPlayoffStage(2);
    Season_UpdatePlayoffBracket(Season());
    EXPECT_EQ(StandIn_GetCallCount("PlayoffBracket_Rebuild"), 1);
    EXPECT_EQ(GameMode_GetPlayoffStage(), 0) << "the game belongs to no series";
    GameMode_SetPlayoffStage(3);
    Season_ResetPlayoffStage();
    EXPECT_EQ(GameMode_GetPlayoffStage(), 0);
}

TEST_F(SeasonPlayerTeams, TheSuspendedFlagHoldsTheStatServiceOn) {
    Season_SuspendStatService(false);
    Season_StopStatService();
    EXPECT_EQ(StandIn_GetCallCount("OnlineStatService_Deactivate"), 0);
    Season_ResumeStatService(false);
    Season_StopStatService();
    EXPECT_EQ(StandIn_GetCallCount("OnlineStatService_Deactivate"), 1);
    EXPECT_TRUE(Season_IsStatSyncDone());
    Season_RestartStatService();  // a season exists: nothing
    EXPECT_EQ(StandIn_GetCallCount("OnlineStatService_Activate"), 0);
}

}  // namespace
