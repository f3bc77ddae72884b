// Token reactions that turn animation timing into events for the rest of
// the game: the rim, presentation reports and director events, sounds,
// effects and particles, props, story scenes and the loading studio, faces,
// head tracking and controller rumble. Payload indices come from content and
// are range-checked: a bad token is reported and skipped.
#include "basketball/ai/anm_token_events.h"

#include <iterator>

#include "basketball/ai/actor_rumble.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/generic_props.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/mvs_state.h"
#include "basketball/ai/phy_storyscene_props.h"
#include "basketball/ai/physics_math.h"
#include "basketball/ai/world_start.h"
#include "basketball/arena/arena_token_effects.h"
#include "basketball/presentation/presentation_token_services.h"
#include "common/director/director_events.h"
#include "common/ai/ai_report.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

constexpr uint64_t kTokenEventHanging = 0x100000;
constexpr int32_t kTokenEventMascotKind = 7;
constexpr int32_t kTokenEventGrabbedBallState = 7;

const int32_t* TokenEventPayload(const ANM_TOKEN* token) {
    return reinterpret_cast<const int32_t*>(Anm_GetTokenPayload(token));
}

bool TokenEventInShot(AI_QBL_ACTOR* actor) {
    const int32_t type = AnmToken_StateType(actor);
    const MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor);
    return type == 21 || type == 22 || (data && data->current_shot_kind != 0);
}

void TokenEventSkip(const char16_t* why) { AI_Report(why); }

// The point of a named bone, the actor's position without a pose.
KZVECTOR4 TokenEventBonePoint(const AI_ACTOR* actor, int32_t named_slot) {
    const int32_t bone = actor->skeleton ? AnimSkeleton_GetNamedBone(actor->skeleton, named_slot) : -1;
    if (bone < 0 || !actor->world_matrices) return actor->position;
    const float* row = actor->world_matrices[bone].m[3];
    return Vec(row[0], row[1], row[2], 1.0f);
}

// 3: the actor takes the nearest held ball into his hands (state 7).
void TokenEventGrabNearestBall(AI_QBL_ACTOR* actor, const ANM_TOKEN*, const ANM_ANIMATION*) {
    AI_BALL* nearest = nullptr;
    float nearest_squared = 0.0f;
    for (int32_t i = 0; i < AI_GetBallCount(); ++i) {
        AI_BALL* ball = AI_GetBall(i);
        if (!ball || !ball->holder) continue;
        const float dx = ball->body.position.x - actor->position.x, dz = ball->body.position.z - actor->position.z;
        const float squared = dx * dx + dz * dz;
        if (!nearest || squared < nearest_squared) nearest = ball, nearest_squared = squared;
    }
    if (!nearest) return;
    nearest->ChangeStateType(kTokenEventGrabbedBallState);
    if (nearest->owner != actor) {
        if (nearest->owner) nearest->DetachPropFromActor();
        nearest->AttachPropToActor(actor);
    }
    nearest->previous_holder = nearest->holder;
    nearest->holder = actor;
}

// 26, 27, 28: the rim is touched, grabbed or let go of by a shooter.
void TokenEventRimTouch(AI_QBL_ACTOR* actor, const ANM_TOKEN*, const ANM_ANIMATION* animation) {
    if (Anm_FindToken(animation, 27) || !TokenEventInShot(actor)) return;
    Basket_OnRimContact(3, actor, actor->position);
}

bool TokenEventRimSoundAllowed(const ANM_ANIMATION* animation, int32_t suppressing_payload) {
    const ANM_TOKEN* sound = Anm_FindToken(animation, 70);
    const int32_t* payload = sound ? TokenEventPayload(sound) : nullptr;
    return !(payload && payload[0] == suppressing_payload);
}

void TokenEventRimGrab(AI_QBL_ACTOR* actor, const ANM_TOKEN*, const ANM_ANIMATION* animation) {
    if (!TokenEventInShot(actor)) return;
    Basket_OnRimContact(4, actor, actor->position);
    if (TokenEventRimSoundAllowed(animation, 3)) Audio_PlaySoundByName("Player:Rim-Grab", actor);
    if (MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor)) data->qbl_flags |= kTokenEventHanging;
}

