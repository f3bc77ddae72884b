// What the tendency recorders ask of the game flow: a team's profile, the
// recording exclusions and the counters of the recording block.
#pragma once

#include <cstdint>

class AI_QBL_ACTOR;
class AI_TEAM;
struct TEAM_TENDENCY_PROFILE;

TEAM_TENDENCY_PROFILE* Team_GetTendencyProfile(const AI_TEAM* team);
void Team_SetTendencyProfileForTests(const AI_TEAM* team, TEAM_TENDENCY_PROFILE* profile);
bool AI_IsExcludedFromRecording(const AI_QBL_ACTOR* actor);
// The recording block's event counter for the actor.
void TendencyRec_CountEvent(AI_QBL_ACTOR* actor, int32_t event);
