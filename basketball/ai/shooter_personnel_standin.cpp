// Until the defence's scouting report is built: every shooter is of
// personnel kind 2, which leaves a blocker's decision unscaled.
#include "basketball/ai/bhv_defense_actions.h"

int32_t AI_GetShooterPersonnelKind(const AI_QBL_ACTOR* shooter) { return (void)shooter, 2; }