void TokenEventRimRelease(AI_QBL_ACTOR* actor, const ANM_TOKEN*, const ANM_ANIMATION* animation) {
    if (TokenEventRimSoundAllowed(animation, 4)) Audio_PlaySoundByName("Player:Rim-Release", actor);
    Basket_OnRimContact(5, actor, actor->position);
    if (MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor)) data->qbl_flags &= ~kTokenEventHanging;
}

// 50: a hand value; sides 0 and 1 swap in a mirrored clip, 2 is both.
void TokenEventHandValue(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation) {
    const int32_t* payload = TokenEventPayload(token);
    MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor);
    if (!payload || !data) return;
    int32_t side = payload[0];
    if (side < 0 || side > 2) return TokenEventSkip(u"A hand-value token names no side 0-2; it is skipped");
    if (Anm_IsMirrored(animation) && side != 2) side ^= 1;
    if (side == 0 || side == 2) data->hand_values[0] = payload[1];
    if (side == 1 || side == 2) data->hand_values[1] = payload[1];
}

// 56: the motion-mode type.
void TokenEventMotionModeType(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION*) {
    const int32_t* payload = TokenEventPayload(token);
    MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor);
    if (payload && data) data->motion_mode_type = payload[0];
}

// 58, 59, 126: facial requests.
void TokenEventFacial(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION*) {
    const int32_t* payload = TokenEventPayload(token);
    Facial_OnToken(actor, token->type, payload ? payload[0] : 0, payload ? payload[1] : 0);
}

// Whether another announcer token of the clip names this player.
bool TokenEventAnotherLineNames(AI_QBL_ACTOR* actor, const ANM_ANIMATION* animation, const ANM_TOKEN* own) {
    for (const ANM_TOKEN* t = Anm_GetFirstToken(animation); t; t = Anm_GetNextToken(animation, t)) {
        const int32_t* payload = t != own && t->type == 60 ? TokenEventPayload(t) : nullptr;
        uint32_t key = 0;
        if (payload && payload[1] != 0 && Commentary_GetPlayerKey(payload[1], &key) &&
            Commentary_PlayerHasKey(actor, key))
            return true;
    }
    return false;
}

// 60: an announcer line for the player the key names (0 any player).
void TokenEventAnnouncerLine(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation) {
    const int32_t* payload = TokenEventPayload(token);
    if (!payload || !actor->AsPlayer()) return;
    Commentary_RefreshPendingMark();
    uint32_t key = 0;
    if (!Commentary_GetPlayerKey(payload[1], &key))
        return TokenEventSkip(u"An announcer token names no player key of the table; it is skipped");
    const bool wildcard = payload[1] == 0;
    if (wildcard ? TokenEventAnotherLineNames(actor, animation, token) : !Commentary_PlayerHasKey(actor, key)) return;
    if (payload[0] != 0) Commentary_RequestPlayerLine(actor, payload[0]);
}

// 64, 65, 66: the player's token values.
void TokenEventPlayerValue(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION*) {
    AI_PLAYER* player = actor->AsPlayer();
    if (!player) return;
    if (token->type == 64) player->token_values[0] = 5.0f;
    if (token->type == 65) player->token_values[0] = 0.0f;
    if (token->type == 66) player->token_values[1] = 5.0f;
}

// 68: contact rumble by target and level. Target 0 rumbles the actors
// linked to this one; no actors are linked yet, so it rumbles nobody.
void TokenEventContactRumble(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION*) {
    static constexpr int32_t kKinds[3][3] = {{1, 2, 3}, {8, 9, 10}, {4, 5, 6}};
    const int32_t* payload = TokenEventPayload(token);
    if (!payload) return;
    const int32_t target = payload[1], level = payload[2];
    if (target < 0 || target > 2 || level < 0 || level > 2)
        return TokenEventSkip(u"A contact-rumble token names no target 0-2 or level 0-2; it is skipped");
    if (target == 0) return;
    Actor_RumbleByKind(actor, kKinds[target][level], static_cast<float>(payload[0]), 1.0f);
}

