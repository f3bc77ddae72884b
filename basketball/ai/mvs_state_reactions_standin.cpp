// Stand-in of the states' token reactions until their states are built:
// each records its call (name, token type) in the call trace.
#include "basketball/ai/mvs_state_reactions.h"

#include "common/ai/ai_calltrace.h"

#define MVS_RECORDED_REACTION(NAME)                                                       \
    void NAME(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation) { \
        (void)actor, (void)animation;                                                     \
        AiTrace_Record(#NAME, token ? static_cast<float>(token->type) : -1.0f);           \
    }

MVS_RECORDED_REACTION(Mvs_ActionToken114)
MVS_RECORDED_REACTION(Mvs_AlleyOop_OnCatchToken)
MVS_RECORDED_REACTION(Mvs_AvoidGoaltend_OnLand)
MVS_RECORDED_REACTION(Mvs_BallSave_OnLand)
MVS_RECORDED_REACTION(Mvs_BallSave_OnToken)
MVS_RECORDED_REACTION(Mvs_BallToken16)
MVS_RECORDED_REACTION(Mvs_BallToken47)
MVS_RECORDED_REACTION(Mvs_BenchOneShot_OnToken)
MVS_RECORDED_REACTION(Mvs_BlockCollision_OnToken)
MVS_RECORDED_REACTION(Mvs_Block_OnContact)
MVS_RECORDED_REACTION(Mvs_Block_OnLand)
MVS_RECORDED_REACTION(Mvs_Block_OnRelease)
MVS_RECORDED_REACTION(Mvs_Block_OnToken116)
MVS_RECORDED_REACTION(Mvs_BodyUp_OnToken)
MVS_RECORDED_REACTION(Mvs_BoxOut_OnToken)
MVS_RECORDED_REACTION(Mvs_Catch_OnRelease77)
MVS_RECORDED_REACTION(Mvs_Collision_OnToken)
MVS_RECORDED_REACTION(Mvs_ContactShotDefense_SetContact)
MVS_RECORDED_REACTION(Mvs_Contact_Resolve)
MVS_RECORDED_REACTION(Mvs_Default_OnLand)
MVS_RECORDED_REACTION(Mvs_DiveForBall_OnLand)
MVS_RECORDED_REACTION(Mvs_DiveForBall_OnRelease)
MVS_RECORDED_REACTION(Mvs_DiveForBall_TakeBall)
MVS_RECORDED_REACTION(Mvs_DiveForBall_TieUp)
MVS_RECORDED_REACTION(Mvs_DoubleTeam_OnContact)
MVS_RECORDED_REACTION(Mvs_DropBall_OnToken)
MVS_RECORDED_REACTION(Mvs_FakePass_OnToken)
MVS_RECORDED_REACTION(Mvs_Foul_OnContact)
MVS_RECORDED_REACTION(Mvs_FreeFall_OnLand)
MVS_RECORDED_REACTION(Mvs_HandoffPass_OnRelease)
MVS_RECORDED_REACTION(Mvs_IntentionalFoul_OnToken)
MVS_RECORDED_REACTION(Mvs_JumpBall_OnToken)
MVS_RECORDED_REACTION(Mvs_LandingInjury_OnLand)
MVS_RECORDED_REACTION(Mvs_MarkAlleyOopCatch)
MVS_RECORDED_REACTION(Mvs_MidairCollision_OnBallRelease)
MVS_RECORDED_REACTION(Mvs_MidairCollision_OnLand)
MVS_RECORDED_REACTION(Mvs_MidairCollision_OnRelease)
MVS_RECORDED_REACTION(Mvs_MidairCollision_OnShotRelease)
MVS_RECORDED_REACTION(Mvs_MidairCollision_OnToken)
MVS_RECORDED_REACTION(Mvs_MultiAmbient_OnContact)
MVS_RECORDED_REACTION(Mvs_OffBallPlay_OnToken)
MVS_RECORDED_REACTION(Mvs_Pass_OnLand)
MVS_RECORDED_REACTION(Mvs_PickCollision_OnToken)
MVS_RECORDED_REACTION(Mvs_PlayerToken55)
MVS_RECORDED_REACTION(Mvs_PostUpDefense_OnToken)
MVS_RECORDED_REACTION(Mvs_PostUp_OnToken)
MVS_RECORDED_REACTION(Mvs_PostUp_StealBall)
MVS_RECORDED_REACTION(Mvs_PumpFake_OnToken)
MVS_RECORDED_REACTION(Mvs_Rebound_OnLand)
MVS_RECORDED_REACTION(Mvs_Rebound_OnToken)
MVS_RECORDED_REACTION(Mvs_Release53)
MVS_RECORDED_REACTION(Mvs_Release_Loose)
MVS_RECORDED_REACTION(Mvs_ScoringCounter_OnRelease)
MVS_RECORDED_REACTION(Mvs_SelfOop_OnGather)
MVS_RECORDED_REACTION(Mvs_ShotToken33)
MVS_RECORDED_REACTION(Mvs_Shot_OnBlockedRelease)
MVS_RECORDED_REACTION(Mvs_Shot_OnContactToken)
MVS_RECORDED_REACTION(Mvs_Shot_OnLand)
MVS_RECORDED_REACTION(Mvs_Shot_OnReleaseLate)
MVS_RECORDED_REACTION(Mvs_Shot_Release)
MVS_RECORDED_REACTION(Mvs_StadiumIntro_OnToken)
MVS_RECORDED_REACTION(Mvs_StealFromBallHandler)
MVS_RECORDED_REACTION(Mvs_Steal_OnToken)
MVS_RECORDED_REACTION(Mvs_Steal_SetWindow)
MVS_RECORDED_REACTION(Mvs_Strip_OnContact)
MVS_RECORDED_REACTION(Mvs_Strip_OnToken)
MVS_RECORDED_REACTION(Mvs_TakeCharge_OnRelease)
MVS_RECORDED_REACTION(Mvs_TakeCharge_Resolve)
MVS_RECORDED_REACTION(Mvs_Teaser_OnRelease)
MVS_RECORDED_REACTION(Mvs_Tip_OnLand)

void Mvs_Motion_FixStandMode(AI_ACTOR* actor) {
    (void)actor;
    AiTrace_Record("Mvs_Motion_FixStandMode");
}

void Mvs_Motion_MarkBallAction(AI_ACTOR* actor) {
    (void)actor;
    AiTrace_Record("Mvs_Motion_MarkBallAction");
}

void Mvs_Motion_ClearBallAction(AI_ACTOR* actor) {
    (void)actor;
    AiTrace_Record("Mvs_Motion_ClearBallAction");
}

void Mvs_SetReaction(AI_ACTOR* actor, int32_t kind, int32_t level) {
    (void)actor;
    AiTrace_Record("Mvs_SetReaction", static_cast<float>(kind), static_cast<float>(level));
}
