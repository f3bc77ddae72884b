// Who takes part in a throw-in and where they stand: an inbound set play
// names its own inbounder and receiver; an ordinary inbound gives the ball
// to the point guard (or the coach's play's ball role) with the inbounder
// chosen by the inbound chooser. The spots come from a small formation
// table by how deep the ball lies, mirrored to the ball's side.
#include <cmath>

#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bhv_offense_decision.h"
#include "basketball/ai/bhv_referee_position.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/cch_inbound.h"
#include "basketball/ai/con_slots.h"
#include "basketball/ai/evt_game.h"
#include "basketball/ai/inbound_flow_services.h"
#include "basketball/ai/inbound_setup.h"
#include "basketball/ai/play_roles.h"
#include "basketball/ai/playdata.h"
#include "qbl/coaching/playdata.h"
#include "basketball/ai/teamai_setplay_services.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gameflow_state.h"
#include "basketball/specialevents/courtgeometry.h"
#include "qbl/gamemodes/gamesetup.h"

namespace {

INBOUND_SETUP_WORDS g_inbound_setup_words{};

struct INBOUND_FORMATION_POINT {
    float x, z;
};

// Rows by the ball's depth f against the half length h: behind the attacked
// end line, frontcourt, backcourt, behind the own end line. Spot 0 is the
// ball itself.
constexpr INBOUND_FORMATION_POINT kInboundFormation[4][4] = {
    {{649.833618f, 1097.28f}, {-649.833618f, 1066.8f}, {10.0584f, 499.872009f}, {449.884796f, 700.12561f}},
    {{349.9104f, 599.846436f}, {600.151184f, 1203.045654f}, {0.0f, 399.897614f}, {-600.151184f, 999.744019f}},
    {{349.9104f, -749.808044f}, {600.151184f, -249.936005f}, {-499.872009f, 1240.536011f}, {574.852844f, 975.359985f}},
    {{243.84f, -990.599976f}, {-466.344025f, -1066.8f}, {-600.151184f, 299.923218f}, {609.599976f, 347.472015f}},
};

float InboundHalfLength() { return CourtGeometry_Get()->HalfLength; }

int32_t InboundFormationRow(float ball_z, int32_t attack_direction) {
    const float depth = ball_z * static_cast<float>(attack_direction);
    const float half = InboundHalfLength();
    if (depth > half) return 0;
    if (depth > 0.0f) return 1;
    if (depth > -half) return 2;
    return 3;
}

float InboundSideSign(float ball_x) { return ball_x >= 0.0f ? 1.0f : -1.0f; }
float InboundAttackSign(int32_t attack_direction) { return attack_direction < 0 ? -1.0f : 1.0f; }

KZVECTOR4 InboundMirror(float x, float z, float ball_x, int32_t attack_direction) {
    return KZVECTOR4{x * InboundSideSign(ball_x), 0.0f, z * InboundAttackSign(attack_direction), 1.0f};
}

KZVECTOR4 InboundBallSpot() {
    const GAME_FLOW_STATE* flow = GameFlow_GetState();
    return flow ? flow->restart_spot : KZVECTOR4{0, 0, 0, 1};
}

int32_t InboundSlotOf(const AI_PLAYER* player) { return player ? player->position_slot : 0; }

AI_PLAYER* InboundChooseSetPlayParticipants(AI_TEAM* team, AI_PLAYER** receiver) {
    uint32_t word = g_inbound_setup_words.play_word;
    const PLAY_RECORD* play = PlayData_GetPlay(word);
    const uint32_t info = play ? play->Info : 0u;
    if (PlayRef_GetSlot(word, PLAY_REF_INBOUNDER_SHIFT) == 0) {
        const int32_t receiver_slot = PlayRef_GetSlot(word, PLAY_REF_FIRST_SHIFT);
        if (receiver_slot != 0) {
            int32_t inbounder_slot = receiver_slot;
            if ((info & 7u) != ((info >> PLAY_INFO_HOLDER_SHIFT) & 7u)) {
                AI_PLAYER* excluded = AiTeam_GetPlayerAtSlot(team, receiver_slot);
                inbounder_slot = InboundSlotOf(Cch_GetFrontcourtInbounder(team, excluded, nullptr));
            }
            word = PlayRef_WithSlot(word, PLAY_REF_INBOUNDER_SHIFT, inbounder_slot);
        } else {
            word = PlayRef_WithSlot(word, PLAY_REF_INBOUNDER_SHIFT,
                                    static_cast<int32_t>((info >> PLAY_INFO_HOLDER_SHIFT) & 7u) + 1);
        }
        g_inbound_setup_words.play_word = word;
    }
    const int32_t inbounder_slot = PlayRef_GetSlot(word, PLAY_REF_INBOUNDER_SHIFT);
    const int32_t receiver_slot = PlayRef_GetSlot(word, PLAY_REF_FIRST_SHIFT);
    if (receiver_slot != 0 && receiver_slot != inbounder_slot) *receiver = AiTeam_GetPlayerAtSlot(team, receiver_slot);
    else *receiver = AiTeam_GetPlayerAtSlot(team, inbounder_slot == 1 ? 2 : 1);
    return AiTeam_GetPlayerAtSlot(team, inbounder_slot);
}

bool InboundIsLockedUser(const AI_PLAYER* player) {
    return player && player->controller && Bhv_IsUserDriven(player) && Con_IsUserPositionLocked(player->controller);
}

// Lays the coach's play out for an ordinary inbound; answers the
// participant it names for the ball (null when none).
AI_PLAYER* InboundPrepareCoachPlay(AI_TEAM* team, AI_PLAYER* designated) {
    PLAY_STATE* state = Play_GetState();
    uint32_t reference = Play_AssignRoles(team, state->role_players, g_inbound_setup_words.coach_play_word, designated);
    if (!Play_Prepare(team, reference)) return nullptr;
    state->reference = reference;
    if (!state->spots_valid || state->ball_role < 0 || state->ball_role >= PLAY_ROLE_COUNT) return nullptr;
    return state->role_players[state->ball_role];
}

AI_PLAYER* InboundDesignatedPlayer(const AI_TEAM* team) {
    return team && team->game_record ? team->game_record->designated_player : nullptr;
}

}  // namespace

