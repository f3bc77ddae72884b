#include "basketball/ai/teamai_fanout_services.h"

#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/teamai_states.h"
#include "common/ai/ai_calltrace.h"

namespace {

bool g_fanout_vetoes_shot = false;
bool g_fanout_takes_shot = false;
bool g_fanout_tip_off_note = false;

float FanoutActorId(const AI_QBL_ACTOR* actor) { return static_cast<float>(actor ? actor->actor_id : -1); }

}  // namespace

bool GameType_VetoesShot() { return g_fanout_vetoes_shot; }
bool GameType_TakesShot() { return g_fanout_takes_shot; }
void FanoutServices_SetShotAnswers(bool vetoes, bool takes) {
    g_fanout_vetoes_shot = vetoes;
    g_fanout_takes_shot = takes;
}
void GameFlow_OnUnclearedShot(AI_QBL_ACTOR* shooter) { AiTrace_Record("GameFlow_OnUnclearedShot", FanoutActorId(shooter)); }
void Situation_OnShotReleased(AI_QBL_ACTOR* shooter, AI_BALL*, float, float value) {
    AiTrace_Record("Situation_OnShotReleased", FanoutActorId(shooter), value);
}
void CoachPlay_OnShotStep(AI_BALL*, AI_QBL_ACTOR* shooter, float p) {
    AiTrace_Record("CoachPlay_OnShotStep", FanoutActorId(shooter), p);
}
void Presentation_SetShotSubject(AI_QBL_ACTOR* shooter) {
    AiTrace_Record("Presentation_SetShotSubject", FanoutActorId(shooter));
}
void Ball_StartShotFlight(AI_BALL*, AI_QBL_ACTOR* shooter, float p, float reaction, float, uint64_t) {
    AiTrace_Record("Ball_StartShotFlight", p, reaction);
    (void)shooter;
}
void GameType_OnState15Shot(AI_QBL_ACTOR* shooter) { AiTrace_Record("GameType_OnState15Shot", FanoutActorId(shooter)); }
void GameEvent_Raise(int32_t event) { AiTrace_Record("GameEvent_Raise", static_cast<float>(event)); }
void TeamAi_NoteShot(AI_TEAM*) { AiTrace_Record("TeamAi_NoteShot"); }
void Practice_OnShot(AI_QBL_ACTOR* shooter) { AiTrace_Record("Practice_OnShot", FanoutActorId(shooter)); }
void SpecialEvent_OnShot(AI_QBL_ACTOR* shooter) { AiTrace_Record("SpecialEvent_OnShot", FanoutActorId(shooter)); }
void Career_OnShotSubject(AI_QBL_ACTOR* shooter) { AiTrace_Record("Career_OnShotSubject", FanoutActorId(shooter)); }
void Con_OnShotReleased(AI_QBL_ACTOR* shooter) { AiTrace_Record("Con_OnShotReleased", FanoutActorId(shooter)); }
void CoachSatisfaction_OnShot(AI_QBL_ACTOR* shooter, float p, float, float contest_sum, AI_QBL_ACTOR*) {
    AiTrace_Record("CoachSatisfaction_OnShot", p, contest_sum);
    (void)shooter;
}
void Badge_OnShotReleased(AI_QBL_ACTOR* shooter) { AiTrace_Record("Badge_OnShotReleased", FanoutActorId(shooter)); }
void Crowd_OnShotReleased(AI_QBL_ACTOR* shooter, int32_t pass) {
    AiTrace_Record("Crowd_OnShotReleased", FanoutActorId(shooter), static_cast<float>(pass));
}
void Presentation_IndicateShotOutcome(AI_QBL_ACTOR* shooter) {
    AiTrace_Record("Presentation_IndicateShotOutcome", FanoutActorId(shooter));
}
void CoachPlay_NoteShotValue(AI_QBL_ACTOR* shooter) { AiTrace_Record("CoachPlay_NoteShotValue", FanoutActorId(shooter)); }
void CareerStats_OnShot(AI_QBL_ACTOR* shooter, int32_t free_throw) {
    AiTrace_Record("CareerStats_OnShot", FanoutActorId(shooter), static_cast<float>(free_throw));
}

