// Ratings and attributes: the 136 rating bytes of a player, their display
// encoding, the per-attribute getters and setters, boosts, the overall and
// durability ratings, the rating snapshot, and the in-game ratings that add
// the franchise's bonuses and the injury.
//
// Attributes 0-57 are abilities stored as (r - 25) x 3 and read as 25-99 with
// boosts; 58-132 are tendencies 0-100; 133-135 are computed.
#pragma once

#include <cstdint>

#include "qbl/roster/rosterrecords.h"

constexpr int RATED_ATTRIBUTE_COUNT = 58;
constexpr int TENDENCY_FIRST_ATTRIBUTE = 58;
constexpr int TENDENCY_LAST_ATTRIBUTE = 132;
constexpr int ATTRIBUTE_OVERALL = 133;
constexpr int ATTRIBUTE_SECOND_COMPUTED = 134;
constexpr int ATTRIBUTE_DURABILITY = 135;
constexpr int ATTRIBUTE_GENERAL_DURABILITY = 36;
constexpr int ATTRIBUTE_LIFTED_BY_OVERALL = 41;
constexpr int RATING_MIN = 25;
constexpr int RATING_MAX = 99;
constexpr int OVERALL_POSITIONS = 6;
constexpr int OVERALL_PLAYER_TYPES = 9;
constexpr int COMPOSITE_FORMULA_COUNT = 16;
// Height used for a player without body measures.
constexpr float RATING_DEFAULT_HEIGHT_CM = 184.1f;

// Encoding.
int Rating_RawToDisplay(int raw);
int Rating_DisplayToRaw(int display);
float Rating_RawToDisplayFloat(int raw);
int Rating_FromHeight(float height_cm);
float Rating_ToUnit(int rating);
int Rating_FromUnit(float value);
bool Rating_IsComputed(int attribute);
bool Rating_IsDurability(int attribute);
// Group 1-6 ("Inside Scoring" ... "Athleticism"), 0 outside the six.
int Attribute_GetGroup(int attribute);
float Rating_GetOverallWeight(int attribute, int position, int player_type);

// The online park's neighbourhood boosts: neighbourhood 1-3 raises two
// rating groups each by its feature code's value (defaults 4, 3 and 5).
int Rating_GetNeighbourhoodBoost(int neighbourhood, int group);

// Stored values.
int Player_GetStoredRating(const PLAYERDATA* player, int attribute);
void Player_SetStoredRating(PLAYERDATA* player, int attribute, int value);
void Player_ApplyRatingChanges(PLAYERDATA* player);
// The boost lists' part of an attribute's modifier sum.
int Player_GetAttributeBoost(const PLAYERDATA* player, int attribute);
// The controller slot of the in-game controller driving the player, -1 none.
int Player_GetControllerIndex(const PLAYERDATA* player);
// In street matches: the user's unlocked-group bonus plus his park's boost.
int Player_GetStreetMatchModifier(const PLAYERDATA* player, int attribute);
// Everything a modified read adds to the stored value of an attribute.
int Player_GetAttributeModifier(const PLAYERDATA* player, int attribute);

// One attribute by number: the getter family's bodies.
int Player_GetAttributeByIndex(const PLAYERDATA* player, int attribute);
int Player_GetBaseAttributeByIndex(const PLAYERDATA* player, int attribute);
// Attributes 0-57: stores (rating - 25) x 3; inside the roster image it also
// drops the cached overall and raises the ratings-changed flags.
bool Player_SetAttributeByIndex(PLAYERDATA* player, int attribute, int rating);
// The in-game rating of attributes 0-57 from a base value.
int Player_GetGameAttributeWithBaseByIndex(const PLAYERDATA* player, int attribute, const TEAMDATA* team, int flag,
                                           int base);
int Player_GetGameAttributeByIndex(const PLAYERDATA* player, int attribute, const TEAMDATA* team, int flag);

// The named family: Player_GetAttributeNN, Player_GetBaseAttributeNN,
// Player_SetAttributeNN, Player_GetGameAttributeNN and
// Player_GetGameAttributeWithBaseNN for NN 00-57; Player_GetAttributeNN and
// Player_SetAttributeNN for the tendencies 58-132.
#define KZ_RATED_ATTRIBUTE(NN, K)                                                                           \
    int Player_GetAttribute##NN(const PLAYERDATA* player);                                                    \
    int Player_GetBaseAttribute##NN(const PLAYERDATA* player);                                                \
    bool Player_SetAttribute##NN(PLAYERDATA* player, int rating);                                             \
    int Player_GetGameAttribute##NN(const PLAYERDATA* player, const TEAMDATA* team, int flag);                \
    int Player_GetGameAttributeWithBase##NN(const PLAYERDATA* player, const TEAMDATA* team, int flag, int base);
#define KZ_TENDENCY_ATTRIBUTE(NN, K)                    \
    int Player_GetAttribute##NN(const PLAYERDATA* player); \
    void Player_SetAttribute##NN(PLAYERDATA* player, int value);
#include "qbl/roster/ratings_family.inc"
#undef KZ_RATED_ATTRIBUTE
#undef KZ_TENDENCY_ATTRIBUTE

