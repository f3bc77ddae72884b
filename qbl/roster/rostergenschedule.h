// The generated league's season schedule (schedule list 0): 82 rounds in
// which every league team plays once, 41 of its games at home, every pair
// meeting at least twice, each round spread over two evenings between
// 28 October 2014 and 15 April 2015 with one game per team a day.
#pragma once

#include <cstdint>

struct ROSTER_SCHEDULE_GAME;

constexpr int ROSTERGEN_SCHEDULE_TEAMS = 30;
constexpr int ROSTERGEN_SCHEDULE_GAMES_PER_TEAM = 82;
constexpr int ROSTERGEN_SCHEDULE_GAMES = ROSTERGEN_SCHEDULE_TEAMS * ROSTERGEN_SCHEDULE_GAMES_PER_TEAM / 2;

// Writes the 1,230 games in date order (mode team indexes 0-29, flags 0).
void RosterGen_WriteSeasonSchedule(ROSTER_SCHEDULE_GAME* games);
