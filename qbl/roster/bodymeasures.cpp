#include "qbl/roster/bodymeasures.h"

#include <algorithm>
#include <cmath>

#include "common/settings/unitformats.h"
#include "qbl/roster/player.h"
#include "qbl/roster/ratings.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rosterrecords.h"

namespace {

enum BODY_VALUE : int { BODY_HEIGHT = 0, BODY_WINGSPAN = 1 };
constexpr int kPositions = 5;
constexpr int kNoPosition = 5;
constexpr int kTierCount = 5;
constexpr float kNeutralFactor = 1.0f;

struct POSITION_SIZE {
    float HeightShare;
    float WeightLow, WeightHigh;
    float HeightLow, HeightHigh;
    float Guard, Big;
};
constexpr POSITION_SIZE kPositionSizes[kPositions] = {
    {0.8f, 165, 210, 177.8f, 198.12f, 1.0f, 0.0f},   {0.8f, 180, 220, 182.88f, 203.2f, 0.9f, 0.1f},
    {0.75f, 205, 230, 198.12f, 208.28f, 0.5f, 0.5f}, {0.75f, 215, 240, 203.2f, 210.82f, 0.1f, 0.9f},
    {0.7f, 220, 250, 205.74f, 213.36f, 0.0f, 1.0f},
};

float Unit(float value) { return std::clamp(value, 0.0f, 1.0f); }

float HeightStep() { return Settings_GetHeightFormat() <= 1 ? 2.54f : 1.0f; }
float WeightStep() { return Settings_GetWeightFormat() == 1 ? 2.2f : 1.0f; }

float GetBodyValue(const PLAYERDATA* player, int value) {
    return player && player->BodyValues ? player->BodyValues[value] : kNeutralFactor;
}
void SetBodyValue(PLAYERDATA* player, int value, float number) {
    if (player && player->BodyValues) player->BodyValues[value] = number;
}

const POSITION_SIZE* SizeOf(const PLAYERDATA* player) {
    const int position = player ? Player_GetPosition(player) : kNoPosition;
    return position >= 0 && position < kPositions ? &kPositionSizes[position] : nullptr;
}

// Measured rating k of the tier tables: an attribute, the category rating
// (17) or the overall (23).
constexpr int kCategoryRating = -1, kOverallRating = -2;
constexpr int kMeasuredRating[24] = {41, 6,  8,  10, 11, 1,
                                     30, 12, 15, 4,  28, 21,
                                     23, 17, 18, 31, 35, kCategoryRating,
                                     26, 27, 20, 40, 24, kOverallRating};

float Measure(const PLAYERDATA* player, int k) {
    switch (kMeasuredRating[k]) {
        case kCategoryRating:
            return static_cast<float>(Player_GetCategoryRating(player, 1));
        case kOverallRating:
            return static_cast<float>(Player_GetOverallRating(player));
        default:
            return static_cast<float>(Player_GetAttributeByIndex(player, kMeasuredRating[k]));
    }
}

}  // namespace

float Player_GetHeight(const PLAYERDATA* player) {
    if (!player || !player->BodyValues) return PLAYER_DEFAULT_HEIGHT;
    float height = player->BodyValues[BODY_HEIGHT];
    if (std::isnan(height)) return PLAYER_MIN_HEIGHT;
    return std::clamp(height, PLAYER_MIN_HEIGHT, PLAYER_MAX_HEIGHT);
}

void Player_SetHeight(PLAYERDATA* player, float height_cm) {
    SetBodyValue(player, BODY_HEIGHT, std::clamp(height_cm, PLAYER_MIN_HEIGHT, PLAYER_MAX_HEIGHT));
}

void Player_StepHeightUp(PLAYERDATA* player) {
    if (player) Player_SetHeight(player, std::min(Player_GetHeight(player) + HeightStep(), PLAYER_MAX_HEIGHT));
}
void Player_StepHeightDown(PLAYERDATA* player) {
    if (player) Player_SetHeight(player, std::max(Player_GetHeight(player) - HeightStep(), PLAYER_MIN_HEIGHT));
}
void Player_StepWeightUp(PLAYERDATA* player) {
    if (player) player->Weight = std::min(player->Weight + WeightStep(), PLAYER_MAX_WEIGHT);
}
void Player_StepWeightDown(PLAYERDATA* player) {
    if (player) player->Weight = std::max(player->Weight - WeightStep(), PLAYER_MIN_WEIGHT);
}

float Player_GetWingspan(const PLAYERDATA* player) {
    if (!player || !player->BodyValues) return Player_GetHeight(player) + PLAYER_DEFAULT_REACH_CM;
    return player->BodyValues[BODY_WINGSPAN];
}
void Player_SetWingspan(PLAYERDATA* player, float wingspan_cm) { SetBodyValue(player, BODY_WINGSPAN, wingspan_cm); }

