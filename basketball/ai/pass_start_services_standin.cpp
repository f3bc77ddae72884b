// What the pass start asks of others until they are built: one candidate per
// pass toward the receiver's chest 40 cm in front of him, the pass table's
// animations for every search (no grouped motion model, so no close-range
// group, no hand-off and no alley-oop), the catch row found for the planned
// point, and notices recorded in the AI call trace.
#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/ai_world.h"
#include "basketball/ai/anm_pass_helpers.h"
#include "basketball/ai/ball_reach.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/contact_anim.h"
#include "basketball/ai/floor_geometry.h"
#include "basketball/ai/flow_services.h"
#include "basketball/ai/game_situation.h"
#include "basketball/ai/mvs_catch_states.h"
#include "basketball/ai/mvs_pass_states.h"
#include "basketball/ai/pass_launch.h"
#include "basketball/ai/pass_receiver.h"
#include "basketball/ai/pass_start_services.h"
#include "basketball/gametypes/gametype.h"
#include "common/ai/ai_calltrace.h"
#include "common/ai/anm_rootmotion.h"

namespace {

constexpr float kPassServicesChestHeight = 125.0f;
constexpr float kPassServicesReleaseHeight = 130.0f;
constexpr float kPassServicesCatchLead = 40.0f;
constexpr float kPassServicesShootingRange = 579.12f;
constexpr float kPassServicesDeepInbound = 1200.0f;
constexpr int32_t kPassServicesInboundState = 8;

PassStartAnswers g_pass_start_answers;
float g_pass_last_catch_time = -1000.0f;

bool PassServicesIsPlayer(AI_ACTOR* actor) {
    AI_QBL_ACTOR* qbl = actor ? actor->AsQblActor() : nullptr;
    return qbl && qbl->AsPlayer();
}

// The chosen candidate's kind as the pass table's style (chest 2, bounce 1,
// lob 3).
int32_t PassServicesTableStyle(int32_t kind) {
    if (kind == 1) return 1;
    if (kind == 3) return 3;
    return 2;
}

int32_t PassServicesKindForFlags(uint32_t flags) {
    if (flags & 4u) return 1;
    if (flags & 8u) return 3;
    return 0;
}

// In front of the receiver toward the passer, at his chest, where he will
// stand after the time.
KZVECTOR4 PassServicesCatchPoint(AI_ACTOR* passer, AI_ACTOR* receiver, float time) {
    KZVECTOR4 point{receiver->position.x + receiver->velocity.x * time, kPassServicesChestHeight,
                    receiver->position.z + receiver->velocity.z * time, 1.0f};
    const float dx = passer->position.x - point.x, dz = passer->position.z - point.z;
    const float length = std::sqrt(dx * dx + dz * dz);
    if (length > 0.0f) {
        point.x += dx / length * kPassServicesCatchLead;
        point.z += dz / length * kPassServicesCatchLead;
    }
    return point;
}

float PassServicesSpeed(AI_ACTOR* passer, const PASS_CHOICE_RECORD& choice, float distance) {
    return Pass_GetSpeedShort(distance, passer->position.z, 0, choice.Chosen().style == 3, 0, 0);
}

int32_t PassServicesSearch(PASS_ANIMATION_CHOICE* animation, AI_ACTOR* passer, AI_ACTOR* receiver,
                           PASS_CHOICE_RECORD* record, uint32_t failing_bit) {
    *animation = PASS_ANIMATION_CHOICE{};
    if (g_pass_start_answers.failing_searches & failing_bit) return 0;
    PassAnimRecord table_record;
    table_record.style = PassServicesTableStyle(record->Chosen().style);
    table_record.origin = passer->position;
    table_record.target = receiver ? receiver->position : record->catch_point;
    table_record.heading = Col_GetHeadingTo(passer->position, table_record.target);
    table_record.flags = PASS_RECORD_INBOUND;  // facing is free: no heading test
    Pass_SelectAnimation(passer, receiver, &animation->search, &table_record);
    const PASS_ANIM_ENTRY* entry = animation->search.entry;
    if (!entry || !(animation->search.mirrored ? entry->mirror : entry->animation)) return 0;
    animation->node = entry;
    animation->mirrored = animation->search.mirrored;
    return 1;
}

}  // namespace

PassStartAnswers* PassStart_GetAnswers() { return &g_pass_start_answers; }
void PassStart_ResetAnswers() {
    g_pass_start_answers = PassStartAnswers{};
    g_pass_last_catch_time = -1000.0f;
}

