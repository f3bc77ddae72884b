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
#define KZ_UNIFORM_PART(N) uint32_t Uniform_GetPartColor##N(const UNIFORMDATA* uniform);
KZ_UNIFORM_PART(0)
KZ_UNIFORM_PART(1)
KZ_UNIFORM_PART(2)
KZ_UNIFORM_PART(3)
KZ_UNIFORM_PART(4)
KZ_UNIFORM_PART(5)
KZ_UNIFORM_PART(6)
KZ_UNIFORM_PART(7)
KZ_UNIFORM_PART(8)
KZ_UNIFORM_PART(9)
KZ_UNIFORM_PART(10)
KZ_UNIFORM_PART(11)
KZ_UNIFORM_PART(12)
KZ_UNIFORM_PART(13)
KZ_UNIFORM_PART(14)
KZ_UNIFORM_PART(15)
KZ_UNIFORM_PART(16)
KZ_UNIFORM_PART(17)
KZ_UNIFORM_PART(18)
KZ_UNIFORM_PART(19)
KZ_UNIFORM_PART(20)
KZ_UNIFORM_PART(21)
#undef KZ_UNIFORM_PART

string_crc Uniform_GetBaseNameHash(const UNIFORMDATA* uniform);
string_crc Team_GetKeyHash(const TEAMDATA* team);
string_crc Team_GetKey2Hash(const TEAMDATA* team);
string_crc Team_GetLogoHash(const TEAMDATA* team);
int Team_GetAnnouncerNameId(const TEAMDATA* team);
int Team_GetAnnouncerNameId2(const TEAMDATA* team);

void Uniform_GetPackedSize(const UNIFORMDATA* uniform, int* record_size, int* text_size);
void Uniform_PackInto(const UNIFORMDATA* uniform, uint8_t** record_cursor, uint8_t** text_cursor);
