#include <gtest/gtest.h>

#include <cstring>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/injurytypes.h"
#include "common/online/online.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/featurecode/kzfeaturecode.h"
#include "common/userdata/userprofile.h"
#include "common/conversation/gamestate.h"
#include "qbl/franchise/franchise.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/gamemodes/modesettings.h"
#include "qbl/roster/badges.h"
#include "qbl/roster/bodymeasures.h"
#include "qbl/roster/injuries.h"
#include "qbl/roster/player.h"
#include "qbl/roster/ratings.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rosterimage_builder.h"
#include "qbl/roster/roster_testing.h"

namespace {

// Tests bind a mode record of their own: another test may have left none.
GAMEMODE_DATA g_RatingsModeRecord;

struct GameModeScope {
    GameModeScope() {
        GameMode_BindData(&g_RatingsModeRecord);
        GameMode_Reset();
    }
    ~GameModeScope() {
        GameMode_Reset();
        Game_SetActive(false);
        Franchise_SetRatingSources(nullptr);
    }
};

TEST(Ratings, RawValuesShowAsRoundedDisplayValues) {
    struct CASE {
        int raw, display;
    } cases[] = {{0, 25}, {1, 25}, {2, 26}, {3, 26}, {150, 75}, {222, 99}, {223, 99}, {255, 99}};
    PLAYERDATA player = BlankPlayer();
    for (const CASE& c : cases) {
        player.Ratings[12] = static_cast<uint8_t>(c.raw);
        EXPECT_EQ(Player_GetBaseAttribute12(&player), c.display) << c.raw;
        EXPECT_EQ(Player_GetAttribute12(&player), c.display) << c.raw;
    }
    EXPECT_EQ(Rating_DisplayToRaw(99), 222);
    EXPECT_EQ(Rating_RawToDisplayFloat(0), 25.0f);
    EXPECT_EQ(Rating_RawToDisplayFloat(240), 99.0f);
    EXPECT_FLOAT_EQ(Rating_RawToDisplayFloat(100), 100 * 0.33333334f + 25.0f);
}

TEST(Ratings, SettersStoreThreeTimesTheRatingAboveTwentyFive) {
    PLAYERDATA player = BlankPlayer();
    Player_SetAttribute12(&player, 99);
    EXPECT_EQ(player.Ratings[12], 222);
    Player_SetAttribute12(&player, 25);
    EXPECT_EQ(player.Ratings[12], 0);
}

TEST(Ratings, SetterInsideTheImageDropsTheCachedOverallAndFlagsTheChange) {
    RosterImageBuilder builder;
    builder.Reserve(ROSTER_TABLE_PLAYERS, 1);
    ASSERT_NE(builder.Build(), nullptr);
    Roster_Bind(builder.GetImage());
    PLAYERDATA* inside = builder.Record<PLAYERDATA>(ROSTER_TABLE_PLAYERS, 0);
    PLAYERDATA outside = BlankPlayer();
    Roster_ClearRatingsChanged();
    inside->TypeWord = outside.TypeWord = 1u << 10;

    EXPECT_FALSE(Player_SetAttribute05(&outside, 80));
    EXPECT_EQ(outside.TypeWord, 1u << 10);
    EXPECT_FALSE(Roster_GetRatingsChanged());

    EXPECT_TRUE(Player_SetAttribute05(inside, 80));
    EXPECT_EQ(inside->TypeWord & (1u << 10), 0u);
    EXPECT_TRUE(Roster_GetRatingsChanged());
    EXPECT_TRUE(Roster_GetRatingsChangedSticky());
    Roster_Bind(nullptr);
}

TEST(Ratings, BoostsAddByGroupAndClampToTheRatingRange) {
    PLAYERDATA player = BlankPlayer();
    PLAYERACCESSORYDATA boost = {};
    boost.Kind = 1;  // "Inside Scoring", group 1
    player.BoostList = &boost;
    player.Ratings[0] = static_cast<uint8_t>(Rating_DisplayToRaw(97));
    boost.Value = 5;
    EXPECT_EQ(Player_GetAttributeBoost(&player, 0), 5);
    EXPECT_EQ(Player_GetAttribute00(&player), 99);
    EXPECT_EQ(Player_GetBaseAttribute00(&player), 97);
    EXPECT_EQ(Player_GetAttributeBoost(&player, 5), 0);  // another group

    player.Ratings[0] = static_cast<uint8_t>(Rating_DisplayToRaw(27));
    boost.Value = -7;
    EXPECT_EQ(Player_GetAttribute00(&player), 25);

    PLAYERBOOSTDATA modifier = {};
    modifier.Values[0] = 3;
    player.ModifierList = &modifier;
    boost.Value = 0;
    EXPECT_EQ(Player_GetAttributeBoost(&player, 0), 3);
    EXPECT_EQ(Player_GetAttribute00(&player), 30);
}

TEST(Ratings, TendenciesReadAtMostOneHundredAndStoreTheirByte) {
    PLAYERDATA player = BlankPlayer();
    Player_SetAttribute80(&player, 150);
    EXPECT_EQ(player.Ratings[80], 150);
    EXPECT_EQ(Player_GetAttribute80(&player), 100);
    EXPECT_EQ(Player_GetStoredRating(&player, 80), 100);
}

TEST(Ratings, StoredRatingSetterClampsNegativesAndIgnoresComputedAttributes) {
    PLAYERDATA player = BlankPlayer();
    player.Ratings[3] = 90;
    Player_SetStoredRating(&player, 3, -4);
    EXPECT_EQ(player.Ratings[3], 0);
    player.Ratings[134] = 17;
    Player_SetStoredRating(&player, 134, 60);
    EXPECT_EQ(player.Ratings[134], 17);
    EXPECT_EQ(Player_GetStoredRating(&player, 134), 0);
    EXPECT_EQ(Player_GetStoredRating(nullptr, 3), 0);
}

TEST(Ratings, NeighbourhoodBoostFeatureCodesRegistered) {
    EXPECT_EQ(Rating_GetNeighbourhoodBoost(1, 6), 4);
    EXPECT_EQ(Rating_GetNeighbourhoodBoost(1, 4), 4);
    EXPECT_EQ(Rating_GetNeighbourhoodBoost(2, 2), 3);
    EXPECT_EQ(Rating_GetNeighbourhoodBoost(3, 5), 5);
    EXPECT_EQ(Rating_GetNeighbourhoodBoost(3, 1), 0);
    EXPECT_EQ(Rating_GetNeighbourhoodBoost(0, 1), 0);
}

TEST(Ratings, ConversionsOfHeightAndUnits) {
    EXPECT_EQ(Rating_FromHeight(231.2f), 99);
    EXPECT_EQ(Rating_FromHeight(137.0f), 25);
    EXPECT_EQ(Rating_FromHeight(190.0f), static_cast<int>((190.0f - 137.0f) * 74.0f / 94.2f + 25.0f));
    EXPECT_EQ(Rating_FromUnit(0.3f), 30);
    EXPECT_EQ(Rating_FromUnit(0.2f), 25);
    EXPECT_EQ(Rating_FromUnit(1.5f), 99);
    EXPECT_FLOAT_EQ(Rating_ToUnit(120), 0.99f);
    EXPECT_TRUE(Rating_IsComputed(133));
    EXPECT_FALSE(Rating_IsComputed(132));
    for (int a : {36, 42, 56, 135}) EXPECT_TRUE(Rating_IsDurability(a)) << a;
    for (int a : {35, 41, 57, 134}) EXPECT_FALSE(Rating_IsDurability(a)) << a;
}

TEST(Ratings, OverallSpansFortyToNinetyNineHundredths) {
    PLAYERDATA player = BlankPlayer();
    float height = 231.2f;
    player.BodyValues = &height;
    memset(player.Ratings, 222, RATED_ATTRIBUTE_COUNT);
    EXPECT_FLOAT_EQ(Player_GetOverallRatingValue(&player), 0.99f);
    memset(player.Ratings, 0, RATED_ATTRIBUTE_COUNT);
    height = 137.0f;
    EXPECT_FLOAT_EQ(Player_GetOverallRatingValue(&player), 0.40f);
}

TEST(Ratings, PlayerWithoutBodyMeasuresIsRatedAtTheDefaultHeight) {
    PLAYERDATA without = BlankPlayer();
    PLAYERDATA with = BlankPlayer();
    memset(without.Ratings, 150, RATED_ATTRIBUTE_COUNT);
    memset(with.Ratings, 150, RATED_ATTRIBUTE_COUNT);
    float height = RATING_DEFAULT_HEIGHT_CM;
    with.BodyValues = &height;
    EXPECT_FLOAT_EQ(Player_GetOverallRatingValue(&without), Player_GetOverallRatingValue(&with));
    height = 200.0f;
    EXPECT_NE(Player_GetOverallRatingValue(&without), Player_GetOverallRatingValue(&with));
}

TEST(OverallWeights, EveryProfileOfAPositionWeighsTheSame) {
    const float sums[OVERALL_POSITIONS] = {96.75f, 96.75f, 96.5f, 96.0f, 96.0f, 0.0f};
    for (int position = 0; position < OVERALL_POSITIONS; ++position) {
        for (int profile = 0; profile < OVERALL_PLAYER_TYPES; ++profile) {
            float sum = 0.0f;
            for (int attribute = 0; attribute < PLAYER_RATING_COUNT; ++attribute) {
                float weight = Rating_GetOverallWeight(attribute, position, profile);
                EXPECT_GE(weight, 0.0f);
                if (attribute > 40) {
                    EXPECT_EQ(weight, 0.0f) << attribute;
                }
                sum += weight;
            }
            EXPECT_NEAR(sum, sums[position], 1e-3f) << position << "/" << profile;
        }
    }
}

TEST(OverallWeights, TunedRowsAndProfileEmphasis) {
    EXPECT_EQ(Rating_GetOverallWeight(12, 0, 0), 5.85f);
    EXPECT_EQ(Rating_GetOverallWeight(28, 0, 0), 0.0f);
    EXPECT_EQ(Rating_GetOverallWeight(27, 4, 0), 4.25f);
    EXPECT_EQ(Rating_GetOverallWeight(27, 3, 0), 4.25f);
    // Profile 5 of the point guard leans on 16-18, profile 8 on 0 and 1.
    EXPECT_EQ(Rating_GetOverallWeight(16, 0, 5), 2.75f);
    EXPECT_EQ(Rating_GetOverallWeight(17, 0, 5), 9.0f);
    EXPECT_EQ(Rating_GetOverallWeight(18, 0, 5), 9.0f);
    EXPECT_EQ(Rating_GetOverallWeight(0, 0, 8), 9.0f);
    EXPECT_EQ(Rating_GetOverallWeight(1, 0, 8), 10.0f);
    // A zero weight stays zero in every profile of the position.
    for (int profile = 0; profile < OVERALL_PLAYER_TYPES; ++profile)
        EXPECT_EQ(Rating_GetOverallWeight(28, 0, profile), 0.0f) << profile;
    EXPECT_EQ(Rating_GetOverallWeight(3, 5, 0), 0.0f);
}

TEST(SetRating, EncodedAttributesStoreThreeTimesAboveTwentyFive) {
    PLAYERDATA player = BlankPlayer();
    Player_SetRating(&player, 10, 25);
    EXPECT_EQ(player.Ratings[10], 0);
    EXPECT_EQ(Player_GetRawRating(&player, 10), 25);
    Player_SetRating(&player, 10, 99);
    EXPECT_EQ(player.Ratings[10], 222);
    EXPECT_EQ(Player_GetRawRating(&player, 10), 99);
    // Not clamped: 120 encodes to 285, which wraps to 29 in the byte.
    Player_SetRating(&player, 10, 120);
    EXPECT_EQ(player.Ratings[10], 29);
}

TEST(SetRating, PlainAttributesStoreTheByteAndReadAtMostOneHundred) {
    PLAYERDATA player = BlankPlayer();
    player.TypeWord = 1u << 10;
    Player_SetRating(&player, 60, 100);
    EXPECT_EQ(player.Ratings[60], 100);
    EXPECT_EQ(Player_GetRating(&player, 60), 100);
    Player_SetRating(&player, 60, 150);
    EXPECT_EQ(player.Ratings[60], 150);
    EXPECT_EQ(Player_GetRating(&player, 60), 100);
    EXPECT_EQ(player.TypeWord, 1u << 10);
    player.Ratings[58] = 140;
    EXPECT_EQ(Player_GetRating(&player, 58), 100);
    EXPECT_EQ(Player_GetRating(&player, 136), 0);
}

TEST(SetRating, DerivedAndOutOfRangeIndicesLeaveTheRecordAlone) {
    PLAYERDATA player = BlankPlayer();
    memset(player.Ratings, 7, sizeof player.Ratings);
    PLAYERDATA before = player;
    for (int index : {133, 134, 135, 200, -1}) Player_SetRating(&player, index, 60);
    EXPECT_EQ(memcmp(&player, &before, sizeof player), 0);
}

TEST(AdjustRating, MovesWithinTwentyFiveAndTheCap) {
    struct CASE {
        int attribute, stored, delta, cap, expected;
    } cases[] = {
        {5, 70, -80, 99, 25}, {5, 70, 40, 99, 99}, {5, 70, 40, 80, 80}, {5, 70, 3, 99, 73},
        {70, 120, 10, 99, 99},  // the old byte counts as 100
        {70, 50, -40, 99, 25},
    };
    for (const CASE& c : cases) {
        PLAYERDATA player = BlankPlayer();
        Player_SetRating(&player, c.attribute, c.stored);
        Player_AdjustRating(&player, c.attribute, c.delta, c.cap);
        EXPECT_EQ(Player_GetRawRating(&player, c.attribute), c.expected) << c.attribute << " " << c.delta;
    }
    PLAYERDATA player = BlankPlayer();
    PLAYERDATA before = player;
    Player_AdjustRating(&player, 133, 10, 99);
    EXPECT_EQ(memcmp(&player, &before, sizeof player), 0);
}

TEST(OverallRating, TopRatingsAndHeightScoreNinetyNine) {
    PLAYERDATA player = BlankPlayer();
    float height = 198.12f;  // top of the point guard's range
    player.BodyValues = &height;
    for (int attribute = 0; attribute <= 40; ++attribute) Player_SetRating(&player, attribute, 99);
    EXPECT_FLOAT_EQ(Player_GetOverallRatingValue(&player), 0.99f);
    EXPECT_EQ(Player_GetCachedOverall(&player), 99);
    EXPECT_NEAR(Player_GetCachedOverallFraction(&player), 1.0f, 1e-6f);
    EXPECT_EQ(Player_GetOverallRating(&player), 99);
}

TEST(OverallRating, PlayerWithoutPositionCachesACentresOverallButRatesForty) {
    PLAYERDATA player = BlankPlayer();
    Player_SetPosition(&player, PLAYER_POSITION_NONE);
    float height = 218.44f;
    player.BodyValues = &height;
    for (int attribute = 0; attribute <= 40; ++attribute) Player_SetRating(&player, attribute, 90);
    PLAYERDATA centre = player;
    Player_SetPosition(&centre, 4);
    Player_UpdateOverallRating(&centre);
    int cached = Player_GetCachedOverall(&player);
    EXPECT_EQ(cached, Player_GetCachedOverall(&centre));
    EXPECT_GT(cached, 40);
    EXPECT_EQ(Player_GetOverallRating(&player), 40);
    EXPECT_EQ(Player_GetPosition(&player), PLAYER_POSITION_NONE);
}

TEST(OverallRating, RatingAllPositionsKeepsThePositionAndClearsTheFlag) {
    PLAYERDATA player = BlankPlayer();
    float height = 218.44f;
    player.BodyValues = &height;
    for (int attribute = 0; attribute <= 40; ++attribute)
        Player_SetRating(&player, attribute, Rating_GetOverallWeight(attribute, 4, 0) >= 3.0f ? 95 : 40);
    PLAYERDATA centre = player;
    Player_SetPosition(&centre, 4);
    Player_SetPosition(&player, 0);
    player.HistoryWord |= 1u << 19;
    Player_UpdateOverallRating(&player);
    Player_UpdateOverallRating(&centre);
    EXPECT_EQ(Player_GetCachedOverall(&player), Player_GetCachedOverall(&centre));
    EXPECT_EQ(Player_GetPosition(&player), 0);
    EXPECT_EQ(player.HistoryWord & (1u << 19), 0u);
}

TEST(OverallRating, BestOverallTiesKeepTheLowerProfileAndEmptyMasksScoreNothing) {
    PLAYERDATA player = BlankPlayer();
    // Lowest ratings and height: every profile clamps to the same 0.40.
    float height = 137.0f;
    player.BodyValues = &height;
    int position = -1, profile = -1;
    float best = Player_ComputeBestOverall(&player, 1 << 2, 0x1FF, 0, &position, &profile);
    EXPECT_FLOAT_EQ(best, 0.40f);
    EXPECT_EQ(position, 2);
    EXPECT_EQ(profile, 0);
    EXPECT_EQ(Player_ComputeBestOverall(&player, 0, 0x1FF, 0, &position, &profile), 0.0f);
    EXPECT_EQ(position, PLAYER_POSITION_NONE);
}

TEST(OverallRating, PotentialRisesToTheOverallButNeverFalls) {
    PLAYERDATA player = BlankPlayer();
    for (int attribute = 0; attribute <= 40; ++attribute) Player_SetRating(&player, attribute, 80);
    Player_SetRating(&player, 41, 30);
    int overall = Player_GetCachedOverall(&player);
    EXPECT_EQ(Player_GetRawRating(&player, 41), overall);
    Player_SetRating(&player, 41, 99);
    Player_ForceOverallUpdate(&player);
    EXPECT_EQ(Player_GetRawRating(&player, 41), 99);
}

TEST(Lineup, StartersPlayThirtyThreeMinutesAndTheBenchSharesTheRest) {
    for (int slot = 0; slot < 5; ++slot) EXPECT_EQ(Lineup_GetSlotMinutes(slot, 5), 33);
    for (int slot = 5; slot < 8; ++slot) EXPECT_EQ(Lineup_GetSlotMinutes(slot, 8), 25);
    EXPECT_EQ(Lineup_GetSlotMinutes(5, 5), 0);
}

TEST(Durability, EqualBodyPartRatingsGiveThatDurability) {
    PLAYERDATA player = BlankPlayer();
    Player_SetRating(&player, 36, 80);
    for (int attribute = 42; attribute <= 56; ++attribute) Player_SetRating(&player, attribute, 80);
    EXPECT_EQ(Player_GetRating(&player, ATTRIBUTE_DURABILITY), 80);
    EXPECT_EQ(Player_GetRawRating(&player, ATTRIBUTE_DURABILITY), 80);
}

TEST(AthleticComposite, ReadsAsTruncatedHundredthsAtMostNinetyNine) {
    PLAYERDATA player = BlankPlayer();
    float height = 231.2f;
    player.BodyValues = &height;
    for (int attribute : {17, 18, 33}) Player_SetRating(&player, attribute, 99);
    EXPECT_FLOAT_EQ(Player_GetAthleticComposite(&player, 0), 0.99f);
    EXPECT_EQ(Player_GetRating(&player, ATTRIBUTE_SECOND_COMPUTED), 99);
    Player_SetPosition(&player, PLAYER_POSITION_NONE);
    EXPECT_FLOAT_EQ(Player_GetAthleticComposite(&player, 0), 0.25f);
}

// A player on a controller whose user belongs to a park, in a street match.
struct StreetScope {
    USER_PROFILE profile;
    CON_CONTROLLER controller;
    AI_ACTOR* actor = nullptr;
    StreetScope(PLAYERDATA* player, int park) {
        profile.parkAffiliation = park;
        controller.slot = 2;
        actor = new AI_ACTOR();
        actor->controller = &controller;
        player->Actor = actor;
        UserData_SetUserForController(2, &profile);
        Online_SetMatchType(ONLINE_MATCH_TYPE_STREET);
    }
    ~StreetScope() {
        actor->controller = nullptr;
        delete actor;
        UserData_SetUserForController(2, nullptr);
        Online_SetMatchType(ONLINE_MATCH_TYPE_NONE);
    }
};

TEST(ParkBoosts, StreetMatchBoostsTheParksGroupsOnly) {
    PLAYERDATA player = BlankPlayer();
    StreetScope street(&player, 1);
    EXPECT_EQ(Player_GetAttributeModifier(&player, 17), 4);
    EXPECT_EQ(Player_GetAttributeModifier(&player, 135), 4);
    EXPECT_EQ(Player_GetAttributeModifier(&player, 10), 0);
    Player_SetRating(&player, 17, 60);
    EXPECT_EQ(Player_GetRating(&player, 17), 64);
    EXPECT_EQ(Player_GetRawRating(&player, 17), 60);
    // An unlocked group adds its own five points.
    street.profile.unlockedGroups = 1u << 2;
    EXPECT_EQ(Player_GetAttributeModifier(&player, 10), 5);
}

TEST(ParkBoosts, NothingOutsideStreetMatchesOrWithoutAController) {
    PLAYERDATA player = BlankPlayer();
    StreetScope street(&player, 1);
    street.controller.slot = -1;
    EXPECT_EQ(Player_GetAttributeModifier(&player, 17), 0);
    street.controller.slot = 2;
    Online_SetMatchType(ONLINE_MATCH_TYPE_NONE);
    EXPECT_EQ(Player_GetAttributeModifier(&player, 17), 0);
    PLAYERDATA alone = BlankPlayer();
    Online_SetMatchType(ONLINE_MATCH_TYPE_STREET);
    EXPECT_EQ(Player_GetAttributeModifier(&alone, 17), 0);
}

TEST(ParkBoosts, OverridesTakeEffectAtTheNextReadAndHugeOnesSaturate) {
    PLAYERDATA player = BlankPlayer();
    StreetScope street(&player, 3);
    KZFEATURECODES* codes = KZFeatureCode_GetList();
    const string_crc key = KZStringCrcConst("MILL_QUARTER_BOOST");
    KZRESULT result;
    codes->SetInt64(&result, key, 0);
    EXPECT_EQ(Player_GetAttributeModifier(&player, 12), 0);
    // A 64-bit override far beyond any rating must not wrap into a penalty.
    codes->SetInt64(&result, key, 0x80000000ull);
    EXPECT_GT(Player_GetAttributeModifier(&player, 12), 0);
    Player_SetRating(&player, 12, 50);
    EXPECT_EQ(Player_GetRating(&player, 12), 99);
    codes->SetInt64(&result, key, 5);
    EXPECT_EQ(Player_GetAttributeModifier(&player, 12), 5);
}

TEST(ParkBoosts, BoostedReadStopsAtNinetyNine) {
    PLAYERDATA player = BlankPlayer();
    StreetScope street(&player, 3);  // Mill Quarter: 5 on groups 3 and 5
    Player_SetRating(&player, 12, 97);
    EXPECT_EQ(Player_GetRating(&player, 12), 99);
}

TEST(Ratings, CachedOverallRaisesAttributeFortyOne) {
    PLAYERDATA player = BlankPlayer();
    memset(player.Ratings, 200, RATED_ATTRIBUTE_COUNT);
    player.Ratings[41] = 0;
    int overall = Player_GetCachedOverall(&player);
    EXPECT_GE(overall, 25);
    EXPECT_LE(overall, 99);
    EXPECT_NE(player.TypeWord & (1u << 10), 0u);
    EXPECT_GE(Player_GetBaseAttribute41(&player), overall);
}

TEST(Ratings, SnapshotKeepsDisplayValuesForRatedAttributes) {
    PLAYERDATA player = BlankPlayer();
    Player_SetRatingSnapshot(&player, 10, 80);
    EXPECT_EQ(player.RatingSnapshot[10], 165);
    EXPECT_EQ(Player_GetRatingSnapshotInt(&player, 10), 80);
    Player_SetRatingSnapshot(&player, 90, 64);
    EXPECT_EQ(Player_GetRatingSnapshot(&player, 90), 64.0f);
    EXPECT_EQ(Player_GetRatingSnapshot(&player, 136), 0.0f);
}

TEST(Ratings, DurabilityIsTheWeightedMeanOverBodyParts) {
    PLAYERDATA player = BlankPlayer();
    for (int a = 36; a <= 56; ++a) player.Ratings[a] = static_cast<uint8_t>(Rating_DisplayToRaw(70));
    EXPECT_EQ(Player_GetDurabilityRating(&player, 0), 70);
    // Only body part 2 (weight 0.0358) reads attribute 42: 25 + 74 x 0.0358.
    for (int a = 36; a <= 56; ++a) player.Ratings[a] = 0;
    player.Ratings[42] = static_cast<uint8_t>(Rating_DisplayToRaw(99));
    EXPECT_EQ(Player_GetDurabilityRating(&player, 0), 27);
    // A two-sided part counts each side at half its weight: part 16 (0.1188).
    player.Ratings[42] = 0;
    player.Ratings[49] = static_cast<uint8_t>(Rating_DisplayToRaw(99));
    EXPECT_EQ(Player_GetDurabilityRating(&player, 0), 29);
}

// The in-game rating: bonuses in the franchise outside a game, then the injury.
int BonusThree(const PLAYERDATA*, int) { return 3; }
int ChangeTwo(const PLAYERDATA*, int, const TEAMDATA*, int) { return 2; }

TEST(GameRatings, FranchiseBonusesAddOutsideAGameAndClampAtNinetyNine) {
    GameModeScope scope;
    PLAYERDATA player = BlankPlayer();
    FRANCHISE_RATING_SOURCES sources = {};
    sources.AttributeBonus = BonusThree;
    sources.RatingChange = ChangeTwo;
    Franchise_SetRatingSources(&sources);
    EXPECT_EQ(Player_GetGameAttributeWithBase07(&player, nullptr, 0, 97), 97);  // not a franchise
    GameMode_SetKind(GAMEMODE_FRANCHISE);
    EXPECT_EQ(Player_GetGameAttributeWithBase07(&player, nullptr, 0, 97), 99);
    EXPECT_EQ(Player_GetGameAttributeWithBase07(&player, nullptr, 0, 80), 85);
    Game_SetActive(true);
    EXPECT_EQ(Player_GetGameAttributeWithBase07(&player, nullptr, 0, 80), 80);
}

TEST(GameRatings, InjuryFactorScalesTheBaseByTheInjurySetting) {
    GameModeScope scope;
    PLAYERDATA player = BlankPlayer();
    EXPECT_EQ(Player_GetGameAttributeWithBase12(&player, nullptr, 0, 80), 80);
    // Type 9 is a broken finger of full severity: shooting (12) at 0.85.
    Player_SetInjuryType(&player, 0, 9);
    EXPECT_FLOAT_EQ(Player_GetInjuryRatingFactor(&player, 0, 12), 0.85f);
    ModeSettings_SetCPUInjuryEffects(50);  // the setting's middle applies the factor as it is
    EXPECT_FLOAT_EQ(Player_GetInjuryFactor(&player, 12), 0.85f);
    EXPECT_EQ(Player_GetGameAttributeWithBase12(&player, nullptr, 0, 80), 68);
    ModeSettings_SetCPUInjuryEffects(100);
    EXPECT_FLOAT_EQ(Player_GetInjuryFactor(&player, 12), 0.7f);
    EXPECT_EQ(Player_GetGameAttributeWithBase12(&player, nullptr, 0, 30), 25);
    ModeSettings_SetCPUInjuryEffects(0);
    EXPECT_FLOAT_EQ(Player_GetInjuryFactor(&player, 12), 1.0f);
    ModeSettings_SetCPUInjuryEffects(50);
}

}  // namespace

