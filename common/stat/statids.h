// Stat ids and scopes: the vocabulary of every statistic the game reads.
//
// Ids 1-112 are kept in stores, 113-224 are computed from other stats, 226-233
// belong to coaches, 235-237 are text forms only. 239 stands for the stat the
// director has in focus and 240-244 for the five slots of its stat sort; they
// are resolved before anything else looks at an id.
#pragma once

#include <cstdint>
#include <initializer_list>

using STAT_ID = int32_t;
using STAT_SCOPE = int32_t;

constexpr STAT_ID STAT_FREE_THROWS_MADE = 1;
constexpr STAT_ID STAT_FREE_THROWS_ATTEMPTED = 2;
constexpr STAT_ID STAT_FIELD_GOALS_MADE = 3;
constexpr STAT_ID STAT_FIELD_GOALS_ATTEMPTED = 4;
constexpr STAT_ID STAT_THREES_MADE = 7;
constexpr STAT_ID STAT_THREES_ATTEMPTED = 8;
constexpr STAT_ID STAT_POINTS = 60;
constexpr STAT_ID STAT_GAMES_PLAYED = 75;
constexpr STAT_ID STAT_POINTS_ALLOWED = 81;
constexpr STAT_ID STAT_FIRST_COMPUTED = 113;
constexpr STAT_ID STAT_FIRST_DEFINED = 114;
constexpr STAT_ID STAT_LAST_COMPUTED = 224;
constexpr STAT_ID STAT_MINUTES_PER_GAME = 134;
// The query answers 0 from this id on.
constexpr STAT_ID STAT_QUERY_LIMIT = 234;
constexpr STAT_ID STAT_CURRENT = 239;
constexpr STAT_ID STAT_SORT_FIRST = 240;
constexpr STAT_ID STAT_SORT_LAST = 244;
// Ids 0-244 have a slot in the availability and value-class tables.
constexpr int STAT_TABLE_SIZE = 245;

constexpr STAT_SCOPE STAT_SCOPE_CURRENT_GAME = 0;
constexpr STAT_SCOPE STAT_SCOPE_BOXSCORE = 15;
constexpr STAT_SCOPE STAT_SCOPE_SEASONSTAT = 16;
constexpr STAT_SCOPE STAT_SCOPE_SEASONSPLIT = 17;
constexpr STAT_SCOPE STAT_SCOPE_STATQUERY = 18;
constexpr STAT_SCOPE STAT_SCOPE_THIS_SEASON_ONLY = 20;
constexpr STAT_SCOPE STAT_SCOPE_LAST_10_GAMES = 34;
constexpr STAT_SCOPE STAT_SCOPE_PLAYOFFS = 48;
constexpr STAT_SCOPE STAT_SCOPE_LAST = 52;
constexpr int STAT_SCOPE_COUNT = 53;

// 239 becomes the director's current stat, 240-244 its stat-sort slots; any
// other id is returned as it is (once: a slot naming 239 stays 239).
STAT_ID Stat_ResolveId(STAT_ID stat);
// Ids 113-224 after resolution (113 counts but has no definition).
bool Stat_IsComputed(STAT_ID stat);
// The record-bound scopes whose subject may be missing.
inline bool Stat_IsRecordBoundScope(STAT_SCOPE scope) { return scope >= 15 && scope <= 17; }

// Whether an id lies in one of the ranges, each {first, last} or {single}:
// the stat tables are written as such lists.
bool Stat_IdIn(STAT_ID id, std::initializer_list<std::initializer_list<STAT_ID>> ranges);
