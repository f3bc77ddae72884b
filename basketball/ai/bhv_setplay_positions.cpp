#include "basketball/ai/bhv_setplay_positions.h"

#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_setplay.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/coach_team_record.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/court_queries.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/ai/game_situation.h"

namespace {

constexpr float kPlayNever = 3.4028235e38f;
constexpr float kPlaySideMargin = 121.92f;
constexpr float kPlayReceiverLimit = 152.4f;

PLAY_SHARED_RECORD g_play_record = {};
uint32_t g_play_user_colour = 0x3060C0u;

int32_t PlaySideOf(const AI_TEAM* team) {
    for (int32_t side = 0; side < 2; ++side)
        if (team && AI_GetTeam(side) == team) return side;
    return -1;
}

int32_t PlayPossessionWord() {
    const COACH_TEAM_RECORD* record = Coach_GetTeamRecord(AI_GetOffenseTeam());
    return record ? record->possession_word : 0;
}

bool PlayInCalledPlay() {
    const int32_t word = PlayPossessionWord();
    return word == 2 || word == 4 || word == 7;
}

PLAY_POSITION_RECORD* PlayRecordOf(const AI_QBL_ACTOR* actor) {
    const int32_t index = Play_FindPosition(actor);
    return index >= 0 ? &g_play_record.positions[index] : nullptr;
}

bool PlayIsAIDriven(const AI_QBL_ACTOR* actor) {
    return actor && actor->controller && (actor->controller->slot == -1 || actor->controller->aiOverride != 0);
}

int32_t PlaySideOfX(float x) { return x > kPlaySideMargin ? 1 : (x < -kPlaySideMargin ? -1 : 0); }

// Each colour channel (8 bits at `shift`) through a linear map written in
// the fixed-point form of the icon colours.
uint32_t PlayMapChannel(uint32_t colour, int32_t shift, bool blue) {
    const int64_t channel = (colour >> shift) & 0xFFu;
    const int64_t mapped = blue ? ((0x33F3C000ll - channel * 6809472ll) >> 23) + channel
                                : ((channel * 1579136ll - 0xC0C4000ll) >> 23) + 128;
    return static_cast<uint32_t>(mapped & 0xFF) << shift;
}

}  // namespace

PLAY_SHARED_RECORD* Play_GetRecord() { return &g_play_record; }

PLAY_SHARED_RECORD* Play_Reset(const AI_TEAM* team) {
    g_play_record.time_marks[0] = kPlayNever;
    g_play_record.play = nullptr;
    g_play_record.play_count = 0;
    Play_SetRunning(team, 0);
    return &g_play_record;
}

void Play_SetRunning(const AI_TEAM* team, int32_t running) {
    const int32_t side = PlaySideOf(team);
    if (side >= 0) g_play_record.running[side] = running;
}

bool Play_IsRunning(const AI_TEAM* team) {
    const int32_t side = PlaySideOf(team);
    return side >= 0 && g_play_record.running[side] != 0;
}

int32_t Play_FindPosition(const AI_QBL_ACTOR* actor) {
    if (actor == nullptr) return -1;
    for (int32_t i = 0; i < PLAY_POSITIONS; ++i)
        if (g_play_record.actors[i] == actor) return i;
    return -1;
}

float Play_GetTimeSinceMark1() { return std::max(0.0f, Bhv_GetGameTime() - g_play_record.time_marks[0]); }
float Play_GetTimeSinceMark2() { return std::max(0.0f, Bhv_GetGameTime() - g_play_record.time_marks[1]); }

bool Play_GetActorSpot(KZVECTOR4* out, const AI_QBL_ACTOR* actor) {
    const PLAY_POSITION_RECORD* record = PlayRecordOf(actor);
    if (g_play_record.positions_valid && record) {
        *out = record->spot;
        return true;
    }
    if (actor) *out = actor->position;
    return false;
}

int32_t Play_GetActorState(const AI_QBL_ACTOR* actor) {
    const PLAY_POSITION_RECORD* record = PlayRecordOf(actor);
    return record ? record->state : 0;
}

AI_QBL_ACTOR* Play_FindActorWithState(int32_t state) {
    if (!PlayInCalledPlay()) return nullptr;
    for (int32_t i = 0; i < PLAY_POSITIONS; ++i)
        if (g_play_record.positions[i].state == state) return g_play_record.actors[i];
    return nullptr;
}

AI_QBL_ACTOR* Play_GetBallPositionActor() { return Play_FindActorWithState(PLAY_STATE_BALL); }

AI_QBL_ACTOR* Play_GetReceiverActor() {
    if (AI_QBL_ACTOR* first = Play_FindActorWithState(PLAY_STATE_RECEIVER_FIRST)) return first;
    return Play_FindActorWithState(PLAY_STATE_RECEIVER);
}

