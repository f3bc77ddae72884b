// The token-reaction table: what happens in the game when an animation's
// playback passes each token type. Reactions that belong to a motion state
// go to that state's handler by the actor's current state type; the others
// change the actor's motion flags or the ball it holds here.
#include <cmath>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/anm_cbdt.h"
#include "basketball/ai/anm_events.h"
#include "basketball/ai/anm_token_events.h"
#include "basketball/ai/animation_animator.h"
#include "basketball/ai/frame_services.h"
#include "basketball/ai/mvs_ball_handler.h"
#include "basketball/ai/mvs_motion_record.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/mvs_requests.h"
#include "basketball/ai/mvs_state_catalogue.h"
#include "basketball/ai/mvs_state_reactions.h"
#include "common/ai/ai_report.h"
#include "common/ai/anm_rootmotion.h"

namespace {

// Motion flags the reactions keep (the 64-bit flag word of the game's motion data).
constexpr uint64_t kTokenBallHandFirst = 0x2;
constexpr uint64_t kTokenBallHandSecond = 0x4;
constexpr uint64_t kTokenHandCheck = 0x8;
constexpr uint64_t kTokenStickFree = 0x40;
constexpr uint64_t kTokenStickBusy = 0x80;
constexpr uint64_t kTokenDribbleHeld = 0x100;
constexpr uint64_t kTokenDribbleAwaitsBeat = 0x200;
constexpr uint64_t kTokenBallHandMarker = 0xc00000;
constexpr uint64_t kTokenPlayerFlag25 = 0x2000000;

// Token words after the token: its payload, when it has one.
const uint32_t* TokenReaction_Payload(const ANM_TOKEN* token) {
    if (!token || token->payload_offset == 0 || token->payload_offset == ANM_TOKEN_LIST_END) return nullptr;
    return reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(token) + token->payload_offset);
}

uint32_t TokenReaction_AnimationFlags(AI_QBL_ACTOR* actor) {
    return actor->animator ? actor->animator->animation_flags : 0;
}

bool TokenReaction_IsBallHandlerProper(AI_QBL_ACTOR* actor) {
    MVS_STATE* state = Mvs_GetCurrentState(actor);
    return state && (state->GetStateType() == 3 || state->ClassIdOf() == MVS_BALL_HANDLER_STATE::ClassId);
}

bool TokenReaction_InShotState(AI_QBL_ACTOR* actor) {
    const int32_t type = AnmToken_StateType(actor);
    return type == 21 || type == 22 || type == 0;
}

void TokenReaction_Report(const char16_t* message) { AI_Report(message); }

// 1: the motion level, given or measured from the root speed around the token.
void TokenReaction_MotionLevel(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation) {
    const uint32_t* payload = TokenReaction_Payload(token);
    int32_t level = payload ? static_cast<int32_t>(payload[0]) : 0;
    if (level < 1 || level > 6) {
        const float from = std::max(token->time - 1.0f / 30.0f, 0.0f);
        const float to = std::min(token->time + 1.0f / 30.0f, animation->duration);
        float speed = 0.0f;
        if (to > from) {
            ANM_ROOT_SAMPLE moved{};
            Anm_GetRootMotionBetween(animation, from, to, &moved);
            speed = std::sqrt(moved.x * moved.x + moved.z * moved.z) / (to - from);
        }
        level = speed < 121.92f ? 1 : speed <= 304.8f ? 4 : 5;
    }
    Mvs_SetMotionLevel(actor, level);
    Mvs_Motion_FixStandMode(actor);
}

void TokenReaction_Release5(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation) {
    switch (AnmToken_StateType(actor)) {
        case 13: Mvs_Block_OnRelease(actor, token, animation); break;
        case 55: Mvs_BenchOneShot_OnToken(actor, token, animation); break;
        default: break;
    }
}

