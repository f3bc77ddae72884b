// kz_rostergen [seed]: builds the generated league, stores it in its
// self-relative form, validates and relocates it as a loaded image would be,
// binds it and prints a summary. Exit status 0 when the league is sound.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "kzlibrary/core/kzresult.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rostergen.h"
#include "qbl/roster/rosterimage_builder.h"
#include "qbl/roster/team.h"

namespace {

// Every rostered player points back at his team and every id is found.
int CountBrokenLinks() {
    int broken = 0;
    for (uint32_t t = 0; t < Roster_GetTeamCount(); ++t) {
        TEAMDATA* team = Roster_GetTeamByIndex(t);
        if (Roster_FindTeamById(team->TeamId) != team) ++broken;
        for (int slot = 0; slot < team->RosterCount; ++slot)
            if (!team->Roster[slot] || team->Roster[slot]->Team != team) ++broken;
    }
    for (uint32_t p = 0; p < Roster_GetPlayerCount(); ++p) {
        PLAYERDATA* player = Roster_GetPlayerByIndex(p);
        if (Roster_FindPlayerById(player->PlayerId) != player) ++broken;
    }
    return broken;
}

}  // namespace

int main(int argc, char** argv) {
    uint32_t seed = argc > 1 ? static_cast<uint32_t>(strtoul(argv[1], nullptr, 0)) : 1;
    RosterImageBuilder builder;
    ROSTER_DATABASE* image = RosterGen_BuildLeague(&builder, seed);
    if (!image) {
        fprintf(stderr, "rostergen: the league does not fit the roster buffer\n");
        return 1;
    }
    RosterImage_MakeRelative(image);
    ROSTER_IMAGE_FAULT fault = ROSTER_IMAGE_OK;
    if (RosterImage_LoadUntrusted(image, builder.GetUsedSize(), nullptr, &fault) != KZRESULT_SUCCESS) {
        fprintf(stderr, "rostergen: the stored image fails validation (fault %d)\n", static_cast<int>(fault));
        return 1;
    }
    Roster_Bind(image);
    int broken = CountBrokenLinks();
    printf("rostergen: seed %u, %llu bytes, %u teams (%d in the league), %u players, %u coaches, %u arenas, "
           "%u uniforms, %u colleges, %d broken links\n",
           seed, static_cast<unsigned long long>(builder.GetUsedSize()), Roster_GetTeamCount(),
           Roster_GetLeagueTeamCount(), Roster_GetPlayerCount(), Roster_GetCoachCount(), Roster_GetArenaCount(),
           Roster_GetUniformCount(), Roster_GetCollegeCount(), broken);
    Roster_Bind(nullptr);
    return broken == 0 ? 0 : 1;
}