bool Play_GetPassTarget(const AI_QBL_ACTOR* from, const AI_QBL_ACTOR* to, KZVECTOR4* out, float* value) {
    if (!PlayInCalledPlay()) return false;
    const PLAY_POSITION_RECORD* passer = PlayRecordOf(from);
    const PLAY_POSITION_RECORD* receiver = PlayRecordOf(to);
    if (passer == nullptr || receiver == nullptr || passer->state != PLAY_STATE_BALL) return false;
    if (receiver->state != PLAY_STATE_RECEIVER && receiver->state != PLAY_STATE_RECEIVER_FIRST) return false;
    if (receiver->received) return false;
    if (out) *out = receiver->spot;
    if (value) *value = receiver->pass_value;
    return true;
}

bool Play_IsPassReady(const AI_QBL_ACTOR* from, const AI_QBL_ACTOR* to) {
    if (!Play_GetPassTarget(from, to, nullptr, nullptr)) return false;
    return PlayRecordOf(to)->pass_flag != 0;
}

bool Play_IsSecondGroup(const AI_QBL_ACTOR* actor) {
    if (!PlayInCalledPlay()) return false;
    const int32_t state = Play_GetActorState(actor);
    return state == PLAY_STATE_SECOND_GROUP_A || state == PLAY_STATE_SECOND_GROUP_B;
}

CON_INPUT* Play_GetCommandSource(const AI_QBL_ACTOR* actor) {
    if (actor == nullptr || actor->controller == nullptr) return nullptr;
    if (PlayIsAIDriven(actor)) return &actor->controller->input;
    const PLAY_POSITION_RECORD* record = PlayRecordOf(actor);
    return record ? record->input : nullptr;
}

void Play_AdvanceStep(const AI_QBL_ACTOR* actor, int32_t step) {
    if (PLAY_POSITION_RECORD* record = PlayRecordOf(actor)) record->current_step = step;
}

bool Play_IsLastStepReady(const AI_QBL_ACTOR* actor) {
    const PLAY_POSITION_RECORD* record = PlayRecordOf(actor);
    if (record == nullptr || record->step_count <= 0) return false;
    const PLAY_POSITION_STEP& last = record->steps[std::min(record->step_count, PLAY_POSITION_STEPS) - 1];
    if (!last.ready[0] || !last.ready[1]) return false;
    return g_play_record.pass_mode != 1 || record->state == PLAY_STATE_RECEIVER_FIRST;
}

bool Play_IsPassFlagSet(const AI_QBL_ACTOR* actor) {
    const PLAY_POSITION_RECORD* record = PlayRecordOf(actor);
    return record && record->pass_flag != 0;
}

int32_t Play_GetPositionWord(const AI_QBL_ACTOR* actor) {
    const PLAY_POSITION_RECORD* record = PlayRecordOf(actor);
    return record ? record->extra_word : 0;
}

bool Play_IsStepReady(const AI_QBL_ACTOR* actor, int32_t step) {
    const PLAY_POSITION_RECORD* record = PlayRecordOf(actor);
    return record && step >= 0 && step < std::min(record->step_count, PLAY_POSITION_STEPS) &&
           record->steps[step].ready[0] != 0;
}

bool Play_IsOnlyStepReady(const AI_QBL_ACTOR* actor, int32_t step) {
    const int32_t own = Play_FindPosition(actor);
    if (own < 0 || !Play_IsStepReady(actor, step)) return false;
    for (int32_t i = 0; i < PLAY_POSITIONS; ++i) {
        const PLAY_POSITION_RECORD& record = g_play_record.positions[i];
        if (record.pass_flag) return false;
        for (int32_t s = 0; s < std::min(record.step_count, PLAY_POSITION_STEPS); ++s)
            if (record.steps[s].ready[0] && !(i == own && s == step)) return false;
    }
    return true;
}

PLAY_POSITION_RECORD* Play_SetStateReceiving(const AI_QBL_ACTOR* actor) {
    PLAY_POSITION_RECORD* record = PlayRecordOf(actor);
    if (record) record->state = PLAY_STATE_RECEIVER_FIRST;
    return record;
}

const void* Play_GetPlay() { return g_play_record.play; }

AI_QBL_ACTOR* Play_GetBallPositionActorIfRunning() {
    if (PlayPossessionWord() != 3 || !Play_IsRunning(AI_GetOffenseTeam()) || !g_play_record.positions_valid)
        return nullptr;
    const int32_t index = g_play_record.ball_position;
    return index >= 0 && index < PLAY_POSITIONS ? g_play_record.actors[index] : nullptr;
}

