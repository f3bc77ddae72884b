#include "basketball/specialevents/specialevent_hooks.h"

#include "common/ai/ai_calltrace.h"

namespace {

std::vector<std::string>& CallLog() {
    static std::vector<std::string> log;
    return log;
}

void Record(const char* name) { CallLog().emplace_back(name); }

constexpr int kMatchupSlots = 5;
constexpr int kShootoutBalls = 25;

}  // namespace

const std::vector<std::string>& SpecialEvents_GetCallLog() { return CallLog(); }
void SpecialEvents_ClearCallLog() { CallLog().clear(); }

// The world's frame calls these in a fixed order; the AI call trace records
// every call with its step so that the order can be checked and hashed.
void SpecialEvent_PrepareArena() {
    AiTrace_Record("SpecialEvent_PrepareArena");
    Record("SpecialEvent_PrepareArena");
}
void SpecialEvent_UpdateAnnouncer(float step) {
    AiTrace_Record("SpecialEvent_UpdateAnnouncer", step);
    if (step > 0.0f) Record("SpecialEvent_UpdateAnnouncer");
}
void SpecialEvent_UpdateContest(float step) {
    AiTrace_Record("SpecialEvent_UpdateContest", step);
    Record("SpecialEvent_UpdateContest");
}
void Tutorial_UpdateVisualCues() {
    AiTrace_Record("Tutorial_UpdateVisualCues");
    Record("Tutorial_UpdateVisualCues");
}
void Tutorial_UpdateDrillManager() {
    AiTrace_Record("Tutorial_UpdateDrillManager");
    Record("Tutorial_UpdateDrillManager");
}
void CareerStretch_UpdateStats(float step) {
    AiTrace_Record("CareerStretch_UpdateStats", step);
    Record("CareerStretch_UpdateStats");
}
void Shootaround_Update(float step) {
    AiTrace_Record("Shootaround_Update", step);
    Record("Shootaround_Update");
}

void Tutorial_CreateVisualCues() { Record("Tutorial_CreateVisualCues"); }
void Tutorial_DestroyVisualCues() { Record("Tutorial_DestroyVisualCues"); }
void CareerStretch_StartGame() { Record("CareerStretch_StartGame"); }
void CareerStretch_EndGame() { Record("CareerStretch_EndGame"); }
void CareerStretch_FreeBuffers() { Record("CareerStretch_FreeBuffers"); }
void Signature_ResetState() { Record("Signature_ResetState"); }
void SignatureTable_InitModule() { Record("SignatureTable_InitModule"); }
void SpecialEvent_StartContest() { Record("SpecialEvent_StartContest"); }
void SpecialEvent_EndContest() { Record("SpecialEvent_EndContest"); }
void SpecialEvent_ResetAI() { Record("SpecialEvent_ResetAI"); }
void SpecialEvent_DispatchEvent(int) { Record("SpecialEvent_DispatchEvent"); }
void SpecialEvents_ReportEngagement(AI_ACTOR*, AI_ACTOR*, uint32_t) { Record("SpecialEvents_ReportEngagement"); }


const TUTORIAL_DRILL_TABLE TUTORIAL_DRILL_TABLES[TUTORIAL_DRILL_COUNT] = {};
void* TutorialDrill_GetManager() { return nullptr; }
int Tutorial_ApprovePassTarget(AI_ACTOR*, AI_ACTOR*) { return 0; }
void TutorialDrill_OnDoubleDribble(AI_ACTOR*) {}
void TutorialDrill_OnGoaltend(AI_ACTOR*, void*) {}
void Drill_NotifyPlayerMove(AI_ACTOR*) { Record("Drill_NotifyPlayerMove"); }
void VisualCue_ShowOnPlayer(AI_ACTOR*, int, AI_ACTOR*) {}

float CareerModeStretchStats_GetEndStatForLastStretch(int) { return 0.0f; }
float CareerModeStretchStats_GetStatDiffForLastStretch(int) { return 0.0f; }
float CareerModeStretchStats_GetRateForLastStretch(int) { return 0.0f; }
int CareerModeStretchStats_GetStretchCount() { return 0; }
float CareerModeStretchStats_GetStretchSeconds() { return -1.0f; }

