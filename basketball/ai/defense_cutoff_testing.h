// Test settings of the cut-off and drive-line answers while they are
// stood in for.
#pragma once

class AI_ACTOR;

void DefenseCutoff_SetForTesting(const AI_ACTOR* defender, float cutoff, float drive_line);
void DefenseCutoff_ResetForTesting();
