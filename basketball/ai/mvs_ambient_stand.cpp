#include "basketball/ai/mvs_ambient_stand.h"

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ambient_context.h"
#include "basketball/ai/mvs_ambient_jog.h"
#include "basketball/ai/mvs_motion_state.h"
#include "basketball/ai/mvs_qbl_state.h"
#include "basketball/ai/world_start.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/gametypes/gametype_base.h"
#include "common/ai/ai_calltrace.h"
#include "common/director/director_events.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

EMOTION_SET_PAIR emotion_situation_sets[EMOTION_SITUATION_CLASSES] = {};
EMOTION_SET emotion_rows[EMOTION_ROWS] = {};

constexpr int32_t EMOTION_GAME_STATE_STOPPED_PLAY = 13;
constexpr float EMOTION_FRESH_STOPPAGE = 7.0f;
constexpr float EMOTION_MULTI_FIRST_CHANCE = 0.6f;
constexpr int32_t EMOTION_FACING_TOLERANCE = 10923;
constexpr int32_t EMOTION_PICK_MODE = 3;
constexpr int32_t EMOTION_DROPPED_BALL_STATE = 8;
constexpr float EMOTION_LOCO_PENDING_LIMIT = 0.3f;
constexpr int32_t EMOTION_GAIT_LIMIT = 2;
constexpr uint64_t EMOTION_SHOWN_CONTEXT_BITS = 0xF800000147000ull;
constexpr int32_t EMOTION_DIRECTOR_EVENT = 336;
constexpr float EMOTION_RATE_SPREAD = 0.15f;
constexpr float EMOTION_NEAREST_GROUP_RANGE = 914.4f;

float EmotionUniform() { return KZRandom_ToUnitFloat(KZRandom_Next(AI_GetRandom())); }

int32_t EmotionSignedAngle(int32_t angle) { return static_cast<int16_t>(static_cast<uint16_t>(angle & 0xffff)); }

int32_t EmotionAbs(int32_t value) { return value < 0 ? -value : value; }

bool EmotionContextMatches(const uint64_t entry_words[2], const uint64_t actor_words[2]) {
    return (entry_words[0] & ~actor_words[0]) == 0 && (entry_words[1] & ~actor_words[1]) == 0;
}

bool EmotionIsLocked(AI_ACTOR* actor) { return actor->motion_data && (actor->motion_data->flags & MVS_FLAG_REQUEST_LOCK); }

void EmotionRecordChoice(const EMOTION_ENTRY& entry, const void* animation, const uint64_t words[2],
                         int32_t facing_error, int32_t value, EMOTION_CHOICE* out) {
    out->animation = animation;
    out->context_words[0] = words[0];
    out->context_words[1] = words[1];
    out->style_bits = entry.style_bits;
    out->mood_bits = entry.mood_bits;
    out->badges = entry.badges;
    out->entry_value = entry.value;
    out->start_time = entry.start_time;
    out->duration = entry.duration;
    out->value64 = entry.value64;
    out->facing_error = facing_error;
    out->caller_value = value;
}

bool EmotionActorHoldsBall(AI_ACTOR* actor) { return AI_GetActorBall(actor) != nullptr; }

void EmotionDropBall(AI_ACTOR* actor) {
    if (AI_BALL* ball = AI_GetActorBall(actor)) ball->ChangeStateType(EMOTION_DROPPED_BALL_STATE);
}

int32_t EmotionPickForStand(AI_ACTOR* actor, int32_t situation_class, int32_t value, EMOTION_CHOICE* out) {
    const EMOTION_SET_PAIR& pair = emotion_situation_sets[situation_class];
    int32_t found = 0;
    if (EmotionUniform() < EMOTION_MULTI_FIRST_CHANCE) found = Mvs_PickEmotionEntry(actor, pair.primary, value, 1, 0, out);
    // The single pick looks over the primary set merged with the secondary.
    if (!found) found = Mvs_PickEmotionEntry(actor, pair.primary, value, 0, 0, out);
    if (!found) found = Mvs_PickEmotionEntry(actor, pair.secondary, value, 0, 1, out);
    out->situation_class = situation_class;
    out->pick_mode = EMOTION_PICK_MODE;
    return found;
}

}  // namespace

