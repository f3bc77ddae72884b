#include "common/stat/statkeywords.h"

#include <initializer_list>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzstring.h"

namespace {

struct STAT_KEYWORD {
    STAT_ID Stat;
    const char* Keyword;
};

// Stat keywords by id (1-237 but 113, 225, 232, 234), spelled as the
// box-score screens spell them; text tokens match the same words in capitals.
constexpr STAT_KEYWORD kStatKeywords[] = {
    {1, "FreeThrowsMade"}, {2, "FreeThrowsAttempted"}, {3, "FieldGoalsMade"},
    {4, "FieldGoalsAttempted"}, {5, "TwoPointShotsMade"}, {6, "TwoPointShotsAttempted"},
    {7, "ThreePointShotsMade"}, {8, "ThreePointShotsAttempted"}, {9, "Dunks"},
    {10, "LiveCounter10"}, {11, "PointsOffDunks"}, {12, "Layups"},
    {13, "PointsOffLayups"}, {14, "OffensiveRebounds"}, {15, "DefensiveRebounds"},
    {16, "Steals"}, {17, "Blocks"}, {18, "Fouls"},
    {19, "Assists"}, {20, "Turnovers"}, {21, "LiveCounter21"},
    {22, "LiveCounter22"}, {23, "TechnicalFouls"}, {24, "TurnoversForced"},
    {25, "LiveCounter25"}, {26, "PointsOffTurnovers"}, {27, "AttemptedOffTurnovers"},
    {28, "MadeOffTurnovers"}, {29, "PointsOffPenetration"}, {30, "AttemptedOffPenetration"},
    {31, "MadeOffPenetration"}, {32, "LiveCounter32"}, {33, "PointsInPaint"},
    {34, "AttemptedInPaint"}, {35, "MadeInPaint"}, {36, "PointsOffPostPlay"},
    {37, "AttemptedOffPostPlay"}, {38, "MadeOffPostPlay"}, {39, "PointsOffMidrangeJumpers"},
    {40, "AttemptedOffMidrangeJumpers"}, {41, "MidrangeJumpers"}, {42, "FastBreakPoints"},
    {43, "AttemptedOffFastBreak"}, {44, "MadeOffFastBreak"}, {45, "PointsOffCatchAndShoot"},
    {46, "AttemptedOffCatchAndShoot"}, {47, "MadeOffCatchAndShoot"}, {48, "PointsOffAssists"},
    {49, "LiveCounter49"}, {50, "LiveCounter50"}, {51, "LiveCounter51"},
    {52, "LiveCounter52"}, {53, "LiveCounter53"}, {54, "LiveCounter54"},
    {55, "PointsOffPickAndRolls"}, {56, "AttemptedOffPickAndRolls"}, {57, "MadeOffPickAndRolls"},
    {58, "LiveCounter58"}, {59, "TimeOfPossession"}, {60, "TotalPoints"},
    {61, "LiveValue61"}, {62, "LiveValue62"}, {63, "LiveValue63"},
    {64, "LiveCounter64"}, {65, "LiveCounter65"}, {66, "ConsecutiveTwosMade"},
    {67, "ConsecutiveTwosMissed"}, {68, "ConsecutiveThreesMade"}, {69, "ConsecutiveThreesMissed"},
    {70, "LiveCounter70"}, {71, "LiveCounter71"}, {72, "SecondChancePoints"},
    {73, "AndOnes"}, {74, "BenchPoints"}, {75, "GamesPlayed"},
    {76, "GamesStarted"}, {77, "MinutesPartOne"}, {78, "MinutesPartTwo"},
    {79, "Wins"}, {80, "Losses"}, {81, "TotalPointsAllowed"},
    {82, "LiveCounter82"}, {83, "DoubleDoubles"}, {84, "TripleDoubles"},
    {85, "QuadrupleDoubles"}, {86, "MVP"}, {87, "AllQBLTeam1"},
    {88, "AllQBLTeam2"}, {89, "AllQBLTeam3"}, {90, "AllDefensiveTeam1"},
    {91, "AllDefensiveTeam2"}, {92, "AllRookieTeam1"}, {93, "AllRookieTeam2"},
    {94, "AllStar"}, {95, "Champion"}, {96, "TimeoutsRemaining"},
    {97, "TimeoutsCalled"}, {98, "Possessions"}, {99, "OffensiveTeamRebounds"},
    {100, "DefensiveTeamRebounds"}, {101, "TeamRebounds"}, {102, "PlusMinus"},
    {103, "InPlayTouches"}, {104, "MidrangeJumpersAttempted"}, {105, "LiveTeamCounter105"},
    {106, "ConsecutiveScoringPossessions"}, {107, "JumpShotsMade"}, {108, "JumpShotsAttempted"},
    {109, "FoulsToGive"}, {110, "Stored110"}, {111, "Stored111"},
    {112, "Stored112"}, {114, "Rebounds"}, {115, "FieldGoalsPercentage"},
    {116, "FreeThrowsPercentage"}, {117, "TwoPointShotsPercentage"}, {118, "ThreePointShotsPercentage"},
    {119, "FieldGoalsEfficiency"}, {120, "FreeThrowsEfficiency"}, {121, "ThreePointShotsEfficiency"},
    {122, "PlusMinusPerGame"}, {123, "PointsPerGame"}, {124, "BenchPointsPerGame"},
    {125, "BenchPointsPercentage"}, {126, "AssistsPerGame"}, {127, "TurnoversPerGame"},
    {128, "OffensiveReboundsPerGame"}, {129, "DefensiveReboundsPerGame"}, {130, "ReboundsPerGame"},
    {131, "StealsPerGame"}, {132, "BlocksPerGame"}, {133, "FoulsPerGame"},
    {134, "MinutesPerGame"}, {135, "PlayerReboundsPerGame"}, {136, "PlayerTurnoversPerGame"},
    {137, "TwoPointShotsMadeTotal"}, {138, "TwoPointShotsAttemptedTotal"}, {139, "SecondChancePointsPerGame"},
    {140, "TurnoversForcedPerGame"}, {141, "AssistsToTurnovers"}, {142, "StealsToTurnovers"},
    {143, "StealsToFouls"}, {144, "BlocksToFouls"}, {145, "Efficiency"},
    {146, "EfficiencyPerGame"}, {147, "ReboundRate"}, {148, "UsageRate"},
    {149, "TeamShareIndex"}, {150, "PointsPerShotAttempt"}, {151, "FreeThrowRate"},
    {152, "ExpectedWinFraction"}, {153, "GameScore"}, {154, "PlayerEfficiencyRating"},
    {155, "EstimatedWinsAdded"}, {156, "AdjustedFieldGoalPercentage"}, {157, "PointDifferential"},
    {158, "PointDifferentialPerGame"}, {159, "WinningPercentage"}, {160, "SeasonFGPercentage"},
    {161, "Season3PPercentage"}, {162, "Season2PPercentage"}, {163, "SeasonFTPercentage"},
    {164, "AdjustedFreeThrowAttempts"}, {165, "PurePointRating"}, {166, "EffectiveFGPct"},
    {167, "FieldGoalsAttemptedPerGame"}, {168, "FieldGoalsMadePerGame"}, {169, "FreeThrowsAttemptedPerGame"},
    {170, "FreeThrowsMadePerGame"}, {171, "ThreePointShotsAttemptedPerGame"}, {172, "ThreePointShotsMadePerGame"},
    {173, "TwoPointShotsAttemptedPerGame"}, {174, "TwoPointShotsMadePerGame"}, {175, "PersonalFouls"},
    {176, "AssistRatio"}, {177, "TurnoverRatio"}, {178, "ExpectedWins"},
    {179, "ExpectedLosses"}, {180, "PossessionsPerGame"}, {181, "TrueShootingPct"},
    {182, "PointsPerShot"}, {183, "MidrangeJumpersPercentage"}, {184, "OffPostPlayPercentage"},
    {185, "JumpShotPercentage"}, {186, "MinutesPlayed"}, {187, "PointsPerMinute"},
    {188, "FieldGoalsMissed"}, {189, "FreeThrowsMissed"}, {190, "ThreePointShotsMissed"},
    {191, "PointsFromThreePointShots"}, {192, "AllQBLTeam"}, {193, "AllDefensiveTeam"},
    {194, "AllRookieTeam"}, {195, "PctOfTeamPoints"}, {196, "BackCourtPoints"},
    {197, "FrontCourtPoints"}, {198, "TurnoverDifferential"}, {199, "NumberOfLeadChanges"},
    {200, "LargestLead"}, {201, "NumberOfTies"}, {202, "OffensiveReboundPercentage"},
    {203, "DefensiveReboundPercentage"}, {204, "TotalReboundPercentage"}, {205, "ReboundDifferential"},
    {206, "ReboundDifferentialPerGame"}, {207, "GamesBehindDivision"}, {208, "GamesBehindConference"},
    {209, "CareerDoubleDoubles"}, {210, "CareerTripleDoubles"}, {211, "CareerTenPointGames"},
    {212, "RhythmValue"}, {213, "CareerCounter"}, {214, "CareerStat58Games"},
    {215, "OppOffensiveRebounds"}, {216, "OppDefensiveRebounds"}, {217, "OppFreeThrowsAttemptedPerGame"},
    {218, "OppFreeThrowsAttempted"}, {219, "OppFreeThrowPct"}, {220, "OppFieldGoalsPercentage"},
    {221, "OppThreePointShotsPercentage"}, {222, "OppPointsInPaint"}, {223, "OppPointsPerGame"},
    {224, "PointsAllowedPerGame"}, {226, "CoachWins"}, {227, "CoachLosses"},
    {228, "CoachPlayoffWins"}, {229, "CoachPlayoffLosses"}, {230, "CoachRecordField4"},
    {231, "CoachWonCoachOfTheYear"}, {233, "CoachWinningPercentage"}, {235, "FieldGoalsMadeAttempted"},
    {236, "FreeThrowsMadeAttempted"}, {237, "ThreePointShotsMadeAttempted"},
};

// Scope keywords by scope 0-52; scopes 26 and 38 have keywords of their own
// choosing since no text names them.
constexpr const char* kStatScopeKeywords[STAT_SCOPE_COUNT] = {
    "CURRENT_GAME", "QUARTER_1", "QUARTER_2", "QUARTER_3", "QUARTER_4", "QUARTER_CURRENT", "LAST_QUARTER",
    "HALF_1", "HALF_2", "HALF_CURRENT", "LAST_HALF", "OVERTIME", "LAST_GAME", "GAMES_AGO", "LAST_MATCHUP",
    "BOXSCORE", "SEASONSTAT", "SEASONSPLIT", "STATQUERY", "THIS_SEASON", "THIS_SEASON_ONLY", "LAST_SEASON",
    "SEASON_GENERIC", "SEASONS_AGO", "CAREER", "CAREER_ONLY", "THIS_SEASON_PLAYOFFS", "CAREERMODE", "HOME", "AWAY",
    "PRE_ALLSTAR", "POST_ALLSTAR", "LAST_3_GAMES", "LAST_5_GAMES", "LAST_10_GAMES", "LAST_20_GAMES",
    "LAST_30_DAYS", "LAST_N_GAMES", "LAST_N_GAMES_ANY_TEAM", "LAST_N_GAMES_PLAYER", "LAST_N_GAMES_CURRENT_TEAM",
    "LAST_N_DAYS", "THIS_MONTH", "SINCE_ALLSTAR", "BEFORE_DATE", "SINCE_DATE", "FIRST_30_GAMES", "SINCE_GAME_30",
    "PLAYOFFS", "PLAYOFFS_ROUND_1", "PLAYOFFS_QUARTER", "PLAYOFFS_SEMI", "PLAYOFFS_FINALS",
};

constexpr int kStatKeywordCount = sizeof(kStatKeywords) / sizeof(kStatKeywords[0]);

// The name hashes, worked out once: upper-case for text tokens (whose reader
// folds case), as spelled for box-score screens.
struct STAT_KEYWORD_HASHES {
    uint32_t Upper[kStatKeywordCount];
    uint32_t Mixed[kStatKeywordCount];
    uint32_t Scope[STAT_SCOPE_COUNT];
    STAT_KEYWORD_HASHES() {
        for (int i = 0; i < kStatKeywordCount; ++i) {
            Upper[i] = KZString_CrcNarrowUpper(kStatKeywords[i].Keyword, KZSTRING_WHOLE_TEXT);
            Mixed[i] = KZString_CrcNarrow(kStatKeywords[i].Keyword, KZSTRING_WHOLE_TEXT);
        }
        for (int s = 0; s < STAT_SCOPE_COUNT; ++s) Scope[s] = KZString_CrcNarrowUpper(kStatScopeKeywords[s], KZSTRING_WHOLE_TEXT);
    }
};

const STAT_KEYWORD_HASHES& StatKeyword_Hashes() {
    static const STAT_KEYWORD_HASHES hashes;
    return hashes;
}

STAT_ID StatKeyword_Find(const uint32_t* hashes, uint32_t hash) {
    if (hash == 0) return 0;
    for (int i = 0; i < kStatKeywordCount; ++i)
        if (hashes[i] == hash) return kStatKeywords[i].Stat;
    return 0;
}


}  // namespace