void TokenReaction_Token10(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation) {
    switch (AnmToken_StateType(actor)) {
        case 48: Mvs_Rebound_OnToken(actor, token, animation); return;
        case 65: Mvs_OffBallPlay_OnToken(actor, token, animation); return;
        case 39:
        case 40: Mvs_Steal_OnToken(actor, token, animation); return;
        case 45: Mvs_PumpFake_OnToken(actor, token, animation); return;
        case 10:
        case 11: Mvs_MarkAlleyOopCatch(actor, token, animation); return;
        case 68: Mvs_Collision_OnToken(actor, token, animation); return;
        default: Mvs_Motion_ClearBallAction(actor); return;
    }
}

// 11, 12: which hand the ball sits in for the coming move (bits 22-23).
void TokenReaction_BallHandMarker(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation) {
    MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor);
    if (!data || !AI_GetActorBall(actor)) return;
    const bool mirrored = Anm_IsMirrored(animation);
    const bool second = (token->type == 11) != mirrored;
    data->qbl_flags = (data->qbl_flags & ~kTokenBallHandMarker) | (second ? 0x800000ull : 0x400000ull);
}

void TokenReaction_Catch13(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation) {
    const int32_t type = AnmToken_StateType(actor);
    const uint32_t flags = TokenReaction_AnimationFlags(actor);
    if (type == 77) {
        Mvs_StadiumIntro_OnToken(actor, token, animation);
    } else if (flags & 0x4000) {
        Mvs_AlleyOop_OnCatchToken(actor, token, animation);
    } else if (flags & 0x80) {
        if (type == 29 || type == 30 || type == 12 || type == 19 || type == 20) Mvs_Pass_OnRelease(actor, token, animation);
        if (type == 56) Mvs_DropBall_OnToken(actor, token, animation);
        if (type == 31) Mvs_HandoffPass_OnRelease(actor, token, animation);
        if (type == 28) Mvs_FakePass_OnToken(actor, token, animation);
    } else if (type == 10 || type == 11) {
        Mvs_SelfOop_OnGather(actor, token, animation);
    }
}

void TokenReaction_Release14(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation) {
    const int32_t type = AnmToken_StateType(actor);
    const uint32_t flags = TokenReaction_AnimationFlags(actor);
    if (type == 43 || type == 34) return Mvs_TakeCharge_OnRelease(actor, token, animation);
    if (type == 19 || type == 20) return Mvs_DiveForBall_OnRelease(actor, token, animation);
    if (type == 77) return Mvs_Catch_OnRelease77(actor, token, animation);
    if (type == 76) return Mvs_MidairCollision_OnRelease(actor, token, animation);
    if (flags & 0x100000) return Mvs_Release_Loose(actor, token, animation);
    if (flags & 0x200) {
        if (AI_GetActorBall(actor)) Mvs_Shot_OnBlockedRelease(actor, token, animation);
        return;
    }
    if (flags & 0x400) return Mvs_Shot_Release(actor, token, animation);
    if (flags & 0x800) return Mvs_Shot_OnReleaseLate(actor, token, animation);
}

void TokenReaction_Contact15(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation) {
    switch (AnmToken_StateType(actor)) {
        case 54: Mvs_Foul_OnContact(actor, token, animation); break;
        case 52: Mvs_Strip_OnContact(actor, token, animation); break;
        case 13: Mvs_Block_OnContact(actor, token, animation); break;
        case 46: Mvs_DoubleTeam_OnContact(actor, token, animation); break;
        default: break;
    }
}

// 18, 19, 20: the hand that holds the ball from here on.
void TokenReaction_BallHand(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation) {
    MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor);
    if (!data) return;
    int32_t hand = token->type;
    if (Anm_IsMirrored(animation) && hand != ANM_BALL_HAND_BOTH) hand = hand == 18 ? 19 : 18;
    const uint64_t bits = hand == 18 ? kTokenBallHandFirst : hand == 19 ? kTokenBallHandSecond
                                                                        : kTokenBallHandFirst | kTokenBallHandSecond;
    data->qbl_flags = (data->qbl_flags & ~(0x308ull | kTokenBallHandFirst | kTokenBallHandSecond)) | bits;
    if (TokenReaction_IsBallHandlerProper(actor)) Mvs_BallHandlerEndHoldLock(actor);
}

