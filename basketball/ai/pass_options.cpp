#include "basketball/ai/pass_options.h"

#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ball_reach.h"
#include "basketball/ai/con_controller.h"
#include "basketball/ai/hur_pass.h"
#include "basketball/ai/inbound_setup_services.h"
#include "basketball/ai/matchups.h"
#include "basketball/ai/pass_lane_timing.h"
#include "basketball/ai/pass_predicates.h"
#include "basketball/ai/pass_record.h"
#include "basketball/ai/pass_services.h"
#include "basketball/ai/world_start.h"
#include "basketball/gameflow/gameclock.h"
#include "basketball/gametypes/gametype.h"
#include "basketball/specialevents/courtgeometry.h"
#include "kzlibrary/math/kzmath.h"
#include "kzlibrary/system/kzrandom.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/roster/bodymeasures.h"

namespace {

constexpr int32_t kPassOptionInbound = 8;
constexpr int32_t kPassOptionLive = 10;
constexpr int32_t kPassOptionFreeThrows = 14;
constexpr float kPassOptionLongPass = 1828.8f;

float PassOptionDepth(const KZVECTOR4& point) { return point.z * static_cast<float>(AI_GetOffenseDirection()); }

float PassOptionToBasket(const KZVECTOR4& point) { return Hur_FloorDistance(point, AI_GetOffenseBasketPosition()); }

KZVECTOR4 PassOptionAhead(const AI_ACTOR* actor, float seconds) {
    return {actor->position.x + actor->velocity.x * seconds, 0.0f, actor->position.z + actor->velocity.z * seconds, 1.0f};
}

// The outcome tuning: the widths of the outcome 1, 2 and 3 bands (g, h, e)
// by passing skill (rows 0.25 and 0.75) and pass length (304.8, 914.4 and
// 1828.8 cm), scaled per difficulty code. A poor passer on a long pass
// misses most; a harder code widens every band.
constexpr float kPassOutcomeSkills[2] = {0.25f, 0.75f};
constexpr float kPassOutcomeLengths[3] = {304.8f, 914.4f, 1828.8f};
constexpr float kPassOutcomeBands[3][2][3] = {
    {{0.08f, 0.12f, 0.18f}, {0.04f, 0.07f, 0.12f}},  // g: outcome 1
    {{0.03f, 0.06f, 0.10f}, {0.01f, 0.03f, 0.06f}},  // h: outcome 2
    {{0.01f, 0.02f, 0.05f}, {0.0f, 0.01f, 0.03f}},   // e: outcome 3
};
// Per code 0..19: 0 has no curves; harder codes (post entries, cuts,
// pressure, passes over the half) 1.5, plain passes 1, easy ones 0.5.
constexpr float kPassOutcomeCodeScale[20] = {0.0f, 0.5f, 1.0f, 0.5f, 1.5f, 1.5f, 1.25f, 0.5f, 1.5f, 1.5f,
                                             1.5f, 0.5f, 1.0f, 1.5f, 0.5f, 0.5f, 0.5f, 1.0f, 0.5f, 1.0f};
// The score curve: a lane a defender can reach makes the draw worse.
constexpr MATH_POINT kPassOutcomeScoreCurve[] = {{-1.0f, 1.3f}, {0.0f, 1.1f}, {1.0f, 1.0f}};

float PassOutcomeBilinear(const float rows[2][3], float skill, float length) {
    const MATH_POINT low[3] = {{kPassOutcomeLengths[0], rows[0][0]}, {kPassOutcomeLengths[1], rows[0][1]},
                               {kPassOutcomeLengths[2], rows[0][2]}};
    const MATH_POINT high[3] = {{kPassOutcomeLengths[0], rows[1][0]}, {kPassOutcomeLengths[1], rows[1][1]},
                                {kPassOutcomeLengths[2], rows[1][2]}};
    const float a = Math_LookupPiecewiseLinear(length, low, 3);
    const float b = Math_LookupPiecewiseLinear(length, high, 3);
    const float t = std::clamp((skill - kPassOutcomeSkills[0]) / (kPassOutcomeSkills[1] - kPassOutcomeSkills[0]), 0.0f, 1.0f);
    return a + (b - a) * t;
}

bool PassOptionIsRiskyPostEntry(AI_ACTOR* passer, AI_ACTOR* receiver, const PASS_RECORD* record) {
    const float length = Hur_FloorDistance(record->origin, record->target[0]);
    if (record->Chosen().score > -0.1f || PassOptionDepth(record->origin) < 0.0f || length < 243.84f) return false;
    if (PassOptionToBasket(record->target[0]) > 365.76f || PassOptionToBasket(record->origin) < 609.6f) return false;
    if (record->lead_word) return true;
    AI_ACTOR* defender = AI_GetPlayerMatchedAgainst(receiver);
    if (!defender) return true;
    return Hur_FloorDistance(defender->position, passer->position) + 91.44f <=
           Hur_FloorDistance(receiver->position, passer->position);
}

// The 3 x 3 catch-spot grid around the receiver heading.
struct PASS_OPTION_GRID {
    int32_t score[3][3] = {};

