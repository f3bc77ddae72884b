// The injury model's tables as the roster reads them: body parts and their
// weights in the durability rating, the durability attribute of each part and
// side, the injury-type rows and the two availability threshold tables. The
// rules that give, worsen and heal injuries live with the AI world; the roster
// stores the results in the player record.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kztypes.h"

struct PLAYERDATA;

constexpr int INJURY_BODY_PART_COUNT = 23;
constexpr int INJURY_TYPE_COUNT = 64;
constexpr uint32_t INJURY_FLAG_BODY_PART_MASK = 0x1F;
constexpr uint32_t INJURY_FLAG_FADES_WITH_RECOVERY = 0x400;
constexpr uint32_t INJURY_FLAG_OUT = 0x1000;
constexpr uint32_t INJURY_FLAG_SECOND_TABLE = 0x4000;

struct INJURY_BODY_PART {
    float Weight;  // share of the part in the durability rating; the parts sum to 1
};

struct AI_INJURY_TYPE {
    string_crc NameHash;
    uint32_t RelatedType;
    uint32_t Flags;  // body part in the low 5 bits, then the INJURY_FLAG_ bits
    // The share of every attribute the injury leaves (0-1).
    float AttributeImpact;
};

struct INJURY_TUNING {
    float Thresholds[2][5];  // first and second table, states 0-4
};

const INJURY_BODY_PART* Injury_GetBodyPart(int part);
bool Injury_IsTwoSidedPart(int part);
// side 0 unspecified (drawn at random with even odds), 1 first, 2 second.
int Injury_GetDurabilityAttribute(int part, int side);
// Null for a type outside the table.
const AI_INJURY_TYPE* AI_GetInjuryType(int type);
// Replaces one row of the type table (tests, and content loading later).
void AI_SetInjuryType(int type, const AI_INJURY_TYPE& row);
string_crc Injury_GetTypeHash(int type);
bool Injury_UsesSecondTable(int type);
const INJURY_TUNING* Injury_GetTuning();
// The share 0-1 of the attribute that the player's injury in the slot leaves.
float Injury_GetAttributeImpact(const PLAYERDATA* player, int slot, int attribute);
// Badge-level adjustment of the current injury; the shipped rows hold 0.
int Injury_GetBadgeAdjustment(const PLAYERDATA* player, int slot, int kind);
// Availability 0-4 of an injury on the calendar: from the days left and the
// days since it began.
int Injury_GetAvailability(int type, int days, int elapsed_days);
// Kinds 1 and 2 (franchise and career) with a current date.
bool GameMode_HasCalendar();
