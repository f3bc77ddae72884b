#include "basketball/ai/mvs_multiendgame.h"

#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/anm_cbdt.h"
#include "basketball/ai/anm_skeleton.h"
#include "basketball/ai/bhv_endgame.h"
#include "basketball/ai/bhv_generic.h"
#include "basketball/ai/bhv_timeout.h"
#include "basketball/ai/collision_data.h"
#include "basketball/ai/multi_anim_util.h"
#include "basketball/ai/mvs_multi_actor_states.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/mvs_state.h"
#include "basketball/ai/sequence_services.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "basketball/specialevents/courtgeometry.h"
#include "common/ai/ai_calltrace.h"
#include "common/ai/anm_animation.h"
#include "common/director/director_events.h"
#include "kzlibrary/math/kzmath.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

constexpr uint32_t kEndGameCollisionBits = 0x1u | 0x4u;
constexpr int32_t kEndGameDirectorEvent = 136;
constexpr int32_t kEndGameInterviewProp = 9;

// Kinds: 0-5 at the attacked end (handshakes, groups, celebrations), 6-8
// interview set-ups on the media points, 9-11 groups at the +z end.
MULTI_END_GAME_SEQUENCE g_endgame_catalogue[MULTI_END_GAME_SEQUENCE_COUNT] = {
    {8, 0x23D58291u, nullptr, {{1, 0, 5}, {6, 0, 5}}},
    {8, 0xBADCD32Bu, nullptr, {{1, 0, 5}, {6, 0, 5}}},
    {8, 0xCDDBE3BDu, nullptr, {{1, 0, 5}, {6, 0, 5}}},
    {8, 0xCDCD32DBu, nullptr, {{1, 0, 5}, {6, 0, 5}}},
    {3, 0x9F11BB89u, nullptr, {{7, 0, 3}, {7, 0, 4}, {8, 0, 3}, {8, 0, 3}, {8, 0, 3}, {8, 0, 4}, {8, 0, 4}, {8, 0, 4}}},
    {2, 0x0618EA33u, nullptr, {{7, 0, 4}, {7, 0, 3}, {8, 0, 3}, {8, 0, 3}, {8, 0, 3}, {8, 0, 4}, {8, 0, 4}, {8, 0, 4}}},
    {4, 0xF7D7372Du, nullptr, {{8, 0, 4}, {8, 0, 3}, {8, 0, 4}, {8, 0, 3}, {8, 0, 3}, {8, 0, 3}, {8, 0, 4}, {8, 0, 3}, {8, 0, 4}, {8, 0, 4}}},
    {6, 0x5A43437Au, nullptr, {{9, 0, 3}, {8, 0, 3}, {8, 0, 3}, {9, 0, 3}, {9, 0, 3}, {8, 0, 3}, {6, 0, 3}, {6, 0, 3}}},
    {6, 0xC34A12C0u, nullptr, {{8, 0, 3}, {8, 0, 3}, {9, 0, 3}, {9, 0, 3}, {8, 0, 3}, {9, 0, 3}, {9, 0, 3}, {8, 0, 3}}},
    {6, 0xB44D2256u, nullptr, {{8, 0, 3}, {9, 0, 3}, {8, 0, 3}, {9, 0, 3}, {9, 0, 3}, {6, 0, 3}, {6, 0, 3}, {6, 0, 3}}},
    {6, 0x2A29B7F5u, nullptr, {{8, 0, 3}, {9, 0, 3}, {8, 0, 3}, {9, 0, 3}, {9, 0, 3}, {6, 0, 3}, {6, 0, 3}, {6, 0, 3}}},
    {6, 0x5D2E8763u, nullptr, {{8, 0, 3}, {9, 0, 3}, {8, 0, 3}, {9, 0, 3}, {9, 0, 3}, {8, 0, 3}, {8, 0, 3}, {9, 0, 3}}},
    {7, 0x5A43437Au, nullptr, {{8, 0, 3}, {8, 0, 3}, {8, 0, 3}, {9, 0, 3}, {9, 0, 3}, {8, 0, 3}, {6, 0, 3}, {6, 0, 3}}},
    {7, 0xB44D2256u, nullptr, {{8, 0, 3}, {9, 0, 3}, {8, 0, 3}, {9, 0, 3}, {9, 0, 3}, {6, 0, 3}, {6, 0, 3}, {6, 0, 3}}},
    {7, 0x2A29B7F5u, nullptr, {{8, 0, 3}, {9, 0, 3}, {8, 0, 3}, {8, 0, 3}, {9, 0, 3}, {6, 0, 3}, {6, 0, 3}, {6, 0, 3}}},
    {7, 0x961554F0u, nullptr, {{8, 0, 3}, {9, 0, 3}, {8, 0, 3}, {8, 0, 3}, {9, 0, 3}, {8, 0, 3}, {6, 0, 3}, {6, 0, 3}}},
    {6, 0x7D92466Bu, nullptr, {{9, 0, 4}, {9, 0, 4}, {8, 0, 4}, {8, 0, 4}, {8, 0, 4}, {9, 0, 4}, {9, 0, 4}, {8, 0, 4}}},
    {6, 0xE49B17D1u, nullptr, {{8, 0, 4}, {9, 0, 4}, {8, 0, 4}, {8, 0, 4}, {9, 0, 4}, {6, 0, 4}, {6, 0, 4}, {6, 0, 4}}},
    {6, 0x939C2747u, nullptr, {{8, 0, 4}, {9, 0, 4}, {8, 0, 4}, {8, 0, 4}, {9, 0, 4}, {8, 0, 4}, {8, 0, 4}, {9, 0, 4}}},
    {7, 0x70337A42u, nullptr, {{8, 0, 4}, {9, 0, 4}, {8, 0, 4}, {8, 0, 4}, {9, 0, 4}, {6, 0, 4}, {6, 0, 4}, {6, 0, 4}}},
    {7, 0xE93A2BF8u, nullptr, {{8, 0, 4}, {9, 0, 4}, {8, 0, 4}, {8, 0, 4}, {9, 0, 4}, {8, 0, 4}, {6, 0, 4}, {6, 0, 4}}},
    {0, 0xC0057682u, nullptr, {{8, 0, 1}, {8, 0, 2}, {8, 0, 1}, {8, 0, 2}, {8, 0, 2}, {8, 0, 2}, {8, 0, 1}, {8, 0, 2}, {8, 0, 1}, {8, 0, 1}}},
    {0, 0x590C2738u, nullptr, {{8, 0, 1}, {8, 0, 2}, {8, 0, 1}, {8, 0, 2}, {8, 0, 2}, {8, 0, 2}, {8, 0, 1}, {8, 0, 2}, {8, 0, 1}, {8, 0, 1}}},
    {0, 0x2E0B17AEu, nullptr, {{8, 0, 1}, {8, 0, 2}, {8, 0, 1}, {8, 0, 2}, {8, 0, 2}, {8, 0, 2}, {8, 0, 1}, {8, 0, 2}, {8, 0, 1}, {8, 0, 1}}},
    {0, 0xB06F820Du, nullptr, {{8, 0, 1}, {8, 0, 2}, {8, 0, 1}, {8, 0, 2}, {8, 0, 2}, {8, 0, 2}, {8, 0, 1}, {8, 0, 2}, {8, 0, 1}, {8, 0, 1}}},
    {0, 0xEA4D40C3u, nullptr, {{8, 0, 3}, {8, 0, 4}, {8, 0, 3}, {8, 0, 4}, {8, 0, 4}, {8, 0, 4}, {8, 0, 3}, {8, 0, 4}, {8, 0, 3}, {8, 0, 3}}},
    {0, 0x6EDE6697u, nullptr, {{8, 0, 4}, {8, 0, 3}, {8, 0, 4}, {8, 0, 3}, {8, 0, 3}, {8, 0, 3}, {8, 0, 4}, {8, 0, 3}, {8, 0, 4}, {8, 0, 4}}},
    {0, 0xF7D7372Du, nullptr, {{8, 0, 4}, {8, 0, 3}, {8, 0, 4}, {8, 0, 3}, {8, 0, 3}, {8, 0, 3}, {8, 0, 4}, {8, 0, 3}, {8, 0, 4}, {8, 0, 4}}},
    {5, 0xA1923AF9u, nullptr, {{8, 0, 3}, {8, 0, 4}, {8, 0, 3}, {8, 0, 4}, {8, 0, 4}, {8, 0, 4}, {8, 0, 3}, {8, 0, 4}, {8, 0, 3}, {8, 0, 3}}},
    {5, 0x389B6B43u, nullptr, {{8, 0, 4}, {8, 0, 3}, {8, 0, 4}, {8, 0, 3}, {8, 0, 3}, {8, 0, 3}, {8, 0, 4}, {8, 0, 3}, {8, 0, 4}, {8, 0, 4}}},
    {1, 0x07C0ACA9u, nullptr, {{8, 0, 3}, {8, 0, 4}, {8, 0, 3}, {8, 0, 4}, {8, 0, 4}, {8, 0, 4}, {8, 0, 3}, {8, 0, 4}, {8, 0, 3}, {7, 0, 3}}},
    {1, 0x9EC9FD13u, nullptr, {{8, 0, 3}, {8, 0, 4}, {8, 0, 3}, {8, 0, 4}, {8, 0, 4}, {8, 0, 4}, {8, 0, 3}, {8, 0, 4}, {8, 0, 3}, {7, 0, 3}}},
    {1, 0xE9CECD85u, nullptr, {{8, 0, 3}, {8, 0, 4}, {8, 0, 3}, {8, 0, 4}, {8, 0, 4}, {8, 0, 4}, {8, 0, 3}, {8, 0, 4}, {8, 0, 3}, {7, 0, 3}}},
    {1, 0x77AA5826u, nullptr, {{8, 0, 3}, {8, 0, 4}, {8, 0, 3}, {8, 0, 4}, {8, 0, 4}, {8, 0, 4}, {8, 0, 3}, {8, 0, 4}, {8, 0, 3}, {7, 0, 3}}},
    {1, 0x00AD68B0u, nullptr, {{8, 0, 3}, {8, 0, 4}, {8, 0, 3}, {8, 0, 4}, {8, 0, 4}, {8, 0, 4}, {8, 0, 3}, {8, 0, 4}, {8, 0, 3}, {7, 0, 3}}},
    {1, 0x99A4390Au, nullptr, {{8, 0, 3}, {8, 0, 4}, {8, 0, 3}, {8, 0, 4}, {8, 0, 4}, {8, 0, 4}, {8, 0, 3}, {8, 0, 4}, {8, 0, 3}, {7, 0, 3}}},
    {1, 0xEEA3099Cu, nullptr, {{8, 0, 3}, {8, 0, 4}, {8, 0, 3}, {8, 0, 4}, {8, 0, 4}, {8, 0, 4}, {8, 0, 3}, {8, 0, 4}, {8, 0, 3}, {7, 0, 3}}},
    {9, 0x6EB84D89u, nullptr, {{10, 0, 4}, {10, 0, 3}, {10, MULTI_ACTOR_FLAG_REMEMBER, 3}, {10, 0, 4}, {10, 0, 3}, {10, 0, 4}, {10, 0, 4}}},
    {9, 0xB354DE8Au, nullptr, {{10, 0, 4}, {10, 0, 3}, {10, MULTI_ACTOR_FLAG_REMEMBER, 3}, {10, 0, 3}, {10, 0, 3}, {10, 0, 3}}},
    {10, 0x68262103u, nullptr, {{10, 0, 4}, {10, MULTI_ACTOR_FLAG_REMEMBER, 3}, {10, 0, 3}, {10, 0, 4}, {10, 0, 3}, {10, 0, 3}}},
    {10, 0x5E863D73u, nullptr, {{10, 0, 4}, {10, 0, 3}, {10, MULTI_ACTOR_FLAG_REMEMBER, 3}, {10, 0, 4}, {8, 0, 3}, {8, 0, 4}}},
    {10, 0xDAA5A0A6u, nullptr, {{10, 0, 4}, {8, MULTI_ACTOR_FLAG_REMEMBER, 3}, {10, 0, 3}, {10, 0, 4}, {8, 0, 3}, {10, 0, 4}}},
    {11, 0x17CFB9C6u, nullptr, {{10, 0, 3}, {11, 0, 4}, {10, MULTI_ACTOR_FLAG_REMEMBER, 3}, {10, 0, 3}, {10, 0, 4}, {10, 0, 4}}},
    {11, 0xAF75423Fu, nullptr, {{10, 0, 4}, {10, 0, 3}, {10, 0, 4}, {10, MULTI_ACTOR_FLAG_REMEMBER, 3}, {10, 0, 4}, {10, 0, 3}, {10, 0, 3}, {10, 0, 4}, {10, 0, 4}, {10, 0, 3}}},
};