// 21: the dribble beat (the ball leaves the hand toward the floor).
void TokenReaction_DribbleBeat(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation) {
    (void)token, (void)animation;
    MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor);
    if (!data) return;
    data->qbl_flags = (data->qbl_flags & ~kTokenDribbleAwaitsBeat) | kTokenHandCheck;
    const int32_t type = AnmToken_StateType(actor);
    if ((type == 16 || type == 33 || type == 34 || type == 3) && !(data->qbl_flags & kTokenStickFree)) {
        MVS_MOTION_RECORD* record = data->motion_record;
        if ((data->qbl_flags & kTokenStickBusy) && record) record->moveFlags = 0;
    }
    if (data->qbl_flags & kTokenStickFree) data->qbl_flags |= kTokenDribbleHeld;
    if (TokenReaction_IsBallHandlerProper(actor)) Mvs_BallHandlerStartHoldLock(actor);
}

void TokenReaction_ShotRelease(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation) {
    switch (AnmToken_StateType(actor)) {
        case 79: Mvs_Teaser_OnRelease(actor, token, animation); break;
        case 53: Mvs_Release53(actor, token, animation); break;
        case 76: Mvs_MidairCollision_OnShotRelease(actor, token, animation); break;
        case 78: Mvs_ScoringCounter_OnRelease(actor, token, animation); break;
        default: Mvs_Shot_Release(actor, token, animation); break;
    }
}

void TokenReaction_BallLeavesHand(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation) {
    switch (AnmToken_StateType(actor)) {
        case 53: Mvs_Release53(actor, token, animation); break;
        case 76: Mvs_MidairCollision_OnBallRelease(actor, token, animation); break;
        default:
            if (TokenReaction_InShotState(actor)) Mvs_Shot_OnReleaseLate(actor, token, animation);
            break;
    }
}

void TokenReaction_SetMotionFlag(AI_QBL_ACTOR* actor, uint64_t bit, bool set) {
    MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor);
    if (!data) return;
    data->qbl_flags = set ? data->qbl_flags | bit : data->qbl_flags & ~bit;
}

void TokenReaction_PlayerFlagSet(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION*) {
    TokenReaction_SetMotionFlag(actor, kTokenPlayerFlag25, token->type == 29);
}

void TokenReaction_Flag36(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION*) {
    TokenReaction_SetMotionFlag(actor, 0x1000000000ull, token->type == 39);
}

void TokenReaction_Flag38(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION*) {
    TokenReaction_SetMotionFlag(actor, 0x4000000000ull, token->type == 91);
}

void TokenReaction_Land(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation) {
    const int32_t type = AnmToken_StateType(actor);
    const uint32_t flags = TokenReaction_AnimationFlags(actor);
    if (type == 8) return Mvs_Tip_OnLand(actor, token, animation);
    if (TokenReaction_InShotState(actor) || (flags & (0x200 | 0x400 | 0x800 | 0x1000 | 0x400000))) {
        return Mvs_Shot_OnLand(actor, token, animation);
    }
    if (flags & 0x80) return Mvs_Pass_OnLand(actor, token, animation);
    switch (type) {
        case 48: return Mvs_Rebound_OnLand(actor, token, animation);
        case 18: return Mvs_BallSave_OnLand(actor, token, animation);
        case 19:
        case 20: return Mvs_DiveForBall_OnLand(actor, token, animation);
        case 9: return Mvs_AvoidGoaltend_OnLand(actor, token, animation);
        case 13: return Mvs_Block_OnLand(actor, token, animation);
        case 76: return Mvs_MidairCollision_OnLand(actor, token, animation);
        case 80: return Mvs_FreeFall_OnLand(actor, token, animation);
        case 82: return Mvs_LandingInjury_OnLand(actor, token, animation);
        default: return Mvs_Default_OnLand(actor, token, animation);
    }
}