    static void CellOf(int32_t d, int32_t* row, int32_t* column) {
        const int32_t a = std::abs(d);
        if (a <= 4095) {
            *row = 1, *column = 0;
        } else if (a >= 28673) {
            *row = 1, *column = 2;
        } else {
            *row = d < 0 ? 0 : 2;
            *column = a <= 12288 ? 0 : a < 18661 ? 1 : 2;
        }
    }
    void Add(int32_t d, int32_t x, int32_t y, int32_t z) {
        auto add = [this](int32_t direction, int32_t value) {
            int32_t row = 0;
            int32_t column = 0;
            CellOf(static_cast<int16_t>(static_cast<uint16_t>(direction)), &row, &column);
            score[row][column] += value;
        };
        add(d, x);
        if (y != 0) add(d + 8192, y), add(d - 8192, y);
        if (z != 0) add(d + 16384, z), add(d - 16384, z);
    }
};

// Offsets of the cells from the receiver heading (the centre stays).
constexpr int32_t kPassOptionCellAngles[3][3] = {{-8192, -16384, -24576}, {0, 0, 32768}, {8192, 16384, 24576}};

}  // namespace

int32_t PassOption_GetSituationCode(AI_ACTOR* passer, AI_ACTOR* receiver) {
    if (GameType_GetGameState() == kPassOptionInbound) return 0;
    const float speed = Hur_ActorSpeed(passer);
    const float top = AI_GetActorTopSpeed(passer);
    const bool running = top > 0.0f && speed / top > 0.33f && speed > 304.8f &&
                         Hur_AngleDifference(Hur_ActorFacing(passer), Hur_Heading(passer->velocity.x, passer->velocity.z)) <=
                             10923;
    // Special motion (a flagged move of the motion layer) is not reported by
    // the motion states yet: every passer counts as not in one.
    const bool special = false;
    if (!running || !special) return Hur_IsOpenFrontcourtPass(passer, receiver) ? 1 : 0;
    const bool in_bounds = Court_IsPointInBounds(passer->position, 0.0f);
    if (receiver) {
        const float gap = Hur_FloorDistance(passer->position, receiver->position);
        if (gap < 518.16f && (!in_bounds || !PassOption_IsReceiverLeaving(passer, receiver) || gap < 243.84f)) return 2;
    }
    if (!in_bounds && TeamAi_GetKindWord(Hur_GetTeam(passer)) != 1) return 2;
    return speed >= 548.64f ? 4 : 3;
}

bool PassOption_IsReceiverLeaving(AI_ACTOR* passer, AI_ACTOR* receiver) {
    if (Hur_ActorSpeed(receiver) <= 100.0f) return false;
    const float dx = passer->position.x - receiver->position.x;
    const float dz = passer->position.z - receiver->position.z;
    return receiver->velocity.x * dx + receiver->velocity.z * dz < 0.0f;
}

