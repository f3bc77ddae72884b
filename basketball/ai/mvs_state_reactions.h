// What the motion states do when an animation token reaches them: each
// reaction belongs to its state's class and takes the actor, the token and
// the animation that carries it. The token table dispatches to these by the
// actor's current state type.
#pragma once

#include <cstdint>

#include "common/ai/anm_animation.h"

class AI_ACTOR;
class AI_QBL_ACTOR;

void Mvs_ActionToken114(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation);
void Mvs_AlleyOop_OnCatchToken(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation);
void Mvs_AvoidGoaltend_OnLand(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation);
void Mvs_BallSave_OnLand(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation);
void Mvs_BallSave_OnToken(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation);
void Mvs_BallToken16(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation);
void Mvs_BallToken47(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation);
void Mvs_BenchOneShot_OnToken(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation);
void Mvs_BlockCollision_OnToken(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation);
void Mvs_Block_OnContact(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation);
void Mvs_Block_OnLand(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation);
void Mvs_Block_OnRelease(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation);
void Mvs_Block_OnToken116(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation);
void Mvs_BodyUp_OnToken(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation);
void Mvs_BoxOut_OnToken(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation);
void Mvs_Catch_OnRelease77(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation);
void Mvs_Collision_OnToken(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation);
void Mvs_ContactShotDefense_SetContact(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation);
void Mvs_Contact_Resolve(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation);
void Mvs_Default_OnLand(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation);
void Mvs_DiveForBall_OnLand(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation);
void Mvs_DiveForBall_OnRelease(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation);
void Mvs_DiveForBall_TakeBall(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation);
void Mvs_DiveForBall_TieUp(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation);
void Mvs_DoubleTeam_OnContact(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation);
void Mvs_DropBall_OnToken(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation);
void Mvs_FakePass_OnToken(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation);
void Mvs_Foul_OnContact(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation);
void Mvs_FreeFall_OnLand(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation);
void Mvs_HandoffPass_OnRelease(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation);
void Mvs_IntentionalFoul_OnToken(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation);
void Mvs_JumpBall_OnToken(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation);
void Mvs_LandingInjury_OnLand(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation);
void Mvs_MarkAlleyOopCatch(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation);
void Mvs_MidairCollision_OnBallRelease(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation);
void Mvs_MidairCollision_OnLand(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation);
void Mvs_MidairCollision_OnRelease(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation);
void Mvs_MidairCollision_OnShotRelease(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation);
void Mvs_MidairCollision_OnToken(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation);
void Mvs_MultiAmbient_OnContact(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation);
void Mvs_OffBallPlay_OnToken(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation);
void Mvs_Pass_OnLand(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation);
void Mvs_Pass_OnRelease(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation);
void Mvs_PickCollision_OnToken(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation);
void Mvs_PlayerToken55(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation);
void Mvs_PostUpDefense_OnToken(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation);
void Mvs_PostUp_OnToken(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation);
void Mvs_PostUp_StealBall(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation);
void Mvs_PumpFake_OnToken(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation);
void Mvs_Rebound_OnLand(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation);
void Mvs_Rebound_OnToken(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation);
void Mvs_Release53(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation);
void Mvs_Release_Loose(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation);
void Mvs_ScoringCounter_OnRelease(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation);
void Mvs_SelfOop_OnGather(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation);
void Mvs_ShotToken33(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation);
void Mvs_Shot_OnBlockedRelease(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation);
void Mvs_Shot_OnContactToken(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation);
void Mvs_Shot_OnLand(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation);
void Mvs_Shot_OnReleaseLate(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation);
void Mvs_Shot_Release(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation);
void Mvs_StadiumIntro_OnToken(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation);
void Mvs_StealFromBallHandler(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation);
void Mvs_Steal_OnToken(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation);
void Mvs_Steal_SetWindow(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation);
void Mvs_Strip_OnContact(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation);
void Mvs_Strip_OnToken(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation);
void Mvs_TakeCharge_OnRelease(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation);
void Mvs_TakeCharge_Resolve(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation);
void Mvs_Teaser_OnRelease(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation);
void Mvs_Tip_OnLand(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation);

// The locomotion's answers to tokens.
// Settles a stand mode the new motion level no longer fits.
void Mvs_Motion_FixStandMode(AI_ACTOR* actor);
// The ball action window of the locomotion opens (43) and closes (44, 10).
void Mvs_Motion_MarkBallAction(AI_ACTOR* actor);
void Mvs_Motion_ClearBallAction(AI_ACTOR* actor);
// Gives a player a reaction of the kind (1-3) at the level (0-6).
void Mvs_SetReaction(AI_ACTOR* actor, int32_t kind, int32_t level);