struct EndGameModule {
    int32_t kind = -1;
    int32_t first_anim_over = 0;
    int32_t pending = 0;
    double last_time = -1.0;
};
EndGameModule g_endgame;

int32_t EndGameCount(const MULTI_END_GAME_SEQUENCE& sequence) {
    int32_t count = 0;
    while (count < MULTI_END_GAME_MAX_PARTICIPANTS && sequence.participants[count].role) ++count;
    return count;
}

ANM_MULTI_ANIMATION* EndGameResolve(MULTI_END_GAME_SEQUENCE* sequence) {
    if (!sequence->animation) sequence->animation = MultiAnimUtil_FindAnimationByName(sequence->animation_name);
    return sequence->animation;
}

template <class VISIT>
void EndGameForEachActor(int32_t list, VISIT visit) {
    for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(list); actor;) {
        AI_QBL_ACTOR* next = AI_NextInList(actor);
        visit(actor);
        actor = next;
    }
}

void EndGameSetAllActive(bool active) {
    if (active)
        EndGameForEachActor(1, [](AI_QBL_ACTOR* actor) { AI_ReactivateActor(actor); });
    else
        EndGameForEachActor(0, [](AI_QBL_ACTOR* actor) { AI_DeactivateActor(actor); });
}

// The kind a camera cut starts: a buzzer-beater's group, a series game's,
// or the plain handshake line.
int32_t EndGameKindForCut() {
    for (int32_t side = 0; side < 2; ++side) {
        AI_TEAM* team = AI_GetTeam(side);
        for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(0); team && actor; actor = AI_NextInList(actor)) {
            if (actor->team != team) continue;
            int32_t facts[3];
            EndGame_GetBuzzerFacts(actor, facts);
            if (facts[0] && facts[2]) {
                MultiActor_SetRememberedActor(team, actor);
                return 1;
            }
        }
    }
    return GameSetup_GetStageWord() ? 5 : 0;
}