void PassOption_ChooseCatchSpot(KZVECTOR4* spot, PASS_RECORD* record, AI_ACTOR* passer, AI_ACTOR* receiver) {
    AI_QBL_ACTOR* qbl = receiver->AsQblActor();
    AI_PLAYER* player = qbl ? qbl->AsPlayer() : nullptr;
    const float step = 0.25f * (player && player->roster_record ? Player_GetHeight(player->roster_record) : 182.88f);
    const uint32_t h = record->receiver_heading;
    const KZVECTOR4 centre = receiver->position;
    PASS_OPTION_GRID grid;
    KZVECTOR4 points[3][3];
    for (int32_t row = 0; row < 3; ++row) {
        for (int32_t column = 0; column < 3; ++column) {
            const bool stay = row == 1 && column == 1;
            const uint32_t heading = h + static_cast<uint32_t>(kPassOptionCellAngles[row][column]);
            float cosine = 0.0f;
            const float sine = KZMath_SinCosQuarterTurns(static_cast<float>(heading & 0xffffu) / 16384.0f, &cosine);
            points[row][column] = stay ? centre : KZVECTOR4{centre.x + sine * step, centre.y, centre.z + cosine * step, 1.0f};
            if (!stay && !Court_IsPointInBounds(points[row][column], -45.72f)) grid.score[row][column] = -100;
        }
    }
    auto relative = [h, &centre](const KZVECTOR4& p) {
        return static_cast<int32_t>(static_cast<int16_t>(static_cast<uint16_t>(Hur_Heading(p.x - centre.x, p.z - centre.z) - h)));
    };
    const float to_basket = PassOptionToBasket(centre);
    if (to_basket < 518.16f) grid.Add(relative(AI_GetOffenseBasketPosition()), 19, 5, 0);
    bool pressure = false;
    AI_TEAM* opponents = Hur_GetOpposingTeam(receiver);
    const float close = to_basket > 518.16f ? 243.84f : 182.88f;
    const float passer_gap = Hur_FloorDistance(passer->position, centre);
    const int32_t to_passer = relative(passer->position);
    for (AI_PLAYER* p = opponents ? opponents->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE] : nullptr; p; p = p->next_teammate) {
        const float gap = Hur_FloorDistance(p->position, centre);
        const int32_t direction = relative(p->position);
        if (gap < close) {
            grid.Add(direction, -50, -25, -5);
            grid.score[1][1] -= 5;
            grid.Add(direction + 32768, 5, 0, 0);
        } else if (gap < 243.84f && gap < passer_gap &&
                   std::abs(static_cast<int16_t>(static_cast<uint16_t>(direction - to_passer))) <= 3640) {
            grid.Add(direction, -49, -21, 0);
            pressure = true;
        }
    }
    grid.Add(to_passer, 2, 1, 0);
    grid.Add(to_passer + 32768, -2, 0, 0);
    grid.Add(to_passer + 24576, -1, 0, 0);
    grid.Add(to_passer - 24576, -1, 0, 0);
    const int32_t state = GameType_GetGameState();
    if ((state == kPassOptionInbound && !pressure) || state == kPassOptionFreeThrows) grid.score[1][1] += 99;
    int32_t best_row = 1;
    int32_t best_column = 1;
    int32_t best = grid.score[0][0] - 1;
    for (int32_t row = 0; row < 3; ++row)
        for (int32_t column = 0; column < 3; ++column)
            if (grid.score[row][column] > best) best = grid.score[row][column], best_row = row, best_column = column;
    record->catch_row = best_row;
    record->catch_column = best_column;
    *spot = points[best_row][best_column];
}

bool PassOption_IsOutletReceiver(AI_ACTOR* passer, AI_ACTOR* receiver) {
    // The passer must stand 30480 cm behind centre court, which no court
    // position meets: the outlet pass is never marked.
    (void)receiver;
    return PassOptionDepth(passer->position) <= -30480.0f;
}

