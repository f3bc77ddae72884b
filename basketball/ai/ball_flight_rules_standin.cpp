// The neighbours' answers to a ball's contacts until the basket, the
// sounds, the presentation and the team AI's contact notices are built:
// each records its call in the AI call trace.
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ball_flight_rules.h"
#include "common/ai/ai_calltrace.h"

void Basket_RimReaction(int32_t kind, int32_t end, const KZVECTOR4& velocity) {
    (void)velocity;
    AiTrace_Record("Basket_RimReaction", static_cast<float>(kind), static_cast<float>(end));
}
void Ball_PlayContactSound(AI_BALL* ball, BALL_CONTACT_SOUND sound) {
    (void)ball;
    AiTrace_Record("Ball_PlayContactSound", static_cast<float>(sound));
}
void Ball_OnRimContactNotice(AI_BALL* ball, float impulse) {
    (void)ball;
    AiTrace_Record("Ball_OnRimContactNotice", impulse);
}
void Ball_OnBackboardContactNotice(AI_BALL* ball, float impulse) {
    (void)ball;
    AiTrace_Record("Ball_OnBackboardContactNotice", impulse);
}
void TeamAi_OnBallBounce(AI_BALL* ball) { (void)ball, AiTrace_Record("TeamAi_OnBallBounce"); }
void TeamAi_OnMadeBasket(AI_BALL* ball) { (void)ball, AiTrace_Record("TeamAi_OnMadeBasket"); }
void Coaching_OnBallSettled(AI_BALL* ball) { (void)ball, AiTrace_Record("Coaching_OnBallSettled"); }
void AI_CallBallFromBelowViolation(AI_BALL* ball, AI_QBL_ACTOR* shooter) {
    (void)ball;
    AiTrace_Record("AI_CallBallFromBelowViolation", shooter ? static_cast<float>(shooter->actor_id) : -1.0f);
}
