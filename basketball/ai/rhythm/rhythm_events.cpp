#include "basketball/ai/rhythm/rhythm_events.h"

#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_attributes.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/rangemap.h"
#include "basketball/ai/rhythm/rhythm.h"
#include "basketball/ai/rhythm/rhythm_services.h"
#include "common/ai/ai_calltrace.h"
#include "basketball/ai/sequence_services.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gameflow/gameflow_rules.h"
#include "basketball/gametypes/gametype.h"

namespace {

RHYTHM_SIDE_RECORD g_rhythm_sides[RHYTHM_SIDES] = {};

constexpr int32_t kRhythmReducedSetupMode = 12;
constexpr float kRhythmReducedWeight = 0.66f;

// The pull events move a value toward 0 by a share of itself.
const RANGE_MAP* RhythmPullCurve(int32_t event) {
    static const RANGE_MAP kPull22{0.25f, 0.70f, 0.99f, 0.75f};
    static const RANGE_MAP kPull57{0.25f, 0.30f, 0.99f, 0.40f};
    static const RANGE_MAP kPull76{0.25f, 0.08f, 0.99f, 0.12f};
    switch (event) {
        case 22: return &kPull22;
        case 57: return &kPull57;
        case 76: return &kPull76;
        default: return nullptr;
    }
}

// The rating that governs kind i: none for kind 0, attribute 40 for the
// offensive kind, 24 for the defensive one.
float RhythmKindRating(AI_PLAYER* player, int32_t kind) {
    if (kind == 1) return AI_GetActorAttribute(player, 40);
    if (kind == 2) return AI_GetActorAttribute(player, 24);
    return 0.0f;
}

void RhythmSendEachKind(AI_PLAYER* player, int32_t event, float scale) {
    const RANGE_MAP* pull = RhythmPullCurve(event);
    float weights[RHYTHM_CHANNELS];
    for (int32_t kind = 0; kind < RHYTHM_CHANNELS; ++kind) {
        weights[kind] = pull ? RangeMap_Evaluate(*pull, RhythmKindRating(player, kind)) * scale : scale;
        if (GameSetup_GetMode() == kRhythmReducedSetupMode) weights[kind] *= kRhythmReducedWeight;
    }
    Rhythm_SendEvent(player, event, weights);
}

int32_t RhythmSideOf(const AI_PLAYER* player) {
    return player && player->team ? std::clamp(player->team->away, 0, RHYTHM_SIDES - 1) : 0;
}

bool RhythmOn() { return Rhythm_GetSwitch() != 0; }

}  // namespace

void Rhythm_AddToValue(AI_PLAYER* player, int32_t kind, float delta) {
    if (!player || kind < 0 || kind >= RHYTHM_CHANNELS || delta == 0.0f) return;
    float& value = player->rhythm_values[kind];
    int32_t& level = player->rhythm_levels[kind];
    value = std::clamp(value + delta, -RHYTHM_VALUE_LIMIT, RHYTHM_VALUE_LIMIT);
    if (delta > 0.0f) {
        for (int32_t n = RHYTHM_LEVELS - 1; n > level; --n) {
            if (value > Rhythm_GetZoneBound(n, n - 1)) {
                Career_OnRhythmLevelChange(player, kind, n);
                level = n;
                return;
            }
        }
    } else {
        for (int32_t n = 0; n < level; ++n) {
            if (Rhythm_GetZoneBound(n, n + 1) > value) {
                Career_OnRhythmLevelChange(player, kind, n);
                level = n;
                return;
            }
        }
    }
}

void Rhythm_SendEvent(AI_PLAYER* player, int32_t event, const float weights[3]) {
    if (!player || event < 0 || event >= RHYTHM_EVENT_KINDS) return;
    float deltas[RHYTHM_CHANNELS] = {0.0f, 0.0f, 0.0f};
    float sum = 0.0f;
    const bool pull = RhythmPullCurve(event) != nullptr;
    for (int32_t kind = 0; kind < RHYTHM_CHANNELS; ++kind) {
        const float c = Rhythm_GetEventCoefficient(event, kind);
        if (c == 0.0f) continue;
        deltas[kind] = pull ? -player->rhythm_values[kind] * weights[kind] : weights[kind] * c;
        Rhythm_AddToValue(player, kind, deltas[kind]);
        sum += deltas[kind];
    }
    // A bad moment is kept for its side, so a voided happening can take it back.
    if (sum <= -1.0f) g_rhythm_sides[RhythmSideOf(player)] = RHYTHM_SIDE_RECORD{event, player, {deltas[0], deltas[1], deltas[2]}};
}

void Rhythm_SendScaledEvent(AI_PLAYER* player, int32_t event, float scale) {
    if (!RhythmOn() || !player) return;
    RhythmSendEachKind(player, event, scale);
}

int32_t Rhythm_SendTeamEvent(AI_TEAM* team, int32_t event, float scale) {
    if (!RhythmOn() || !team) return Rhythm_GetSwitch();
    for (int32_t group = AI_PLAYER_GROUP_COURT_ACTIVE; group <= AI_PLAYER_GROUP_BENCH_INACTIVE; ++group)
        for (AI_PLAYER* player = team->player_lists[group]; player; player = player->next_teammate)
            RhythmSendEachKind(player, event, scale);
    return Rhythm_GetSwitch();
}

