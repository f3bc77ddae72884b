// Team and arena filters: the roster's teams (or arenas) of the kinds a
// mask names, walked in roster order with wrap-around, counted and indexed.
// Walks over a mask that nothing passes stop after one full turn.
#pragma once

#include <cstdint>

struct TEAMDATA;
struct STADIUMDATA;

constexpr uint32_t TEAM_FILTER_NOT_FOUND = 0xFFFFFFFFu;

bool Team_PassesFilter(const TEAMDATA* team, uint32_t mask);
TEAMDATA* Team_GetFirstFiltered(uint32_t mask);
// Mask 0 answers the team itself; otherwise the next (previous) passing
// team, which may be the team itself after a full turn; null when none.
TEAMDATA* Team_GetNextFiltered(const TEAMDATA* team, uint32_t mask);
TEAMDATA* Team_GetPreviousFiltered(const TEAMDATA* team, uint32_t mask);
int Team_CountFiltered(uint32_t mask);
// The first passing team advanced up to n times, stopping when the walk
// comes back to the first; null when none passes.
TEAMDATA* Team_GetNthFilteredTeam(uint32_t mask, int n);
uint32_t Team_GetFilteredIndex(uint32_t mask, const TEAMDATA* team);

bool Arena_PassesFilter(const STADIUMDATA* arena, uint32_t mask);
STADIUMDATA* Arena_GetFirstFiltered(uint32_t mask);
STADIUMDATA* Arena_GetNextFiltered(const STADIUMDATA* arena, uint32_t mask);
int Arena_CountFiltered(uint32_t mask);
STADIUMDATA* Arena_GetNthFiltered(uint32_t mask, int n);