void AiHooks_OnPossessionReset() { AiTrace_Record("AiHooks_OnPossessionReset"); }
void Bhv_RefreshPossessionFlags(AI_TEAM*) { AiTrace_Record("Bhv_RefreshPossessionFlags"); }
void GameFlowManager_OnPossession(AI_TEAM*, AI_TEAM*) { AiTrace_Record("GameFlowManager_OnPossession"); }
void Presentation_OnPossession(AI_TEAM*, AI_TEAM*) { AiTrace_Record("Presentation_OnPossession"); }
void Coaching_OnPossessionClipboard() { AiTrace_Record("Coaching_OnPossessionClipboard"); }
void TeamAi_ClearDefenceRecord(AI_TEAM*) { AiTrace_Record("TeamAi_ClearDefenceRecord"); }
// The defence goes back into the state it was in.
int32_t TeamAi_GetDefenceState(AI_TEAM* team) { return team ? TeamAi_GetState(team) : 0; }
void Bench_RefreshBehaviours(int32_t kind) { AiTrace_Record("Bench_RefreshBehaviours", static_cast<float>(kind)); }
void AI_UpdatePossessionSwing(AI_TEAM*) { AiTrace_Record("AI_UpdatePossessionSwing"); }
void Situation_OnPossession(AI_TEAM*, AI_TEAM*) { AiTrace_Record("Situation_OnPossession"); }
void Tutorial_OnPossession(AI_TEAM*, AI_TEAM*) { AiTrace_Record("Tutorial_OnPossession"); }
void Presentation_RaiseEvent(int32_t event) { AiTrace_Record("Presentation_RaiseEvent", static_cast<float>(event)); }
void Career_OnPossession(AI_TEAM*, int32_t inactive) {
    AiTrace_Record("Career_OnPossession", static_cast<float>(inactive));
}
void Stats_CountPossession(AI_TEAM*) { AiTrace_Record("Stats_CountPossession"); }
void Coach_OnPossessionPersonnel(AI_TEAM*) { AiTrace_Record("Coach_OnPossessionPersonnel"); }
void Accolade_OnPossession(AI_TEAM*, AI_TEAM*) { AiTrace_Record("Accolade_OnPossession"); }
void Badge_OnPossession(AI_TEAM*, AI_TEAM*) { AiTrace_Record("Badge_OnPossession"); }
void CoachSatisfaction_OnPossession() { AiTrace_Record("CoachSatisfaction_OnPossession"); }
void Con_OnPossessionChange(AI_TEAM*) { AiTrace_Record("Con_OnPossessionChange"); }
bool GameFlow_TakeTipOffNote() {
    const bool pending = g_fanout_tip_off_note;
    g_fanout_tip_off_note = false;
    return pending;
}
void FanoutServices_SetTipOffNote(bool pending) { g_fanout_tip_off_note = pending; }

void HeadTrack_Glance(AI_QBL_ACTOR* looker, AI_QBL_ACTOR* target, int32_t) {
    AiTrace_Record("HeadTrack_Glance", FanoutActorId(looker), FanoutActorId(target));
}
void Facial_OnPassToReceiver(AI_QBL_ACTOR* receiver) { AiTrace_Record("Facial_OnPassToReceiver", FanoutActorId(receiver)); }
void Facial_CatchReady(AI_QBL_ACTOR* receiver) { AiTrace_Record("Facial_CatchReady", FanoutActorId(receiver)); }
void Mvs_PassFollowThrough(AI_QBL_ACTOR* passer, int32_t pose) {
    AiTrace_Record("Mvs_PassFollowThrough", FanoutActorId(passer), static_cast<float>(pose));
}
void Con_OnPassLead(AI_QBL_ACTOR* passer) { AiTrace_Record("Con_OnPassLead", FanoutActorId(passer)); }
void Coaching_OnPass(AI_QBL_ACTOR* passer, AI_QBL_ACTOR*, int32_t inbound_phase) {
    AiTrace_Record("Coaching_OnPass", FanoutActorId(passer), static_cast<float>(inbound_phase));
}
void Con_MoveUserToReceiver(AI_QBL_ACTOR* passer, AI_QBL_ACTOR* receiver) {
    AiTrace_Record("Con_MoveUserToReceiver", FanoutActorId(passer), FanoutActorId(receiver));
}
void GameFlowManager_OnPass(AI_QBL_ACTOR* passer, AI_QBL_ACTOR*) {
    AiTrace_Record("GameFlowManager_OnPass", FanoutActorId(passer));
}
void CareerStats_OnPass(AI_QBL_ACTOR*, int32_t lead) { AiTrace_Record("CareerStats_OnPass", static_cast<float>(lead)); }
