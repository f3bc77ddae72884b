// Per-record conversion of references between the stored (self-relative)
// and the in-memory (absolute) form, and the packing of records with copies
// of their texts into self-contained blocks.
//
// Stored form of a reference field at address f: 0 is null, any other value v
// names f + v - 1.
#pragma once

#include <cstdint>

#include "qbl/roster/rosterrecords.h"

void RosterRef_Absolutise(void* field);
void RosterRef_Relativise(void* field);
// Converts count references 8 bytes apart from record + offset.
void RosterRef_AbsolutiseRun(void* record, int offset, int count);
void RosterRef_RelativiseRun(void* record, int offset, int count);

void Player_AbsolutisePointers(PLAYERDATA* player);
void Player_RelativisePointers(PLAYERDATA* player);
void Coach_AbsolutisePointers(COACHDATA* coach);
void Coach_RelativisePointers(COACHDATA* coach);
void Roster_AbsolutisePointers3(void* record);
void Roster_RelativisePointers3(void* record);
void Roster_AbsolutisePointers2(void* record);
void Roster_RelativisePointers2(void* record);
void Roster_AbsolutisePointer0(void* record);
void Roster_RelativisePointer0(void* record);
void Roster_AbsolutisePointer8(void* record);
void Roster_RelativisePointer8(void* record);
constexpr int ROSTER_BOOST_POOL_SIZE = 2500;
constexpr int ROSTER_MODIFIER_POOL_SIZE = 2000;
void Roster_AbsolutiseBoostPool(void* pool);
void Roster_RelativiseBoostPool(void* pool);
void Roster_AbsolutiseModifierPool(void* pool);
void Roster_RelativiseModifierPool(void* pool);

constexpr int BODY_MEASURES_SIZE = 56;
void Player_GetPackedSize(const PLAYERDATA* player, int* record_size, int* text_size);
void Coach_GetPackedSize(const COACHDATA* coach, int* record_size, int* text_size);
void Body_GetPackedSize(const void* body, int* record_size);
// Copy the record to *record_cursor and its texts to *text_cursor, point the
// copy at the copied texts and advance both cursors.
void Player_Pack(const PLAYERDATA* player, uint8_t** record_cursor, uint8_t** text_cursor);
void Coach_Pack(const COACHDATA* coach, uint8_t** record_cursor, uint8_t** text_cursor);
void Body_Pack(const void* body, uint8_t** cursor);
void Player_ClearPointers(PLAYERDATA* player);
// At most 15 characters each into the buffers the name fields point at.
void Coach_SetNameTexts(COACHDATA* coach, const kzwchar* text1, const kzwchar* text2);
int Roster_GetReservedCount();
