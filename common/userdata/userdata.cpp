#include "common/userdata/userdata.h"

#include <algorithm>

#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/report/kzreport.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/team.h"

namespace {

USER_PROFILE g_userdata_single_users[USERDATA_SINGLE_USER_COUNT];
bool g_userdata_single_active[USERDATA_SINGLE_USER_COUNT] = {};
USER_PROFILE g_userdata_multi_users[USERDATA_MULTI_USER_COUNT];
bool g_userdata_multi_active[USERDATA_MULTI_USER_COUNT] = {};
bool g_userdata_multi_user = false;
int32_t g_userdata_primary_index = -1;
int32_t g_userdata_refused_scene_views = 0;

struct USERDATA_GUEST_SEAT {
    int32_t side;
    USER_PROFILE* profile;
};
USERDATA_GUEST_SEAT g_userdata_guest_seats[2] = {{USERDATA_SIDE_UNSEATED, &g_userdata_single_users[1]},
                                        {USERDATA_SIDE_UNSEATED, &g_userdata_single_users[2]}};

// The profile's position in the current store, -1 outside it.
int32_t UserDataStorePosition(const USER_PROFILE* profile) {
    const USER_PROFILE* first = g_userdata_multi_user ? g_userdata_multi_users : g_userdata_single_users;
    const int32_t count = g_userdata_multi_user ? USERDATA_MULTI_USER_COUNT : USERDATA_SINGLE_USER_COUNT;
    for (int32_t i = 0; i < count; ++i) {
        if (profile == &first[i]) return i;
    }
    return -1;
}

// A team one may choose as a favourite: any team but a custom slot nobody filled.
bool UserDataIsPickableTeam(const TEAMDATA* team) {
    return team && (Team_GetKind(team) != TEAM_KIND_CUSTOM || team->RosterCount != 0);
}

}  // namespace

bool UserData_IsMultiUser() { return g_userdata_multi_user; }

void UserData_SetMultiUser(bool multi_user) {
    if (!multi_user && g_userdata_multi_user) {
        // Leaving the shared-machine mode forgets its ten users.
        for (int32_t i = 0; i < USERDATA_MULTI_USER_COUNT; ++i) {
            g_userdata_multi_users[i] = USER_PROFILE{};
            g_userdata_multi_active[i] = false;
        }
    }
    g_userdata_multi_user = multi_user;
}

void UserData_SetPrimaryUserIndex(int32_t index) { g_userdata_primary_index = index; }
int32_t UserData_GetPrimaryUserIndex() { return g_userdata_primary_index; }
int32_t UserProfile_GetPrimaryIndex() { return UserData_GetPrimaryUserIndex(); }
void UserProfile_SetPrimaryIndex(int32_t index) { UserData_SetPrimaryUserIndex(index); }

USER_PROFILE* UserData_GetPrimaryUser() { return g_userdata_primary_index != -1 ? &g_userdata_single_users[0] : nullptr; }

USER_PROFILE* UserData_GetUserByIndex(int32_t index) {
    if (g_userdata_multi_user)
        return index >= 0 && index < USERDATA_MULTI_USER_COUNT && g_userdata_multi_active[index] ? &g_userdata_multi_users[index] : nullptr;
    return index == g_userdata_primary_index && index != -1 ? &g_userdata_single_users[0] : nullptr;
}

int32_t UserData_GetUserIndex(const USER_PROFILE* profile) {
    const int32_t position = UserDataStorePosition(profile);
    if (position < 0) return g_userdata_multi_user ? USERDATA_MULTI_USER_COUNT : USERDATA_SINGLE_USER_COUNT;
    if (!g_userdata_multi_user && position == 0) return g_userdata_primary_index == -1 ? 0 : g_userdata_primary_index;
    return position;
}

int32_t UserData_GetUserIndexForController(int32_t controller) {
    const USER_PROFILE* profile = UserData_GetUserForController(controller);
    return profile ? UserData_GetUserIndex(profile) : USERDATA_NO_USER_INDEX;
}

bool UserData_IsUserActive(int32_t index) {
    if (g_userdata_multi_user) return index >= 0 && index < USERDATA_MULTI_USER_COUNT && g_userdata_multi_active[index];
    return index == g_userdata_primary_index;
}

USER_PROFILE* UserData_InstallProfile(int32_t index, const USER_PROFILE* profile) {
    if (!profile) return nullptr;
    USER_PROFILE* store = g_userdata_multi_user ? g_userdata_multi_users : g_userdata_single_users;
    bool* active = g_userdata_multi_user ? g_userdata_multi_active : g_userdata_single_active;
    const int32_t count = g_userdata_multi_user ? USERDATA_MULTI_USER_COUNT : USERDATA_SINGLE_USER_COUNT;
    if (index < 0 || index >= count) return nullptr;
    active[index] = true;
    store[index] = *profile;
    return &store[index];
}