void Emotion_SetSituationSets(int32_t situation_class, const EMOTION_SET_PAIR& pair) {
    if (situation_class >= 0 && situation_class < EMOTION_SITUATION_CLASSES)
        emotion_situation_sets[situation_class] = pair;
}

void Emotion_SetRow(int32_t row, const EMOTION_SET& set) {
    // Row 0 stays empty: it always falls back to the situation sets.
    if (row > 0 && row < EMOTION_ROWS) emotion_rows[row] = set;
}

void Emotion_ClearTables() {
    for (EMOTION_SET_PAIR& pair : emotion_situation_sets) pair = EMOTION_SET_PAIR{};
    for (EMOTION_SET& row : emotion_rows) row = EMOTION_SET{};
}

int32_t MVS_IsActorInMotionState(AI_ACTOR* actor) {
    MVS_STATE* state = Mvs_GetCurrentState(actor);
    return state && state->IsKindOf(MVS_MOTION_STATE::ClassId) ? 1 : 0;
}

int32_t Mvs_GetEmotionSituationClass(AI_ACTOR* actor) {
    if (Game_IsDunkContest() || GameType_IsThreePointShootout()) return 0;
    const int32_t game_state = GameType_GetGameState();
    if (game_state == GAME_STATE_FREE_THROWS) return 4;
    if (game_state == GAME_STATE_INTRO) return 9;
    if (game_state == EMOTION_GAME_STATE_STOPPED_PLAY) return 10;
    const bool end_mode = Ambient_IsEndSituationModeActive() != 0;
    if (GameClock_GetPeriodTimeLeft() <= 0.0f && !end_mode) {
        if (!Ambient_IsStorySwitchOn()) return 5;
        if (!Ambient_HasStoryBehaviour(actor)) return 6;
        return Ambient_IsStorySecondSwitchOn() ? 8 : 7;
    }
    if (game_state == GAME_STATE_DEAD_BALL && !end_mode) {
        if (Ambient_GetTimeSinceStoppageMark() < EMOTION_FRESH_STOPPAGE) return 3;
        return Ambient_GetSecondFeaturedActor() ? 1 : 2;
    }
    return 0;
}

int32_t Mvs_GetContextFacingError(AI_ACTOR* actor, const uint64_t words[2], int32_t heading) {
    // The facing bits in the order they are asked.
    static constexpr uint32_t facing_order[] = {2, 4, 8, 16, 1, 128, 32, 64};
    const uint32_t facing_bits = static_cast<uint32_t>(words[0] & 0xffu);
    for (uint32_t bit : facing_order) {
        if (!(facing_bits & bit)) continue;
        int32_t target_heading = 0;
        KZVECTOR4 point{0, 0, 0, 1};
        if (bit == 1) {
            target_heading = static_cast<int32_t>(AI_HeadingOf(-actor->position.x, 0.0f));
        } else if (bit == 128) {
            const KZVECTOR4 basket = AI_GetOffenseBasketPosition();
            target_heading = static_cast<int32_t>(AI_HeadingOf(basket.x - actor->position.x, basket.z - actor->position.z));
        } else if (bit == 32) {
            target_heading = 0x4000;
        } else if (Ambient_GetFacingTargetPoint(actor, bit, &point)) {
            const float dx = point.x - actor->position.x, dz = point.z - actor->position.z;
            if (bit == 2 && dx * dx + dz * dz > EMOTION_NEAREST_GROUP_RANGE * EMOTION_NEAREST_GROUP_RANGE)
                return EMOTION_FACING_MISSING;
            target_heading = static_cast<int32_t>(AI_HeadingOf(dx, dz));
        } else {
            return EMOTION_FACING_MISSING;
        }
        return EmotionSignedAngle(target_heading - heading);
    }
    return 0;
}

