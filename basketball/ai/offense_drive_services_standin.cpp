// Stand-ins: no coach's call strength, no isolation set and no play hold
// unless a test sets them; lobs are possible for everyone and the pair as a
// test says (neither at first); nobody has called for a lob.
#include "basketball/ai/offense_drive_services.h"

namespace {
struct DRIVE_SERVICE_ANSWERS {
    float call_strength = 0.0f;
    bool isolation = false;
    bool hold = false;
    bool lob_capable = false;
    bool lob_pair = false;
};
DRIVE_SERVICE_ANSWERS g_drive_service_answers;
}  // namespace

float Offense_GetCallStrength(const AI_TEAM*) { return g_drive_service_answers.call_strength; }
void Offense_SetCallStrength(float strength) { g_drive_service_answers.call_strength = strength; }
bool TeamAi_IsIsolationMode(const AI_TEAM*) { return g_drive_service_answers.isolation; }
void TeamAi_SetIsolationMode(bool on) { g_drive_service_answers.isolation = on; }
bool PlayRun_IsHoldFlagSet() { return g_drive_service_answers.hold; }
void PlayRun_SetHoldFlag(bool on) { g_drive_service_answers.hold = on; }
bool Mvs_IsLobCapable(AI_QBL_ACTOR*) { return g_drive_service_answers.lob_capable; }
bool Mvs_HasLobForPair(AI_QBL_ACTOR*, AI_QBL_ACTOR*) { return g_drive_service_answers.lob_pair; }
void Mvs_SetLobAnswers(bool capable, bool pair) {
    g_drive_service_answers.lob_capable = capable;
    g_drive_service_answers.lob_pair = pair;
}
float Offense_GetSecondsSinceLobCall(const AI_QBL_ACTOR*) { return 1.0e9f; }
