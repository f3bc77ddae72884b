#include "common/stat/statdefinition.h"

#include <cmath>

#include "basketball/presentation/presentationcalculators.h"
#include "basketball/presentation/presentationstats.h"
#include "common/stat/statavailability.h"
#include "common/stat/statquery.h"
#include "kzlibrary/math/kzmath.h"
#include "qbl/career/careercomputedstats.h"

namespace {

// A quotient whose divisor is 0 (or not a number) gives 0.
float StatFormula_Quotient(float numerator, float divisor) {
    return divisor == 0.0f || std::isnan(divisor) ? 0.0f : numerator / divisor;
}
float StatFormula_PerGame(float value, float games) { return StatFormula_Quotient(value, games); }
// The efficiency formulas divide by at least one game, so a player with made
// shots and no games still gets a value.
float StatFormula_AtLeastOneGame(float games) { return games >= 1.0f ? games : 1.0f; }

// Expected win fraction from points scored and allowed, written as
// 1 / (1 + (allowed / scored)^k): the same value as scored^k / (allowed^k +
// scored^k), but the ratio stays in range for season-sized totals, where the
// plain powers overflow to infinity and the quotient is not a number.
float StatFormula_WinExpectation(float scored, float allowed, float exponent) {
    if (scored == 0.0f || std::isnan(scored)) return 0.0f;
    return 1.0f / (1.0f + KZMath_Pow(allowed / scored, exponent));
}

// Every formula of ids 114-194, written once for players and teams: `get`
// fetches a component stat of the same subject, scope and argument. The
// components are fetched in the listed order before the arithmetic, since a
// fetch may bind the scope-15 line or fill cache slots.
template <class FETCH>
float StatFormula_Evaluate(STAT_ID id, const FETCH& get) {
    switch (id) {
        case 114: { float o = get(14), d = get(15); return o + d; }
        case 115: { float m = get(3), a = get(4); return StatFormula_Quotient(m, a); }
        case 116: { float m = get(1), a = get(2); return StatFormula_Quotient(m, a); }
        case 117: { float m = get(5), a = get(6); return StatFormula_Quotient(m, a); }
        case 118: { float m = get(7), a = get(8); return StatFormula_Quotient(m, a); }
        case 119: { float m = get(3), g = get(75), p = get(115); return (m / StatFormula_AtLeastOneGame(g)) * p; }
        case 120: { float m = get(1), g = get(75), p = get(116); return (m / StatFormula_AtLeastOneGame(g)) * p; }
        case 121: { float m = get(7), g = get(75), p = get(118); return (m / StatFormula_AtLeastOneGame(g)) * p; }
        case 122: { float v = get(102), g = get(75); return StatFormula_PerGame(v, g); }
        case 123: { float v = get(60), g = get(75); return StatFormula_PerGame(v, g); }
        case 124: { float v = get(74), g = get(75); return StatFormula_PerGame(v, g); }
        case 125: { float b = get(74), p = get(60); return StatFormula_Quotient(b, p); }
        case 126: { float v = get(19), g = get(75); return StatFormula_PerGame(v, g); }
        case 127: { float v = get(20), g = get(75); return StatFormula_PerGame(v, g); }
        case 128: { float v = get(14), g = get(75); return StatFormula_PerGame(v, g); }
        case 129: { float v = get(15), g = get(75); return StatFormula_PerGame(v, g); }
        case 130: { float v = get(114), g = get(75); return StatFormula_PerGame(v, g); }
        case 131: { float v = get(16), g = get(75); return StatFormula_PerGame(v, g); }
        case 132: { float v = get(17), g = get(75); return StatFormula_PerGame(v, g); }
        case 133: { float v = get(18), g = get(75); return StatFormula_PerGame(v, g); }
        case 134: { float v = get(186), g = get(75); return StatFormula_PerGame(v, g); }
        case 137: { float f = get(3), t = get(7); return f - t; }
        case 138: { float f = get(4), t = get(8); return f - t; }
        case 139: { float v = get(72), g = get(75); return StatFormula_PerGame(v, g); }
        case 140: { float v = get(24), g = get(75); return StatFormula_PerGame(v, g); }
        case 141: { float a = get(19), t = get(20); return StatFormula_Quotient(a, t); }
        case 142: { float s = get(16), t = get(20); return StatFormula_Quotient(s, t); }
        case 143: { float s = get(16), f = get(18); return StatFormula_Quotient(s, f); }
        case 144: { float b = get(17), f = get(18); return StatFormula_Quotient(b, f); }
        case 145: {
            float pts = get(60), reb = get(114), ast = get(19), stl = get(16), blk = get(17);
            float fga = get(4), fgm = get(3), fta = get(2), ftm = get(1), tov = get(20);
            return (pts + reb + ast + stl + blk) - (((fta - ftm) + (fga - fgm)) + tov);
        }
        case 146: { float e = get(145), g = get(75); return StatFormula_PerGame(e, g); }
        case 150: { float p = get(60), fga = get(4), fta = get(2); return StatFormula_Quotient(p, fta * 0.44f + fga); }
        case 151: {
            float ftm = get(1), fga = get(4), tov = get(20), fta = get(2);
            return StatFormula_Quotient(ftm, (tov + fga) + fta * 0.44f);
        }
        case 152: { float s = get(60), a = get(81); return StatFormula_WinExpectation(s, a, 11.5f); }
        case 153: {
            float pts = get(60), fgm = get(3), fga = get(4), ftmiss = get(189), oreb = get(14), dreb = get(15);
            float stl = get(16), ast = get(19), blk = get(17), pf = get(18), tov = get(20), g = get(75);
            float sum = fgm * 0.4f + pts - fga * 0.7f - ftmiss * 0.4f + oreb * 0.7f + dreb * 0.3f + stl + ast * 0.7f +
                        blk * 0.7f - pf * 0.4f - tov;
            return sum / StatFormula_AtLeastOneGame(g);
        }
        case 156: { float p = get(60), ftm = get(1), fga = get(4); return StatFormula_Quotient(p - ftm, fga) * 0.5f; }
        case 157: { float s = get(60), a = get(81); return s - a; }
        case 158: { float d = get(157), g = get(75); return StatFormula_PerGame(d, g); }
        case 159: { float w = get(79), g = get(75); return StatFormula_PerGame(w, g); }
        case 162: { float m = get(137), a = get(138); return StatFormula_Quotient(m, a); }
        case 164: { float fta = get(2); return fta * 0.44f; }
        case 165: {
            float ast = get(19), tov = get(20), min = get(186);
            return StatFormula_Quotient(ast * 0.6666667f - tov, min) * 100.0f;
        }
        case 166: { float t = get(7), m = get(3), a = get(4); return StatFormula_Quotient(t * 0.5f + m, a); }
        case 167: { float v = get(4), g = get(75); return StatFormula_PerGame(v, g); }
        case 168: { float v = get(3), g = get(75); return StatFormula_PerGame(v, g); }
        case 169: { float v = get(2), g = get(75); return StatFormula_PerGame(v, g); }
        case 170: { float v = get(1), g = get(75); return StatFormula_PerGame(v, g); }
        case 171: { float v = get(8), g = get(75); return StatFormula_PerGame(v, g); }
        case 172: { float v = get(7), g = get(75); return StatFormula_PerGame(v, g); }
        case 173: { float v = get(6), g = get(75); return StatFormula_PerGame(v, g); }
        case 174: { float v = get(5), g = get(75); return StatFormula_PerGame(v, g); }
        case 176:
        case 177: {
            float ast = get(19), ftp = get(164), fga = get(4), tov = get(20);
            return StatFormula_Quotient(id == 176 ? ast : tov, ((fga + ftp) + ast) + tov) * 100.0f;
        }
        case 178: {
            float s = get(60), a = get(81), g = get(75);
            float sp = KZMath_Pow(s, 1.82f);
            return StatFormula_Quotient(sp, KZMath_Pow(a, 1.82f) + sp) * g;
        }
        case 179: { float w = get(178), g = get(75); return g - w; }
        case 180: {
            float fga = get(4), ftp = get(164), oreb = get(14), tov = get(20), g = get(75);
            return StatFormula_PerGame((((ftp + fga) + oreb) + tov) * 0.96f, g);
        }
        case 181: { float p = get(60), fga = get(4), ftp = get(164); return StatFormula_Quotient(p, (ftp + fga) * 2.0f); }
        case 182: { float p = get(60), fga = get(4), ftp = get(164); return StatFormula_Quotient(p, ftp + fga); }
        case 183: { float m = get(41), a = get(40); return StatFormula_Quotient(m, a); }
        case 184: { float m = get(38), a = get(37); return StatFormula_Quotient(m, a); }
        case 185: { float m = get(107), a = get(108); return StatFormula_Quotient(m, a); }
        case 186: { float a = get(77), b = get(78); return a + b; }
        case 187: { float p = get(60), m = get(186); return StatFormula_Quotient(p, m); }
        case 188: { float a = get(4), m = get(3); return a - m; }
        case 189: { float a = get(2), m = get(1); return a - m; }
        case 190: { float a = get(8), m = get(7); return a - m; }
        case 191: { float t = get(7); return t * 3.0f; }
        case 192: { float a = get(87), b = get(88), c = get(89); return a + b + c; }
        case 193: { float a = get(90), b = get(91); return a + b; }
        case 194: { float a = get(92), b = get(93); return a + b; }
        default: return 0.0f;
    }
}

struct STAT_PLAYER_FETCH {
    const PLAYERDATA* Player;
    STAT_SCOPE Scope;
    uint32_t Argument;
    float operator()(STAT_ID c) const { return Stat_GetPlayerStat(Player, c, Scope, static_cast<int32_t>(Argument)); }
};
struct STAT_TEAM_FETCH {
    const TEAMDATA* Team;
    STAT_SCOPE Scope;
    uint32_t Argument;
    float operator()(STAT_ID c) const { return Stat_GetTeamStat(Team, c, Scope, static_cast<int32_t>(Argument)); }
};

// Availability hooks of the computed stats that the game presentation owns.
int StatHook_Always(STAT_SCOPE) { return 1; }
int StatHook_GameScope(STAT_SCOPE scope) { return scope >= 0 && scope <= 11; }
int StatHook_TeamPair(STAT_SCOPE scope) {
    return !((scope >= 15 && scope <= 18) || (scope >= 22 && scope <= 29) || scope == 46 || scope == 47 ||
             (scope >= 49 && scope <= 52));
}
template <STAT_ID COMPONENT>
int StatHook_TeamComponent(STAT_SCOPE scope) {
    return Stat_IsTeamStatAvailable(COMPONENT, scope);
}

}  // namespace