bool Mvs_CanPassTo(AI_ACTOR* passer, AI_ACTOR* receiver) {
    return passer && receiver && receiver != passer && AI_GetActorBall(passer);
}

bool Mvs_IsTossPass(AI_ACTOR* passer, AI_ACTOR* receiver) {
    const int32_t state = GameType_GetGameState();
    if (state == 10 || state == 21 || state == 22) return false;
    if (!PassServicesIsPlayer(passer) || !PassServicesIsPlayer(receiver)) return true;
    return receiver->AsQblActor() == AI_GetInbounder();
}

bool Mvs_IsDeepInboundPasser(AI_ACTOR* passer) {
    AI_QBL_ACTOR* qbl = passer ? passer->AsQblActor() : nullptr;
    if (!qbl || GameType_GetGameState() != kPassServicesInboundState) return false;
    return passer->position.z * static_cast<float>(AI_GetActorAttackDirection(qbl)) <= -kPassServicesDeepInbound;
}

bool Mvs_CanReceivePass(AI_ACTOR* actor) {
    if (!actor || AI_GetActorBall(actor)) return false;
    const AI_QBL_ACTOR* qbl = actor->AsQblActor();
    const auto* data = qbl ? static_cast<const MVS_QBL_ACTOR_DATA*>(actor->motion_data) : nullptr;
    return !(data && (data->qbl_flags & MVS_QBL_AIRBORNE));
}

bool Mvs_MustFinishMove(AI_ACTOR* actor) {
    (void)actor;
    return g_pass_start_answers.must_finish_move != 0;
}

uint32_t Mvs_PassFlagsForSelector(int32_t selector) { return Pass_KindBitsForRequest(selector); }

bool Mvs_ShouldLeadPass(AI_ACTOR* passer, AI_ACTOR* receiver, const PASS_CHOICE_RECORD& choice) {
    (void)passer, (void)receiver, (void)choice;
    return false;
}

bool Mvs_CanFinishAlleyOop(AI_ACTOR* receiver) {
    (void)receiver;
    return false;
}

bool Mvs_TrySelfAlleyOop(AI_ACTOR* actor) {
    AiTrace_Record("Mvs_TrySelfAlleyOop", static_cast<float>(actor ? actor->position.z : 0.0f));
    return false;
}

bool MVS_TryAlleyOopPass(AI_ACTOR* passer, AI_ACTOR* receiver, uint32_t flags) {
    (void)passer, (void)receiver, (void)flags;
    return false;
}

AI_ACTOR* Con_GetActorById(int32_t id) {
    for (AI_QBL_ACTOR* actor = AI_GetFirstActorInList(0); actor; actor = AI_NextInList(actor))
        if (actor->actor_id == id) return actor;
    return nullptr;
}

void Mvs_GetPassStick(AI_ACTOR* actor, float* magnitude, uint32_t* heading) {
    const CON_CONTROLLER* controller = actor ? actor->controller : nullptr;
    *magnitude = controller ? controller->input.stickSpeed : 0.0f;
    *heading = controller ? controller->input.stickDirection & 0xffffu : 0u;
}

AI_ACTOR* Mvs_FindPassReceiver(AI_ACTOR* actor, int32_t selector, int32_t parameter, float magnitude,
                               uint32_t heading, int32_t flag_a, int32_t flag_b) {
    (void)flag_a, (void)flag_b;
    return actor ? Pass_ChooseReceiver(actor, selector, parameter, magnitude, heading, 0) : nullptr;
}

float Pass_EvaluateChoice(PASS_CHOICE_RECORD* out, AI_ACTOR* passer, AI_ACTOR* receiver, uint32_t flags) {
    const PassStartAnswers& answers = g_pass_start_answers;
    const bool bounce = (flags & 4u) != 0;
    if (out) {
        Pass_FillChoice(out, passer, receiver, flags);
        if (answers.evaluation_set && bounce) {
            out->flags = answers.bounce_flags;
            out->catch_point = answers.bounce_target;
        }
    }
    if (!answers.evaluation_set) return 0.5f;
    return bounce ? answers.bounce_quality : answers.plain_quality;
}

void Pass_FillChoice(PASS_CHOICE_RECORD* choice, AI_ACTOR* passer, AI_ACTOR* receiver, uint32_t flags) {
    *choice = PASS_CHOICE_RECORD{};
    if (!passer || !receiver) return;
    PassCandidate& candidate = choice->candidates[1];
    candidate.actor = receiver;
    candidate.style = PassServicesKindForFlags(flags);
    candidate.speed = 0.5f;
    candidate.quality = 0.5f;
    choice->candidate_count = 1;
    choice->chosen = 1;
    choice->pass_style = candidate.style;
    choice->flags = flags & 0xFFFFu;
    const bool moving = passer->velocity.x != 0.0f || passer->velocity.z != 0.0f;
    choice->motion_kind = moving ? 2 : 0;
    choice->release_point = {passer->position.x, kPassServicesReleaseHeight, passer->position.z, 1.0f};
    choice->catch_point = PassServicesCatchPoint(passer, receiver, 0.0f);
    choice->aim_point = choice->catch_point;
}

