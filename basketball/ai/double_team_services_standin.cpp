// Until the coaching directives, the help records and the motion and
// controller answers are built: settable answers and small tables.
// A trapper's double-team record starts his BHV_DOUBLETEAM on the trapped
// player, which is what the behaviours will do once they read the records.
#include "basketball/ai/double_team_services.h"

#include <cstring>

#include "basketball/ai/ai_actor.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/bhv_defense_classes.h"
#include "basketball/ai/bhv_doubleteam.h"
#include "basketball/ai/matchups.h"

namespace {

constexpr int32_t kStandinRecordCount = 32;

struct DOUBLE_TEAM_STANDIN_SETTING {
    const AI_ACTOR* player;
    int32_t directive;
    int32_t setting;
};

struct DOUBLE_TEAM_STANDIN_HELP {
    const AI_ACTOR* actor;
    int32_t kind;
};

struct DOUBLE_TEAM_STANDIN_STATE {
    DOUBLE_TEAM_STANDIN_SETTING settings[kStandinRecordCount];
    int32_t setting_count;
    DOUBLE_TEAM_STANDIN_HELP help[kStandinRecordCount];
    int32_t trap_setting;
    float trap_tendency;
    int32_t reactions;
    int32_t count_value;
    const AI_ACTOR* switch_pressed;
    const AI_ACTOR* contact_actor;
    AI_ACTOR* contact_partner;
};

DOUBLE_TEAM_STANDIN_STATE g_double_team_standin{{}, 0, {}, 0, 0.5f, 0, 0, nullptr, nullptr, nullptr};

}  // namespace

bool DoubleTeam_IsCloseRangeOff(const AI_TEAM*) { return false; }
int32_t Mvs_GetMoveLevel(const AI_ACTOR*) { return 0; }

int32_t Coach_GetDoubleTeamSetting(const AI_TEAM*, int32_t directive, const AI_ACTOR* player) {
    int32_t answer = 0;
    for (int32_t i = 0; i < g_double_team_standin.setting_count; ++i) {
        const DOUBLE_TEAM_STANDIN_SETTING& entry = g_double_team_standin.settings[i];
        if (entry.directive == directive && (entry.player == nullptr || entry.player == player)) answer = entry.setting;
    }
    return answer;
}

void Coach_SetDoubleTeamSettingForTests(int32_t directive, const AI_ACTOR* player, int32_t setting) {
    if (g_double_team_standin.setting_count >= kStandinRecordCount) return;
    g_double_team_standin.settings[g_double_team_standin.setting_count++] = {player, directive, setting};
}

int32_t Coach_GetTrapSetting(const AI_TEAM*) { return g_double_team_standin.trap_setting; }
void Coach_SetTrapSettingForTests(int32_t setting) { g_double_team_standin.trap_setting = setting; }
float Roster_GetTrapTendency(const AI_TEAM*) { return g_double_team_standin.trap_tendency; }
void Roster_SetTrapTendencyForTests(float tendency) { g_double_team_standin.trap_tendency = tendency; }

void Help_AddRecord(AI_QBL_ACTOR* actor, int32_t kind, AI_ACTOR* target, int32_t) {
    if (actor == nullptr) return;
    for (DOUBLE_TEAM_STANDIN_HELP& entry : g_double_team_standin.help) {
        if (entry.actor != nullptr) continue;
        entry = {actor, kind};
        break;
    }
    AI_QBL_ACTOR* handler = target ? target->AsQblActor() : nullptr;
    if (kind == 15 && handler != nullptr && !Bhv_HasDoubleTeam(actor, 0)) Bhv_PushDoubleTeam(actor, handler, 0);
}

bool Help_HasRecord(const AI_ACTOR* actor, int32_t kind) {
    for (const DOUBLE_TEAM_STANDIN_HELP& entry : g_double_team_standin.help)
        if (actor != nullptr && entry.actor == actor && entry.kind == kind) return true;
    return false;
}

void Help_DropRecords(const AI_ACTOR* actor, int32_t kind) {
    for (DOUBLE_TEAM_STANDIN_HELP& entry : g_double_team_standin.help)
        if (entry.actor == actor && entry.kind == kind) entry = {nullptr, 0};
}

void Help_QueueReaction(AI_QBL_ACTOR* defender, AI_ACTOR*, int32_t, int32_t) {
    if (defender != nullptr) ++g_double_team_standin.reactions;
}

int32_t Help_GetQueuedReactionCount() { return g_double_team_standin.reactions; }

void Help_ResetRecords() {
    std::memset(static_cast<void*>(g_double_team_standin.help), 0, sizeof(g_double_team_standin.help));
    g_double_team_standin.reactions = 0;
}

AI_ACTOR* AI_ChooseSecondDefender(AI_ACTOR*, AI_ACTOR*) { return nullptr; }

int32_t Defense_GetManDistanceClass(const AI_ACTOR* defender) {
    return defender != nullptr && AI_GetMatchupOpponent(defender) != nullptr ? 0 : 3;
}

int32_t Mvs_GetPossessorCountValue(const AI_ACTOR*) { return g_double_team_standin.count_value; }
void Mvs_SetPossessorCountValueForTests(int32_t value) { g_double_team_standin.count_value = value; }
bool GameSituation_IsHoldSubState() { return false; }

bool Con_IsSwitchActionPressed(const AI_ACTOR* defender) {
    return defender != nullptr && defender == g_double_team_standin.switch_pressed;
}
void Con_SetSwitchActionPressedForTests(const AI_ACTOR* defender) { g_double_team_standin.switch_pressed = defender; }
bool AI_IsSwitchLocked(const AI_ACTOR*) { return false; }

AI_ACTOR* AI_GetContactPartner(const AI_ACTOR* actor) {
    return actor != nullptr && actor == g_double_team_standin.contact_actor ? g_double_team_standin.contact_partner
                                                                            : nullptr;
}

void AI_SetContactPartnerForTests(const AI_ACTOR* actor, AI_ACTOR* partner) {
    g_double_team_standin.contact_actor = actor;
    g_double_team_standin.contact_partner = partner;
}

void DoubleTeamServices_ResetForTests() {
    g_double_team_standin = DOUBLE_TEAM_STANDIN_STATE{{}, 0, {}, 0, 0.5f, 0, 0, nullptr, nullptr, nullptr};
}


bool Defense_IsExcludedFromScreenReads(const AI_ACTOR*) { return false; }
bool Mvs_HasMotionFlagBit7(const AI_ACTOR*) { return false; }
bool Mvs_PassesPostTest(const AI_ACTOR*) { return false; }