int Stat_GetValueClass(STAT_ID stat) {
    const STAT_ID id = Stat_ResolveId(stat);
    if (Stat_IdIn(id, {{61, 63}, {145}, {147, 149}, {153, 155}, {164, 165}, {178, 180}, {207, 208}}))
        return STAT_CLASS_HUNDREDTHS;
    if (Stat_IdIn(id, {{122, 144}, {146}, {150, 152}, {158}, {167, 177}, {187}, {206}, {217}, {224}}))
        return STAT_CLASS_THOUSANDTHS;
    if (Stat_IdIn(id, {{115, 121}, {156}, {159, 163}, {166}, {181, 185}, {195}, {202, 204}, {219, 223}}))
        return STAT_CLASS_FRACTION;
    return STAT_CLASS_COUNT;
}

bool Stat_IsPercentage(STAT_ID stat) {
    return Stat_IdIn(stat, {{115, 116}, {118}, {159, 161}, {163}, {181}, {219, 221}});
}

STAT_ID Stat_FindByKeyword(uint32_t upper_hash) { return StatKeyword_Find(StatKeyword_Hashes().Upper, upper_hash); }
STAT_ID Stat_FindByMixedKeyword(uint32_t mixed_hash) { return StatKeyword_Find(StatKeyword_Hashes().Mixed, mixed_hash); }

STAT_SCOPE Stat_FindScopeByKeyword(uint32_t upper_hash) {
    const STAT_KEYWORD_HASHES& hashes = StatKeyword_Hashes();
    for (STAT_SCOPE scope = 0; scope < STAT_SCOPE_COUNT; ++scope)
        if (hashes.Scope[scope] == upper_hash) return scope;
    return -1;
}

const char* Stat_GetKeyword(STAT_ID stat) {
    for (const STAT_KEYWORD& keyword : kStatKeywords)
        if (keyword.Stat == stat) return keyword.Keyword;
    return nullptr;
}

const char* Stat_GetScopeKeyword(STAT_SCOPE scope) {
    return scope >= 0 && scope < STAT_SCOPE_COUNT ? kStatScopeKeywords[scope] : nullptr;
}