void Play_AssignSlotsWithPreferences(int32_t values[PLAY_POSITIONS], int32_t first, int32_t second, int32_t third,
                                     uint32_t packed_slots) {
    static constexpr int32_t kNone = 5;
    auto slot_of = [packed_slots](int32_t field) {
        const int32_t n = static_cast<int32_t>((packed_slots >> (3 * field)) & 7u);
        return n == 0 ? kNone : std::min(n - 1, kNone);
    };
    for (int32_t i = 0; i < PLAY_POSITIONS; ++i) values[i] = 0;
    bool taken[PLAY_POSITIONS] = {};
    const int32_t s1 = slot_of(0);
    const int32_t s2 = slot_of(1);
    const int32_t s3 = slot_of(2);
    int32_t placed[3] = {0, 0, 0};
    if (first != 0 && s1 != kNone) {
        values[s1] = first;
        taken[s1] = true;
        placed[0] = first;
    }
    if (second != 0 && s2 != kNone) {
        values[s2] = second;
        taken[s2] = true;
        placed[1] = second;
    }
    if (third != 0 && third != first && third != second && s3 != kNone && s3 != s1 && s3 != s2) {
        values[s3] = third;
        taken[s3] = true;
        placed[2] = third;
    }
    int32_t next = 1;
    for (int32_t i = 0; i < PLAY_POSITIONS; ++i) {
        if (taken[i]) continue;
        while (next == placed[0] || next == placed[1] || next == placed[2]) ++next;
        values[i] = next++;
    }
}

void Play_MoveToLastStep(AI_QBL_ACTOR* actor) {
    const PLAY_POSITION_RECORD* record = PlayRecordOf(actor);
    if (record == nullptr || record->step_count <= 0) return;
    const int32_t last = std::min(record->step_count, PLAY_POSITION_STEPS) - 1;
    if (!record->steps[last].ready[0] || !record->steps[last].ready[1]) return;
    Bhv_PopBehaviour(actor);
    Play_PushMoveToPoint(actor, record->steps[last].target);
    Play_AdvanceStep(actor, last);
}

bool Play_ShouldSwapSides(const PLAY_SHARED_RECORD* record, int32_t holder_decides) {
    if (record == nullptr) return false;
    int32_t stay = 0;
    int32_t cross = 0;
    for (int32_t i = 0; i < PLAY_POSITIONS; ++i) {
        const AI_QBL_ACTOR* actor = record->actors[i];
        if (actor == nullptr) continue;
        const int32_t actor_side = PlaySideOfX(actor->position.x);
        const int32_t spot_side = PlaySideOfX(record->positions[i].spot.x);
        if (actor_side == 0 || spot_side == 0) continue;
        const bool same = actor_side == spot_side;
        if (holder_decides && AI_GetActorBall(const_cast<AI_QBL_ACTOR*>(actor))) return !same;
        (same ? stay : cross) += 1;
    }
    return stay < cross;
}

void Play_PickSideReceivers(const AI_TEAM* team, AI_QBL_ACTOR** left, AI_QBL_ACTOR** right) {
    if (left) *left = nullptr;
    if (right) *right = nullptr;
    if (team == nullptr) return;
    AI_QBL_ACTOR* players[8] = {};
    float xs[8] = {};
    int32_t count = 0;
    AI_QBL_ACTOR* ball_position = Play_GetBallPositionActorIfRunning();
    for (AI_PLAYER* player = team->player_lists[0]; player && count < 8; player = player->next_teammate) {
        if (player == ball_position) continue;
        KZVECTOR4 spot{};
        Play_GetActorSpot(&spot, player);
        players[count] = player;
        xs[count++] = spot.x;
    }
    if (count < 2) return;
    for (int32_t i = 0; i < count; ++i)
        for (int32_t j = i + 1; j < count; ++j)
            if (xs[j] < xs[i]) {
                std::swap(xs[i], xs[j]);
                std::swap(players[i], players[j]);
            }
    AI_ACTOR* holder = AI_GetGameBallHandler();
    AI_QBL_ACTOR* pass_target = Ball_GetPassReceiver();
    auto excluded = [&](const AI_QBL_ACTOR* actor) { return actor == holder || actor == pass_target; };
    if (left && !excluded(players[0]) && xs[0] < kPlayReceiverLimit) *left = players[0];
    if (right && !excluded(players[count - 1]) && xs[count - 1] > -kPlayReceiverLimit) *right = players[count - 1];
}

uint32_t PlayIcon_GetUserColour(int32_t user_slot) { return (void)user_slot, g_play_user_colour; }
void PlayIcon_SetUserColour(uint32_t colour) { g_play_user_colour = colour & 0xFFFFFFu; }

uint32_t Play_GetIconColour(const AI_QBL_ACTOR* actor, int32_t highlighted, int32_t kind) {
    if (actor == nullptr || actor->controller == nullptr || actor->controller->slot == -1)
        return kind == 1 ? 0xA0505050u : 0xA0808080u;
    const uint32_t colour = PlayIcon_GetUserColour(actor->controller->slot) & 0xFFFFFFu;
    if (!highlighted) return colour | 0xFF000000u;
    if (kind != 2) return colour | 0x80000000u;
    return 0x60000000u | PlayMapChannel(colour, 16, false) | PlayMapChannel(colour, 8, false) |
           PlayMapChannel(colour, 0, true);
}
