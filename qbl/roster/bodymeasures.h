// The player's body measures as the simulation reads them.
#pragma once

#include <cstdint>

struct PLAYERDATA;

constexpr float PLAYER_MIN_HEIGHT = 137.0f;
constexpr float PLAYER_MAX_HEIGHT = 231.2f;
constexpr float PLAYER_DEFAULT_HEIGHT = 184.1f;

// Height in cm from the body-value record (value 0), held to 137.0..231.2
// (not a number reads 137.0); 184.1 without a record or a player.
float Player_GetHeight(const PLAYERDATA* player);
constexpr float PLAYER_MIN_WEIGHT = 145.0f;
constexpr float PLAYER_MAX_WEIGHT = 350.0f;
// A player without a body record reaches this far beyond his height.
constexpr float PLAYER_DEFAULT_REACH_CM = 12.7f;

struct TEAMDATA;

// Stores the height held to 137.0..231.2; nothing without a body record.
void Player_SetHeight(PLAYERDATA* player, float height_cm);
// One step of the user's height format (2.54 cm for formats 0 and 1, 1 cm
// otherwise) or weight format (2.2 lb for format 1, 1 lb otherwise).
void Player_StepHeightUp(PLAYERDATA* player);
void Player_StepHeightDown(PLAYERDATA* player);
void Player_StepWeightUp(PLAYERDATA* player);
void Player_StepWeightDown(PLAYERDATA* player);
float Player_GetWingspan(const PLAYERDATA* player);
void Player_SetWingspan(PLAYERDATA* player, float wingspan_cm);
// Body shape factors 7-11 (scales around 1.0; 1.0 without a body record).
float Player_GetBodyFactor7(const PLAYERDATA* player);
float Player_GetBodyFactor8(const PLAYERDATA* player);
float Player_GetBodyFactor9(const PLAYERDATA* player);
float Player_GetBodyFactor10(const PLAYERDATA* player);
float Player_GetBodyFactor11(const PLAYERDATA* player);
void Player_SetBodyFactor7(PLAYERDATA* player, float value);
void Player_SetBodyFactor8(PLAYERDATA* player, float value);
void Player_SetBodyFactor9(PLAYERDATA* player, float value);
void Player_SetBodyFactor10(PLAYERDATA* player, float value);
void Player_SetBodyFactor11(PLAYERDATA* player, float value);
// Height and weight within the usual range of the player's position, before
// the roster-wide normalisation; 0.5 for a player without a position.
float Player_GetRawSizeFactor(const PLAYERDATA* player);
// The same normalised over the roster's range for the position, 0-1.
float Player_GetSizeFactor(const PLAYERDATA* player);
float Player_GetGuardFactor(const PLAYERDATA* player);
float Player_GetBigFactor(const PLAYERDATA* player);
float Position_GetTableValue(int position);

// Tier tables: entry `tier` (0-4) of a position's table (0-4); null outside.
const uint8_t* Roster_GetPositionTier(int position, int tier);
constexpr int POSITION_TIER_ENTRY_SIZE = 24;
// Tier 0-4 of the player in measured rating k (0-23) against his position's
// table; 4 for a player without a position or a table short of five entries.
int Player_GetRatingTier(const PLAYERDATA* player, int k);
#define KZ_RATING_TIER(NN) int Player_GetRatingTier##NN(const PLAYERDATA* player);
KZ_RATING_TIER(00)
KZ_RATING_TIER(01) KZ_RATING_TIER(02) KZ_RATING_TIER(03) KZ_RATING_TIER(04) KZ_RATING_TIER(05) KZ_RATING_TIER(06)
    KZ_RATING_TIER(07) KZ_RATING_TIER(08) KZ_RATING_TIER(09) KZ_RATING_TIER(10) KZ_RATING_TIER(11) KZ_RATING_TIER(12)
        KZ_RATING_TIER(13) KZ_RATING_TIER(14) KZ_RATING_TIER(15) KZ_RATING_TIER(16) KZ_RATING_TIER(17)
            KZ_RATING_TIER(18) KZ_RATING_TIER(19) KZ_RATING_TIER(20) KZ_RATING_TIER(21) KZ_RATING_TIER(22)
                KZ_RATING_TIER(23)
#undef KZ_RATING_TIER