// 69: presentation reports by event and phase.
void TokenEventPresentation(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION*) {
    const int32_t* payload = TokenEventPayload(token);
    const int32_t state = AnmToken_StateType(actor);
    if (!payload || state == 48) return;
    const int32_t event = payload[0], phase = payload[1];
    if (phase >= 1 && phase <= 4) Presentation_ReportEvent(81, phase - 1, actor);
    if (event == 1 || event == 51) Presentation_ReportEvent(80, state == 36 ? 0 : 49, actor);
    else if (event >= 2 && event <= 4) Presentation_ReportEvent(80, event - 1, actor);
    else if ((event >= 6 && event <= 50) || (event >= 52 && event <= 54)) Presentation_ReportEvent(80, event - 2, actor);
    else if (event == 5) Presentation_SetFeaturedPlayer(actor);
}

// 70: sounds by payload kind.
void TokenEventSound(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION*) {
    const int32_t* payload = TokenEventPayload(token);
    if (!payload) return;
    const int32_t kind = payload[0];
    const bool blocking = AnmToken_StateType(actor) == 13;
    if (kind >= 14 && kind <= 16) return Actor_RumbleByKind(actor, kind - 10, 0.0f, 1.0f);
    if (kind == 26) return;
    if (kind == 27 || kind == 29) {
        if (blocking) Audio_PlaySoundByName("Player:Block-Soft", actor);
        return;
    }
    if (kind == 28) {
        if (blocking) Audio_PlaySoundByName("Ball:Player-Swat-Ball", actor), Audio_PlaySoundByName("Ball:Swat", actor);
        return;
    }
    if (actor->AsPlayer()) Player_PlaySoundKind(actor, kind);
}

// 72: an effect at one of five bones, offset in the actor's frame.
void TokenEventEffect(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION* animation) {
    static constexpr int32_t kBones[5] = {17, 13, 9, 6, 3};
    static constexpr int32_t kEffects[7] = {2, 3, 4, 0, 1, 5, 6};
    const int32_t* payload = TokenEventPayload(token);
    if (!payload) return;
    const int32_t kind = payload[0], bone = payload[1];
    if (kind < 0 || kind > 6 || bone < 0 || bone > 4)
        return TokenEventSkip(u"An effect token names no effect 0-6 or bone 0-4; it is skipped");
    const float* floats = reinterpret_cast<const float*>(payload);
    const float x = Anm_IsMirrored(animation) ? -floats[2] : floats[2];
    const KZVECTOR4 offset = Anm_TurnXZ(Vec(x, floats[3], floats[4], 0.0f), actor->direction);
    const KZVECTOR4 at = TokenEventBonePoint(actor, kBones[bone]);
    Arena_SpawnEffect(kEffects[kind], Vec(at.x + offset.x, at.y + offset.y, at.z + offset.z, 1.0f));
}

// The generic prop of a payload index (2 and 3 exchanged); null and
// reported when the index names none.
AI_GENERIC_PROP* TokenEventProp(const ANM_TOKEN* token) {
    const int32_t* payload = TokenEventPayload(token);
    if (!payload) return nullptr;
    int32_t index = payload[0];
    if (index == 2 || index == 3) index ^= 1;
    AI_GENERIC_PROP* prop = AI_GetGenericProp(index);
    if (!prop) TokenEventSkip(u"A prop token names no generic prop; it is skipped");
    return prop;
}

