// The team's choice of a player for a free ball belongs with the team
// utility routines: until they are built, nobody is sent.
#include "basketball/ai/teamai_phase_services.h"

AI_PLAYER* AiTeam_ChooseBallSaver(AI_TEAM* team) {
    (void)team;
    return nullptr;
}