#define STAT_DEFINE_CALCULATORS(n)                                                           \
    float StatCalc_Player##n(const PLAYERDATA* player, STAT_SCOPE scope, uint32_t argument) { \
        return StatFormula_Evaluate(n, STAT_PLAYER_FETCH{player, scope, argument});           \
    }                                                                                        \
    float StatCalc_Team##n(const TEAMDATA* team, STAT_SCOPE scope, uint32_t argument) {       \
        return StatFormula_Evaluate(n, STAT_TEAM_FETCH{team, scope, argument});               \
    }
STAT_CALCULATOR_IDS(STAT_DEFINE_CALCULATORS)
#undef STAT_DEFINE_CALCULATORS

namespace {

#define STAT_BOTH(n) {StatCalc_Player##n, StatCalc_Team##n, nullptr}
#define STAT_PLAYER(f) {f, nullptr, nullptr}
#define STAT_TEAM(f) {nullptr, f, nullptr}

// Entry n - 114 of id n. Ids 147-149, 154, 155 and 195-224 are answered by
// the game presentation and the career mode.
const STAT_DEFINITION kStatDefinitions[STAT_DEFINITION_COUNT] = {
    STAT_BOTH(114), STAT_BOTH(115), STAT_BOTH(116), STAT_BOTH(117), STAT_BOTH(118), STAT_BOTH(119),  // 114-119
    STAT_BOTH(120), STAT_BOTH(121), STAT_BOTH(122), STAT_BOTH(123), STAT_BOTH(124), STAT_BOTH(125),  // 120-125
    STAT_BOTH(126), STAT_BOTH(127), STAT_BOTH(128), STAT_BOTH(129), STAT_BOTH(130), STAT_BOTH(131),  // 126-131
    STAT_BOTH(132), STAT_BOTH(133), STAT_BOTH(134), STAT_BOTH(130), STAT_BOTH(127), STAT_BOTH(137),  // 132-137
    STAT_BOTH(138), STAT_BOTH(139), STAT_BOTH(140), STAT_BOTH(141), STAT_BOTH(142), STAT_BOTH(143),  // 138-143
    STAT_BOTH(144), STAT_BOTH(145), STAT_BOTH(146),                                                  // 144-146
    STAT_PLAYER(PresentationStats_PlayerReboundRate),                                                // 147
    STAT_PLAYER(PresentationStats_PlayerUsageRate),                                                  // 148
    {PresentationStats_PlayerTeamShareIndex, nullptr, StatHook_Always},                              // 149
    STAT_BOTH(150), STAT_BOTH(151), STAT_BOTH(152), STAT_BOTH(153),                                  // 150-153
    STAT_PLAYER(PresentationStats_PlayerEfficiencyRating),                                           // 154
    STAT_PLAYER(PresentationStats_PlayerWinsAdded),                                                  // 155
    STAT_BOTH(156), STAT_BOTH(157), STAT_BOTH(158), STAT_BOTH(159), STAT_BOTH(115), STAT_BOTH(118),  // 156-161
    STAT_BOTH(162), STAT_BOTH(116), STAT_BOTH(164), STAT_BOTH(165), STAT_BOTH(166), STAT_BOTH(167),  // 162-167
    STAT_BOTH(168), STAT_BOTH(169), STAT_BOTH(170), STAT_BOTH(171), STAT_BOTH(172), STAT_BOTH(173),  // 168-173
    STAT_BOTH(174), STAT_BOTH(133), STAT_BOTH(176), STAT_BOTH(177), STAT_BOTH(178), STAT_BOTH(179),  // 174-179
    STAT_BOTH(180), STAT_BOTH(181), STAT_BOTH(182), STAT_BOTH(183), STAT_BOTH(184), STAT_BOTH(185),  // 180-185
    STAT_BOTH(186), STAT_BOTH(187), STAT_BOTH(188), STAT_BOTH(189), STAT_BOTH(190), STAT_BOTH(191),  // 186-191
    STAT_BOTH(192), STAT_BOTH(193), STAT_BOTH(194),                                                  // 192-194
    STAT_PLAYER(PresentationStats_PlayerPctOfTeamPoints),                                            // 195
    STAT_TEAM(PresentationStats_TeamBackcourtPoints),                                                // 196
    STAT_TEAM(PresentationStats_TeamFrontcourtPoints),                                               // 197
    STAT_TEAM(PresentationStats_TeamTurnoverDifferential),                                           // 198
    STAT_TEAM(PresentationStats_TeamLeadChanges),                                                    // 199
    {nullptr, PresentationStats_TeamLargestLead, StatHook_GameScope},                                // 200
    STAT_TEAM(PresentationStats_TeamTimesTied),                                                      // 201
    {PresentationStats_PlayerOffensiveReboundPercentage, PresentationStats_TeamOffensiveReboundPercentage,
     nullptr},                                                                                       // 202
    {PresentationStats_PlayerDefensiveReboundPercentage, PresentationStats_TeamDefensiveReboundPercentage,
     nullptr},                                                                                       // 203
    {PresentationStats_PlayerTotalReboundPercentage, PresentationStats_TeamTotalReboundPercentage, nullptr},  // 204
    STAT_TEAM(PresentationStats_TeamReboundDifferential),                                            // 205
    STAT_TEAM(PresentationStats_TeamReboundDifferentialPerGame),                                     // 206
    {nullptr, PresentationStats_TeamGamesBehindDivision, nullptr},                                   // 207
    {nullptr, PresentationStats_TeamGamesBehindConference, nullptr},                                 // 208
    STAT_PLAYER(CareerMode_ComputedStat209), STAT_PLAYER(CareerMode_ComputedStat210),                // 209-210
    STAT_PLAYER(CareerMode_ComputedStat211), STAT_PLAYER(CareerMode_ComputedStat212),                // 211-212
    STAT_PLAYER(CareerMode_ComputedStat213), STAT_PLAYER(CareerMode_ComputedStat214),                // 213-214
    {nullptr, PresentationStats_TeamOppOffensiveRebounds, StatHook_TeamComponent<14>},               // 215
    {nullptr, PresentationStats_TeamOppDefensiveRebounds, StatHook_TeamComponent<15>},               // 216
    {nullptr, PresentationStats_TeamOppFreeThrowsAttemptedPerGame, StatHook_TeamComponent<169>},     // 217
    {nullptr, PresentationStats_TeamOppFreeThrowsAttempted, StatHook_TeamComponent<2>},              // 218
    {nullptr, PresentationStats_TeamOppFreeThrowPct, StatHook_TeamComponent<116>},                   // 219
    {nullptr, PresentationStats_TeamOppFieldGoalsPercentage, StatHook_TeamComponent<115>},           // 220
    {nullptr, PresentationStats_TeamOppThreePointShotsPercentage, StatHook_TeamComponent<118>},      // 221
    {nullptr, PresentationStats_TeamOppPointsInPaint, StatHook_TeamComponent<33>},                   // 222
    {nullptr, PresentationStats_TeamOppPointsPerGame, StatHook_TeamComponent<123>},                  // 223
    {nullptr, PresentationStats_TeamOpponentPointsPerGame, StatHook_TeamPair},                       // 224
};
#undef STAT_BOTH
#undef STAT_PLAYER
#undef STAT_TEAM

}  // namespace

const STAT_DEFINITION* Stat_GetDefinition(STAT_ID id) {
    if (id < STAT_FIRST_DEFINED || id > STAT_LAST_COMPUTED) return nullptr;
    return &kStatDefinitions[id - STAT_FIRST_DEFINED];
}