void TokenReaction_ActionWindowOpens(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation) {
    TokenReaction_SetMotionFlag(actor, 0x1000000000000ull, true);
    switch (AnmToken_StateType(actor)) {
        case 73: Mvs_ContactShotDefense_SetContact(actor, token, animation); break;
        case 62: Mvs_MultiAmbient_OnContact(actor, token, animation); break;
        case 40: Mvs_Steal_SetWindow(actor, token, animation); break;
        case 47: TokenReaction_SetMotionFlag(actor, 0x100000000ull, true); break;
        default:
            if (Mvs_IsMotionState(Mvs_GetCurrentState(actor))) Mvs_Motion_MarkBallAction(actor);
            break;
    }
}

void TokenReaction_ActionWindowCloses(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation) {
    TokenReaction_SetMotionFlag(actor, 0x1000000000000ull, false);
    switch (AnmToken_StateType(actor)) {
        case 73: Mvs_ContactShotDefense_SetContact(actor, token, animation); break;
        case 40: Mvs_Steal_SetWindow(actor, token, animation); break;
        case 47: TokenReaction_SetMotionFlag(actor, 0x100000000ull, false); break;
        default:
            if (Mvs_IsMotionState(Mvs_GetCurrentState(actor))) Mvs_Motion_ClearBallAction(actor);
            break;
    }
}

void TokenReaction_Token63(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation) {
    switch (AnmToken_StateType(actor)) {
        case 43: Mvs_TakeCharge_Resolve(actor, token, animation); break;
        case 27: Mvs_IntentionalFoul_OnToken(actor, token, animation); break;
        case 2:
        case 3:
        case 4: Mvs_BodyUp_OnToken(actor, token, animation); break;
        case 52: Mvs_Strip_OnToken(actor, token, animation); break;
        case 34: Mvs_PostUp_OnToken(actor, token, animation); break;
        case 35: Mvs_PostUpDefense_OnToken(actor, token, animation); break;
        case 47: Mvs_BoxOut_OnToken(actor, token, animation); break;
        default: break;
    }
}

// 92, 93, 97, 98: hold marks on the ball the actor holds.
void TokenReaction_BallHoldMark(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION*) {
    AI_BALL* ball = AI_GetActorBall(actor);
    if (!ball) return;
    switch (token->type) {
        case 92: ball->flags |= 0xa00000u; ball->hand_lock_time = -1.0f; break;
        case 97: ball->flags |= 0x600000u; ball->hand_lock_time = -1.0f; break;
        case 93: ball->flags &= ~0xe00000u; ball->hand_lock_time = 0.0f; break;
        default: ball->flags &= ~0x600000u; ball->hand_lock_time = 0.0f; break;
    }
    ball->hand_lock_weight = 1.0f;
}

void TokenReaction_Token96(AI_QBL_ACTOR* actor, const ANM_TOKEN*, const ANM_ANIMATION*) {
    MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor);
    if (!data || (data->qbl_flags & kTokenStickFree)) return;
    if ((data->qbl_flags & kTokenStickBusy) && data->motion_record) data->motion_record->moveFlags = 0;
}

void TokenReaction_Token115(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION*) {
    TokenReaction_SetMotionFlag(actor, 0x40000000000000ull, true);
    const uint32_t* payload = TokenReaction_Payload(token);
    if (!payload) return;
    if (payload[0] == 0) TokenReaction_SetMotionFlag(actor, payload[1] ? 0x20000000000ull : 0x10000000000ull, true);
    if (payload[0] == 1) TokenReaction_SetMotionFlag(actor, payload[1] ? 0x200000000000ull : 0x100000000000ull, true);
}

// 122: one of the twelve low motion flags, set by value 0 and cleared by
// any other; an index outside 0-11 is a bad token and is skipped.
void TokenReaction_LowFlag(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION*) {
    const uint32_t* payload = TokenReaction_Payload(token);
    if (!payload || payload[0] > 11) {
        TokenReaction_Report(u"A flag token names no flag 0-11; it is skipped");
        return;
    }
    TokenReaction_SetMotionFlag(actor, 1ull << payload[0], payload[1] == 0);
}

void TokenReaction_Reaction138(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION*) {
    const uint32_t* payload = TokenReaction_Payload(token);
    if (!actor->AsPlayer() || !payload || payload[0] > 2) return;
    Mvs_SetReaction(actor, static_cast<int32_t>(payload[0]) + 1, 6);
}