INBOUND_SETUP_WORDS* Inbound_GetSetupWords() { return &g_inbound_setup_words; }

KZVECTOR4 Inbound_GetFormationSpot(int32_t spot, float ball_x, float ball_z, int32_t attack_direction) {
    if (spot < 1 || spot > 4) return KZVECTOR4{ball_x, 0.0f, ball_z, 1.0f};
    const INBOUND_FORMATION_POINT& point = kInboundFormation[InboundFormationRow(ball_z, attack_direction)][spot - 1];
    return InboundMirror(point.x, point.z, ball_x, attack_direction);
}

void Inbound_ChooseParticipants(AI_TEAM* team) {
    Inbound_ClearRecord();
    INBOUND_RECORD* record = Inbound_GetRecord();
    if (!team) return;
    AI_PLAYER* receiver = nullptr;
    AI_PLAYER* inbounder = nullptr;
    if (g_inbound_setup_words.mode == 1) {
        inbounder = InboundChooseSetPlayParticipants(team, &receiver);
    } else {
        receiver = AiTeam_GetPlayerAtSlot(team, 1);
        if (!InboundIsLockedUser(receiver)) {
            AI_PLAYER* designated = InboundDesignatedPlayer(team);
            if (designated) receiver = designated;
            if (g_inbound_setup_words.coach_play_word != 0)
                if (AI_PLAYER* ball_role = InboundPrepareCoachPlay(team, designated)) receiver = ball_role;
        }
        inbounder = Cch_ChooseInbounder(team, receiver, InboundBallSpot(), GameClock_GetPeriodTimeLeft(),
                                        Offense_GetCallKind(team));
    }
    record->participants[INBOUND_INBOUNDER] = inbounder;
    record->participants[INBOUND_RECEIVER] = receiver;
    int32_t next = 2;
    for (int32_t slot = 1; slot <= 5 && next < 5; ++slot) {
        AI_PLAYER* player = AiTeam_GetPlayerAtSlot(team, slot);
        if (player && player != inbounder && player != receiver) record->participants[next++] = player;
    }
    record->valid = inbounder || receiver ? 1 : 0;
}