int32_t Mvs_PickEmotionEntry(AI_ACTOR* actor, const EMOTION_SET& set, int32_t value, int32_t multi, int32_t flag,
                             EMOTION_CHOICE* out) {
    if (!actor || !set.entries) return 0;
    AMBIENT_CONTEXT context;
    Ambient_BuildContext(actor, value, multi, flag, &context);
    uint64_t mirrored_words[2];
    Ambient_MirrorContextWords(context.words, mirrored_words);
    const int32_t direction = static_cast<int32_t>(Mvs_GetActorDirection(actor));
    float weight_sum = 0.0f;
    int32_t found = 0;
    for (int32_t i = 0; i < set.count; ++i) {
        const EMOTION_ENTRY& entry = set.entries[i];
        if (!(entry.mood_bits & context.mood_bits)) continue;
        if (entry.style_bits & ~context.style_bits) continue;
        if (entry.badges && !(entry.badges & context.badges)) continue;
        for (int32_t mirrored = 0; mirrored < 2; ++mirrored) {
            const void* animation = mirrored ? entry.mirror : entry.animation;
            if (!animation) continue;
            const uint64_t* actor_words = mirrored ? mirrored_words : context.words;
            if (!EmotionContextMatches(entry.context_words, actor_words)) continue;
            const int32_t turn = mirrored ? -entry.facing_turn : entry.facing_turn;
            const int32_t facing_error = Mvs_GetContextFacingError(actor, entry.context_words, direction + turn);
            if (EmotionAbs(facing_error) > EMOTION_FACING_TOLERANCE) continue;
            if (!Ambient_PassesSpaceTest(actor, entry.fit_value, value)) continue;
            if (!Ambient_PassesBallTest(actor)) continue;
            if (!Mvs_AmbientWeightQualifies(entry.weight)) continue;
            if (!Mvs_AmbientOfferWeighted(&weight_sum, entry.weight)) continue;
            EmotionRecordChoice(entry, animation, entry.context_words, facing_error, value, out);
            found = 1;
        }
    }
    return found;
}

int32_t Mvs_PickEmotionTwoTries(AI_ACTOR* actor, const EMOTION_SET& set, int32_t value, int32_t flag,
                                EMOTION_CHOICE* out) {
    if (EmotionUniform() < EMOTION_MULTI_FIRST_CHANCE && Mvs_PickEmotionEntry(actor, set, value, 1, 0, out)) return 1;
    return Mvs_PickEmotionEntry(actor, set, value, 0, flag, out);
}

int32_t Mvs_PickEmotionForSituation(AI_ACTOR* actor, int32_t situation_class, int32_t value, EMOTION_CHOICE* out) {
    if (situation_class < 0 || situation_class >= EMOTION_SITUATION_CLASSES) return 0;
    const EMOTION_SET_PAIR& pair = emotion_situation_sets[situation_class];
    int32_t found = Mvs_PickEmotionEntry(actor, pair.primary, value, 0, 0, out);
    if (!found && pair.secondary.count > 0) found = Mvs_PickEmotionEntry(actor, pair.secondary, value, 0, 1, out);
    out->situation_class = situation_class;
    out->pick_mode = EMOTION_PICK_MODE;
    return found;
}

int32_t Mvs_PickEmotionFromRow(AI_ACTOR* actor, int32_t emotion_index, EMOTION_CHOICE* out) {
    // Indices outside the rows have no entries and fall back like row 0.
    if (emotion_index > 0 && emotion_index < EMOTION_ROWS && emotion_rows[emotion_index].count > 0)
        return Mvs_PickEmotionTwoTries(actor, emotion_rows[emotion_index], GameType_GetGameState(), 0, out);
    return Mvs_PickEmotionForSituation(actor, Mvs_GetEmotionSituationClass(actor), GameType_GetGameState(), out);
}

