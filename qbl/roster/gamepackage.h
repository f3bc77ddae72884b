// The game roster package: a small roster image holding just a game's two
// teams with their players, coaches, body measures, the arena and the two
// uniforms, every string with them, all in one block. Online games and
// replays carry it so that a game keeps the rosters it was played with.
#pragma once

#include <cstdint>

#include "qbl/roster/rosterdb.h"

constexpr int HEAD_RECORD_SIZE = 456;

// Bytes the package needs; 0 without a home team.
uint64_t GameRosterPackage_GetSize(const TEAMDATA* home, const TEAMDATA* away, const UNIFORMDATA* home_uniform,
                                   const UNIFORMDATA* away_uniform, const STADIUMDATA* arena);
// Writes the package (memory form) at the cursor, rounded up to 8, and moves
// the cursor past it. The caller reserves GameRosterPackage_GetSize bytes.
ROSTER_DATABASE* GameRosterPackage_Build(const TEAMDATA* home, const TEAMDATA* away, const UNIFORMDATA* home_uniform,
                                         const UNIFORMDATA* away_uniform, const STADIUMDATA* arena, uint8_t** cursor);
void Arena_CopyIntoPackage(const STADIUMDATA* arena, uint8_t** record_cursor, uint8_t** text_cursor);
void Team_CopyIntoPackage(const TEAMDATA* team, uint8_t** record_cursor, uint8_t** text_cursor);

// Exported created players: one player with his head record, body values and
// strings in one position-independent record for sharing.
constexpr int PLAYER_EXPORT_HEAD_OFFSET = 1032;
constexpr int PLAYER_EXPORT_BODY_OFFSET = 1488;
constexpr int PLAYER_EXPORT_TEXT_OFFSET = 1544;
// Bytes an export of the player needs.
int Player_GetExportSize(const PLAYERDATA* player);
// Copies the record, its head and body records and its three texts; the
// copy's own references point at the copies. Answers 1.
int Player_ExportToRecord(const PLAYERDATA* player, uint8_t* record);
// The export in stored form: teams and the college as ids (-1 for none),
// no statistics records, nothing that points into the roster.
void Player_ExportCreatedPlayer(uint8_t* record, const PLAYERDATA* player);
void Player_ExportIfCreated(uint8_t* record, const PLAYERDATA* player);

// A package from a peer or a stored replay (self-relative form): checked as a
// roster image, then for the package's own shape (one or two teams, at most
// one arena and two uniforms, a head record per player, no other tables,
// every roster inside its team), then relocated. A refused package is left
// as it was and the fault says why.
KZRESULT GameRosterPackage_LoadUntrusted(void* package, uint64_t size, ROSTER_IMAGE_FAULT* fault);
