// Team colours, uniform colours, the identifying hashes of a team and its
// logo, the announcer's speech ids of its city, and the packing of uniforms
// into small roster packages. Colours are 0xAARRGGBB.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kztypes.h"
#include "qbl/roster/rosterrecords.h"

constexpr uint32_t TEAM_NO_COLOUR = 0xFF5A5A5A;
constexpr int UNIFORM_PART_COUNT = 22;

uint32_t Team_GetColors(const TEAMDATA* team);
uint32_t Team_GetSecondaryColors(const TEAMDATA* team);
uint32_t Team_GetJerseyColors(const TEAMDATA* team);
uint32_t Team_GetJerseyTrimColors(const TEAMDATA* team);
bool Uniform_AreColorsValid(const UNIFORMDATA* uniform);
uint32_t Uniform_GetColor(const UNIFORMDATA* uniform, int index);
void Uniform_SetColor(UNIFORMDATA* uniform, int index, uint32_t colour);
uint32_t Uniform_GetSlotColor(const UNIFORMDATA* uniform, int slot);
uint32_t Uniform_GetPartColor(const UNIFORMDATA* uniform, int part);
// One colour getter per uniform part (the list serves both files).
#define KZ_UNIFORM_PARTS(X) X(0) X(1) X(2) X(3) X(4) X(5) X(6) X(7) X(8) X(9) X(10) X(11) X(12) X(13) X(14) X(15) X(16) X(17) X(18) X(19) X(20) X(21)
#define KZ_UNIFORM_PART(N) uint32_t Uniform_GetPartColor##N(const UNIFORMDATA* uniform);
KZ_UNIFORM_PARTS(KZ_UNIFORM_PART)
#undef KZ_UNIFORM_PART

string_crc Uniform_GetBaseNameHash(const UNIFORMDATA* uniform);
string_crc Team_GetKeyHash(const TEAMDATA* team);
string_crc Team_GetKey2Hash(const TEAMDATA* team);
string_crc Team_GetLogoHash(const TEAMDATA* team);
int Team_GetAnnouncerNameId(const TEAMDATA* team);
int Team_GetAnnouncerNameId2(const TEAMDATA* team);

void Uniform_GetPackedSize(const UNIFORMDATA* uniform, int* record_size, int* text_size);
void Uniform_PackInto(const UNIFORMDATA* uniform, uint8_t** record_cursor, uint8_t** text_cursor);