bool PassOption_IsLaneClear(AI_ACTOR* player, const KZVECTOR4& start, float length, float half_width) {
    AI_TEAM* opponents = Hur_GetOpposingTeam(player);
    const KZVECTOR4 basket = AI_GetOffenseBasketPosition();
    const float dx = basket.x - start.x;
    const float dz = basket.z - start.z;
    const float gap = std::sqrt(dx * dx + dz * dz);
    if (gap <= 0.0f) return true;
    const float ux = dx / gap;
    const float uz = dz / gap;
    for (AI_PLAYER* p = opponents ? opponents->player_lists[AI_PLAYER_GROUP_COURT_ACTIVE] : nullptr; p; p = p->next_teammate) {
        const KZVECTOR4 ahead = PassOptionAhead(p, 0.3f);
        const float along = (ahead.x - start.x) * ux + (ahead.z - start.z) * uz;
        const float across = std::fabs((ahead.x - start.x) * uz - (ahead.z - start.z) * ux);
        if (along >= 0.0f && along <= length && across <= half_width) return false;
    }
    return true;
}

bool PassOption_IsFinishOpen(AI_ACTOR* passer, AI_ACTOR* receiver, const PASS_RECORD* record) {
    if (GameType_GetGameState() != kPassOptionLive) return false;
    const KZVECTOR4& c = record->target[0];
    const float d = PassOptionToBasket(c);
    return d <= 487.68f && PassOption_IsLaneClear(receiver, c, d + 60.96f, 121.92f) &&
           PassOptionToBasket(passer->position) <= 914.4f;
}

bool PassOption_IsCuttingToBasket(AI_ACTOR* receiver, const PASS_RECORD* record) {
    if (!record->lead_word) return false;
    const KZVECTOR4 ahead = PassOptionAhead(receiver, 0.2f);
    const float d = PassOptionToBasket(ahead);
    if (d > 731.52f) return false;
    const KZVECTOR4& c = record->target[0];
    if (d > 457.2f && Hur_FloorDistance(c, receiver->position) < 91.44f) return false;
    const uint32_t to_catch = Hur_Heading(c.x - receiver->position.x, c.z - receiver->position.z);
    return Hur_AngleDifference(to_catch, AI_GetHeadingToBasket(receiver)) <= 6372;
}

bool PassOption_HasDriveLane(AI_ACTOR* passer, AI_ACTOR* receiver, const PASS_RECORD* record) {
    (void)passer;
    if (!PassOption_IsCuttingToBasket(receiver, record)) return false;
    const KZVECTOR4 ahead = PassOptionAhead(receiver, 0.2f);
    return PassOption_IsLaneClear(receiver, ahead, PassOptionToBasket(ahead) + 60.96f, 121.92f);
}

bool PassOption_IsBasketCatch(AI_ACTOR* receiver, const PASS_RECORD* record) {
    const KZVECTOR4& c = record->target[0];
    if (record->lead_word) {
        const uint32_t catch_direction = Hur_Heading(c.x - receiver->position.x, c.z - receiver->position.z);
        if (Hur_AngleDifference(catch_direction, AI_GetHeadingToBasket(receiver)) > 6372) return false;
    }
    return PassOptionToBasket(c) <= 365.76f && PassOption_IsLaneClear(receiver, c, 121.92f, 121.92f);
}

bool PassOption_IsRiskAllowed(AI_ACTOR* passer, AI_ACTOR* receiver, const PASS_RECORD* record, KZRANDOM* random) {
    if ((passer->controller && passer->controller->slot >= 0) || !Hur_IsRiskyPassContext(passer, receiver)) return false;
    if (GameMode_GetSetupMode() == 6) return true;
    if (PassOptionToBasket(receiver->position) > 457.2f || Hur_FloorDistance(receiver->position, passer->position) > 762.0f)
        return false;
    // The passer's risk threshold and willingness of a neutral tendency.
    constexpr float kPassOptionRiskThreshold = 0.5f;
    constexpr float kPassOptionRiskWillingness = 0.5f;
    if (record->Chosen().risk < kPassOptionRiskThreshold || !(record->passFlags & 0x70000u)) return false;
    return KZRandom_ToUnitFloat(KZRandom_Next(random)) < kPassOptionRiskWillingness;
}