int32_t EndGameHeading(const KZVECTOR4& from, const KZVECTOR4& to) {
    return static_cast<int32_t>(std::lround(KZMath_Atan2Angle16(to.x - from.x, to.z - from.z))) & 0xffff;
}

}  // namespace

MULTI_END_GAME_SEQUENCE* MultiEndGame_GetCatalogue(int32_t* count) {
    if (count) *count = MULTI_END_GAME_SEQUENCE_COUNT;
    return g_endgame_catalogue;
}

bool MultiEndGame_IsInterviewKind(int32_t kind) { return kind == 6 || kind == 7; }

bool MultiEndGame_GetFrame(MULTI_END_GAME_SEQUENCE* sequence, int32_t kind, KZVECTOR4* origin, int32_t* angle) {
    ANM_MULTI_ANIMATION* multi = EndGameResolve(sequence);
    *origin = {0, 0, 0, 1};
    *angle = 0;
    if (!multi) return false;
    if (kind >= 6 && kind <= 8) {
        KZVECTOR4 p, q;
        if (!Media_GetInterviewPoints(&p, &q)) return false;
        const KZVECTOR4 first = kind == 8 ? q : p;
        const KZVECTOR4 second = kind == 8 ? p : q;
        const int32_t heading = EndGameHeading(first, second);
        const ANM_MULTI_PARTICIPANT& root = multi->Participants()[0];
        const KZVECTOR4 turned = Anm_TurnXZ({root.x, 0.0f, root.z, 0.0f}, heading);
        *origin = {first.x + turned.x, 0.0f, first.z + turned.z, 1.0f};
        *angle = (heading + static_cast<int32_t>(root.direction)) & 0xffff;
        return true;
    }
    const float basket = CourtGeometry_Get()->BasketZ;
    const bool plus_end = kind >= 9 || AI_GetOffenseDirection() > 0;
    const int32_t facing = plus_end ? 32768 : 0;
    const float z = plus_end ? basket : -basket;
    const ANM_MULTI_PARTICIPANT& last = multi->Participants()[multi->participant_count - 1];
    const int32_t frame_angle = facing - static_cast<int32_t>(last.direction);
    const KZVECTOR4 turned = Anm_TurnXZ({last.x, 0.0f, last.z, 0.0f}, frame_angle);
    *origin = {-turned.x, 0.0f, z - turned.z, 1.0f};
    *angle = frame_angle & 0xffff;
    return true;
}