void Inbound_ChooseOfficial(AI_TEAM* team) {
    Inbound_ChooseParticipants(team);
    if (g_inbound_setup_words.skip_official) return;
    const int32_t mode = GameMode_GetSetupMode();
    if (mode == 5 || mode == 6 || mode == 12) return;
    if (!team || !team->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE]) return;
    const KZVECTOR4 ball = InboundBallSpot();
    const float attack = static_cast<float>(AiTeam_GetAttackDirection(team));
    const bool sideline = std::fabs(ball.z) <= InboundHalfLength();
    AI_QBL_ACTOR* chosen = nullptr;
    for (AI_QBL_ACTOR* official = Officials_GetFirst(); official && !chosen;) {
        const int32_t number = Referee_GetNumber(official);
        const float end = static_cast<float>(Referee_GetEndSign(number));
        const float side = static_cast<float>(Referee_GetSideSign(number));
        const bool fits = sideline ? side * ball.x > 0.0f && (end == 0.0f || end * attack < 0.0f) : end * ball.z > 0.0f;
        if (fits) chosen = official;
        AI_QBL_ACTOR* next = AI_NextInGroup(official);
        official = next;
    }
    GameFlow_SetAdministeringOfficial(chosen, false);
}

void Inbound_ComputeSpots(KZVECTOR4 spots[5], AI_TEAM* team) {
    const KZVECTOR4 ball = InboundBallSpot();
    const int32_t attack = team ? AiTeam_GetAttackDirection(team) : 1;
    const INBOUND_FORMATION_POINT* row = kInboundFormation[InboundFormationRow(ball.z, attack)];
    INBOUND_FORMATION_POINT points[4] = {row[0], row[1], row[2], row[3]};
    const INBOUND_RECORD* record = Inbound_GetRecord();
    if (g_inbound_setup_words.mode == 0 && g_inbound_setup_words.coach_play_word != 0 && team) {
        PLAY_STATE* state = Play_GetState();
        AI_PLAYER* designated = InboundDesignatedPlayer(team);
        const uint32_t reference =
            Play_AssignRoles(team, state->role_players, g_inbound_setup_words.coach_play_word, designated);
        if (Play_Prepare(team, reference)) state->reference = reference;
        // The play's own start spots for the second and third others, in
        // the table's mirrored frame.
        auto start_spot_of = [state](const AI_PLAYER* player, KZVECTOR4* out) {
            for (int32_t role = 0; role < PLAY_ROLE_COUNT; ++role)
                if (player && state->role_players[role] == player && state->spots_valid) {
                    *out = state->start_spots[role];
                    return true;
                }
            if (player) *out = player->position;
            return false;
        };
        const float side = InboundSideSign(ball.x);
        const float attack_sign = InboundAttackSign(attack);
        for (int32_t k = 3; k <= 4; ++k) {
            KZVECTOR4 at{};
            if (!record->participants[k]) continue;
            start_spot_of(record->participants[k], &at);
            points[k - 1] = INBOUND_FORMATION_POINT{at.x * side, at.z * attack_sign};
        }
        AI_PLAYER* receiver = record->participants[INBOUND_RECEIVER];
        AI_PLAYER* first_other = record->participants[2];
        if (receiver && first_other) {
            KZVECTOR4 a{}, b{};
            start_spot_of(receiver, &a);
            start_spot_of(first_other, &b);
            const bool players_left_to_right = a.x < b.x;
            const bool spots_left_to_right = points[0].x * side < points[1].x * side;
            if (players_left_to_right != spots_left_to_right) {
                const INBOUND_FORMATION_POINT swap = points[0];
                points[0] = points[1];
                points[1] = swap;
            }
        }
    }
    spots[0] = ball;
    for (int32_t k = 1; k <= 4; ++k) spots[k] = InboundMirror(points[k - 1].x, points[k - 1].z, ball.x, attack);
}