// 73, 74, 75: a generic prop is taken and shown; prop 1 gets a colour.
void TokenEventTakeProp(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION*) {
    static constexpr uint32_t kTints[3] = {0xff3c3cd5u, 0xff2b78d5u, 0xffe49b5du};
    if (token->type == 73 && actor->kind == kTokenEventMascotKind) return;
    AI_GENERIC_PROP* prop = TokenEventProp(token);
    if (!prop) return;
    if (prop->owner != actor) {
        if (prop->owner) prop->DetachPropFromActor();
        prop->AttachPropToActor(actor);
    }
    AI_SetGenericPropIsHidden(prop, 0);
    if (token->type == 73 && prop->index == 1) {
        const uint32_t tint = kTints[KZRandom_Next(AI_GetRandom()) % 3u];
        const float rgba[4] = {static_cast<float>(tint & 0xffu) / 255.0f, static_cast<float>((tint >> 8) & 0xffu) / 255.0f,
                               static_cast<float>((tint >> 16) & 0xffu) / 255.0f, static_cast<float>(tint >> 24) / 255.0f};
        Arena_SetPropTint(prop, rgba);
    }
}

// 77: the prop is let go of and hidden (prop 1 stays shown).
void TokenEventDropProp(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION*) {
    if (actor->kind == kTokenEventMascotKind) return;
    AI_GENERIC_PROP* prop = TokenEventProp(token);
    if (!prop || prop->owner != actor) return;
    prop->DetachPropFromActor();
    if (prop->index != 1) AI_SetGenericPropIsHidden(prop, 1);
}

// 80: head tracking.
void TokenEventHeadTracking(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION*) {
    const int32_t* payload = TokenEventPayload(token);
    if (!payload) return;
    if (payload[0] < 0 || payload[0] > 17)
        return TokenEventSkip(u"A head-tracking token names no behaviour 0-17; it is skipped");
    HeadTracking_OnToken(actor, payload[0], reinterpret_cast<const float*>(payload)[1]);
}

// 84: a director event when the clip's type-86 token asks for more than 3.
void TokenEventDirector84(AI_QBL_ACTOR*, const ANM_TOKEN*, const ANM_ANIMATION* animation) {
    const ANM_TOKEN* marker = Anm_FindToken(animation, 86);
    const int32_t* payload = marker ? TokenEventPayload(marker) : nullptr;
    if (payload && payload[1] > 3) Director_QueueEvent(50);
}

// 94: particles at the first body bone, for the focus team's players.
void TokenEventParticles(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION*) {
    const int32_t* payload = TokenEventPayload(token);
    if (!payload || !actor->AsPlayer()) return;
    Arena_SpawnParticles(payload[0], 0, TokenEventBonePoint(actor, 1), payload[1], reinterpret_cast<const float*>(payload)[2]);
}

template <int32_t kEvent>
void TokenEventDirector(AI_QBL_ACTOR*, const ANM_TOKEN*, const ANM_ANIMATION*) {
    Director_QueueEvent(kEvent);
}

template <int32_t kEvent>
void TokenEventReport(AI_QBL_ACTOR* actor, const ANM_TOKEN*, const ANM_ANIMATION*) {
    Presentation_ReportEvent(kEvent, 0, actor);
}

// 144-146 and 148: story-scene props.
void TokenEventStoryTake(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION*) {
    const int32_t* payload = TokenEventPayload(token);
    if (payload) PHY_StorySceneTakeProp(actor, payload[0]);
}

void TokenEventStoryRelease(AI_QBL_ACTOR* actor, const ANM_TOKEN* token, const ANM_ANIMATION*) {
    const int32_t* payload = TokenEventPayload(token);
    if (payload) PHY_StorySceneReleaseProp(actor, payload[0], token->time);
}

void TokenEventNothing(AI_QBL_ACTOR*, const ANM_TOKEN*, const ANM_ANIMATION*) {}

}  // namespace

void Anm_StoryModeTokenHandler(const ANM_TOKEN* token, const ANM_ANIMATION* animation, ANIMATION_ACTOR* owner,
                               const ANM_TOKEN_REACTION* table) {
    (void)animation, (void)owner, (void)table;
    if (StoryScene_GetPlayingEnvironment()) return;  // the scene takes its own tokens
    if (token && token->type != 137 && StoryScene_IsInGameMomentRunning()) return;
    if (token && token->type == 137) return;  // no in-game story speakers yet
    AI_Report(u"We are not running a story scene. Why is this token in the animation?");
}