int32_t MultiEndGame_StartSequence(MULTI_END_GAME_SEQUENCE* sequence, int32_t kind) {
    g_endgame.kind = kind;
    g_endgame.first_anim_over = 1;
    KZVECTOR4 origin;
    int32_t angle = 0;
    if (!MultiEndGame_GetFrame(sequence, kind, &origin, &angle)) return 0;
    ANM_MULTI_ANIMATION* multi = sequence->animation;
    const int32_t count = std::min(EndGameCount(*sequence), static_cast<int32_t>(multi->participant_count));
    for (int32_t i = 0; i < count; ++i) {
        AI_QBL_ACTOR* actor = MultiActor_ResolveParticipant(sequence->participants[i], nullptr, 0);
        if (!actor) continue;
        if (MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(actor)) motion->motion_mode_type = 0;
        Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(AI_New<MVS_MULTI_END_GAME_STATE>(actor)), 0);
        Bhv_PushDoNothingLocked(actor);
        if (MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(actor)) motion->qbl_flags |= MVS_QBL_IN_SEQUENCE;
        const ANM_MULTI_PARTICIPANT& part = multi->Participants()[i];
        const KZVECTOR4 turned = Anm_TurnXZ({part.x, 0.0f, part.z, 0.0f}, angle);
        AnimActor_PlaceAt(actor, {origin.x + turned.x, 0.0f, origin.z + turned.z, 1.0f},
                          (angle + static_cast<int32_t>(part.direction)) & 0xffff);
        if (const ANM_ANIMATION* own = Anm_GetParticipantAnimation(multi, i)) AnimActor_SetAnimation(actor, own, 0.0f, 1.0f);
        if (actor->collision) actor->collision->flags &= ~kEndGameCollisionBits;
    }
    Camera_RequestCut();
    return static_cast<int32_t>(multi->participant_count);
}