namespace {

int g_projected_value = 0;
int ProjectedForTest(const FRANCHISE_ROSTER_ENTRY*, int, const TEAMDATA*, int) { return g_projected_value; }

TEST(Ratings, ProjectedOverallWeighsTheProjectionAndIsNotClamped) {
    PLAYERDATA player = BlankPlayer();
    Player_SetPosition(&player, 0);
    Player_SetHeight(&player, 175.26f);
    FRANCHISE_ROSTER_ENTRY entry{&player};
    EXPECT_EQ(Player_GetProjectedOverall(nullptr, nullptr, 0), 0);
    FRANCHISE_ROSTER_ENTRY empty{nullptr};
    EXPECT_EQ(Player_GetProjectedOverall(&empty, nullptr, 0), 0);

    FRANCHISE_RATING_SOURCES sources{};
    sources.ProjectedAttribute = ProjectedForTest;
    Franchise_SetRatingSources(&sources);
    // Nothing projected, shortest point guard: 40 + 59 x (0 - 46.73) / 47.07.
    g_projected_value = 0;
    EXPECT_EQ(Player_GetProjectedOverall(&entry, nullptr, 0), -19);
    // Projections beyond the rating range carry through unclamped.
    g_projected_value = 100;
    const int high = Player_GetProjectedOverall(&entry, nullptr, 0);
    EXPECT_GT(high, 99);
    g_projected_value = 70;
    const int middle = Player_GetProjectedOverall(&entry, nullptr, 0);
    EXPECT_GT(middle, 40);
    EXPECT_LT(middle, high);
    Franchise_SetRatingSources(nullptr);
    // Without a projection source the raw ratings stand in.
    EXPECT_EQ(Franchise_GetProjectedAttribute(&entry, 10, nullptr, 0), Player_GetRawRating(&player, 10));
}

}  // namespace
