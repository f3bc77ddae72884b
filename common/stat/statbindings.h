// Scope bindings: the records that the record-bound scopes read.
//
// A reader of a box-score line, a season-totals record or a split slot binds
// its record, asks the stat query for a computed stat in scope 15, 16 or 17
// and clears the binding; the calculator's component queries then read the
// bound record. The bindings are kept per thread, so that a binding made on
// the main thread is never seen by the rank worker's queries and the other
// way round.
#pragma once

struct SEASON_GAME;
struct SEASON_BOXSCORE_STORE;
struct SEASON_BOXSCORE_LINE;
struct SEASON_PLAYER_TOTALS;
struct SEASON_TEAM_TOTALS;
struct PLAYER_SPLIT_SLOT;
struct TEAM_SPLIT_SLOT;
struct STAT_CONTEXT;

struct STAT_SCOPE_BINDINGS {
    SEASON_GAME* Game = nullptr;
    SEASON_BOXSCORE_STORE* BoxScoreStore = nullptr;
    const SEASON_BOXSCORE_LINE* PlayerLine = nullptr;
    const SEASON_PLAYER_TOTALS* PlayerTotals = nullptr;
    const SEASON_TEAM_TOTALS* TeamTotals = nullptr;
    const PLAYER_SPLIT_SLOT* PlayerSplit = nullptr;
    const TEAM_SPLIT_SLOT* TeamSplit = nullptr;
    STAT_CONTEXT* Context = nullptr;
};

// The calling thread's bindings.
STAT_SCOPE_BINDINGS& Stat_GetBindings();

// Writes all three scope-15 bindings at once (nulls clear them).
void Stat_BindBoxScore(SEASON_GAME* game, SEASON_BOXSCORE_STORE* store, const SEASON_BOXSCORE_LINE* line);
void Stat_BindPlayerScope16Record(const SEASON_PLAYER_TOTALS* record);
void Stat_BindTeamScope16Record(const SEASON_TEAM_TOTALS* record);
void Stat_BindPlayerScope17Record(const PLAYER_SPLIT_SLOT* slot);
void Stat_BindTeamScope17Record(const TEAM_SPLIT_SLOT* slot);
// Scope 18: the stat context being evaluated (the context binds itself).
void Stat_BindContext(STAT_CONTEXT* context);
