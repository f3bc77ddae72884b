// kz_rostergen [seed] [--image FILE] [--plays SOURCE]: builds the generated
// league (by default from the shipped league's seed), with playbooks holding
// the plays of the play library's text source when one is named; stores it in its self-relative form,
// validates and relocates it as a loaded image would be, binds it and prints
// a summary. With --image the stored form is written to FILE, from which the
// build packs "roster.iff". Exit status 0 when the league is sound (and
// written).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "basketball/ai/playdata.h"
#include "basketball/ai/playdata_source.h"
#include "common/season/seasonschedule.h"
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

// Teams of the league whose season schedule (list 0) does not hold exactly
// 82 games, half of them at home.
int CountUnevenScheduleTeams() {
    int games[LEAGUE_TEAM_COUNT] = {}, home[LEAGUE_TEAM_COUNT] = {};
    for (uint32_t i = 0; i < Roster_GetScheduleCount(0); ++i) {
        const auto* game = static_cast<const ROSTER_SCHEDULE_GAME*>(Roster_GetScheduleEntry(0, i));
        for (int16_t team : {game->home_team, game->away_team})
            if (team >= 0 && team < LEAGUE_TEAM_COUNT) ++games[team];
        if (game->home_team >= 0 && game->home_team < LEAGUE_TEAM_COUNT) ++home[game->home_team];
    }
    int uneven = 0;
    for (int t = 0; t < LEAGUE_TEAM_COUNT; ++t)
        if (games[t] != 82 || home[t] != 41) ++uneven;
    return uneven;
}

bool WriteFile(const char* path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
    uint32_t seed = ROSTERGEN_LEAGUE_SEED;
    const char* image_path = nullptr;
    const char* plays_path = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--image") == 0 && i + 1 < argc) {
            image_path = argv[++i];
        } else if (std::strcmp(argv[i], "--plays") == 0 && i + 1 < argc) {
            plays_path = argv[++i];
        } else if (argv[i][0] != '-') {
            seed = static_cast<uint32_t>(strtoul(argv[i], nullptr, 0));
        } else {
            fprintf(stderr, "usage: kz_rostergen [seed] [--image FILE] [--plays SOURCE]\n");
            return 2;
        }
    }
    ROSTERGEN_PLAYS plays;
    if (plays_path) {
        PLAYDATA_SOURCE source;
        std::string error;
        if (!PlayDataSource_ParseFile(plays_path, &source, &error)) {
            fprintf(stderr, "rostergen: %s: %s\n", plays_path, error.c_str());
            return 1;
        }
        plays.half_court = PlayDataSource_GetPlayIds(source, PLAY_KIND_HALF_COURT);
        plays.inbound = PlayDataSource_GetPlayIds(source, PLAY_KIND_INBOUND);
    }
    RosterImageBuilder builder;
    ROSTER_DATABASE* image = RosterGen_BuildLeague(&builder, seed, plays_path ? &plays : nullptr);
    if (!image) {
        fprintf(stderr, "rostergen: the league does not fit the roster buffer\n");
        return 1;
    }
    RosterImage_MakeRelative(image);
    // The stored form is what travels; the checks below relocate it in place.
    const std::string stored(reinterpret_cast<const char*>(image), builder.GetUsedSize());
    ROSTER_IMAGE_FAULT fault = ROSTER_IMAGE_OK;
    if (RosterImage_LoadUntrusted(image, builder.GetUsedSize(), nullptr, &fault) != KZRESULT_SUCCESS) {
        fprintf(stderr, "rostergen: the stored image fails validation (fault %d)\n", static_cast<int>(fault));
        return 1;
    }
    Roster_Bind(image);
    int broken = CountBrokenLinks();
    int uneven = CountUnevenScheduleTeams();
    printf("rostergen: seed %u, %llu bytes, %u teams (%d in the league), %u players, %u coaches, %u arenas, "
           "%u uniforms, %u colleges, %u scheduled games, %u playbooks, %d broken links, %d teams without 82 games\n",
           seed, static_cast<unsigned long long>(builder.GetUsedSize()), Roster_GetTeamCount(),
           Roster_GetLeagueTeamCount(), Roster_GetPlayerCount(), Roster_GetCoachCount(), Roster_GetArenaCount(),
           Roster_GetUniformCount(), Roster_GetCollegeCount(), Roster_GetScheduleCount(0), Roster_GetPlaybookCount(),
           broken, uneven);
    Roster_Bind(nullptr);
    if (broken != 0 || uneven != 0) return 1;
    if (image_path && !WriteFile(image_path, stored)) {
        fprintf(stderr, "rostergen: cannot write %s\n", image_path);
        return 1;
    }
    return 0;
}
