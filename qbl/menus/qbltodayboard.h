// The board of up to twelve league games with their scores and one featured
// game that the daily hub and a few other front-end screens show. Two
// sources: the league feed (the online stat service's season, live scores
// polled every minute) and the calendar (the roster's schedule looked up by
// today's date, without scores). Screens read it and never change it.
#pragma once

#include <cstdint>

#include "qbl/roster/gamedate.h"

struct SEASON_GAME;
struct LIVE_SCORE_RECORD;
struct PLAYERDATA;
struct TEAMDATA;

constexpr int32_t QBLTODAY_BLOCK_GAMES = 6;
constexpr int32_t QBLTODAY_STORED_GAMES = 12;
constexpr float QBLTODAY_LIVE_SCORE_SECONDS = 60.0f;

enum QBLTODAY_MODE : int32_t { QBLTODAY_NOT_STARTED = 0, QBLTODAY_LEAGUE_FEED = 1, QBLTODAY_CALENDAR = 2 };
enum QBLTODAY_FEATURED : int32_t { QBLTODAY_FEATURED_NONE = 0, QBLTODAY_FEATURED_INTEREST = 2, QBLTODAY_FEATURED_FINALS = 4 };

struct QBLTODAY_BLOCK {
    int32_t count;
    SEASON_GAME* games[QBLTODAY_BLOCK_GAMES];
    LIVE_SCORE_RECORD* liveScores[QBLTODAY_BLOCK_GAMES];
};

struct QBLTODAY_GAMEBOARD {
    int32_t mode;
    int32_t loadState;  // league feed: 0 idle, 1 feed to be started, 2 waiting for the feed
    int32_t storedCount;
    SEASON_GAME* stored;  // QBLTODAY_STORED_GAMES copies of calendar games
    // Block 0: home team in conference 1; block 1: home team in conference 0.
    QBLTODAY_BLOCK block[2];
    SEASON_GAME* featuredGame;
    int32_t featuredKind;
    float liveScoreTimer;
    int32_t reloadPending;
};

QBLTODAY_GAMEBOARD* QBLTodayBoard_Get();

void QBLTodayBoard_Start(bool calendar);
void QBLTodayBoard_Clear();
void QBLTodayBoard_Restart();
void QBLTodayBoard_Update();
void QBLTodayBoard_PollLiveScores();
bool QBLTodayBoard_IsReady();

int32_t QBLTodayBoard_GetGameCount(int32_t block_selector);
SEASON_GAME* QBLTodayBoard_GetGame(int32_t block_selector, int32_t i);
// Display index 0-11: 0-5 entry i of block 1, 6-11 entry i-6 of block 0.
SEASON_GAME* QBLTodayBoard_GetDisplayGame(int32_t display_index);
SEASON_GAME* QBLTodayBoard_GetFeaturedGame();
int32_t QBLTodayBoard_GetFeaturedKind();
PLAYERDATA* QBLTodayBoard_PickFeaturedPlayer(PLAYERDATA* player, const SEASON_GAME* game);

float QBLToday_GetTeamInterest(const TEAMDATA* team);
int32_t QBLToday_GetGameInterest(const SEASON_GAME* game);

// The gatherings (also run by Start, Restart and Update).
void QBLTodayBoard_GatherSeason();
void QBLTodayBoard_GatherCalendar();
// The calendar gathered as of that date and time.
void QBLTodayBoard_GatherCalendarAt(GAMEDATE now);
void QBLTodayBoard_GatherLatest();