float Offense_GetShootingRange(AI_ACTOR* player) {
    (void)player;
    return kPassServicesShootingRange;
}

int32_t Pass_FindAnimation(PASS_ANIMATION_CHOICE* choice, AI_ACTOR* passer, AI_ACTOR* receiver,
                           PASS_CHOICE_RECORD* record, uint32_t heading, int32_t retry) {
    (void)heading;
    return PassServicesSearch(choice, passer, receiver, record, retry ? PASS_SEARCH_RETRY : PASS_SEARCH_MAIN);
}

int32_t Pass_FindAnimationInGroup(PASS_ANIMATION_CHOICE* choice, AI_ACTOR* passer, AI_ACTOR* receiver,
                                  PASS_CHOICE_RECORD* record, uint32_t heading, uint32_t group, uint32_t node_flags) {
    (void)choice, (void)passer, (void)receiver, (void)record, (void)heading, (void)group, (void)node_flags;
    return 0;
}

void Pass_FindFallbackAnimation(PASS_ANIMATION_CHOICE* choice, AI_ACTOR* passer, AI_ACTOR* receiver,
                                PASS_CHOICE_RECORD* record, uint32_t heading, uint32_t group, int32_t option) {
    (void)heading, (void)group, (void)option;
    PassServicesSearch(choice, passer, receiver, record, PASS_SEARCH_FALLBACK);
}

int32_t Pass_FindQuickInboundAnimation(PASS_ANIMATION_CHOICE* choice, AI_ACTOR* passer, AI_ACTOR* receiver,
                                       PASS_CHOICE_RECORD* record, uint32_t heading) {
    (void)heading;
    return PassServicesSearch(choice, passer, receiver, record, PASS_SEARCH_QUICK_INBOUND);
}

int32_t Pass_FindFakeAnimation(PASS_ANIMATION_CHOICE* choice, AI_ACTOR* passer, AI_ACTOR* receiver,
                               PASS_CHOICE_RECORD* record, uint32_t heading) {
    (void)heading;
    return PassServicesSearch(choice, passer, receiver, record, PASS_SEARCH_MAIN);
}

bool MVS_TryHandOff(AI_ACTOR* passer, AI_ACTOR* receiver, PASS_CHOICE_RECORD* record, int32_t selector) {
    (void)passer, (void)receiver, (void)record, (void)selector;
    return false;
}

void Pass_SetupTrajectory(AI_ACTOR* passer, AI_ACTOR* receiver, PASS_CHOICE_RECORD* record, uint64_t node_flags) {
    (void)node_flags;
    const float distance = std::sqrt(Actor_GetDistanceSquaredTo(passer, receiver->position));
    const float speed = PassServicesSpeed(passer, *record, distance);
    const PASS_ANIM_ENTRY* entry = nullptr;
    int32_t count = 0;
    PASS_ANIM_ENTRY* table = Pass_GetAnimationTable(&count);
    for (int32_t i = 0; i < count && !entry; ++i)
        if (table[i].animation) entry = &table[i];
    const float release = entry ? entry->release_time : 0.25f;
    const float estimate = release + Pass_GetFlightTime(distance, speed, record->Chosen().style);
    record->catch_point = PassServicesCatchPoint(passer, receiver, estimate);
    record->aim_point = record->catch_point;
    record->pass_direction = Col_GetHeadingTo(passer->position, receiver->position);
    record->catch_heading = Col_GetHeadingTo(record->catch_point, passer->position);
    record->release_time = release;
    record->arrival_time = estimate;
}

void Pass_PredictCatch(AI_ACTOR* passer, AI_ACTOR* receiver, PASS_CATCH_PREDICTION* out,
                       PASS_CHOICE_RECORD* record) {
    *out = PASS_CATCH_PREDICTION{};
    out->point = record->catch_point;
    out->time = record->arrival_time;
    CatchRowRequest request;
    request.receiver = receiver;
    request.target = record->catch_point;
    request.time = record->arrival_time;
    const float dx = record->catch_point.x - record->release_point.x;
    const float dz = record->catch_point.z - record->release_point.z;
    const float length = std::sqrt(dx * dx + dz * dz);
    const float speed = PassServicesSpeed(passer, *record, length);
    request.ball_velocity = length > 0.0f ? KZVECTOR4{dx / length * speed, 0.0f, dz / length * speed, 0.0f}
                                          : KZVECTOR4{};
    ContactSearchLimits limits;
    Catch_FindCatchRow(&out->row, request, &limits);
}