void DunkContest_SetPlayerStage(AI_ACTOR*, int) { Record("DunkContest_SetPlayerStage"); }
int DunkTable_GetCategory(int, int* first, int* count) {
    if (first) *first = 0;
    if (count) *count = 0;
    return 0;
}
AI_ACTOR* ThreePoint_GetShooterActor() { return nullptr; }
void ThreePointShootout_BeginGame() { Record("ThreePointShootout_BeginGame"); }
void ThreePointShootout_EndGame() { Record("ThreePointShootout_EndGame"); }

// A ball number outside the 25 balls (it comes from a replay packet or a
// save) is treated as no ball.
int ShootoutBall_GetPlace(int ball) {
    return ball >= 0 && ball < kShootoutBalls ? ball % SHOOTOUT_BALLS_PER_RACK : -1;
}
int ShootoutBall_GetRack(int ball) {
    return ball >= 0 && ball < kShootoutBalls ? ball / SHOOTOUT_BALLS_PER_RACK : -1;
}
bool ShootoutBall_IsMoneyBall(int ball) { return ShootoutBall_GetPlace(ball) == 0; }
int ShootoutBall_GetPoints(int ball) {
    if (ShootoutBall_GetPlace(ball) < 0) return 0;
    return ShootoutBall_IsMoneyBall(ball) ? 2 : 1;
}
bool ShootoutRacks_IsBallOnRack(const KZVECTOR4&) { return false; }

bool Street_AreIntroMovesDone() { return true; }
bool Street_HaveWinnersLeft() { return true; }
bool Street_IsAnyPlayerBusy() { return false; }
int Street_StartIntroMoves() { return 0; }
void Street_SendWinnersOffCourt() { Record("Street_SendWinnersOffCourt"); }
void Street_SendLosersOffCourt() { Record("Street_SendLosersOffCourt"); }
int Street_PlayEmote(AI_ACTOR*, int, int) { return 0; }

bool Presentation_IsBusy() { return false; }
bool Skip_IsBlocked() { return Presentation_IsBusy(); }
bool Presentation_IsHoldingPlay() { return false; }
int Presentation_GetState() { return 1; }

void Sfx_PlayWhistle() { Record("Sfx_PlayWhistle"); }
void Sfx_PlayLandingSound(AI_ACTOR* actor) {
    if (actor) Record("Sfx_PlayLandingSound");
}
void Sfx_GruntOvertop(AI_ACTOR*) { Record("Sfx_GruntOvertop"); }
void Sfx_GruntExertHigh(AI_ACTOR*) { Record("Sfx_GruntExertHigh"); }
void Player_OnLandHard(AI_ACTOR*) { Record("Player_OnLandHard"); }
void Player_PlayRimGrab(AI_ACTOR*) { Record("Player_PlayRimGrab"); }
void Player_PlayRimRelease(AI_ACTOR*) { Record("Player_PlayRimRelease"); }

const ANIMATION* MovePreview_GetAnimation(int, int, int) { return nullptr; }
int MovePreview_GetVariantCount(int) { return 0; }
void SignaturePreview_AcquireAnimSets() {}
void SignaturePreview_ReleaseAnimSets() {}

void Lineup_SwapPlayers(int, int, int) { Record("Lineup_SwapPlayers"); }
bool Lineup_IsOnCourt(int, const PLAYERDATA*) { return false; }
int Lineup_CollectOnCourt(PLAYERDATA**, const TEAMDATA*, const TEAMDATA*) { return 0; }
int TeamLineup_FindBestFive(const void*, PLAYERDATA**) { return 0; }
void Team_GetMatchupRosterOrder(PLAYERDATA** out, const TEAMDATA*, const TEAMDATA*) {
    if (!out) return;
    for (int i = 0; i < kMatchupSlots; ++i) out[i] = nullptr;
}
int Coaching_IsUserControlledDefender(int, const PLAYERDATA*) { return 0; }
void Matchups_GetDefaultDefenders(PLAYERDATA** out, const void*, const void*) {
    if (!out) return;
    for (int i = 0; i < kMatchupSlots; ++i) out[i] = nullptr;
}