MULTI_END_GAME_SEQUENCE* MultiEndGame_ChooseSequence(int32_t kind) {
    MULTI_END_GAME_SEQUENCE* chosen = nullptr;
    int32_t seen = 0;
    for (MULTI_END_GAME_SEQUENCE& sequence : g_endgame_catalogue) {
        if (sequence.kind != kind) continue;
        ++seen;
        if (KZRandom_ToUnitFloat(KZRandom_Next(KZRandom_GetGlobal())) * static_cast<float>(seen) < 1.0f)
            chosen = &sequence;
    }
    return chosen;
}

MULTI_END_GAME_SEQUENCE* MultiEndGame_StartKind(int32_t kind) {
    MULTI_END_GAME_SEQUENCE* chosen = MultiEndGame_ChooseSequence(kind);
    if (!chosen) return nullptr;
    MultiEndGame_StartSequence(chosen, kind);
    if (MultiEndGame_IsInterviewKind(kind)) AiTrace_Record("Team_SendToLockerRoom");
    return chosen;
}

void MultiEndGame_Request(int32_t kind) {
    MultiActor_ResetParticipantMemory(nullptr);
    if (kind >= 6 && kind <= 8) {
        KZVECTOR4 p, q;
        if (!Media_GetInterviewPoints(&p, &q)) return;
        if (kind == 6 && GameSetup_GetStageWord() != 0) kind = 7;
    }
    MultiEndGame_StartKind(kind);
    g_endgame.pending = 0;
    EndGameSetAllActive(true);
    if (kind >= 9 && kind <= 11) EndGame_StageWinnersRing();
}