int32_t Mvs_TryAmbientStand(AI_ACTOR* actor, int32_t forced) {
    if (!actor || !actor->motion_data) return AMBIENT_STAND_LOCKED;
    if (!forced) {
        if (EmotionIsLocked(actor)) return AMBIENT_STAND_LOCKED;
        const MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor);
        const bool busy_moving =
            Mvs_IsInFlaggedMotionNode(actor) ||
            (Mvs_IsLocomotionBusy(actor) && data && data->pending_time < EMOTION_LOCO_PENDING_LIMIT) ||
            (data && data->gait_band > EMOTION_GAIT_LIMIT);
        if (MVS_IsActorInMotionState(actor) && busy_moving) return AMBIENT_STAND_BUSY;
    }
    const int32_t situation_class = Mvs_GetEmotionSituationClass(actor);
    const int32_t value = GameType_GetGameState();
    EMOTION_CHOICE choice;
    if (!EmotionPickForStand(actor, situation_class, value, &choice)) {
        if (!EmotionActorHoldsBall(actor)) return AMBIENT_STAND_NOTHING_CHOSEN;
        EmotionDropBall(actor);
        if (!EmotionPickForStand(actor, situation_class, value, &choice)) return AMBIENT_STAND_NOTHING_CHOSEN;
    }
    actor->motion_data->flags &= ~MVS_FLAG_REQUEST_LOCK;
    Mvs_StartAmbientStand(actor, 0, choice);
    return AMBIENT_STAND_STARTED;
}

int32_t Mvs_TryOneShotEmotion(AI_ACTOR* actor, int32_t emotion_index, int32_t forced) {
    AiTrace_Record("Mvs_TryOneShotEmotion", static_cast<float>(emotion_index), static_cast<float>(forced));
    if (!actor || !actor->motion_data) return 0;
    if (!forced) {
        if (EmotionIsLocked(actor)) return 0;
        if (MVS_IsActorInMotionState(actor) && (Mvs_IsInFlaggedMotionNode(actor) || Mvs_IsLocomotionBusy(actor)))
            return 0;
    }
    EMOTION_CHOICE choice;
    choice.duration = -1.0f;
    choice.pick_mode = EMOTION_PICK_MODE;
    int32_t found = Mvs_PickEmotionFromRow(actor, emotion_index, &choice);
    if (!found && EmotionActorHoldsBall(actor)) {
        EmotionDropBall(actor);
        found = Mvs_PickEmotionFromRow(actor, emotion_index, &choice);
    }
    // Without a choice nothing changes: a stand with no animation would
    // hold the actor locked with nothing to end it.
    if (!found) return 0;
    Mvs_StartAmbientStand(actor, emotion_index, choice);
    return 1;
}

void Mvs_StartAmbientStand(AI_ACTOR* actor, int32_t emotion_index, const EMOTION_CHOICE& choice) {
    auto* state = AI_New<MVS_AMBIENT_STAND_STATE>(actor);
    if (!state) return;
    Mvs_ChangeState(AI_REF_PTR<MVS_STATE>(state), 0);
    actor->motion_data->flags |= MVS_FLAG_REQUEST_LOCK;
    if (MVS_QBL_ACTOR_DATA* data = Mvs_GetQblData(actor)) data->qbl_flags |= 1ull << 33;
    state->emotion_index = emotion_index;
    state->situation_class = choice.situation_class;
    state->duration = choice.duration > 0.0f ? choice.duration : AMBIENT_STAND_ENDLESS;
    state->value64 = choice.value64;
    state->context_words[0] = choice.context_words[0];
    state->context_words[1] = choice.context_words[1];
    state->caller_value = choice.caller_value;

    Ambient_RefreshFacialState(actor);
    Ambient_SetContextLookAt(actor, choice.caller_value, choice.context_words, choice.situation_class);
    if (choice.animation) {
        const float rate = 1.0f + EMOTION_RATE_SPREAD * EmotionUniform();
        AnimActor_PlayAnimation(actor, static_cast<const ANM_ANIMATION*>(choice.animation), choice.start_time,
                                Ambient_GetContextBlendTime(), rate, choice.facing_error, true, choice.pick_mode,
                                nullptr);
    }
    if ((choice.context_words[0] & EMOTION_SHOWN_CONTEXT_BITS) || emotion_index != 0) {
        const int32_t level = Ambient_IsStrongEmotionAnimation(choice.animation) ? 3 : 2;
        const float intensity =
            Ambient_GetMoodIntensity(actor) + static_cast<float>(choice.entry_value) + Ambient_GetCrowdLevel();
        Ambient_RequestEmotion(actor, level, intensity);
        if (emotion_index != 0) Director_TriggerEvent(EMOTION_DIRECTOR_EVENT);
    }
}
