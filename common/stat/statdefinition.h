// The stat-definition table: how each computed stat (ids 114-224) is worked
// out for a player and for a team, and the availability hook of the few
// computed stats whose availability the game presentation decides.
#pragma once

#include <cstdint>

#include "common/stat/statids.h"

struct PLAYERDATA;
struct TEAMDATA;

using STAT_PLAYER_CALCULATOR = float (*)(const PLAYERDATA* player, STAT_SCOPE scope, uint32_t argument);
using STAT_TEAM_CALCULATOR = float (*)(const TEAMDATA* team, STAT_SCOPE scope, uint32_t argument);
using STAT_AVAILABILITY_HOOK = int (*)(STAT_SCOPE scope);

struct STAT_DEFINITION {
    STAT_PLAYER_CALCULATOR PlayerCalculator;
    STAT_TEAM_CALCULATOR TeamCalculator;
    STAT_AVAILABILITY_HOOK AvailabilityHook;
};

constexpr int STAT_DEFINITION_COUNT = STAT_LAST_COMPUTED - STAT_FIRST_DEFINED + 1;

// The entry of a computed id 114-224; null for any other id (113 included).
const STAT_DEFINITION* Stat_GetDefinition(STAT_ID id);

// The calculators of ids 114-194, named after the first id each serves.
#define STAT_CALCULATOR_IDS(X)                                                                                  \
    X(114) X(115) X(116) X(117) X(118) X(119) X(120) X(121) X(122) X(123) X(124) X(125) X(126) X(127) X(128) \
    X(129) X(130) X(131) X(132) X(133) X(134) X(137) X(138) X(139) X(140) X(141) X(142) X(143) X(144) X(145) \
    X(146) X(150) X(151) X(152) X(153) X(156) X(157) X(158) X(159) X(162) X(164) X(165) X(166) X(167) X(168) \
    X(169) X(170) X(171) X(172) X(173) X(174) X(176) X(177) X(178) X(179) X(180) X(181) X(182) X(183) X(184) \
    X(185) X(186) X(187) X(188) X(189) X(190) X(191) X(192) X(193) X(194)

#define STAT_DECLARE_CALCULATORS(n)                                                  \
    float StatCalc_Player##n(const PLAYERDATA* player, STAT_SCOPE scope, uint32_t argument); \
    float StatCalc_Team##n(const TEAMDATA* team, STAT_SCOPE scope, uint32_t argument);
STAT_CALCULATOR_IDS(STAT_DECLARE_CALCULATORS)
#undef STAT_DECLARE_CALCULATORS