void MVS_HandleMultiEndGameCameraCut() {
    const int32_t state = GameType_GetGameState();
    if (state != GAME_STATE_PERIOD_END && state != GAME_STATE_GAME_OVER) {
        g_endgame.pending = 0;
        return;
    }
    const double now = AI_GetGameClock() ? AI_GetGameClock()->time : 0.0;
    if (now == g_endgame.last_time) return;
    g_endgame.last_time = now;
    switch (g_endgame.pending) {
        case 0:
            return;
        case 2:
            // The frame of the cut shows nobody.
            g_endgame.pending = 3;
            EndGameSetAllActive(false);
            return;
        case 3:
            g_endgame.pending = 0;
            EndGameSetAllActive(true);
            Timeout_WarpEntertainersOnToCourt();
            AiTrace_Record("Bhv_PlaceBothTeamsAlongLockerRoomPath");
            Camera_RequestCut();
            return;
        case 1: {
            MultiActor_ResetParticipantMemory(nullptr);
            const int32_t kind = EndGameKindForCut();
            g_endgame.pending = 0;
            MultiEndGame_StartKind(kind);
            return;
        }
        default:
            MultiActor_ResetParticipantMemory(nullptr);
            g_endgame.pending = 0;
            MultiEndGame_StartKind(0);
            return;
    }
}

void MVS_MULTI_END_GAME_STATE::End() {
    if (AI_QBL_ACTOR* actor = owner ? owner->AsQblActor() : nullptr) {
        Bhv_ReleaseDoNothing(actor);
        if (actor->collision) actor->collision->flags |= kEndGameCollisionBits;
    }
    MVS_QBL_STATE::End();
}

int32_t MVS_MULTI_END_GAME_STATE::AnimOver(const ANIMATION_EVENT* event, MVS_REQUEST_ID request) {
    AI_QBL_ACTOR* actor = owner ? owner->AsQblActor() : nullptr;
    if (MultiEndGame_IsInterviewKind(g_endgame.kind) && g_endgame.first_anim_over) {
        g_endgame.first_anim_over = 0;
        Director_QueueEvent(kEndGameDirectorEvent);
        for (AI_QBL_ACTOR* other = AI_GetFirstActorInList(0); actor && other; other = AI_NextInList(other))
            if (other->team == actor->team && other != actor) Bhv_WarpToLockerRoom(other);
    }
    if (g_endgame.kind == 2) Arena_DestroyGenericProp(kEndGameInterviewProp);
    if (actor && actor->AsPlayer())
        if (MVS_QBL_ACTOR_DATA* motion = Mvs_GetQblData(actor)) motion->pending_animation = 0;
    return MVS_STATE::AnimOver(event, request);
}

void MultiEndGame_SetPendingCut(int32_t pending) { g_endgame.pending = pending; }
int32_t MultiEndGame_GetPendingCut() { return g_endgame.pending; }
int32_t MultiEndGame_GetRunningKind() { return g_endgame.kind; }

void MultiEndGame_ResetModule() {
    g_endgame = EndGameModule{};
    for (MULTI_END_GAME_SEQUENCE& sequence : g_endgame_catalogue) sequence.animation = nullptr;
}