void PassOption_SetOptionFlags(PASS_RECORD* record, AI_ACTOR* passer, AI_ACTOR* receiver, uint32_t set_up_flags) {
    (void)set_up_flags;
    if (PassOption_IsFinishOpen(passer, receiver, record)) record->passFlags |= 0x10000u;
    if (PassOption_HasDriveLane(passer, receiver, record)) record->passFlags |= 0x20000u;
    if (PassOption_IsRiskAllowed(passer, receiver, record, AI_GetRandom())) record->passFlags |= PASS_A_RISK_ALLOWED;
    if (Hur_IsPassAroundPressure(passer, receiver, record, AI_GetRandom())) record->passFlags |= 0x8000u;
    if (Hur_IsReceiverOutOfBounds(receiver, record->lead_word == 0)) record->flagsB |= 0x2u;
    const float d = PassOptionToBasket(receiver->position);
    if (PassOption_IsBasketCatch(receiver, record) || (!record->lead_word && d >= 845.82f && d <= 1028.7f))
        record->flagsB |= 0x40u;
    if (Hur_IsPostEntryReceiver(passer, receiver, record)) record->flagsB |= 0x800u;
    // The turn toward the heading the passer should face.
    uint32_t heading = Hur_Heading(receiver->position.x - passer->position.x, receiver->position.z - passer->position.z);
    if ((record->passFlags & 0x200u) && !(record->passFlags & 0x20u)) heading = AI_GetHeadingToBasket(passer);
    if (record->situation_code == 1) heading = AI_GetOffenseDirection() >= 0 ? 0u : 32768u;
    record->turn = static_cast<int16_t>(static_cast<uint16_t>(heading - Hur_ActorFacing(passer)));
}

bool PassOption_IsDeepInBackcourt(AI_ACTOR* player, int32_t situation) {
    if (GameType_GetGameState() != kPassOptionLive) return true;
    const float limit = situation >= 2 ? -243.84f : -152.4f;
    return PassOptionDepth(player->position) < limit;
}

int32_t PassOutcome_GetDifficultyCode(AI_ACTOR* passer, AI_ACTOR* receiver, const PASS_RECORD* record,
                                      uint32_t set_up_flags) {
    const KZVECTOR4& release = record->origin;
    const KZVECTOR4& c = record->target[0];
    const float length = Hur_FloorDistance(release, c);
    const uint32_t a = record->passFlags;
    if (length <= kPassOptionLongPass) {
        const bool teammates = Hur_GetTeam(passer) && Hur_GetTeam(passer) == Hur_GetTeam(receiver);
        if ((a & 0x10u) && teammates) return 1;
        if (set_up_flags & 0x10u) return 3;
        if (a & 0xc0u) return (a & 0x100u) ? 4 : 5;
        if ((a & 0x80000u) && record->Chosen().second_risk < 0.75f) return 6;
        if (set_up_flags & 0x100u) return 7;
        if (PassOptionIsRiskyPostEntry(passer, receiver, record)) return 9;
        if (PassOption_IsCuttingToBasket(receiver, record)) return 8;
        if (length < 1066.8f) {
            if (a & 0x100000u) return 14;
            const float rd = PassOptionToBasket(release);
            const float cd = PassOptionToBasket(c);
            if (rd >= 609.6f && rd <= 975.36f && cd >= 609.6f && cd <= 975.36f)
                return Hur_IsDefenderNearLaneEnd(passer, record) ? 15 : 16;
            if (set_up_flags & 0x10000u) return 2;
            return 0;
        }
    }
    const bool opposite = (release.z >= 0.0f) != (c.z >= 0.0f);
    return opposite && std::fabs(release.z) >= 609.6f && std::fabs(c.z) >= 609.6f ? 13 : 12;
}

