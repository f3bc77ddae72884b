// Until the team AI's offence record is built: the play-broken and
// action-taken flags are kept per team here, set only by callers and tests.
#include <set>

#include "basketball/ai/teamai_offense_flags.h"

namespace {

std::set<const AI_TEAM*>& OffenseFlagsBroken() {
    static std::set<const AI_TEAM*> teams;
    return teams;
}

std::set<const AI_TEAM*>& OffenseFlagsTaken() {
    static std::set<const AI_TEAM*> teams;
    return teams;
}

}  // namespace

bool TeamAi_IsPlayBroken(const AI_TEAM* team) { return OffenseFlagsBroken().count(team) != 0; }
void TeamAi_SetPlayBroken(const AI_TEAM* team, bool broken) {
    if (broken)
        OffenseFlagsBroken().insert(team);
    else
        OffenseFlagsBroken().erase(team);
}
bool TeamAi_IsActionTaken(const AI_TEAM* team) { return OffenseFlagsTaken().count(team) != 0; }
void TeamAi_MarkActionTaken(const AI_TEAM* team) { OffenseFlagsTaken().insert(team); }
void TeamAi_ClearOffenseFlags() {
    OffenseFlagsBroken().clear();
    OffenseFlagsTaken().clear();
}