void Rhythm_SendEventToBothTeams(int32_t event) {
    AiTrace_Record("Rhythm_SendEventToBothTeams", static_cast<float>(event));
    Rhythm_SendTeamEvent(AI_GetTeam(0), event, 1.0f);
    Rhythm_SendTeamEvent(AI_GetTeam(1), event, 1.0f);
}

void Rhythm_ApplyDecay(AI_PLAYER* player, int32_t curve, float scale) {
    static const RANGE_MAP kPerMinute{0.25f, 0.08f, 0.99f, 0.12f};
    static const RANGE_MAP kPerUpdate{0.25f, -1e-10f, 0.99f, -1e-9f};
    if (!player) return;
    const RANGE_MAP& map = curve == RHYTHM_DECAY_PER_MINUTE ? kPerMinute : kPerUpdate;
    for (int32_t kind = 0; kind < RHYTHM_CHANNELS; ++kind) {
        const float value = player->rhythm_values[kind];
        if (value == 0.0f) continue;
        Rhythm_AddToValue(player, kind, -(value * RangeMap_Evaluate(map, RhythmKindRating(player, kind))) * scale);
    }
}

void Rhythm_UpdatePlayer(AI_PLAYER* player, float frame_time) {
    switch (GameType_GetGameState()) {
        case 1: case 2: case 3: case 4: case 6: case 11: case 12: case 17: case 20: case 21: case 22: return;
        default: break;
    }
    Rhythm_ApplyDecay(player, RHYTHM_DECAY_PER_UPDATE, 1.0f);
    Rhythm_ApplyDecay(player, RHYTHM_DECAY_PER_MINUTE, frame_time / 60.0f);
}

int32_t Rhythm_GetMoodLevel(const AI_PLAYER* player) {
    if (!RhythmOn() || !player) return RHYTHM_NEUTRAL_LEVEL;
    const float m = (player->rhythm_values[0] + player->rhythm_values[1] + player->rhythm_values[2]) / 3.0f;
    if (m > 0.0f) return m > 70.0f ? 4 : m > 45.0f ? 3 : 2;
    return m < -70.0f ? 0 : m < -45.0f ? 1 : 2;
}

const RHYTHM_SIDE_RECORD* Rhythm_GetSideRecord(int32_t side) {
    return side >= 0 && side < RHYTHM_SIDES ? &g_rhythm_sides[side] : nullptr;
}

bool Rhythm_UndoSideEvent(int32_t side) {
    if (side < 0 || side >= RHYTHM_SIDES || !g_rhythm_sides[side].player) return false;
    RHYTHM_SIDE_RECORD& record = g_rhythm_sides[side];
    for (int32_t kind = 0; kind < RHYTHM_CHANNELS; ++kind)
        if (record.deltas[kind] != 0.0f) Rhythm_AddToValue(record.player, kind, -record.deltas[kind]);
    record = RHYTHM_SIDE_RECORD{};
    return true;
}

void Rhythm_ResetSideRecords() {
    for (RHYTHM_SIDE_RECORD& record : g_rhythm_sides) record = RHYTHM_SIDE_RECORD{};
}

void Rhythm_OnFoul(AI_PLAYER* fouler, AI_PLAYER* fouled) {
    AiTrace_Record("Rhythm_OnFoul", static_cast<float>(fouler ? fouler->actor_id : -1));
    (void)fouled;  // the fouled player's event needs the enforcer badge, which no player has yet
    if (!fouler) return;
    Rhythm_SendScaledEvent(fouler, AI_IsActorOnOffense(fouler) ? 19 : 18, 1.0f);
}

void Rhythm_OnPlay58(AI_PLAYER* player, int32_t flag) { Rhythm_SendScaledEvent(player, flag ? 59 : 58, 1.0f); }

void Rhythm_OnClutchBasket(AI_PLAYER* player, int32_t points) {
    AiTrace_Record("Rhythm_OnClutchBasket", static_cast<float>(player ? player->actor_id : -1));
    if (!player || !player->team) return;
    const bool late = GameClock_GetPeriod() > 4 || GameClock_GetRegulationTimeLeft() <= 120.0f;
    if (!late) return;
    const int32_t margin = GameStats_GetScoreMargin(player->team->away);
    if (margin >= 0 && margin <= points) Rhythm_SendScaledEvent(player, 25, 1.0f);
}

void Rhythm_OnGradeEvent(int32_t grade_event, uint32_t flags, AI_PLAYER* player) {
    int32_t event = -1;
    switch (grade_event) {
        case 18: event = 4; break;
        case 23: event = 5; break;
        case 27: event = 17; break;
        case 36: event = 21; break;
        case 41:
            // Both flags may come together: each sends its own event.
            if (flags & 0x10) Rhythm_SendScaledEvent(player, 3, 1.0f);
            if (flags & 0x40) Rhythm_SendScaledEvent(player, 13, 1.0f);
            return;
        case 46: event = 24; break;
        case 58: case 73: event = 23; break;
        case 63: event = 60; break;
        case 71: case 72: event = 67; break;
        case 75: event = 83; break;
        default: break;
    }
    if (event >= 0) Rhythm_SendScaledEvent(player, event, 1.0f);
}