void PassOutcome_GetCurves(int32_t code, float skill, float length, float* g, float* h, float* e) {
    const float scale = code >= 0 && code < 20 ? kPassOutcomeCodeScale[code] : 0.0f;
    *g = scale * PassOutcomeBilinear(kPassOutcomeBands[0], skill, length);
    *h = scale * PassOutcomeBilinear(kPassOutcomeBands[1], skill, length);
    *e = scale * PassOutcomeBilinear(kPassOutcomeBands[2], skill, length);
}

float PassOutcome_GetScoreCurve(int32_t code, float score) {
    switch (code) {
    case 1: case 3: case 4: case 5: case 6: case 7: case 8: case 9:
    case 11: case 12: case 13: case 14: case 16:
        return Math_LookupPiecewiseLinear(score, kPassOutcomeScoreCurve, 3);
    default:
        return 1.0f;
    }
}

void PassOutcome_Roll(AI_ACTOR* passer, AI_ACTOR* receiver, PASS_RECORD* record, uint32_t set_up_flags,
                      KZRANDOM* random) {
    record->outcome = 0;
    record->outcome_amount = 0;
    const int32_t code = PassOutcome_GetDifficultyCode(passer, receiver, record, set_up_flags);
    record->difficulty_code = code;
    if (code == 0) return;
    const float skill = Hur_GetPassingSkill(passer);
    const float length = Hur_FloorDistance(record->origin, record->target[0]);
    float g = 0.0f;
    float h = 0.0f;
    float e = 0.0f;
    PassOutcome_GetCurves(code, skill, length, &g, &h, &e);
    const float t3 = 1.0f - e;
    const float t2 = t3 - h;
    const float t1 = t2 - g;
    float v = KZRandom_ToUnitFloat(KZRandom_Next(random)) * PassOutcome_GetScoreCurve(code, record->Chosen().score);
    const COURT_GEOMETRY* court = CourtGeometry_Get();
    const KZVECTOR4& c = record->target[0];
    if (court->HalfWidth - std::fabs(c.x) <= 243.84f && PassOptionToBasket(c) > 914.4f) v *= 0.95f;
    v = std::clamp(v, 0.0f, 1.0f);
    const AI_TEAM* team = Hur_GetTeam(passer);
    const int32_t set = team && team == AI_GetTeam(1) ? 1 : 0;
    v -= 2.0f * Pass_GetTuningValue(set) - 1.0f;
    v += Badge_GetPassModifier(receiver, length, record->Chosen().risk, code);
    record->outcome = v > t3 ? 3 : v > t2 ? 2 : v > t1 ? 1 : 0;
    // A code without an amount set (19) keeps amount 0.
    if (record->outcome != 0) record->outcome_amount = Hur_ChooseOffTargetAmount(record, code, random);
}

void PassOutcome_Decide(AI_ACTOR* passer, AI_ACTOR* receiver, PASS_RECORD* record, uint32_t set_up_flags,
                        KZRANDOM* random) {
    // Lobs keep the outcome their own state gives them.
    if (record->Chosen().kind == 4) return;
    PassOutcome_Roll(passer, receiver, record, set_up_flags, random);
    if (record->outcome == 3 || GameType_GetGameState() != kPassOptionInbound || !TeamAi_IsPhase3()) return;
    const int32_t mode = GameMode_GetSetupMode();
    if (mode == 5 || mode == 6 || mode == 12) return;
    const KZVECTOR4 basket = AI_GetOffenseBasketPosition();
    const AI_BALL* ball = AI_GetGameBall();
    const bool beyond_baseline = ball && std::fabs(ball->body.position.z) > CourtGeometry_Get()->HalfLength;
    const float reach = beyond_baseline ? 152.4f : 243.84f;
    if (Hur_FloorDistance(record->target[0], basket) > reach) return;
    // An inbound thrown right under the basket now and then goes badly astray.
    if (KZRandom_ToUnitFloat(KZRandom_Next(random)) >= 0.1f) return;
    record->outcome = 3;
    record->outcome_amount = static_cast<int32_t>(KZRandom_Next(random) % 4u) + 1;
}