// 150: a reaction of the kind at the level; a mirrored clip reacts to the
// other side (levels 2-3 and 4-5 exchanged).
void TokenReaction_Reaction150(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation) {
    const uint32_t* payload = TokenReaction_Payload(token);
    if (!payload || payload[1] > 5) {
        TokenReaction_Report(u"A reaction token has no level 0-5; it is skipped");
        return;
    }
    int32_t level = static_cast<int32_t>(payload[1]);
    if (Anm_IsMirrored(animation) && level >= 2) level ^= 1;
    Mvs_SetReaction(actor, static_cast<int32_t>(payload[0]), level);
}

void TokenReaction_Token116(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation) {
    if (AnmToken_StateType(actor) == 13) Mvs_Block_OnToken116(actor, token, animation);
}

void TokenReaction_Token42(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation) {
    if (AnmToken_StateType(actor) == 18) Mvs_BallSave_OnToken(actor, token, animation);
}

void TokenReaction_Token62(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation) {
    switch (AnmToken_StateType(actor)) {
        case 46: Mvs_StealFromBallHandler(actor, token, animation); break;
        case 19:
        case 20: Mvs_DiveForBall_TakeBall(actor, token, animation); break;
        case 34:
        case 35: Mvs_PostUp_StealBall(actor, token, animation); break;
        default: break;
    }
}

void TokenReaction_Token37(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation) {
    const int32_t type = AnmToken_StateType(actor);
    if (type == 52 || type == 2 || type == 3 || type == 4 || type == 35 || type == 46) {
        Mvs_Contact_Resolve(actor, token, animation);
    } else if (type == 19 || type == 20) {
        Mvs_DiveForBall_TieUp(actor, token, animation);
    }
}

void TokenReaction_ShotContact(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation) {
    if (actor->AsPlayer() && TokenReaction_InShotState(actor)) Mvs_Shot_OnContactToken(actor, token, animation);
}

void TokenReaction_Token54(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation) {
    switch (AnmToken_StateType(actor)) {
        case 53: Mvs_BlockCollision_OnToken(actor, token, animation); break;
        case 76: Mvs_MidairCollision_OnToken(actor, token, animation); break;
        case 42:
        case 72: Mvs_PickCollision_OnToken(actor, token, animation); break;
        default: break;
    }
}

struct TOKEN_REACTION_ROW {
    int16_t type;
    ANM_TOKEN_CALLBACK callback;
};

