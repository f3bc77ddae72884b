// Fuzzes the loading of roster images that come from outside (files,
// downloads, peers): whatever the bytes, validation either refuses them or
// yields an image whose every reference the game may follow. An accepted
// image is bound and walked the way the game walks it, so a reference that
// validation let through to outside the image faults under the sanitizers.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kzlibrary/core/kzresult.h"
#include "kzlibrary/core/kzstring.h"
#include "qbl/roster/rosterdb.h"

namespace {

volatile uint64_t g_Sink;

void Touch(const kzwchar* text) {
    if (text) g_Sink = g_Sink + static_cast<uint64_t>(KZString_WideLength(text));
}

void WalkTeams() {
    for (uint32_t t = 0; t < Roster_GetTeamCount(); ++t) {
        TEAMDATA* team = Roster_GetTeamByIndex(t);
        Touch(team->TeamName);
        Touch(team->CityName);
        if (team->Arena) Touch(team->Arena->Names[0]);
        for (PLAYERDATA* player : team->Roster)
            if (player) g_Sink = g_Sink + player->PlayerId;
        for (COACHDATA* coach : team->Staff)
            if (coach) Touch(coach->NameText1);
        // Every team the index has room for is found by its id.
        if (Roster_GetIdIndexRecord() && t < ROSTER_TEAM_INDEX_SLOTS && !Roster_FindTeamById(team->TeamId)) std::abort();
    }
}

void WalkPlayers() {
    for (uint32_t p = 0; p < Roster_GetPlayerCount(); ++p) {
        PLAYERDATA* player = Roster_GetPlayerByIndex(p);
        Touch(player->LastName);
        Touch(player->FirstName);
        Touch(player->ThirdName);
        if (player->Team) g_Sink = g_Sink + player->Team->TeamId;
        if (player->College) Touch(player->College->Name);
        g_Sink = g_Sink + reinterpret_cast<uintptr_t>(Roster_FindPlayerById(player->PlayerId));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > ROSTER_DATABASE_SIZE) return 0;
    std::vector<uint64_t> buffer(size / 8 + 1, 0);
    memcpy(buffer.data(), data, size);
    ROSTER_IMAGE_FAULT fault = ROSTER_IMAGE_OK;
    KZRESULT result = RosterImage_LoadUntrusted(buffer.data(), size, nullptr, &fault);
    if ((result == KZRESULT_SUCCESS) != (fault == ROSTER_IMAGE_OK)) std::abort();
    if (result != KZRESULT_SUCCESS) return 0;
    Roster_Bind(reinterpret_cast<ROSTER_DATABASE*>(buffer.data()));
    WalkTeams();
    WalkPlayers();
    Roster_Bind(nullptr);
    return 0;
}