float Player_GetBodyFactor7(const PLAYERDATA* player) { return GetBodyValue(player, 7); }
float Player_GetBodyFactor8(const PLAYERDATA* player) { return GetBodyValue(player, 8); }
float Player_GetBodyFactor9(const PLAYERDATA* player) { return GetBodyValue(player, 9); }
float Player_GetBodyFactor10(const PLAYERDATA* player) { return GetBodyValue(player, 10); }
float Player_GetBodyFactor11(const PLAYERDATA* player) { return GetBodyValue(player, 11); }
void Player_SetBodyFactor7(PLAYERDATA* player, float value) { SetBodyValue(player, 7, value); }
void Player_SetBodyFactor8(PLAYERDATA* player, float value) { SetBodyValue(player, 8, value); }
void Player_SetBodyFactor9(PLAYERDATA* player, float value) { SetBodyValue(player, 9, value); }
void Player_SetBodyFactor10(PLAYERDATA* player, float value) { SetBodyValue(player, 10, value); }
void Player_SetBodyFactor11(PLAYERDATA* player, float value) { SetBodyValue(player, 11, value); }

float Player_GetRawSizeFactor(const PLAYERDATA* player) {
    const POSITION_SIZE* size = SizeOf(player);
    if (!size) return 0.5f;
    const float d = Unit((Player_GetHeight(player) - size->HeightLow) / (size->HeightHigh - size->HeightLow));
    const float e = Unit((player->Weight - size->WeightLow) / (size->WeightHigh - size->WeightLow));
    return size->HeightShare * d + (1.0f - size->HeightShare) * e;
}

float Player_GetSizeFactor(const PLAYERDATA* player) {
    const float raw = Player_GetRawSizeFactor(player);
    if (!SizeOf(player)) return raw;
    float low = 0.0f, high = 1.0f;
    Rating_GetSizeFactorRange(Player_GetPosition(player), &low, &high);
    return high > low ? Unit((raw - low) / (high - low)) : 0.0f;
}

float Player_GetGuardFactor(const PLAYERDATA* player) {
    const POSITION_SIZE* size = SizeOf(player);
    return size ? size->Guard : 0.0f;
}
float Player_GetBigFactor(const PLAYERDATA* player) {
    const POSITION_SIZE* size = SizeOf(player);
    return size ? size->Big : 0.0f;
}
float Position_GetTableValue(int) { return 0.0f; }

// ---------------------------------------------------------------------------
// Position rating tiers.

const uint8_t* Roster_GetPositionTier(int position, int tier) {
    if (position < 0 || position >= kPositions || tier < 0) return nullptr;
    return static_cast<const uint8_t*>(Roster_GetRecord(ROSTER_TABLE_POSITION_RATINGS + position, tier));
}

int Player_GetRatingTier(const PLAYERDATA* player, int k) {
    if (!player || k < 0 || k >= POSITION_TIER_ENTRY_SIZE) return kTierCount - 1;
    const int position = Player_GetPosition(player);
    const uint8_t* entries[kTierCount];
    for (int tier = 0; tier < kTierCount; ++tier) {
        entries[tier] = Roster_GetPositionTier(position, tier);
        // No position, or a table short of five entries: nothing to read.
        if (!entries[tier]) return kTierCount - 1;
    }
    const float sign = entries[0][k] < entries[4][k] ? -1.0f : 1.0f;
    const float value = Measure(player, k);
    for (int tier = 0; tier < kTierCount; ++tier)
        if (value * sign >= static_cast<float>(entries[tier][k]) * sign) return tier;
    return kTierCount - 1;
}

#define KZ_RATING_TIER(NN) \
    int Player_GetRatingTier##NN(const PLAYERDATA* player) { return Player_GetRatingTier(player, 1##NN - 100); }
KZ_RATING_TIER(00)
KZ_RATING_TIER(01) KZ_RATING_TIER(02) KZ_RATING_TIER(03) KZ_RATING_TIER(04) KZ_RATING_TIER(05) KZ_RATING_TIER(06)
    KZ_RATING_TIER(07) KZ_RATING_TIER(08) KZ_RATING_TIER(09) KZ_RATING_TIER(10) KZ_RATING_TIER(11) KZ_RATING_TIER(12)
        KZ_RATING_TIER(13) KZ_RATING_TIER(14) KZ_RATING_TIER(15) KZ_RATING_TIER(16) KZ_RATING_TIER(17)
            KZ_RATING_TIER(18) KZ_RATING_TIER(19) KZ_RATING_TIER(20) KZ_RATING_TIER(21) KZ_RATING_TIER(22)
                KZ_RATING_TIER(23)
#undef KZ_RATING_TIER
