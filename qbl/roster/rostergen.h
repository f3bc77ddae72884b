// A complete league of the project's own invention, built into a roster
// image through the roster module's own records: 30 league teams in six
// divisions with their players, head coaches, arenas and uniforms, two empty
// custom-team slots, free agents, created-player and import slots, colleges,
// the statistics and record pools, sorted name tables and made-up names;
// players carry ratings, tendencies, badges, shot zones, accessories and
// contracts. Deterministic
// for a given seed.
#pragma once

#include <cstdint>
#include <vector>

class RosterImageBuilder;
struct ROSTER_DATABASE;

constexpr int ROSTERGEN_PLAYERS_PER_TEAM = 15;
constexpr int ROSTERGEN_FREE_AGENTS = 40;
constexpr int ROSTERGEN_CUSTOM_SLOTS = 2;
constexpr int ROSTERGEN_COLLEGES = 48;
constexpr int ROSTERGEN_CREATED_SLOTS = 10;
constexpr int ROSTERGEN_IMPORT_SLOTS = 20;
// The seed the shipped league ("roster.iff") is generated from.
constexpr uint32_t ROSTERGEN_LEAGUE_SEED = 1;

// The team id of the shared library of inbound plays.
constexpr int ROSTERGEN_INBOUND_LIBRARY_TEAM = 34;

// The play ids the generated playbooks hold: each league team's playbook
// takes a half-court play in slot 0 and an inbound play in slot 1 (taken in
// turn by team), and the inbound library takes every inbound play.
struct ROSTERGEN_PLAYS {
    std::vector<uint32_t> half_court;
    std::vector<uint32_t> inbound;
};

// Null when the builder is too small for the league. Without plays the
// league has no playbooks.
ROSTER_DATABASE* RosterGen_BuildLeague(RosterImageBuilder* builder, uint32_t seed,
                                       const ROSTERGEN_PLAYS* plays = nullptr);