// Snapshot set.
float Player_GetRatingSnapshot(const PLAYERDATA* player, int attribute);
int Player_GetRatingSnapshotInt(const PLAYERDATA* player, int attribute);
void Player_SetRatingSnapshot(PLAYERDATA* player, int attribute, int value);
void Player_TakeRatingSnapshot(PLAYERDATA* player);

// Overall rating, 0.40-0.99.
float Player_ComputeOverall(const PLAYERDATA* player, int position, int player_type, int in_game, const TEAMDATA* team,
                            int use_own_team);
float Player_GetOverallRatingValue(const PLAYERDATA* player);
float Player_GetOverallAtPosition(const PLAYERDATA* player, int position);
float Player_GetGameOverall(const PLAYERDATA* player);
float Player_GetGameOverallForTeam(const PLAYERDATA* player, const TEAMDATA* team, int use_own_team);
float Player_GetOverallTypeZero(const PLAYERDATA* player, int in_game);
// mode 0 stored, 1 for play, 2 in-game.
int Player_GetDurabilityRating(const PLAYERDATA* player, int mode);
float Player_GetCompositeRating(const PLAYERDATA* player, int formula, int argument);
float Player_GetGameCompositeRating(const PLAYERDATA* player, int formula, int argument);
int Player_GetRatingByMode(const PLAYERDATA* player, int attribute, int mode);

// The rating formulas the simulation owns (whole ratings for play).
int Player_GetRating(const PLAYERDATA* player, int attribute);
int Player_GetRawRating(const PLAYERDATA* player, int attribute);
// The context form: the rating as the current mode and the team see it.
int Player_GetContextRating(const PLAYERDATA* player, int attribute, const TEAMDATA* team);
int Player_GetContextRatingSafe(const PLAYERDATA* player, int attribute);
int Player_GetGameRating(const PLAYERDATA* player, int attribute, const TEAMDATA* team);
// 0-57 through the attribute's setter (the value is not clamped: it wraps in
// 8 bits); 58-132 the low 8 bits; 133 and above are ignored.
void Player_SetRating(PLAYERDATA* player, int attribute, int value);
// Moves an attribute by delta, never below 25 nor above cap.
void Player_AdjustRating(PLAYERDATA* player, int attribute, int delta, int cap);
// Best score over the masked positions (bits 0-5) and profiles (bits 0-8);
// ties keep the lower position, then the lower profile. Position 5 when
// nothing qualified; 0 for an empty mask.
float Player_ComputeBestOverall(const PLAYERDATA* player, int position_mask, int profile_mask, int use_context,
                                int* out_position, int* out_profile);
void Player_UpdateOverallRating(PLAYERDATA* player);
void Player_RefreshOverall(PLAYERDATA* player, int force);
void Player_ForceOverallUpdate(PLAYERDATA* player);
int Player_GetCachedOverall(PLAYERDATA* player);
float Player_GetCachedOverallFraction(PLAYERDATA* player);
// The score at the player's own position and stored profile, 25-99 (40 for a
// player without a position); the cache is neither read nor written.
int Player_GetOverallRating(const PLAYERDATA* player);
// The overall the franchise estimates from the entry's projected attributes
// for a team (unclamped); 0 for a null entry or one without a player.
struct FRANCHISE_ROSTER_ENTRY;
int Player_GetProjectedOverall(const FRANCHISE_ROSTER_ENTRY* entry, const TEAMDATA* team, int mode);
int Player_GetContextOverall(const PLAYERDATA* player);
int Player_GetContextOverallForTeam(const PLAYERDATA* player, const TEAMDATA* team, int own_team);
// Height and the athletic attributes 17, 18 and 33, 0.25-0.99.
float Player_GetAthleticComposite(const PLAYERDATA* player, int use_context);
float Player_GetRawAthleticComposite(const PLAYERDATA* player);
// Minutes of a lineup slot in the card-team ratings: the five starters share
// 70% of the game, the rest of the lineup splits what is left.
int Lineup_GetSlotMinutes(int slot, int count);
float Rating_EvaluateComposite(const PLAYERDATA* player, int formula, int flag);
// The player's rating in a rating category (type 1 ...), 25-99.
int Player_GetCategoryRating(const PLAYERDATA* player, int category_type);
// The roster's range of raw size factors at a position (0-4), which the
// size factor is normalised over.
void Rating_GetSizeFactorRange(int position, float* low, float* high);
// Over the player's reference ratings.
float Rating_EvaluateReferenceComposite(const PLAYERDATA* player, int formula);
// Replaces the composite blend (null restores it); lets callers and tests
// fix the values that grades and team blends are made from.
using RATING_COMPOSITE_EVALUATOR = float (*)(const PLAYERDATA* player, int formula, int flag);
void Rating_SetCompositeEvaluator(RATING_COMPOSITE_EVALUATOR evaluator);
float Rating_EvaluateCompositeInGame(int formula, int argument, const PLAYERDATA* player);

// The two ratings-changed flags: set by every rating setter inside the roster
// image; the ranking lists rebuild only while the first is set.
bool Roster_GetRatingsChanged();
bool Roster_GetRatingsChangedSticky();
void Roster_ClearRatingsChanged();