const TOKEN_REACTION_ROW kTokenReactionRows[] = {
    {1, &AnmToken_Dispatch<TokenReaction_MotionLevel>},
    {5, &AnmToken_Dispatch<TokenReaction_Release5>},
    {10, &AnmToken_Dispatch<TokenReaction_Token10>},
    {11, &AnmToken_Dispatch<TokenReaction_BallHandMarker>},
    {12, &AnmToken_Dispatch<TokenReaction_BallHandMarker>},
    {13, &AnmToken_Dispatch<TokenReaction_Catch13>},
    {14, &AnmToken_Dispatch<TokenReaction_Release14>},
    {15, &AnmToken_Dispatch<TokenReaction_Contact15>},
    {16, &AnmToken_Dispatch<Mvs_BallToken16>},
    {18, &AnmToken_Dispatch<TokenReaction_BallHand>},
    {19, &AnmToken_Dispatch<TokenReaction_BallHand>},
    {20, &AnmToken_Dispatch<TokenReaction_BallHand>},
    {21, &AnmToken_Dispatch<TokenReaction_DribbleBeat>},
    {22, &AnmToken_Dispatch<TokenReaction_ShotRelease>},
    {23, &AnmToken_Dispatch<TokenReaction_ShotRelease>},
    {24, &AnmToken_Dispatch<TokenReaction_BallLeavesHand>},
    {25, &AnmToken_Dispatch<TokenReaction_BallLeavesHand>},
    {29, &AnmToken_Dispatch<TokenReaction_PlayerFlagSet>},
    {30, &AnmToken_Dispatch<TokenReaction_PlayerFlagSet>},
    {33, &AnmToken_Dispatch<Mvs_ShotToken33>},
    {34, &AnmToken_Dispatch<TokenReaction_Land>},
    {37, &AnmToken_Dispatch<TokenReaction_Token37>},
    {38, &AnmToken_Dispatch<TokenReaction_Flag36>},
    {39, &AnmToken_Dispatch<TokenReaction_Flag36>},
    {42, &AnmToken_Dispatch<TokenReaction_Token42>},
    {43, &AnmToken_Dispatch<TokenReaction_ActionWindowOpens>},
    {44, &AnmToken_Dispatch<TokenReaction_ActionWindowCloses>},
    {47, &AnmToken_Dispatch<Mvs_BallToken47>},
    {52, &AnmToken_Dispatch<TokenReaction_ShotContact>},
    {54, &AnmToken_Dispatch<TokenReaction_Token54>},
    {55, &AnmToken_Dispatch<Mvs_PlayerToken55>},
    {62, &AnmToken_Dispatch<TokenReaction_Token62>},
    {63, &AnmToken_Dispatch<TokenReaction_Token63>},
    {90, &AnmToken_Dispatch<TokenReaction_Flag38>},
    {91, &AnmToken_Dispatch<TokenReaction_Flag38>},
    {92, &AnmToken_Dispatch<TokenReaction_BallHoldMark>},
    {93, &AnmToken_Dispatch<TokenReaction_BallHoldMark>},
    {96, &AnmToken_Dispatch<TokenReaction_Token96>},
    {97, &AnmToken_Dispatch<TokenReaction_BallHoldMark>},
    {98, &AnmToken_Dispatch<TokenReaction_BallHoldMark>},
    {114, &AnmToken_Dispatch<Mvs_ActionToken114>},
    {115, &AnmToken_Dispatch<TokenReaction_Token115>},
    {116, &AnmToken_Dispatch<TokenReaction_Token116>},
    {122, &AnmToken_Dispatch<TokenReaction_LowFlag>},
    {138, &AnmToken_Dispatch<TokenReaction_Reaction138>},
    {150, &AnmToken_Dispatch<TokenReaction_Reaction150>},
};

struct TOKEN_REACTION_TABLE {
    ANM_TOKEN_REACTION entries[ANM_TOKEN_TYPE_COUNT] = {};
    TOKEN_REACTION_TABLE() {
        // Stopping tokens run their reaction at their exact time; the second
        // column leaves tokens out of the "any token inside a span" test.
        static const int16_t kStopping[] = {10, 13, 14, 16, 18, 19, 20, 21, 22, 23, 24, 25, 27, 28, 32, 33, 34, 35,
                                            47, 52, 55, 61, 114, 116, 136, 137, 139, 140, 141, 142, 143};
        static const int16_t kNotHoldingEnd[] = {10, 17, 18, 19, 20, 21, 47, 48, 49, 50, 51, 56, 58, 59, 60,
                                                 64, 65, 66, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79,
                                                 80, 81, 82, 83, 84, 85, 86, 87, 88, 90, 91, 94, 95, 96, 97,
                                                 98, 99, 117, 123, 124, 126, 129, 135, 144, 145, 146, 147, 148};
        for (int16_t type : kStopping) entries[type].flags |= ANM_TOKEN_FLAG_STOPS_STEP;
        for (int16_t type : kNotHoldingEnd) entries[type].flags |= ANM_TOKEN_FLAG_NOT_HOLDING_END;
        for (const TOKEN_REACTION_ROW& row : kTokenReactionRows) entries[row.type].callback = row.callback;
        int32_t event_count = 0;
        const ANM_TOKEN_EVENT_ROW* events = Anm_GetTokenEventRows(&event_count);
        for (int32_t i = 0; i < event_count; ++i) entries[events[i].type].callback = events[i].callback;
    }
};

}  // namespace

const ANM_TOKEN_REACTION* Anm_GetTokenReaction(int32_t type) {
    static const TOKEN_REACTION_TABLE table;
    return type >= 0 && type < ANM_TOKEN_TYPE_COUNT ? &table.entries[type] : nullptr;
}