void Pass_AdjustTarget(PASS_CHOICE_RECORD* record, const PASS_CATCH_PREDICTION& prediction, AI_ACTOR* receiver,
                       int32_t flag) {
    (void)flag;
    const float release = record->release_time;
    const float distance = std::sqrt(Actor_GetDistanceSquaredTo(receiver, record->release_point));
    const float speed = Pass_GetSpeedShort(distance, record->release_point.z, 0, record->Chosen().style == 3, 0, 0);
    if (prediction.row.row) {
        ANM_ROOT_SAMPLE root;
        Anm_GetRootSample(prediction.row.row->animation, prediction.row.row->contact_time, &root);
        const ContactAnimEntry& row = *prediction.row.row;
        const KZVECTOR4 offset = Math_RotateXZ(
            record->catch_heading, KZVECTOR4{row.ball_model.base.x - root.x, 0.0f, row.ball_model.base.z - root.z, 0.0f});
        record->catch_floor_point = {record->catch_point.x - offset.x, 0.0f, record->catch_point.z - offset.z, 1.0f};
    }
    Pass_ComputeTiming(receiver, record, release, 0.0f, speed, prediction.row.row ? &prediction.row : nullptr,
                       record->release_point);
}

bool Pass_IsLeadTarget(AI_ACTOR* receiver, const PASS_CHOICE_RECORD& record) {
    (void)receiver, (void)record;
    return false;
}

void Pass_PrepareCatch(AI_ACTOR* receiver, AI_BALL* ball, const PASS_CHOICE_RECORD& record,
                       const PASS_CATCH_PREDICTION& prediction, const KZVECTOR4& target, int32_t lead) {
    (void)lead;
    if (!receiver || !ball || !prediction.row.row) return;
    KZVECTOR4 out = target;
    Mvs_StartPassCatch(receiver, ball, record, prediction.row, &out, 1);
}

void Pass_NotifyReceiver(AI_ACTOR* receiver, const PassData& launch, float release_time, const KZVECTOR4& target,
                         float arrival_time, int32_t kind, int32_t node_flag, int32_t zero, int32_t flagged,
                         float speed_value) {
    (void)receiver, (void)launch, (void)target, (void)node_flag, (void)zero, (void)flagged, (void)speed_value;
    AiTrace_Record("Pass_NotifyReceiver", static_cast<float>(kind), arrival_time - release_time);
}

void Pass_NoteTarget(AI_ACTOR* passer, const PassCandidate& chosen, const KZVECTOR4& target) {
    (void)passer, (void)chosen, (void)target;
}

void MVS_CheckValidCatchTarget(AI_ACTOR* passer, PassData* launch, int32_t kind, KZVECTOR4* target, float* time) {
    (void)passer, (void)launch, (void)kind, (void)target, (void)time;
}

bool Inbound_BeginPlay(AI_ACTOR* inbounder) {
    (void)inbounder;
    int32_t& phase = g_pass_start_answers.inbound_phase;
    if (phase == 1 || phase == 2) phase = 3;
    return phase == 3;
}

void Inbound_Complete(AI_ACTOR* inbounder, AI_ACTOR* receiver) {
    AI_QBL_ACTOR* receiver_qbl = receiver ? receiver->AsQblActor() : nullptr;
    AI_QBL_ACTOR* inbounder_qbl = inbounder ? inbounder->AsQblActor() : nullptr;
    if (receiver_qbl && inbounder_qbl) GameFlow_CompleteInbound(receiver_qbl, inbounder_qbl);
}

bool Pass_IsInboundAcceptable(AI_ACTOR* inbounder, AI_ACTOR* receiver) {
    (void)inbounder, (void)receiver;
    return true;
}

bool GameFlow_IsLiveBall() { return g_pass_start_answers.live_ball != 0; }

float Catch_GetLastCatchTime() { return g_pass_last_catch_time; }
void Catch_StampLastCatchTime(float time) { g_pass_last_catch_time = time; }

void Ball_TakePossession(AI_ACTOR* receiver, AI_BALL* ball, int32_t flag) {
    (void)flag;
    if (receiver && ball) Actor_TakeBall(receiver, ball, 1);
}
