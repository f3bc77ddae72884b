// Stand-ins until the coaching's play rules are built: no partner, roles
// map to slots 1-5 in order, no play is chosen, category 0, nobody under
// the user-control test, automatic play on, no ball-role player and no
// wing runners.
#include "basketball/ai/play_roles_services.h"


AI_PLAYER* Coach_GetPlayPartner(AI_PLAYER* /*player*/, int32_t /*play_type*/) { return nullptr; }
void Coach_MapPlayRoles(uint32_t /*reference*/, int32_t /*first_slot*/, int32_t /*second_slot*/, int32_t /*key_slot*/,
                        int32_t out[5]) {
    for (int32_t role = 0; role < 5; ++role) out[role] = role;
}
uint32_t Coach_ChoosePlay(AI_TEAM* /*team*/) { return 0; }
int32_t Coach_GetPlayCategory(uint32_t /*reference*/) { return 0; }
bool Coach_IsUnderUserControl(const AI_TEAM* /*team*/, const AI_PLAYER* /*player*/) { return false; }
bool Coach_IsAutomaticPlay(const AI_TEAM* /*team*/) { return true; }
AI_PLAYER* Coach_GetBallRolePlayer(const AI_TEAM* /*team*/) { return nullptr; }
void Coach_PickWingRunners(AI_TEAM* /*team*/, AI_PLAYER** left, AI_PLAYER** right) {
    *left = nullptr;
    *right = nullptr;
}
int32_t Coach_GetDefaultMoveSpeedKind(const AI_TEAM* /*team*/) { return 2; }
bool Bhv_TopCarriesFlag(AI_PLAYER* /*player*/, uint32_t /*flag*/) { return false; }
