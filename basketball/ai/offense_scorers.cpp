// The scorers of the offensive decision that belong with the decision
// itself: the passes out of a double team, to the open man, into the post,
// around the perimeter and out of the backcourt, leaving the lane, sitting
// after a dive, and the off-ball cuts and supports; plus the pressure and
// drive-window measures the record keeps.
#include <algorithm>
#include <cmath>
#include <vector>

#include "basketball/ai/ai_attributes.h"
#include "basketball/ai/ai_ball.h"
#include "basketball/ai/ai_math.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_team.h"
#include "basketball/ai/bhv_ball_handler.h"
#include "basketball/ai/bhv_frame.h"
#include "basketball/ai/bhv_offense_decision.h"
#include "basketball/ai/bhv_services.h"
#include "basketball/ai/bhv_stack.h"
#include "basketball/ai/bhv_utility.h"
#include "basketball/ai/evt_game_services.h"
#include "basketball/ai/game_situation.h"
#include "basketball/ai/matchups.h"
#include "basketball/ai/mvs_shot_queries.h"
#include "basketball/ai/mvs_state.h"
#include "basketball/gametypes/gametype.h"
#include "qbl/roster/bodymeasures.h"

namespace {

constexpr int32_t kScorerLivePlay = 10;
constexpr float kScorerImpossible = -1.0f;
constexpr uint32_t kScorerDoubleTeamPassAllowed = 0x10;

bool ScorerIsLive() { return GameType_GetGameState() == kScorerLivePlay; }

float ScorerNow() { return Bhv_GetGameTime(); }

float ScorerDistance(const KZVECTOR4& a, const KZVECTOR4& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

float ScorerDistanceToOwnBasket(AI_QBL_ACTOR* actor) {
    return ScorerDistance(actor->position, AI_GetTeamBasketPosition(actor));
}

// Depth toward the attacked basket: positive in the frontcourt.
float ScorerDepth(AI_QBL_ACTOR* actor) {
    return static_cast<float>(AI_GetActorAttackDirection(actor)) * actor->position.z;
}

const AI_TEAM* ScorerOpponents(const AI_QBL_ACTOR* actor) {
    const AI_TEAM* team = actor ? actor->team : nullptr;
    if (!team) return nullptr;
    if (team->opponent) return team->opponent;
    return AI_GetTeam(0) == team ? AI_GetTeam(1) : AI_GetTeam(0);
}

float ScorerCandidateValue(const BHV_OFFENSE_TEAMMATE& entry, float bias) {
    return entry.pass.quality[std::clamp(entry.pass.chosen, 0, TEAMAI_PASS_SPOTS - 1)] + bias;
}

// The first candidate with the highest (pass score + bias) that the filter
// lets through; null when none does.
template <class FILTER>
const BHV_OFFENSE_TEAMMATE* ScorerBestCandidate(const BHV_OFFENSE_DECISION& decision, float bias, FILTER filter,
                                               float* value) {
    const BHV_OFFENSE_TEAMMATE* best = nullptr;
    for (int32_t i = 0; i < decision.teammate_count; ++i) {
        const BHV_OFFENSE_TEAMMATE& entry = decision.teammates[i];
        if (!entry.teammate || !filter(entry)) continue;
        const float candidate = ScorerCandidateValue(entry, bias);
        if (!best || candidate > *value) {
            best = &entry;
            *value = candidate;
        }
    }
    return best;
}

bool ScorerDribbleUsed(const AI_QBL_ACTOR* actor) {
    const uint32_t flags = Mvs_GetDribbleFlags(actor);
    return (flags & MVS_DRIBBLE_USED) && !(flags & MVS_DRIBBLE_LIVE);
}

float ScorerSincePickUp(const AI_QBL_ACTOR* actor) { return ScorerNow() - Mvs_GetDribblePickUpTime(actor); }

bool ScorerIsBodyUp(const AI_QBL_ACTOR* actor) {
    const int32_t type = Mvs_GetActorStateType(actor);
    return type >= 2 && type <= 4;
}

// Kinds 2, 5, 6 and above 7 of the coach's call keep players to the call;
// kind 3 does while 10 s or more remain.
bool ScorerCallForbidsFreeAction(const AI_TEAM* team) {
    const int32_t kind = Offense_GetCallKind(team);
    if (kind == 2 || kind == 5 || kind == 6 || kind > 7) return true;
    return kind == 3 && GameClock_GetPossessionTimeLeft() >= 10.0f;
}

float ScorerTwoSegmentMap(float value, float middle) {
    const MATH_POINT points[] = {{0.0f, -1.0f}, {middle, 0.0f}, {1.0f, 1.0f}};
    return Math_LookupPiecewiseLinear(value, points, 3);
}

float ScorerHeight(AI_QBL_ACTOR* actor) {
    const AI_PLAYER* player = actor ? actor->AsPlayer() : nullptr;
    return player && player->roster_record ? Player_GetHeight(player->roster_record) : 0.0f;
}

int32_t ScorerPositionSlot(const AI_QBL_ACTOR* actor) {
    const AI_PLAYER* player = actor ? const_cast<AI_QBL_ACTOR*>(actor)->AsPlayer() : nullptr;
    return player ? player->position_slot : 0;
}

// Scorers of choices not built with the decision answer "impossible".
float ScorerUnbuilt(AI_PLAYER**, const BHV_OFFENSE_DECISION&, const BHV_OFFENSE_QUERY&, AI_PLAYER*) {
    return kScorerImpossible;
}

int32_t g_scorer_support_kinds[5] = {0, 0, 0, 0, 0};

}  // namespace

// ---- pressure and drive window ----

OFFENSE_PRESSURE_RANGES AI_GetPressureRanges(float from_basket) {
    const float a = from_basket - 121.92f;
    OFFENSE_PRESSURE_RANGES ranges;
    ranges.pull = std::clamp(a * 121.92f / 91.44f, 0.0f, 121.92f);
    ranges.near = std::clamp(a * 60.96f / 91.44f + 60.96f, 60.96f, 121.92f);
    ranges.far = std::clamp(a * 152.4f / 91.44f + 213.36f, 213.36f, 365.76f);
    return ranges;
}

float AI_GetDefensivePressure(AI_QBL_ACTOR* player) {
    if (!player) return 0.0f;
    const KZVECTOR4 basket = AI_GetTeamBasketPosition(player);
    const float from_basket = ScorerDistance(player->position, basket);
    const OFFENSE_PRESSURE_RANGES ranges = AI_GetPressureRanges(from_basket);
    // The reference point on the line from the basket to the player.
    const float pull = std::max(0.0f, std::min(ranges.pull, from_basket - 91.44f));
    KZVECTOR4 reference = basket;
    if (from_basket > 0.0f) {
        reference.x += (player->position.x - basket.x) * pull / from_basket;
        reference.z += (player->position.z - basket.z) * pull / from_basket;
    }
    static const MATH_POINT kAngleWeight[] = {{9102.0f, 1.0f}, {12743.0f, 0.5f}, {16384.0f, 0.1f}};
    static const MATH_POINT kHeightWeight[] = {{0.0f, 1.0f}, {15.24f, 0.5f}, {30.48f, 0.25f}, {45.72f, 0.0f}};
    const uint32_t to_basket = Actor_GetHeadingTo(player, basket);
    const float own_height = ScorerHeight(player);
    float pressure = 0.0f;
    const AI_TEAM* opponents = ScorerOpponents(player);
    for (AI_PLAYER* opponent = opponents ? opponents->player_lists[0] : nullptr; opponent;
         opponent = opponent->next_teammate) {
        const float m = std::clamp((ScorerDistance(reference, opponent->position) - ranges.near) /
                                       (ranges.far - ranges.near),
                                   0.0f, 1.0f);
        const float w = (1.0f - m) * (1.0f - m);
        const uint32_t to_opponent = Actor_GetHeadingTo(player, opponent->position);
        const float angle = static_cast<float>(std::abs(AI_AngleDifference(to_opponent, to_basket)));
        const float angle_weight = Math_LookupPiecewiseLinear(angle, kAngleWeight, 3);
        const float height_weight =
            Math_LookupPiecewiseLinear(own_height - ScorerHeight(opponent), kHeightWeight, 4);
        pressure += height_weight * angle_weight * w;
    }
    return pressure;
}

bool Bhv_CanDrive(AI_QBL_ACTOR* player, const BHV_OFFENSE_QUERY& query) {
    if (!player || ScorerIsBodyUp(player) || !ScorerIsLive()) return false;
    if (ScorerCallForbidsFreeAction(player->team)) return false;
    if (query.flags & OFFENSE_QUERY_DRIVE_OPEN) return true;
    if (GameClock_GetPossessionTimeLeft() < 1.0f) return false;
    AI_PLAYER* as_player = player->AsPlayer();
    if (!as_player) return false;
    static const MATH_POINT kDriveRange[] = {{0.45f, 518.16f}, {0.65f, 1036.32f}};
    const float longest = Math_LookupPiecewiseLinear(AI_GetPlayerAttribute(as_player, 12), kDriveRange, 2);
    const float distance = ScorerDistanceToOwnBasket(player);
    return distance >= 167.64f && distance <= longest;
}

float Bhv_ScoreInsidePass(AI_QBL_ACTOR* passer, AI_QBL_ACTOR* receiver, const TEAMAI_PASS_EVALUATION& evaluation) {
    if (!passer || !receiver) return kScorerImpossible;
    if (ScorerDistanceToOwnBasket(passer) > 487.68f || Mvs_GetActorStateType(receiver) == 71)
        return kScorerImpossible;
    const KZVECTOR4 lead = evaluation.lead_spots[std::clamp(evaluation.chosen, 0, TEAMAI_PASS_SPOTS - 1)];
    static const MATH_POINT kLeadDepth[] = {{121.92f, 0.5f}, {304.8f, 0.0f}, {365.76f, -1.0f}};
    static const MATH_POINT kPassLength[] = {{182.88f, 0.9f}, {365.76f, 0.55f}, {548.64f, 0.65f}, {762.0f, 0.9f}};
    const float a = Math_LookupPiecewiseLinear(ScorerDistance(lead, AI_GetTeamBasketPosition(passer)), kLeadDepth, 3);
    const float t = Math_LookupPiecewiseLinear(ScorerDistance(passer->position, lead), kPassLength, 4);
    const float quality = evaluation.quality[std::clamp(evaluation.chosen, 0, TEAMAI_PASS_SPOTS - 1)];
    return std::min(a, ScorerTwoSegmentMap(quality, t));
}

float Offense_GetPostAdvantage(AI_QBL_ACTOR* actor, AI_QBL_ACTOR* defender) {
    struct ROW {
        float key, near, mid, far;
    };
    static const ROW kRows[] = {
        {-20, 0, 0, 4}, {-10, 0, 8, 10}, {0, 7, 10, 12}, {10, 8.5f, 11, 13}, {20, 10, 12, 14}};
    const float a = PostUp_GetRelativeDepth(actor, defender, 0);
    int32_t row = 1;
    while (row < 4 && !(kRows[row].key > a)) ++row;
    const ROW& low = kRows[row - 1];
    const ROW& high = kRows[row];
    const float f = std::clamp((a - low.key) / (high.key - low.key), 0.0f, 1.0f);
    const float near = low.near + (high.near - low.near) * f;
    const float mid = low.mid + (high.mid - low.mid) * f;
    const float far = low.far + (high.far - low.far) * f;
    const float feet = ScorerDistanceToOwnBasket(actor) * 0.0328084f;
    if (feet >= mid) return std::clamp(-(feet - mid) / (far - mid), -1.0f, 0.0f);
    return std::clamp(1.0f - (feet - near) / (mid - near), 0.0f, 1.0f);
}

// ---- with the ball ----

float Offense_ScoreSwingPass(AI_PLAYER** target, const BHV_OFFENSE_DECISION& decision, const BHV_OFFENSE_QUERY&,
                             AI_PLAYER* actor) {
    if (!ScorerIsLive() || GameClock_GetPossessionTimeLeft() < 2.5f) return kScorerImpossible;
    if (!ScorerDribbleUsed(actor)) return kScorerImpossible;
    if (Mvs_GetActorStateType(actor) != 45) {
        if (Mvs_IsInShotState(actor) || ScorerSincePickUp(actor) < 2.0f) return kScorerImpossible;
    }
    // Only when neither a shot nor a pass for a shot looks good.
    if (decision.scores[OFFENSE_CHOICE_SHOOT] > 0.0f || decision.scores[OFFENSE_CHOICE_PASS_FOR_SHOT] > 0.0f)
        return kScorerImpossible;
    const int32_t direction = AI_GetActorAttackDirection(actor);
    const bool in_frontcourt = ScorerDepth(actor) > 0.0f;
    float value = 0.0f;
    const BHV_OFFENSE_TEAMMATE* best = ScorerBestCandidate(
        decision, Offense_GetPassBias(actor),
        [&](const BHV_OFFENSE_TEAMMATE& entry) {
            return !in_frontcourt || static_cast<float>(direction) * entry.teammate->position.z >= 0.0f;
        },
        &value);
    if (best && value >= 0.7f) {
        *target = best->teammate;
        return value;
    }
    if (ScorerSincePickUp(actor) > 6.0f) {
        *target = best ? best->teammate : nullptr;
        return 0.7f;
    }
    return kScorerImpossible;
}

float Bhv_ScoreCatchAndShootPassOption(AI_PLAYER** target, const BHV_OFFENSE_DECISION& decision,
                                       const BHV_OFFENSE_QUERY&, AI_PLAYER* actor) {
    if (TeamAi_GetPlayState(actor->team) == 1 || ScorerDistanceToOwnBasket(actor) > 1066.8f ||
        GameClock_GetPossessionTimeLeft() < 4.0f)
        return kScorerImpossible;
    static const MATH_POINT kOpenness[] = {{0.0f, -1.0f}, {609.6f, 0.0f}, {3048.0f, 1.0f}};
    const float bias = Offense_GetPassBias(actor);
    float best = kScorerImpossible;
    for (int32_t i = 0; i < decision.teammate_count; ++i) {
        const BHV_OFFENSE_TEAMMATE& entry = decision.teammates[i];
        AI_PLAYER* mate = entry.teammate;
        if (!mate || !ScorerIsLive() || ScorerCallForbidsFreeAction(mate->team)) continue;
        if (ScorerCandidateValue(entry, bias) < 0.15f || ScorerDistanceToOwnBasket(mate) > 914.4f ||
            ScorerDistance(mate->position, actor->position) < 91.44f)
            continue;
        AI_PLAYER* nearest = AI_GetNearestOpponentExcept(mate, nullptr, 0);
        const float open = nearest ? ScorerDistance(mate->position, nearest->position) : 3048.0f;
        const float score = Math_LookupPiecewiseLinear(open, kOpenness, 3);
        if (score > best) {
            best = score;
            *target = mate;
        }
    }
    return best;
}

float Bhv_ScorePostEntryOption(AI_PLAYER** target, const BHV_OFFENSE_DECISION& decision, const BHV_OFFENSE_QUERY&,
                               AI_PLAYER* actor) {
    if (!ScorerIsLive()) return kScorerImpossible;
    const int32_t kind = Offense_GetCallKind(actor->team);
    const bool designated = Offense_IsDesignatedPlayer(actor);
    const float time_left = GameClock_GetPossessionTimeLeft();
    const bool call_allows = kind == 0 || kind == 1 || (kind == 3 && designated && time_left < 10.0f) ||
                             ((kind == 4 || kind == 7) && designated);
    if (!call_allows) return kScorerImpossible;
    const AI_BALL* ball = AI_GetGameBall();
    if (time_left < 5.0f || ScorerDistanceToOwnBasket(actor) <= 762.0f ||
        (ball && std::fabs(ball->body.position.x) < 8.0f))
        return kScorerImpossible;
    const float bias = Offense_GetPassBias(actor);
    float best = kScorerImpossible;
    for (int32_t i = 0; i < decision.teammate_count; ++i) {
        const BHV_OFFENSE_TEAMMATE& entry = decision.teammates[i];
        AI_PLAYER* mate = entry.teammate;
        if (!mate || !Mvs_IsInPostUpState(mate)) continue;
        AI_QBL_ACTOR* defender = AI_GetMatchupOpponent(mate) ? AI_GetMatchupOpponent(mate)->AsQblActor() : nullptr;
        if (!defender) continue;
        const bool same_side = (mate->position.x >= 0.0f) == (actor->position.x >= 0.0f);
        if (!same_side && std::fabs(mate->position.x) > 60.96f) continue;
        if (ScorerDistance(mate->position, actor->position) > 914.4f || Player_GetPostTendency(mate) < 60) continue;
        const float g = ScorerTwoSegmentMap(ScorerCandidateValue(entry, bias), 0.03f);
        if (g < 0.8f) continue;
        const float score = std::min(Offense_GetPostAdvantage(mate, defender), g);
        if (score > best) {
            best = score;
            *target = mate;
        }
    }
    return best;
}

float Offense_ScoreDoubleTeamPass(AI_PLAYER** target, const BHV_OFFENSE_DECISION& decision,
                                  const BHV_OFFENSE_QUERY&, AI_PLAYER* actor) {
    const BHV_ACTOR_DATA* stack = actor->behaviour_data;
    if (Mvs_GetActorStateType(actor) != 46 || !stack || !(stack->stack_flags & kScorerDoubleTeamPassAllowed))
        return kScorerImpossible;
    float value = 0.0f;
    const BHV_OFFENSE_TEAMMATE* best =
        ScorerBestCandidate(decision, Offense_GetPassBias(actor), [](const BHV_OFFENSE_TEAMMATE&) { return true; },
                            &value);
    if (!best) return kScorerImpossible;
    *target = best->teammate;
    static const MATH_POINT kRamp[] = {{0.0f, -1.0f}, {0.2f, 0.0f}, {1.0f, 1.0f}};
    return Math_LookupPiecewiseLinear(value, kRamp, 3);
}

float Offense_ScoreBallHandlerLeaveKey(AI_PLAYER**, const BHV_OFFENSE_DECISION&, const BHV_OFFENSE_QUERY&,
                                       AI_PLAYER* actor) {
    const int32_t slot = actor->position_slot;
    if (!GameType_GetRuleValue(5) || GameFlow_IsLaneCountSuspended(slot)) return kScorerImpossible;
    const float threshold = ScorerDribbleUsed(actor) ? 0.4f : 0.75f;
    // A low score: any other positive choice wins over it.
    return GameFlow_GetLaneTimeLeft(slot) < threshold ? 0.05f : kScorerImpossible;
}

float Offense_ScoreBackcourtPass(AI_PLAYER** target, const BHV_OFFENSE_DECISION& decision,
                                 const BHV_OFFENSE_QUERY&, AI_PLAYER* actor) {
    if (GameType_GetRuleFlag(5) || !GameType_GetRuleValue(3) || GameFlow_GetBackcourtTimeLeft() > 1.0f ||
        ScorerDepth(actor) >= 0.0f)
        return kScorerImpossible;
    const float direction = static_cast<float>(AI_GetActorAttackDirection(actor));
    float value = 0.0f;
    const BHV_OFFENSE_TEAMMATE* best = ScorerBestCandidate(
        decision, Offense_GetPassBias(actor),
        [&](const BHV_OFFENSE_TEAMMATE& entry) { return direction * entry.teammate->position.z >= 60.96f; },
        &value);
    if (!best) return kScorerImpossible;
    *target = best->teammate;
    return 0.05f;
}

float Offense_ScoreDiveSit(AI_PLAYER**, const BHV_OFFENSE_DECISION&, const BHV_OFFENSE_QUERY&, AI_PLAYER* actor) {
    const int32_t type = Mvs_GetActorStateType(actor);
    return type == 19 || type == 20 ? 1.0f : kScorerImpossible;
}

// ---- without the ball ----

float Offense_ScoreLeaveKey(AI_PLAYER* actor) {
    const int32_t slot = actor->position_slot;
    if (GameType_GetRuleValue(5) && !GameFlow_IsLaneCountSuspended(slot) && GameFlow_GetLaneTimeLeft(slot) < 0.5f)
        return 1.0f;
    return 0.0f;
}

int32_t Offense_GetBallSupportKind(const AI_QBL_ACTOR* actor) {
    return g_scorer_support_kinds[std::clamp(ScorerPositionSlot(actor) - 1, 0, 4)];
}

void Offense_SetBallSupportKind(int32_t position_slot, int32_t kind) {
    g_scorer_support_kinds[std::clamp(position_slot - 1, 0, 4)] = kind;
}

float Offense_ScoreBallSupport(AI_PLAYER* actor) {
    AI_PLAYER* handler = AI_GetGameBallHoldingPlayer();
    if (Offense_GetBallSupportKind(actor) == 0 || !handler) return kScorerImpossible;
    const int32_t type = Mvs_GetActorStateType(handler);
    if (type == 46) return 1.0f;
    if (!ScorerDribbleUsed(handler) || type == 37 || type == 45) return kScorerImpossible;
    if (ScorerIsBodyUp(handler) || ScorerDistanceToOwnBasket(handler) >= 914.4f || ScorerSincePickUp(handler) > 1.5f)
        return 1.0f;
    return kScorerImpossible;
}

float Offense_ScoreSittingSupport(AI_PLAYER* actor) {
    AI_PLAYER* handler = AI_GetGameBallHoldingPlayer();
    if (!handler) return kScorerImpossible;
    const int32_t type = Mvs_GetActorStateType(handler);
    if (type != 19 && type != 20) return kScorerImpossible;
    struct ENTRY {
        AI_PLAYER* player;
        float distance_squared;
    };
    std::vector<ENTRY> listed;
    int32_t supporting = 0;
    for (AI_PLAYER* mate = actor->team ? actor->team->player_lists[0] : nullptr; mate; mate = mate->next_teammate) {
        if (mate == handler) continue;
        if (Bhv_IsActorTopBehaviour(mate, Bhv_IsSittingSupport)) {
            if (++supporting > 1) return kScorerImpossible;
            continue;
        }
        listed.push_back({mate, Actor_GetDistanceSquaredTo(mate, handler->position)});
    }
    std::stable_sort(listed.begin(), listed.end(),
                     [](const ENTRY& a, const ENTRY& b) { return a.distance_squared < b.distance_squared; });
    for (size_t i = 0; i < listed.size() && i < 2; ++i)
        if (listed[i].player == actor) return 1.0f;
    return kScorerImpossible;
}

bool Offense_IsBackdoorCutOpen(AI_PLAYER* actor) {
    const AI_TEAM* team = actor->team;
    for (AI_PLAYER* mate = team ? team->player_lists[0] : nullptr; mate; mate = mate->next_teammate)
        if (mate != actor && Bhv_IsActorTopBehaviour(mate, Bhv_IsClassId<KZStringCrcConst("BHV_CUTTOBASKET")>))
            return false;
    const KZVECTOR4 basket = AI_GetTeamBasketPosition(actor);
    const KZVECTOR4 axis_point{0.0f, 0.0f, basket.z, 1.0f};
    const float from_axis_point = ScorerDistance(actor->position, axis_point);
    const float agility =
        std::max(AI_GetPlayerAttribute(actor, 76), AI_GetPlayerAttribute(actor, 79)) * 100.0f;
    if (from_axis_point < 304.8f || (from_axis_point > 548.64f && agility > 20.0f)) return false;
    AI_PLAYER* handler = AI_GetGameBallHoldingPlayer();
    if (!handler || !handler->motion_data || handler->motion_data->speed_class < 4) return false;
    if (ScorerDistance(handler->position, basket) > 457.2f) return false;
    const int32_t apart =
        std::abs(AI_AngleDifference(Actor_GetHeadingTo(handler, basket), Actor_GetHeadingTo(actor, basket)));
    if (apart <= 6917) return false;
    for (AI_PLAYER* mate = team ? team->player_lists[0] : nullptr; mate; mate = mate->next_teammate)
        if (mate != actor && mate != handler && ScorerDistance(mate->position, basket) <= 335.28f) return false;
    return !Mvs_IsInPostUpState(handler);
}

float Offense_ScoreBackdoorCut(AI_PLAYER* actor) {
    if (!ScorerIsLive() || ScorerCallForbidsFreeAction(actor->team)) return kScorerImpossible;
    if (TeamAi_GetPlayState(actor->team) != 6) return kScorerImpossible;
    const AI_TEAM* opponents = ScorerOpponents(actor);
    for (AI_PLAYER* defender = opponents ? opponents->player_lists[0] : nullptr; defender;
         defender = defender->next_teammate) {
        if (AI_GetMatchupOpponent(defender) != actor) continue;
        const bool drawn_away = Defense_IsInDirectiveSlot2(defender) ||
                                Bhv_IsActorTopBehaviour(defender, Bhv_IsClassId<KZStringCrcConst("BHV_HELPCOMMIT")>);
        // Only the first defender on the actor is looked at.
        return drawn_away && Offense_IsBackdoorCutOpen(actor) ? 1.0f : kScorerImpossible;
    }
    return kScorerImpossible;
}

float Bhv_ScoreCutOption(AI_PLAYER* actor) {
    AI_PLAYER* handler = AI_GetGameBallHoldingPlayer();
    if (!handler || !ScorerIsLive()) return kScorerImpossible;
    const bool denied = Mvs_GetActorStateType(actor) == 6;
    const BHV_ACTOR_DATA* stack = actor->behaviour_data;
    if (!denied && !(stack && (stack->stack_flags & 0x4))) return kScorerImpossible;
    if (ScorerCallForbidsFreeAction(actor->team)) return kScorerImpossible;
    const int32_t play_state = TeamAi_GetPlayState(handler->team);
    if (!denied && !Bhv_IsUserDriven(handler)) {
        const bool in_play = play_state == 3 || play_state == 4 || play_state == 5 || play_state > 7;
        if (in_play && TeamAi_GetPlayControlSetting(handler->team) == 0) return kScorerImpossible;
    }
    const bool fast_offence = TeamAi_GetPhase() == 3;
    if (play_state <= 2) return kScorerImpossible;
    const bool may_pass = !(Mvs_GetDribbleFlags(handler) & MVS_DRIBBLE_LIVE) || Mvs_IsInPostUpState(handler) ||
                          ScorerIsBodyUp(handler) || Mvs_IsInShotState(handler);
    if (!may_pass) return kScorerImpossible;
    for (AI_PLAYER* mate = actor->team ? actor->team->player_lists[0] : nullptr; mate; mate = mate->next_teammate)
        if (mate != actor && Bhv_IsActorTopBehaviour(mate, Bhv_IsClassId<KZStringCrcConst("BHV_CUTTOBASKET")>))
            return kScorerImpossible;
    const KZVECTOR4 basket = AI_GetTeamBasketPosition(actor);
    const float c = Actor_GetDistanceSquaredTo(actor, basket);
    if (c < 92903.03f) return kScorerImpossible;
    if (!fast_offence) {
        const float r = std::clamp((AI_GetPlayerAttribute(actor, 31) - 0.43f) * 304.8f / 0.37f + 609.6f, 609.6f, 914.4f);
        if (!denied && c > r * r) return kScorerImpossible;
    } else if (c > 301005.88f) {
        return kScorerImpossible;
    }
    const int32_t off_line = std::abs(AI_AngleDifference(Actor_GetHeadingTo(handler, actor->position),
                                                         Actor_GetHeadingTo(handler, basket)));
    if (off_line > 27307) return kScorerImpossible;
    const float g = std::sqrt(c);
    const float near_actor = std::min(91.44f, g);
    const float near_basket = std::min(91.44f, std::max(0.0f, g - 213.36f));
    const KZVECTOR4 from{actor->position.x + (basket.x - actor->position.x) * near_actor / g, 0.0f,
                         actor->position.z + (basket.z - actor->position.z) * near_actor / g, 1.0f};
    const KZVECTOR4 to{basket.x + (actor->position.x - basket.x) * near_basket / g, 0.0f,
                       basket.z + (actor->position.z - basket.z) * near_basket / g, 1.0f};
    const float u = ScorerTwoSegmentMap(AI_GetLaneOpenness(actor, from, to, 213.36f), 0.9f);
    const AI_ACTOR* defender = AI_GetMatchupOpponent(actor);
    if (defender && ScorerDistance(defender->position, actor->position) > 609.6f && ScorerDepth(handler) > 0.0f)
        return u;
    TEAMAI_PASS_EVALUATION evaluation;
    const float quality = TeamAi_EvaluatePassTo(&evaluation, handler, actor, 32);
    return std::min(u, ScorerTwoSegmentMap(quality, 0.7f));
}

// ---- the tables ----

const OFFENSE_SCORER* Offense_GetScorers() {
    static const OFFENSE_SCORER kScorers[OFFENSE_CHOICE_COUNT + 1] = {
        ScorerUnbuilt,
        Bhv_ScoreShootOption,
        Bhv_ScoreDriveChoice,
        Bhv_ScorePassForShotOption,
        Offense_ScoreSwingPass,
        Bhv_ScoreCatchAndShootPassOption,
        Bhv_ScorePostEntryOption,
        Bhv_ScoreSelfPostOption,
        Offense_ScoreDoubleTeamPass,
        Offense_ScoreBallHandlerLeaveKey,
        Offense_ScoreBackcourtPass,
        Offense_ScoreDiveSit,
        Bhv_ScoreAlleyOopChoice,
        Bhv_ScoreWingPostOption,
    };
    return kScorers;
}

const OFFENSE_OFF_BALL_SCORER* Offense_GetOffBallScorers() {
    static const OFFENSE_OFF_BALL_SCORER kScorers[OFFENSE_OFF_BALL_CHOICE_COUNT + 1] = {
        nullptr,
        Bhv_ScoreCutOption,
        Offense_ScoreBackdoorCut,
        Offense_ScoreLeaveKey,
        Offense_ScoreBallSupport,
        Offense_ScoreSittingSupport,
    };
    return kScorers;
}
