// Calculators of the computed stats the game presentation answers (reached
// through the stat-definition table): rebound rate 147, usage 148, share
// score 149, the league-table values 154 and 155, the current game's shares
// 195-197, the score story 198-201, rebound percentages and differentials
// 202-206 and the opponents' statistics 215-223.
#pragma once

#include <cstdint>

struct PLAYERDATA;
struct TEAMDATA;

float PresentationStats_PlayerReboundRate(const PLAYERDATA* subject, int32_t scope, uint32_t argument);
float PresentationStats_PlayerUsageRate(const PLAYERDATA* subject, int32_t scope, uint32_t argument);
float PresentationStats_PlayerTeamShareIndex(const PLAYERDATA* subject, int32_t scope, uint32_t argument);
float PresentationStats_PlayerEfficiencyRating(const PLAYERDATA* subject, int32_t scope, uint32_t argument);
float PresentationStats_PlayerWinsAdded(const PLAYERDATA* subject, int32_t scope, uint32_t argument);
float PresentationStats_PlayerPctOfTeamPoints(const PLAYERDATA* subject, int32_t scope, uint32_t argument);
float PresentationStats_TeamBackcourtPoints(const TEAMDATA* subject, int32_t scope, uint32_t argument);
float PresentationStats_TeamFrontcourtPoints(const TEAMDATA* subject, int32_t scope, uint32_t argument);
float PresentationStats_TeamTurnoverDifferential(const TEAMDATA* subject, int32_t scope, uint32_t argument);
float PresentationStats_TeamLeadChanges(const TEAMDATA* subject, int32_t scope, uint32_t argument);
float PresentationStats_TeamLargestLead(const TEAMDATA* subject, int32_t scope, uint32_t argument);
float PresentationStats_TeamTimesTied(const TEAMDATA* subject, int32_t scope, uint32_t argument);
float PresentationStats_PlayerOffensiveReboundPercentage(const PLAYERDATA* subject, int32_t scope, uint32_t argument);
float PresentationStats_PlayerDefensiveReboundPercentage(const PLAYERDATA* subject, int32_t scope, uint32_t argument);
float PresentationStats_PlayerTotalReboundPercentage(const PLAYERDATA* subject, int32_t scope, uint32_t argument);
float PresentationStats_TeamOffensiveReboundPercentage(const TEAMDATA* subject, int32_t scope, uint32_t argument);
float PresentationStats_TeamDefensiveReboundPercentage(const TEAMDATA* subject, int32_t scope, uint32_t argument);
float PresentationStats_TeamTotalReboundPercentage(const TEAMDATA* subject, int32_t scope, uint32_t argument);
float PresentationStats_TeamReboundDifferential(const TEAMDATA* subject, int32_t scope, uint32_t argument);
float PresentationStats_TeamReboundDifferentialPerGame(const TEAMDATA* subject, int32_t scope, uint32_t argument);
float PresentationStats_TeamOppOffensiveRebounds(const TEAMDATA* subject, int32_t scope, uint32_t argument);
float PresentationStats_TeamOppDefensiveRebounds(const TEAMDATA* subject, int32_t scope, uint32_t argument);
float PresentationStats_TeamOppFreeThrowsAttemptedPerGame(const TEAMDATA* subject, int32_t scope, uint32_t argument);
float PresentationStats_TeamOppFreeThrowsAttempted(const TEAMDATA* subject, int32_t scope, uint32_t argument);
float PresentationStats_TeamOppFreeThrowPct(const TEAMDATA* subject, int32_t scope, uint32_t argument);
float PresentationStats_TeamOppFieldGoalsPercentage(const TEAMDATA* subject, int32_t scope, uint32_t argument);
float PresentationStats_TeamOppThreePointShotsPercentage(const TEAMDATA* subject, int32_t scope, uint32_t argument);
float PresentationStats_TeamOppPointsInPaint(const TEAMDATA* subject, int32_t scope, uint32_t argument);
float PresentationStats_TeamOppPointsPerGame(const TEAMDATA* subject, int32_t scope, uint32_t argument);