void Anm_StudioIsoToggleTokenHandler(const ANM_TOKEN* token, const ANM_ANIMATION* animation, ANIMATION_ACTOR* owner,
                                     const ANM_TOKEN_REACTION* table) {
    (void)token, (void)animation, (void)owner, (void)table;
    if (!LoadingAnimationManager_GetCurrentLoadingAnimation(14)) {
        AI_Report(u"LOAD_STUDIO: no loading studio environment for a studio camera token");
        return;
    }
}

const ANM_TOKEN_EVENT_ROW* Anm_GetTokenEventRows(int32_t* count) {
    static const ANM_TOKEN_EVENT_ROW kRows[] = {
        {3, &AnmToken_Dispatch<TokenEventGrabNearestBall>},
        {26, &AnmToken_Dispatch<TokenEventRimTouch>},
        {27, &AnmToken_Dispatch<TokenEventRimGrab>},
        {28, &AnmToken_Dispatch<TokenEventRimRelease>},
        {50, &AnmToken_Dispatch<TokenEventHandValue>},
        {56, &AnmToken_Dispatch<TokenEventMotionModeType>},
        {58, &AnmToken_Dispatch<TokenEventFacial>},
        {59, &AnmToken_Dispatch<TokenEventFacial>},
        {60, &AnmToken_Dispatch<TokenEventAnnouncerLine>},
        {64, &AnmToken_Dispatch<TokenEventPlayerValue>},
        {65, &AnmToken_Dispatch<TokenEventPlayerValue>},
        {66, &AnmToken_Dispatch<TokenEventPlayerValue>},
        {68, &AnmToken_Dispatch<TokenEventContactRumble>},
        {69, &AnmToken_Dispatch<TokenEventPresentation>},
        {70, &AnmToken_Dispatch<TokenEventSound>},
        {72, &AnmToken_Dispatch<TokenEventEffect>},
        {73, &AnmToken_Dispatch<TokenEventTakeProp>},
        {74, &AnmToken_Dispatch<TokenEventTakeProp>},
        {75, &AnmToken_Dispatch<TokenEventTakeProp>},
        {77, &AnmToken_Dispatch<TokenEventDropProp>},
        {80, &AnmToken_Dispatch<TokenEventHeadTracking>},
        {84, &AnmToken_Dispatch<TokenEventDirector84>},
        {94, &AnmToken_Dispatch<TokenEventParticles>},
        {101, &AnmToken_Dispatch<TokenEventDirector<316>>},
        {110, &AnmToken_Dispatch<TokenEventReport<103>>},
        {111, &AnmToken_Dispatch<TokenEventReport<104>>},
        {126, &AnmToken_Dispatch<TokenEventFacial>},
        {137, &Anm_StoryModeTokenHandler},
        {139, &Anm_StoryModeTokenHandler},
        {140, &Anm_StoryModeTokenHandler},
        {141, &Anm_StoryModeTokenHandler},
        {142, &Anm_StoryModeTokenHandler},
        {143, &Anm_StoryModeTokenHandler},
        {144, &AnmToken_Dispatch<TokenEventStoryTake>},
        {145, &AnmToken_Dispatch<TokenEventStoryTake>},
        {146, &AnmToken_Dispatch<TokenEventStoryTake>},
        {147, &AnmToken_Dispatch<TokenEventNothing>},
        {148, &AnmToken_Dispatch<TokenEventStoryRelease>},
        {149, &AnmToken_Dispatch<TokenEventDirector<351>>},
        {151, &Anm_StudioIsoToggleTokenHandler},
        {152, &Anm_StudioIsoToggleTokenHandler},
        {153, &Anm_StudioIsoToggleTokenHandler},
        {154, &Anm_StudioIsoToggleTokenHandler},
    };
    *count = static_cast<int32_t>(std::size(kRows));
    return kRows;
}
