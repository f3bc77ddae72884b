// A whole simulated season from the command line: a generated league, its
// schedule played game by game through the quick simulator, then standings,
// leaders and league averages written as text. The same seed writes the same
// bytes.
#pragma once

#include <cstdint>
#include <cstdio>

struct SEASON;
class RosterImageBuilder;

constexpr int SIMSEASON_LEADER_COUNT = 5;
constexpr int SIMSEASON_LEADER_STATS = 8;

// Plays every regular-season game of the attached season in schedule order
// (each through Simulator_SimulateScheduledGame) and answers how many were
// played.
int SimSeason_PlaySchedule();
// Writes the standings by division, the leader lists and the league averages.
void SimSeason_WriteReport(std::FILE* out);
// Generates league `seed` into the builder, binds it with its stat records
// ready, makes its teams a franchise-kind mode and installs the game
// presentation's stat readers. False when the league cannot be made.
bool SimSeason_BindLeague(uint32_t seed, RosterImageBuilder* builder);
// SimSeason_BindLeague, makes its 30 teams
// a franchise-kind mode, attaches a season built from schedule list 0 and
// seeds the engine's generator with `seed`. False (with nothing left bound)
// when the league cannot be made or has no schedule.
bool SimSeason_Prepare(uint32_t seed, RosterImageBuilder* builder);
// Detaches and frees the season, leaves the mode and unbinds the league.
void SimSeason_Finish();
// Generates league `seed`, makes its 30 teams a franchise-kind mode, builds
// the season from schedule list 0, seeds the engine's generator with `seed`,
// plays the season and writes the report. Answers the process exit code:
// 0 done, 1 when the league has no schedule to play.
int SimSeason_Run(uint32_t seed, std::FILE* out);