void UserData_CopyProfile(USER_PROFILE* target, const USER_PROFILE* source) {
    if (!target || !source || !source->copyFlag || target == source) return;
    void* kept_buffers[USER_PROFILE_AI_BUFFER_COUNT];
    std::copy(std::begin(target->aiProfile), std::end(target->aiProfile), kept_buffers);
    *target = *source;
    std::copy(std::begin(kept_buffers), std::end(kept_buffers), target->aiProfile);
}

bool UserData_IsNameValid(const kzwchar* text) {
    if (!text) return false;
    for (; *text; ++text) {
        if (*text != u' ') return true;
    }
    return false;
}

USER_PROFILE* UserData_GetSingleUserEntry(int32_t entry) {
    return entry >= 0 && entry < USERDATA_SINGLE_USER_COUNT ? &g_userdata_single_users[entry] : nullptr;
}

const kzwchar* UserProfile_GetName(const USER_PROFILE* profile) {
    static const kzwchar kNobody[] = u"";
    return profile ? profile->Name : kNobody;
}

void UserProfile_SetName(USER_PROFILE* profile, const kzwchar* text) {
    if (!profile) return;
    int32_t length = 0;
    for (; text && text[length] && length < USER_PROFILE_NAME_CHARS - 1; ++length) profile->Name[length] = text[length];
    std::fill(profile->Name + length, profile->Name + USER_PROFILE_NAME_CHARS, kzwchar{0});
}

TEAMDATA* UserData_GetFavoriteTeam(USER_PROFILE* profile) {
    if (!profile || profile->FavoriteTeamId == -1) return nullptr;
    TEAMDATA* team = Roster_FindTeamById(static_cast<uint32_t>(profile->FavoriteTeamId));
    if (UserDataIsPickableTeam(team)) return team;
    profile->FavoriteTeamId = -1;
    return nullptr;
}

void UserData_SetFavoriteTeam(USER_PROFILE* profile, const TEAMDATA* team) {
    if (profile) profile->FavoriteTeamId = team ? Team_GetTeamId(team) : -1;
}

void UserData_AddSceneView(USER_PROFILE* profile, uint32_t scene_id) {
    if (!profile) return;
    uint32_t* first = profile->ViewedStoryScenes;
    uint32_t* last = first + profile->viewedSceneCount;
    uint32_t* at = std::lower_bound(first, last, scene_id);
    if (at != last && *at == scene_id) return;
    if (profile->viewedSceneCount >= USER_PROFILE_SCENE_LIMIT) {
        ++g_userdata_refused_scene_views;
        KZREPORT_VALUES* no_values = nullptr;
        KZReport_AddToBatch(KZStringCrcConst("USERDATA"), KZStringCrcConst("SCENES"), KZREPORT_WORD_MEDIUM,
                            u"UserData_AddSceneView", u"userdata", static_cast<int32_t>(scene_id), no_values);
        return;
    }
    std::copy_backward(at, last, last + 1);
    *at = scene_id;
    ++profile->viewedSceneCount;
}

bool UserData_HasViewedScene(const USER_PROFILE* profile, uint32_t scene_id) {
    if (!profile || profile->viewedSceneCount == 0) return false;
    const uint32_t* first = profile->ViewedStoryScenes;
    return std::binary_search(first, first + profile->viewedSceneCount, scene_id);
}

int32_t UserData_GetRefusedSceneViewCount() { return g_userdata_refused_scene_views; }

void UserData_PrepareGuests() {
    g_userdata_single_active[1] = g_userdata_single_active[2] = true;
    g_userdata_guest_seats[0] = {USERDATA_SIDE_UNSEATED, &g_userdata_single_users[1]};
    g_userdata_guest_seats[1] = {USERDATA_SIDE_UNSEATED, &g_userdata_single_users[2]};
}

void UserData_SeatGuest(int32_t seat, int32_t side) {
    if (seat >= 0 && seat < 2) g_userdata_guest_seats[seat].side = side;
}

USER_PROFILE* UserData_GetGuestProfileForSide(int32_t side) {
    for (const USERDATA_GUEST_SEAT& seat : g_userdata_guest_seats) {
        if (seat.side == side) return seat.profile;
    }
    return nullptr;
}

void UserData_UnseatSide(int32_t side) {
    for (USERDATA_GUEST_SEAT& seat : g_userdata_guest_seats) {
        if (seat.side == side) seat.side = USERDATA_SIDE_UNSEATED;
    }
}

void UserData_UnseatHomeAndAway() {
    UserData_UnseatSide(0);
    UserData_UnseatSide(1);
}
