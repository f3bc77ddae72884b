#include "common/menus/teamlogos.h"

#include "common/module/standin.h"

// The menu pages have no logo table yet: registration only keeps the order
// of the teams (stand-in until the UI data pages are built).
namespace {
std::vector<const TEAMDATA*> g_registered;
}  // namespace

void TeamLogos_Register(const TEAMDATA* team) {
    StandIn_NoteCall("TeamLogos_Register");
    g_registered.push_back(team);
}
const std::vector<const TEAMDATA*>& TeamLogos_GetRegistered() { return g_registered; }
void TeamLogos_Reset() { g_registered.clear(); }
